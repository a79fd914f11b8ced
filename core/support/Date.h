#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace wrenly {

/// Microseconds, because nanoseconds cannot reach the years that a file may name.
using Date = std::chrono::sys_time<std::chrono::microseconds>;

/// Earlier than any real date, yet safe to subtract from one.
inline constexpr Date distantPast{std::chrono::years(-2000)};

inline Date currentDate() {
    return std::chrono::time_point_cast<Date::duration>(std::chrono::system_clock::now());
}

/// UTC in whole seconds, such as 2025-03-01T09:30:00Z.
std::string toIso8601(Date date);

/// Wants whole seconds and a zone: `Z` or an offset.
std::optional<Date> fromIso8601(std::string_view text);

} // namespace wrenly

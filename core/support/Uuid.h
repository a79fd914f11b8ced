#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace wrenly {

/// The identity of a note, folder, attachment or inbox item. Ids order as their texts do.
struct Uuid {
    static constexpr std::size_t textLength = 36;

    std::array<std::uint8_t, 16> bytes{};

    static Uuid random();

    /// Accepts exactly the 8-4-4-4-12 form, in either letter case.
    static std::optional<Uuid> parse(std::string_view text);

    /// The form used in associated data, JSON, links and settings.
    std::string upper() const;

    /// The form used in file names.
    std::string lower() const;

    auto operator<=>(const Uuid&) const = default;
};

} // namespace wrenly

template <>
struct std::hash<wrenly::Uuid> {
    std::size_t operator()(const wrenly::Uuid& id) const noexcept {
        return std::hash<std::string_view>()({reinterpret_cast<const char*>(id.bytes.data()), id.bytes.size()});
    }
};

namespace wrenly {

using UuidSet = std::unordered_set<Uuid>;

} // namespace wrenly

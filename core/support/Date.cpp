/*
 * Turns time points into ISO 8601 text and back. Parsing checks the shape of the text against a
 * digit pattern before it picks numbers out by position, and then checks their ranges. Writing
 * clamps to years 0 to 9999, so that its output always fits that pattern.
 */
#include "core/support/Date.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace wrenly {
namespace {

using namespace std::chrono;

/// In `pattern`, 9 stands for any digit.
bool matches(std::string_view text, std::string_view pattern) {
    // Texts of different lengths are unequal, so a match also proves that the fixed positions read
    // later exist.
    return std::ranges::equal(text, pattern, [](char c, char p) { return p == '9' ? c >= '0' && c <= '9' : c == p; });
}

int twoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

std::optional<minutes> zoneOffset(std::string_view zone) {
    if (zone == "Z")
        return 0min;
    if (!zone.starts_with('+') && !zone.starts_with('-'))
        return std::nullopt;
    const std::string_view digits = zone.substr(1);
    if (!matches(digits, "99:99") && !matches(digits, "9999") && !matches(digits, "99"))
        return std::nullopt;
    const hours hour(twoDigits(digits, 0));
    // The last two digits are the minutes with or without a colon: "+02:30" and "+0230" both give
    // 150 minutes.
    const minutes minute(digits.size() > 2 ? twoDigits(digits, digits.size() - 2) : 0);
    if (hour > 23h || minute > 59min)
        return std::nullopt;
    return zone.front() == '-' ? -(hour + minute) : hour + minute;
}

} // namespace

std::string toIso8601(Date date) {
    // A year of more or fewer than four digits could not be read back.
    constexpr sys_seconds earliest = sys_days(0y / January / 1);
    constexpr sys_seconds latest = sys_days(10000y / January / 1) - 1s;
    // `floor` rounds towards the past even before 1970, where a plain cast would round up.
    const sys_seconds instant = std::clamp(floor<seconds>(date), earliest, latest);
    const year_month_day day(floor<days>(instant));
    const hh_mm_ss time(instant - sys_days(day));

    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02u-%02uT%02d:%02d:%02dZ", int(day.year()), unsigned(day.month()),
                  unsigned(day.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    return text.data();
}

std::optional<Date> fromIso8601(std::string_view text) {
    constexpr std::string_view pattern = "9999-99-99T99:99:99";
    if (!matches(text.substr(0, pattern.size()), pattern))
        return std::nullopt;
    const year_month_day day =
        year(twoDigits(text, 0) * 100 + twoDigits(text, 2)) / twoDigits(text, 5) / twoDigits(text, 8);
    const hours hour(twoDigits(text, 11));
    const minutes minute(twoDigits(text, 14));
    const seconds second(twoDigits(text, 17));
    const auto offset = zoneOffset(text.substr(pattern.size()));
    // Second 60 is a leap second, and the sum below carries it into the next minute.
    if (!day.ok() || hour > 23h || minute > 59min || second > 60s || !offset)
        return std::nullopt;
    // Local time is ahead of UTC by the offset: 09:30+02:00 becomes 07:30.
    return sys_days(day) + hour + minute + second - *offset;
}

} // namespace wrenly

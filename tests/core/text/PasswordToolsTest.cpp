/*
 * Pins down suggested passwords, the entropy estimate and the strength drawn from it. Tables tie
 * entropyBits to log2(pool) times length, and strings of digits then find the lengths at which the
 * label changes.
 */
#include "core/text/PasswordTools.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>

namespace wrenly::PasswordTools {
namespace {

TEST(PasswordTools, SuggestsGroupsFromTheWholeAlphabet) {
    EXPECT_THAT(suggest(4, 5), testing::MatchesRegex("([a-km-np-zA-HJ-NP-Z2-9]{5}-){3}[a-km-np-zA-HJ-NP-Z2-9]{5}"));
    EXPECT_NE(suggest(4, 5), suggest(4, 5));
    EXPECT_EQ(suggest(0, 5), "");
    EXPECT_EQ(suggest(4, 0), "---");

    const std::string many = suggest(1, 10'000);
    // 24 small letters, 24 capitals and 8 digits make 56, and in 10,000 draws each is practically
    // sure to turn up. A single group has no dash to add to the set.
    EXPECT_EQ(std::set(many.begin(), many.end()).size(), 56U);
    EXPECT_EQ(many.find_first_of("loIO01"), std::string::npos);
}

TEST(PasswordTools, EstimatesFromClassesAndCharacters) {
    // Classes add up, 26 + 26 + 10 + 33 = 95 for aB3!, and the length counts characters as a
    // reader sees them, so a family emoji is 1. A pool of 1 gives 0 bits at any length.
    const std::vector<std::tuple<std::string, int, int>> poolsAndLengths{
        {"", 1, 0},      {"漢字", 1, 2},      {"漢a", 26, 2}, {" ", 33, 1},
        {"aB3!", 95, 4}, {"Ée\u0301", 52, 2}, {"½٣", 10, 2},  {"👩‍👩‍👧🇩🇪", 33, 2},
    };
    for (const auto& [password, pool, length] : poolsAndLengths)
        EXPECT_DOUBLE_EQ(entropyBits(password), std::log2(pool) * length) << password;
}

TEST(PasswordTools, RatesByTheEstimate) {
    // A digit adds log2(10), about 3.32 bits, so 15 digits give 49.8 and 16 give 53.2. That they
    // are all the same digit lowers nothing.
    const std::vector<std::pair<std::size_t, std::string_view>> digitCounts{
        {15, "Weak"}, {16, "Fair"}, {21, "Fair"}, {22, "Good"}, {27, "Good"}, {28, "Strong"},
    };
    for (const auto& [count, expected] : digitCounts)
        EXPECT_EQ(label(strength(std::string(count, '7'))), expected) << count;

    EXPECT_EQ(strengthFromRawValue(3), Strength::strong);
    EXPECT_FALSE(strengthFromRawValue(4) || strengthFromRawValue(-1));
}

} // namespace
} // namespace wrenly::PasswordTools

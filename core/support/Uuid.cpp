/*
 * Turns the 16 bytes of an id into its 36-character text and back, and makes random ids. Writing
 * and reading share one table of digit positions, so a text that either spelling produces parses
 * back to the same bytes.
 */
#include "core/support/Uuid.h"

#include "core/support/Crypto.h"

namespace wrenly {
namespace {

constexpr std::string_view lowerDigits = "0123456789abcdef";
constexpr std::string_view upperDigits = "0123456789ABCDEF";

/// Where the two digits of each byte stand in the text.
constexpr std::array<std::uint8_t, 16> digitPositions{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

constexpr std::uint8_t notADigit = 0xFF;
// Built at compile time, with an entry for every byte value, so a lookup needs no range check.
// Digit values end at 15 and cannot be mistaken for `notADigit`.
constexpr auto digitValues = [] {
    std::array<std::uint8_t, 256> values{};
    values.fill(notADigit);
    for (std::uint8_t value = 0; value < 16; ++value) {
        values[static_cast<std::uint8_t>(lowerDigits[value])] = value;
        values[static_cast<std::uint8_t>(upperDigits[value])] = value;
    }
    return values;
}();

// The text starts as hyphens only. The digits overwrite all but positions 8, 13, 18 and 23, the
// same four that `parse` checks.
std::string spell(const Uuid& id, std::string_view digits) {
    std::string text(Uuid::textLength, '-');
    for (std::size_t i = 0; i < id.bytes.size(); ++i) {
        text[digitPositions[i]] = digits[id.bytes[i] >> 4U];
        text[digitPositions[i] + 1] = digits[id.bytes[i] & 0x0FU];
    }
    return text;
}

} // namespace

Uuid Uuid::random() {
    Uuid id;
    crypto::fillRandom(id.bytes);
    id.bytes[6] = (id.bytes[6] & 0x0FU) | 0x40U; // Version 4
    id.bytes[8] = (id.bytes[8] & 0x3FU) | 0x80U; // The variant of RFC 4122
    return id;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != textLength || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    const ByteView digits = asBytes(text);
    Uuid id;
    for (std::size_t i = 0; i < id.bytes.size(); ++i) {
        // The high digit stands first: "4f" gives 4 and 15, joined below as 0x4F.
        const std::uint8_t high = digitValues[digits[digitPositions[i]]];
        const std::uint8_t low = digitValues[digits[digitPositions[i] + 1]];
        if (high == notADigit || low == notADigit)
            return std::nullopt;
        id.bytes[i] = static_cast<std::uint8_t>(high << 4U | low);
    }
    return id;
}

std::string Uuid::upper() const {
    return spell(*this, upperDigits);
}

std::string Uuid::lower() const {
    return spell(*this, lowerDigits);
}

} // namespace wrenly

/*
 * Suggests random passwords and grades existing ones. A grade comes from an estimate in bits, the
 * size of the character pool against the number of characters, so it knows nothing of words or
 * patterns.
 */
#include "core/text/PasswordTools.h"

#include "core/support/CharacterClasses.h"
#include "core/support/Crypto.h"
#include "core/support/Unicode.h"

#include <algorithm>
#include <cmath>

namespace wrenly::PasswordTools {

std::optional<Strength> strengthFromRawValue(int value) {
    // Relies on `strong` being the last enumerator.
    if (value < 0 || value > static_cast<int>(Strength::strong))
        return std::nullopt;
    return static_cast<Strength>(value);
}

std::string_view label(Strength strength) {
    constexpr std::array<std::string_view, 4> labels{"Weak", "Fair", "Good", "Strong"};
    return labels.at(static_cast<std::size_t>(strength));
}

// The hyphens come on top of the drawn characters: 3 groups of 4 give 14 characters.
std::string suggest(std::size_t groups, std::size_t groupLength) {
    std::string password;
    // Growing would leave copies of the beginning in freed memory.
    password.reserve(groups * (groupLength + 1));
    for (std::size_t group = 0; group < groups; ++group) {
        if (group > 0)
            password += '-';
        for (std::size_t i = 0; i < groupLength; ++i)
            password += alphabet[crypto::randomBelow(alphabet.size())];
    }
    return password;
}

double entropyBits(std::string_view password) {
    const auto characters = unicode::characters(password);
    const auto sizeIfUsed = [&](auto isInClass, int size) {
        return std::ranges::any_of(characters, isInClass) ? size : 0;
    };
    const auto isOther = [](std::string_view character) {
        return !unicode::isLetter(character) && !unicode::isNumber(character);
    };

    // A class counts in full as soon as one character belongs to it. "abc123" has a pool of 26 +
    // 10 = 36, about 5.17 bits for each of 6 characters, so roughly 31 bits.
    const int pool = sizeIfUsed(unicode::isLowercase, 26) + sizeIfUsed(unicode::isUppercase, 26) +
                     sizeIfUsed(unicode::isNumber, 10) + sizeIfUsed(isOther, 33);
    // An empty password has a pool of 0, whose logarithm is minus infinity; multiplied by a length
    // of 0 it would give NaN.
    return pool == 0 ? 0 : std::log2(pool) * static_cast<double>(characters.size());
}

Strength strength(std::string_view password) {
    const double bits = entropyBits(password);
    // Each limit belongs to the grade above it: exactly 50 bits is already fair.
    if (bits < 50)
        return Strength::weak;
    if (bits < 70)
        return Strength::fair;
    return bits < 90 ? Strength::good : Strength::strong;
}

} // namespace wrenly::PasswordTools

#pragma once

#include <string_view>

namespace wrenly::unicode {

// Each takes one character in UTF-8 and judges it by its base, whatever marks follow.
bool isLetter(std::string_view character);
bool isLowercase(std::string_view character);
bool isUppercase(std::string_view character);
bool isNumber(std::string_view character);

/// The decimal digits, of any script, that `text` starts with.
std::u16string_view leadingDigits(std::u16string_view text);

} // namespace wrenly::unicode

/*
 * Classifies a character by its first code point, looked up in ICU's Unicode properties, and
 * measures a run of leading digits in UTF-16.
 */
#include "core/support/CharacterClasses.h"

#include "core/support/Bytes.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace wrenly::unicode {
namespace {

UChar32 baseOf(std::string_view character) {
    if (character.empty())
        return 0;
    const ByteView bytes = asBytes(character);
    std::size_t offset = 0;
    UChar32 codePoint = 0;
    // Malformed UTF-8 becomes U+FFFD, which belongs to none of the classes below.
    U8_NEXT_OR_FFFD(bytes, offset, bytes.size(), codePoint);
    return codePoint;
}

} // namespace

bool isLetter(std::string_view character) {
    return u_isUAlphabetic(baseOf(character)) != 0;
}

bool isLowercase(std::string_view character) {
    return u_isULowercase(baseOf(character)) != 0;
}

bool isUppercase(std::string_view character) {
    return u_isUUppercase(baseOf(character)) != 0;
}

bool isNumber(std::string_view character) {
    // Any numeric type counts, so ½ is a number here, though `leadingDigits` stops at it.
    return u_getIntPropertyValue(baseOf(character), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::u16string_view leadingDigits(std::u16string_view text) {
    std::size_t length = 0;
    // `length` follows `next` only after a digit, so "12a" ends at 2, and a digit made of two
    // units stays whole.
    for (std::size_t next = 0; next < text.size(); length = next) {
        UChar32 codePoint = 0;
        U16_NEXT(text, next, text.size(), codePoint);
        if (u_isdigit(codePoint) == 0)
            break;
    }
    return text.substr(0, length);
}

} // namespace wrenly::unicode

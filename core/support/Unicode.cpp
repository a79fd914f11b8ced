/*
 * Handles UTF-8 text by the characters a reader sees, and compares, sorts and searches it, mostly
 * through ICU. ASCII takes shortcuts that must give the same results as the ICU path. Splitting,
 * counting and cutting share `forEachCharacter()`, while validation, trimming and line search
 * decode single code points. Searching reduces query and text to one `searchForm()` and then
 * compares bytes. Views returned point into the caller's text, which must outlive them.
 */
#include "core/support/Unicode.h"

#include "core/support/Bytes.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace wrenly::unicode {
namespace {

using Word = std::uint64_t;

constexpr Word everyByte(std::uint8_t byte) {
    return 0x0101010101010101U * byte;
}

Word wordAt(const char* bytes) {
    Word word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void check(UErrorCode status) {
    // ICU's warnings are not failures and pass.
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("The text couldn't be processed (") + u_errorName(status) + ").");
}

icu::StringPiece piece(std::string_view text) {
    // ICU counts in 32 bits, so a longer text is refused before the cast could cut its length.
    if (text.size() > INT32_MAX)
        check(U_INPUT_TOO_LONG_ERROR);
    return {text.data(), static_cast<std::int32_t>(text.size())};
}

/// The length of the run of ASCII that `text` begins with.
std::size_t asciiLength(std::string_view text) {
    std::size_t length = 0;
    while (length + sizeof(Word) <= text.size() && (wordAt(&text[length]) & everyByte(0x80)) == 0)
        length += sizeof(Word);
    // Finds the exact end within the last word. For ten ASCII bytes and an "é", the words cover 8
    // and this adds 2.
    while (length < text.size() && U8_IS_SINGLE(text[length]))
        ++length;
    return length;
}

/// Removes the first code point of a text that has one. Negative for bytes that are not UTF-8.
UChar32 takeFirst(std::string_view& text) {
    const ByteView bytes = asBytes(text.substr(0, U8_MAX_LENGTH));
    std::size_t length = 0;
    UChar32 codePoint = 0;
    // Moves on by at least one byte even when the bytes are malformed, so loops over `takeFirst()`
    // end.
    U8_NEXT(bytes, length, bytes.size(), codePoint);
    text.remove_prefix(length);
    return codePoint;
}

UChar32 takeLast(std::string_view& text) {
    const ByteView bytes = asBytes(text).last(std::min<std::size_t>(text.size(), U8_MAX_LENGTH));
    auto start = static_cast<std::int32_t>(bytes.size());
    UChar32 codePoint = 0;
    U8_PREV(bytes.data(), 0, start, codePoint);
    text.remove_suffix(bytes.size() - static_cast<std::size_t>(start));
    return codePoint;
}

std::string_view trim(std::string_view text, bool (*isBlank)(char32_t)) {
    for (const auto take : {takeFirst, takeLast}) {
        // `text` shrinks only once the code point taken from `rest` has proved blank. Malformed
        // bytes come as a negative value, which is not blank, so trimming stops there.
        for (std::string_view rest = text; !rest.empty() && isBlank(static_cast<char32_t>(take(rest)));)
            text = rest;
    }
    return text;
}

/// Making an iterator is slow and using one changes it, so each thread keeps its own.
icu::BreakIterator& characterBreaks(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    thread_local const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Only a thread's first call creates the iterator. If that failed, later calls have a clean
    // status but still find null here.
    check(breaks ? status : U_MISSING_RESOURCE_ERROR);
    UText source = UTEXT_INITIALIZER;
    utext_openUTF8(&source, text.data(), piece(text).size(), &status);
    breaks->setText(&source, status);
    // The iterator keeps a shallow clone of `source`, so this one can be closed, and is closed
    // before `check()` may throw. The text itself must stay alive while the iterator is used.
    utext_close(&source);
    check(status);
    return *breaks;
}

/// Shows `visit` the characters in turn, for as long as it answers true.
template <typename Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    // Before another ASCII byte, or at the end, an ASCII byte other than CR is a character by itself.
    while (!text.empty() && U8_IS_SINGLE(text[0]) && text[0] != '\r' && (text.size() == 1 || U8_IS_SINGLE(text[1]))) {
        if (!visit(text.substr(0, 1)))
            return;
        text.remove_prefix(1);
    }
    if (text.empty())
        return;
    // The first character left may be an "e" whose accent follows, or a CR that forms one
    // character with its LF. All the rest goes through this thread's one iterator, so `visit` must
    // not walk another text.
    icu::BreakIterator& breaks = characterBreaks(text);
    for (std::int32_t start = 0, end = breaks.next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks.next()) {
        if (!visit(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))))
            return;
    }
}

/// Works on eight letters at once: a sum carries into the top bit of each byte that has reached a bound.
std::string lowerAscii(std::string_view text) {
    // The spare word lets the last round read and write eight bytes without passing the end.
    std::string lower(text.size() + sizeof(Word), '\0');
    text.copy(lower.data(), text.size());
    char* const letters = lower.data();
    for (std::size_t i = 0; i < text.size(); i += sizeof(Word)) {
        Word word = wordAt(letters + i);
        // 'A' (0x41) + 0x3F = 0x80 sets the top bit and 0x41 + 0x25 = 0x66 does not, so it counts
        // as upper case; '[' (0x5B) sets both and doesn't. The text must be ASCII, or a sum would
        // carry into the next byte.
        const Word isUpper = (word + everyByte(0x80 - 'A')) & ~(word + everyByte(0x7F - 'Z')) & everyByte(0x80);
        // Moves the mark from 0x80 to 0x20, the bit that turns 'A' (0x41) into 'a' (0x61).
        word |= isUpper >> 2U;
        std::memcpy(letters + i, &word, sizeof word);
    }
    lower.resize(text.size());
    return lower;
}

/// The one spelling of all texts that differ only in letter case or composition.
std::string searchForm(std::string_view text) {
    if (asciiLength(text) == text.size())
        return lowerAscii(text);
    UErrorCode status = U_ZERO_ERROR;
    std::string folded;
    icu::StringByteSink sink(&folded, piece(text).size());
    icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, piece(text), sink, nullptr, status);
    check(status);
    // Composing comes last, since folding can itself split a letter from its accent.
    return composed(folded);
}

bool startsWithAccent(std::string_view text) {
    return !text.empty() && u_getCombiningClass(takeFirst(text)) != 0;
}

const icu::Collator* makeNaturalCollator() {
    // The locale of LANG=C sorts by code, which puts "Zoo" before "apple".
    const icu::Locale& preferred = icu::Locale::getDefault();
    const bool sortsByCode = std::string_view(preferred.getVariant()) == "POSIX";
    UErrorCode status = U_ZERO_ERROR;
    icu::Collator* collator = icu::Collator::createInstance(sortsByCode ? icu::Locale::getRoot() : preferred, status);
    check(status);
    // Accents count but letter case does not. With the two settings below, "Note 9" sorts before
    // "Note 10", and composed and decomposed spellings sort alike.
    collator->setAttribute(UCOL_STRENGTH, UCOL_SECONDARY, status);
    collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    collator->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    return collator;
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    while (true) {
        bytes.remove_prefix(asciiLength(bytes));
        if (bytes.empty())
            return true;
        if (takeFirst(bytes) < 0)
            return false;
    }
}

std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> all;
    forEachCharacter(text, [&](std::string_view character) {
        all.push_back(character);
        return true;
    });
    return all;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    forEachCharacter(text, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string_view prefix(std::string_view text, std::size_t count) {
    // Each character takes at least one byte, so so short a text cannot hold more than `count`.
    if (text.size() <= count)
        return text;
    std::size_t length = 0;
    forEachCharacter(text, [&](std::string_view character) {
        if (count-- == 0)
            return false;
        length += character.size();
        return true;
    });
    return text.substr(0, length);
}

bool isWhitespace(char32_t codePoint) {
    // Takes in the no-break space, but no line breaks.
    return codePoint == U'\t' || u_charType(static_cast<UChar32>(codePoint)) == U_SPACE_SEPARATOR;
}

bool isNewline(char32_t codePoint) {
    return (codePoint >= U'\n' && codePoint <= U'\r') || codePoint == 0x85 || codePoint == 0x2028 ||
           codePoint == 0x2029;
}

std::string_view firstLine(std::string_view text) {
    for (std::string_view rest = text; !rest.empty();) {
        // Measured before the code point is taken, so the newline stays out: "ab\ncd" gives 5 - 3
        // = 2.
        const std::size_t length = text.size() - rest.size();
        if (isNewline(static_cast<char32_t>(takeFirst(rest))))
            return text.substr(0, length);
    }
    return text;
}

std::string_view trimWhitespace(std::string_view text) {
    return trim(text, isWhitespace);
}

std::string_view trimWhitespaceAndNewlines(std::string_view text) {
    return trim(text, [](char32_t codePoint) { return isWhitespace(codePoint) || isNewline(codePoint); });
}

std::string composed(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    check(status);
    std::string result;
    icu::StringByteSink sink(&result, piece(text).size());
    nfc->normalizeUTF8(0, piece(text), sink, nullptr, status);
    check(status);
    return result;
}

bool equivalent(std::string_view a, std::string_view b) {
    // Equal bytes spare the composing. Letter case still matters.
    return a == b || composed(a) == composed(b);
}

std::weak_ordering compareNaturally(std::string_view a, std::string_view b) {
    static const icu::Collator* const collator = makeNaturalCollator();
    UErrorCode status = U_ZERO_ERROR;
    // Weak, since texts that differ only in case come out equivalent without being equal.
    return collator->compareUTF8(piece(a), piece(b), status) <=> UCOL_EQUAL;
}

TextSearch::TextSearch(std::string_view query) : query_(searchForm(query)) {}

bool TextSearch::occursIn(std::string_view text) const {
    if (query_.empty())
        return true;
    const std::string form = searchForm(text);
    std::string_view rest = form;
    while (const void* found = memmem(rest.data(), rest.size(), query_.data(), query_.size())) {
        rest.remove_prefix(static_cast<std::size_t>(static_cast<const char*>(found) - rest.data()));
        // An accent that has no composed form with its letter still makes that another letter.
        if (!startsWithAccent(rest.substr(query_.size())))
            return true;
        // Goes on one byte further, so that a later match is found even if it overlaps the refused
        // one.
        rest.remove_prefix(1);
    }
    return false;
}

} // namespace wrenly::unicode

/*
 * Checks splitting into visible characters, UTF-8 validation, trimming and text search, mostly
 * with input where bytes, code points and characters differ.
 */
#include "core/support/Unicode.h"

#include <gmock/gmock.h>

namespace wrenly::unicode {
namespace {

TEST(Unicode, CharactersAreWhatPeopleSee) {
    // Combining accents, CR LF, flag pairs and joined emoji each count as one character, and so
    // does a stray invalid byte.
    const std::string text = "abe\u0301\r\n🇩🇪👩\u200D💻\xFFz";
    EXPECT_THAT(characters(text), testing::ElementsAre("a", "b", "e\u0301", "\r\n", "🇩🇪", "👩\u200D💻", "\xFF", "z"));
    EXPECT_EQ(characterCount("a\r\nb"), 3U);
    EXPECT_EQ(prefix(text, 3), "abe\u0301");
    EXPECT_EQ(prefix(text, 0), "");
}

TEST(Unicode, KnowsWhatIsNotUtf8) {
    EXPECT_TRUE(isValidUtf8("more than a word of ASCII, then ü🌿\uFFFF"));
    // In order: a lone continuation byte, a sequence cut short, an overlong form, a surrogate and
    // a value above U+10FFFF.
    for (const char* bytes : {"\x80", "eight ch\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_FALSE(isValidUtf8(bytes)) << bytes;
}

TEST(Unicode, TrimsEveryKindOfSpace) {
    EXPECT_EQ(trimWhitespace("\t\u00A0é x\n\u3000 "), "é x\n");
    // A bare 0xA0 byte is not the encoding of a no-break space, so it stays.
    EXPECT_EQ(trimWhitespaceAndNewlines("\u2028 \xA0\r\n"), "\xA0");
}

TEST(Unicode, SearchIgnoresCaseAndCompositionButNotAccents) {
    // The backtick and @, like { and [, differ by 0x20 just as ASCII letter cases do, so folding
    // by that bit alone would match them wrongly.
    const struct {
        const char* query;
        const char* text;
        bool found;
    } cases[] = {
        {"quartz", "Sphinx of black QUARTZ", true},
        {"AZ", "a lazy dog", true},
        {"`", "@", false},
        {"{", "[", false},
        {"STRASSE", "Straße", true},
        {"σοφος", "ΣΟΦΟΣ", true},
        {"café au", "Some more words, then CAFE\u0301 AU LAIT", true},
        {"e\u0301", "É", true},
        {"cafe", "café", false},
        {"cafe", "cafe\u0301", false},
        {"x", "x\u0301", false},
        {"x", "x\u0301 X", true},
        {"long", "lon", false},
    };
    for (const auto& [query, text, found] : cases)
        EXPECT_EQ(TextSearch(query).occursIn(text), found) << query << " in " << text;
}

} // namespace
} // namespace wrenly::unicode

/*
 * Checks formatting commands against tables of a text before and after, with the selection drawn
 * into the text itself. The marked function turns such a drawing into a text and a range, and
 * check passes every row through MarkdownFormat::apply and compares text and selection together.
 * Selections beyond the text are given as bare numbers instead, and a seeded random run looks for
 * lost words and stray selections. Offsets count UTF-16 units, so an emoji such as 😀 takes two.
 */
#include "core/text/MarkdownFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace wrenly {
namespace {

using enum FormatAction;

/// Reads a text whose selection stands between « and ».
FormatResult marked(std::u16string text) {
    const std::size_t start = text.find(u'«');
    // The first mark is erased before the second is sought, so end is already an offset in the
    // clean text. From a«b»c, start is 1, the text becomes ab»c and end is 2, which gives abc with
    // location 1 and length 1. Both marks must be there, since erasing at npos throws.
    const std::size_t end = text.erase(start, 1).find(u'»');
    return {text.erase(end, 1), {static_cast<std::ptrdiff_t>(start), static_cast<std::ptrdiff_t>(end - start)}};
}

struct Step {
    FormatAction action;
    std::u16string before;
    std::u16string after;
};

void check(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        const FormatResult before = marked(step.before);
        EXPECT_EQ(MarkdownFormat::apply(step.action, before.text, before.selection), marked(step.after))
            << rawValue(step.action) << ", row " << &step - steps.data();
    }
}

TEST(MarkdownFormat, TogglesInlineMarkersAndInsertsLinks) {
    // Markers are found just inside or just outside the selection. A selected ** alone is too
    // short to be a pair, so it is wrapped, and one ~ before with two after is no pair either. A
    // link leaves its placeholder selected: text if nothing was selected, url otherwise.
    check({
        {bold, u"a«»b", u"a**«»**b"},
        {bold, u"a«**b**»c", u"a«b»c"},
        {bold, u"a**«b»**c", u"a«b»c"},
        {bold, u"«**»", u"**«**»**"},
        {bold, u"**«**»**", u"«**»"},
        {italic, u"😀«é😀»", u"😀_«é😀»_"},
        {strikethrough, u"~«a»~~", u"~~~«a»~~~~"},
        {code, u"`«»`", u"«»"},
        {FormatAction::link, u"a«»", u"a[«text»](url)"},
        {FormatAction::link, u"a «[b]» c", u"a [[b]](«url») c"},
    });
}

TEST(MarkdownFormat, TogglesLinePrefixes) {
    // Seven # signs are no heading, blank lines take no number, and a selection that ends at the
    // start of a line leaves that line out. A caret between \r and \n belongs to the line that
    // they end.
    check({
        {heading1, u"x\nab«»c", u"x\n# ab«»c"},
        {heading1, u"# ab«»c\nx", u"ab«»c\nx"},
        {heading2, u"«» # a", u" ## «»a"},
        {heading3, u"####### a«»", u"### ####### a«»"},
        {heading1, u"a\n«»", u"a\n# «»"},
        {numbered, u"«- a\n \n\tb»c", u"«1. a\n \n\t2. bc»"},
        {numbered, u"«12. a\n٣𝟑. b»", u"«a\nb»"},
        {bullet, u"«* a\n+ b\n»c", u"«a\nb»\nc"},
        {bullet, u"«- [x] a\nb»", u"«- a\n- b»"},
        {bullet, u"«\n\n»", u"«\n»\n"},
        {checklist, u"«- [X] a\n* [ ] b»", u"«a\nb»"},
        {checklist, u"- a«»", u"- [ ] a«»"},
        {quote, u">a«»", u"a«»"},
        {quote, u"a\r\nb«»\r\nc", u"a\r\n> b«»\r\nc"},
        {quote, u"a\r«»\nb", u"> a\r«»\nb"},
        {quote, u"a\u2028b«»", u"a\u2028> b«»"},
    });
}

TEST(MarkdownFormat, TogglesCodeFences) {
    // A fence that names a language or has no closing partner is not taken off; a new pair goes
    // around the line instead.
    check({
        {codeBlock, u"«»", u"```\n«»\n```"},
        {codeBlock, u"x\na«\nb»c\ny", u"x\n```\n«a\nbc»\n```\ny"},
        {codeBlock, u"x\n ```\na«»\n```\t\ny", u"x\n«a»\ny"},
        {codeBlock, u"```\na«»\n```", u"«a»"},
        {codeBlock, u"```c\na«»\n```", u"```c\n```\n«a»\n```\n```"},
        {codeBlock, u"```\na«»\n", u"```\n```\n«a»\n```\n"},
    });
}

TEST(MarkdownFormat, ClampsTheSelection) {
    // Location and length are bounded one by one: -5 becomes 0 while the length stays 1, so a is
    // selected.
    EXPECT_EQ(MarkdownFormat::apply(code, u"ab", {-5, 1}), marked(u"`«a»`b"));
    EXPECT_EQ(MarkdownFormat::apply(code, u"ab", {1, -1}), marked(u"a`«»`b"));
    // Location plus length would overflow here.
    EXPECT_EQ(MarkdownFormat::apply(code, u"ab", {1, PTRDIFF_MAX}), marked(u"a`«b»`"));
    EXPECT_EQ(MarkdownFormat::apply(code, u"ab", {PTRDIFF_MAX, PTRDIFF_MAX}), marked(u"ab`«»`"));
}

TEST(MarkdownFormat, NoCommandLosesAWordOrSelectsOutsideTheText) {
    const std::vector<std::u16string> parts{u"w",     u"\n", u"\r", u"\u2028", u" ", u"```",
                                            u"```\n", u"**", u"# ", u"- [x] ", u">"};
    std::minstd_rand random(1);
    for (int round = 0; round < 20'000; ++round) {
        std::u16string text;
        for (std::size_t count = random() % 8; count > 0; --count)
            text += parts[random() % parts.size()];
        // Locations up to 13 and lengths up to 5 often pass the end of a short text, so clamping
        // is tried too.
        const TextRange selection{static_cast<int>(random() % 14), static_cast<int>(random() % 6)};
        for (const FormatAction action : allFormatActions) {
            const FormatResult result = MarkdownFormat::apply(action, text, selection);
            ASSERT_EQ(std::ranges::count(result.text, u'w'), std::ranges::count(text, u'w'))
                << rawValue(action) << round;
            ASSERT_TRUE(result.selection.location >= 0 && result.selection.length >= 0 &&
                        result.selection.end() <= std::ssize(result.text))
                << rawValue(action) << round;
        }
    }
}

TEST(FormatAction, IsFoundByItsExactName) {
    EXPECT_EQ(formatActionFromRawValue("codeBlock"), codeBlock);
    EXPECT_EQ(formatActionFromRawValue("codeblock"), std::nullopt);
}

} // namespace
} // namespace wrenly

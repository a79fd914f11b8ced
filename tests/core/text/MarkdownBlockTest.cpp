/*
 * Checks how Markdown text becomes a list of blocks: first single lines of each kind, then lines
 * that just miss being one, then whole texts and block equality. Block::parse does not fail on odd
 * input, since whatever matches no other form is kept as a paragraph.
 */
#include "core/text/MarkdownBlock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wrenly {
namespace {

using Block = MarkdownBlock;

const std::string idText = "0a1b2c3d-0000-4000-8000-00000000ABCD";
const std::string target = "(wrenlynotes:attachment/" + idText + ")";
// A combining mark joins the character before it, so a marker followed by it no longer counts as
// that marker.
const std::string acute = "\u0301";

TEST(MarkdownBlock, ReadsEachKindOfLine) {
    const Uuid id = Uuid::parse(idText).value();
    // Two spaces make one level, rounded down, and a tab counts as two levels: three spaces give
    // 1, a tab and two spaces give 3. A no-break space ends the count. List items lose one space
    // after the marker, quotes lose them all. In the accented attachment, the bracket carrying a
    // mark does not close the title.
    const std::vector<std::pair<std::string, Block>> cases{
        {"## Two ##", {Block::Heading{2, "Two ##"}}},
        {"\u00A0###### \tSix\u2003", {Block::Heading{6, "Six"}}},
        {"  ___", {Block::Rule{}}},
        {"- - -", {Block::Bullet{0, "- -"}}},
        {">", {Block::Quote{""}}},
        {">   said", {Block::Quote{"said"}}},
        {" + one", {Block::Bullet{0, "one"}}},
        {"   *  two", {Block::Bullet{1, " two"}}},
        {"\t  - [ ] open", {Block::Task{3, false, "open"}}},
        {" \u00A0  * [X] Done", {Block::Task{0, true, "Done"}}},
        {"- [ ]", {Block::Bullet{0, "[ ]"}}},
        {"- [x] " + acute, {Block::Bullet{0, "[x] " + acute}}},
        {"  3.  é", {Block::Numbered{1, 3, " é"}}},
        {"-12. cold", {Block::Numbered{0, -12, "cold"}}},
        {"+9223372036854775807. last", {Block::Numbered{0, INT64_MAX, "last"}}},
        {"![a [b.png]" + target, {Block::Attachment{id, "a [b.png"}}},
        {" []" + target + " ", {Block::Attachment{id, ""}}},
        {"[é]" + acute + "]" + target, {Block::Attachment{id, "é]" + acute}}},
        {"```", {Block::Code{""}}},
    };
    for (const auto& [line, block] : cases)
        EXPECT_EQ(Block::parse(line), std::vector{block}) << line;
}

TEST(MarkdownBlock, NearMissesAreParagraphText) {
    // Each line must come back whole as its own paragraph. The long number is one more than
    // INT64_MAX, which is still accepted above.
    const std::vector<std::string> lines{
        "#",
        "#tag",
        "#\ttab",
        "####### seven",
        ">said",
        "----",
        "---\r",
        "-",
        "1.5. x",
        "1) x",
        "1.",
        "+-1. x",
        "٣. x",
        "9223372036854775808. x",
        "see [a]" + target,
        "[a]" + target + ".",
        "[a]b]" + target,
        "!![a]" + target,
        "[a](WrenlyNotes:attachment/" + idText + ")",
        // A mark makes another character of the one before it.
        "# " + acute + "x",
        "> " + acute,
        "- " + acute,
        "1. " + acute,
        "```" + acute,
        "[" + acute + "]" + target,
    };
    for (const std::string& line : lines)
        EXPECT_EQ(Block::parse(line), std::vector{Block{Block::Paragraph{line}}}) << line;
}

TEST(MarkdownBlock, GathersParagraphsAndFences) {
    EXPECT_TRUE(Block::parse("").empty());
    EXPECT_TRUE(Block::parse("\n \t\n\n").empty());

    const std::vector<Block> expected{
        {Block::Paragraph{"one\ntwo"}},
        {Block::Paragraph{"three"}},
        {Block::Code{"\n  # kept \n"}},
        {Block::Paragraph{"four"}},
        {Block::Rule{}},
        {Block::Code{"open\n"}},
    };
    // Paragraph lines are trimmed, but code lines keep their spaces and are joined by newlines,
    // blank ones included. The word after the opening fence is dropped, an indented fence still
    // closes, and an unclosed one runs to the end of the text.
    EXPECT_EQ(Block::parse("one \ntwo\n\n  three\n```cpp\n\n  # kept \n\n   ```\nfour\n***\n```\nopen\n"), expected);
}

TEST(MarkdownBlock, EqualityLooksAtCaseAndPayloadButNotAtComposition) {
    EXPECT_EQ(Block::parse("- é"), Block::parse("- e" + acute));
    // The blocks differ in kind, level, number, tick or text, though nearly all say "a", so each
    // may equal only itself.
    const std::vector<Block> blocks = Block::parse("a\n> a\n> b\n# a\n## a\n- a\n  - a\n1. a\n2. a\n- [ ] a\n- [x] a");
    for (const Block& block : blocks)
        EXPECT_EQ(std::ranges::count(blocks, block), 1);
}

} // namespace
} // namespace wrenly

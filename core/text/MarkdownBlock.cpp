/*
 * Splits a note into blocks and compares blocks. `parse` hands each line to a Parser, which keeps
 * whatever is still open between lines: the text of a paragraph or the lines of a code fence. A
 * line is tried as a fence marker first, then as code, as a blank line, as a block of its own and
 * last as paragraph text. `finish` closes what is open and gives the blocks away, so it has to be
 * the last call.
 */
#include "core/text/MarkdownBlock.h"

#include "core/support/AttachmentLink.h"
#include "core/support/Unicode.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <tuple>

namespace wrenly {
namespace {

using Block = MarkdownBlock;

/// Whether `text` starts with the ASCII characters of `marker`, the last of them without a mark attached.
bool hasMarker(std::string_view text, std::string_view marker) {
    if (!text.starts_with(marker))
        return false;
    // An ASCII byte after the marker cannot be a combining mark, which spares most lines the
    // segmentation. Otherwise the characters decide: in "- " followed by a combining accent, the
    // space and the accent are one character, so the first two characters are longer than the
    // marker and it does not count.
    const bool asciiFollows = text.size() == marker.size() || static_cast<unsigned char>(text[marker.size()]) < 0x80;
    return asciiFollows || unicode::prefix(text, marker.size()) == marker;
}

std::string trimmed(std::string_view text) {
    return std::string(unicode::trimWhitespace(text));
}

// A tab counts as 4 columns and a space as 1, and two columns make a level, rounded down: a tab
// and a space are 5 columns, which is level 2.
int indentOf(std::string_view line) {
    std::size_t width = 0;
    for (const char blank : line.substr(0, line.find_first_not_of(" \t")))
        width += blank == '\t' ? 4 : 1;
    return static_cast<int>(std::min<std::size_t>(width / 2, std::numeric_limits<int>::max()));
}

/// Whether the ASCII byte at `position`, which is not the first, is a whole character. Only the code points on either
/// side of it have a say.
bool standsAlone(std::string_view text, std::size_t position) {
    const auto continues = [&](std::size_t at) { return at < text.size() && (text[at] & 0xC0) == 0x80; };
    // Steps back to the first byte of the code point before `position`. At position 0 the
    // subtraction would wrap around, so callers must rule that out.
    std::size_t start = position - 1;
    while (start > 0 && continues(start))
        --start;
    // The byte at `position + 1` starts the next code point and is skipped unseen; its
    // continuation bytes follow. At the end of the text `substr` cuts the excess off. The window
    // stays a few bytes long, so testing many brackets in one label remains linear.
    std::size_t end = position + 2;
    while (continues(end))
        ++end;
    return std::ranges::any_of(unicode::characters(text.substr(start, end - start)), [&](std::string_view character) {
        return character.data() == &text[position] && character.size() == 1;
    });
}

bool isLinkLabel(std::string_view text) {
    if (!hasMarker(text, "["))
        return false;
    // The first bracket that stands alone must also be the last byte: "[a]" is a label, "[a]b]" is
    // not. The text holds at least "[" here, so `size() - 1` does not wrap and cannot equal
    // `npos`.
    std::size_t bracket = text.find(']');
    while (bracket != std::string_view::npos && !standsAlone(text, bracket))
        bracket = text.find(']', bracket + 1);
    return bracket == text.size() - 1;
}

// The target has a fixed length, so it is cut off from the end and the rest must be the label.
// Parentheses within the label therefore do no harm. A leading "!" is optional and leaves no trace
// in the block.
std::optional<Block> attachment(std::string_view text) {
    constexpr std::size_t targetLength = 1 + attachmentLinkPrefix.size() + Uuid::textLength + 1;
    if (text.starts_with('!'))
        text.remove_prefix(1);
    if (text.size() < targetLength)
        return std::nullopt;

    const std::string_view label = text.substr(0, text.size() - targetLength);
    const std::string_view target = text.substr(label.size());
    if (!target.starts_with('(') || !target.substr(1).starts_with(attachmentLinkPrefix) || !target.ends_with(')'))
        return std::nullopt;
    const auto id = Uuid::parse(target.substr(1 + attachmentLinkPrefix.size(), Uuid::textLength));
    if (!id || !isLinkLabel(label))
        return std::nullopt;
    return Block{Block::Attachment{*id, std::string(label.substr(1, label.size() - 2))}};
}

std::optional<Block> heading(std::string_view text) {
    // For a line of nothing but "#" the search returns `npos`, which fails the upper limit before
    // `substr` could throw.
    const std::size_t level = text.find_first_not_of('#');
    if (level < 1 || level > 6 || !hasMarker(text.substr(level), " "))
        return std::nullopt;
    return Block{Block::Heading{static_cast<int>(level), trimmed(text.substr(level))}};
}

std::optional<Block> bulletOrTask(std::string_view text, int indent) {
    if (!hasMarker(text, "- ") && !hasMarker(text, "* ") && !hasMarker(text, "+ "))
        return std::nullopt;
    // The line comes in trimmed, so a box with nothing after it has lost its last space: "- [ ]"
    // becomes a bullet with the text "[ ]", not a task.
    const std::string_view rest = text.substr(2);
    const bool done = hasMarker(rest, "[x] ") || hasMarker(rest, "[X] ");
    if (done || hasMarker(rest, "[ ] "))
        return Block{Block::Task{indent, done, std::string(rest.substr(4))}};
    return Block{Block::Bullet{indent, std::string(rest)}};
}

std::optional<Block> numbered(std::string_view text, int indent) {
    // `from_chars` reads a minus sign but no plus sign, so a plus is removed first: "+3. a" gives
    // 3. The plus in "+-3. a" stays and makes the number fail. A number too large for 64 bits
    // fails as well, and the line ends up as paragraph text.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    std::int64_t number = 0;
    const char* const end = text.data() + text.size();
    const auto [afterNumber, error] = std::from_chars(text.data(), end, number);
    const std::string_view rest(afterNumber, end);
    if (error != std::errc() || !hasMarker(rest, ". "))
        return std::nullopt;
    return Block{Block::Numbered{indent, number, std::string(rest.substr(2))}};
}

/// The block that a trimmed line makes on its own, if any.
std::optional<Block> singleLineBlock(std::string_view text, int indent) {
    if (text == "---" || text == "***" || text == "___")
        return Block{Block::Rule{}};
    if (auto block = attachment(text))
        return block;
    if (auto block = heading(text))
        return block;
    // Trimming takes the space from an empty quote, so a lone ">" has to be accepted too.
    if (text == ">" || hasMarker(text, "> "))
        return Block{Block::Quote{trimmed(text.substr(1))}};
    if (auto block = bulletOrTask(text, indent))
        return block;
    return numbered(text, indent);
}

// Collects blocks in reading order. At most one of `paragraph_` and `code_` holds text, because a
// fence marker flushes the paragraph before it opens the fence.
class Parser {
public:
    void read(std::string_view line) {
        const std::string_view text = unicode::trimWhitespace(line);
        // Comes before the test for open code, or else no fence could ever be closed. Whatever
        // follows the backticks is dropped.
        if (hasMarker(text, "```")) {
            flushParagraph();
            toggleFence();
        } else if (code_) {
            // Takes the line as it came, not the trimmed text, so that code keeps its indentation.
            code_->append(line).push_back('\n');
        } else if (text.empty()) {
            flushParagraph();
        } else if (auto block = singleLineBlock(text, indentOf(line))) {
            flushParagraph();
            blocks_.push_back(std::move(*block));
        } else {
            paragraph_.append(paragraph_.empty() ? "" : "\n").append(text);
        }
    }

    std::vector<Block> finish() {
        // A fence that is still open at the end of the note becomes a code block all the same.
        if (code_)
            toggleFence();
        flushParagraph();
        return std::move(blocks_);
    }

private:
    void flushParagraph() {
        if (!paragraph_.empty())
            blocks_.push_back({Block::Paragraph{std::move(paragraph_)}});
        // A moved-from string has an unspecified value, so it is cleared before the next paragraph
        // is collected.
        paragraph_.clear();
    }

    void toggleFence() {
        if (!code_) {
            code_.emplace();
            return;
        }
        // Drops the line feed after the last line: "a\nb\n" becomes "a\nb". A fence without lines
        // has none to drop.
        if (!code_->empty())
            code_->pop_back();
        blocks_.push_back({Block::Code{std::move(*code_)}});
        code_.reset();
    }

    std::vector<Block> blocks_;
    std::string paragraph_;
    std::optional<std::string> code_; ///< The lines of the open fence, each with its line feed.
};

/// A block's payload in one shape for all cases.
struct Payload {
    // Level or indent, then number or done, then the attachment's id. A kind fills in what it has
    // and leaves the rest at zero.
    std::tuple<int, std::int64_t, Uuid> values;
    // Points into the block, so a Payload must not outlive it.
    std::string_view text;

    static Payload of(const Block::Heading& block) { return {{block.level, 0, {}}, block.text}; }
    static Payload of(const Block::Bullet& block) { return {{block.indent, 0, {}}, block.text}; }
    static Payload of(const Block::Numbered& block) { return {{block.indent, block.number, {}}, block.text}; }
    static Payload of(const Block::Task& block) { return {{block.indent, block.done, {}}, block.text}; }
    static Payload of(const Block::Attachment& block) { return {{0, 0, block.id}, block.name}; }
    static Payload of(const Block::Rule& /*block*/) { return {}; }
    // Takes the kinds that have only a text: Paragraph, Quote and Code. For the others the
    // overloads above win, since a non-template is preferred to an equally good template.
    static Payload of(const auto& block) { return {{}, block.text}; }
};

} // namespace

std::vector<MarkdownBlock> MarkdownBlock::parse(std::string_view text) {
    Parser parser;
    // The `<=` makes an empty text, or one that ends in a line feed, yield a last empty line. `end
    // + 1` then passes the size and ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        parser.read(text.substr(start, end - start));
        start = end + 1;
    }
    return parser.finish();
}

bool MarkdownBlock::operator==(const MarkdownBlock& other) const {
    const auto payloadOf = [](const auto& block) { return Payload::of(block); };
    const Payload ours = std::visit(payloadOf, content);
    const Payload theirs = std::visit(payloadOf, other.content);
    // The index has to match as well, since a Paragraph and a Quote with the same text have equal
    // payloads. The costlier comparison of texts comes last.
    return content.index() == other.content.index() && ours.values == theirs.values &&
           unicode::equivalent(ours.text, theirs.text);
}

} // namespace wrenly

/*
 * Works out the new text and the new selection for one formatting command. `apply` clamps the
 * selection and passes it to one of four edits: inline markers, a link, line prefixes or a code
 * fence. The helpers take the range as lying within the text and check it no further. Each edit
 * builds a new string around the replaced range and returns a selection counted in that new
 * string, placed so that the user can go on typing or toggle again.
 */
#include "core/text/MarkdownFormat.h"

#include "core/support/Unicode.h"
#include "core/text/MarkdownLine.h"

#include <algorithm>
#include <vector>

namespace wrenly::MarkdownFormat {
namespace {

using Text = std::u16string_view;

constexpr Text fence = u"```";

// A length that runs past the end is cut short, which some callers count on; a location past the
// end makes `substr` throw.
Text slice(Text text, TextRange range) {
    return text.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length));
}

std::u16string replaced(Text text, TextRange range, std::initializer_list<Text> parts) {
    std::u16string result(slice(text, {0, range.location}));
    for (const Text part : parts)
        result += part;
    result += text.substr(static_cast<std::size_t>(range.end()));
    return result;
}

TextRange between(std::ptrdiff_t start, std::ptrdiff_t end) {
    return {start, end - start};
}

/// Whether a line terminator ends just before `position`. CR LF is one terminator.
bool followsTerminator(Text text, std::ptrdiff_t position) {
    // Takes the unit before `position` and the one at it, so `position` must be at least 1. If the
    // two are CR LF, the position lies inside a terminator and starts no line. At the end of the
    // text there is just one unit.
    const Text units = slice(text, {position - 1, 2});
    return Text(u"\n\r\u0085\u2028\u2029").find(units.front()) != Text::npos && units != u"\r\n";
}

/// The line that holds `position`, with its terminator.
TextRange lineRange(Text text, std::ptrdiff_t position) {
    std::ptrdiff_t start = position;
    while (start > 0 && !followsTerminator(text, start))
        --start;
    // Starts one past `position`, so that a terminator standing right there closes this line: in
    // "a\nb", position 1 belongs to the line from 0 to 2.
    std::ptrdiff_t end = std::min(position + 1, std::ssize(text));
    while (end < std::ssize(text) && !followsTerminator(text, end))
        ++end;
    return between(start, end);
}

/// The whole lines that the selection touches, without the last line feed.
TextRange selectedLineRange(Text text, TextRange range) {
    // A selection that ends in a line feed stops short of the next line. With "a\n" selected in
    // "a\nb", `last` is 1 and only the first line is taken; without the step it would be 2 and "b"
    // would be changed too.
    const std::ptrdiff_t last = range.end() - (slice(text, range).ends_with(u'\n') ? 1 : 0);
    TextRange lines = between(lineRange(text, range.location).location, lineRange(text, last).end());
    if (slice(text, lines).ends_with(u'\n'))
        --lines.length;
    return lines;
}

// Looks for the markers inside the selection, then right around it, and adds them if it finds
// neither. Adding to "a" gives "**a**" with "a" still selected, so that a second call finds the
// markers around it and removes them.
FormatResult toggleInline(Text text, TextRange range, Text marker) {
    const std::ptrdiff_t width = std::ssize(marker);
    const Text selected = slice(text, range);
    // The minimum length keeps one marker from serving as both the opening and the closing one, as
    // when just "**" is selected.
    if (range.length >= 2 * width && selected.starts_with(marker) && selected.ends_with(marker)) {
        const Text inner = slice(selected, between(width, range.length - width));
        return {replaced(text, range, {inner}), {range.location, std::ssize(inner)}};
    }
    // Near either end of the text the slices are shorter than the marker and do not match.
    if (slice(text, {0, range.location}).ends_with(marker) && slice(text, {range.end(), width}) == marker) {
        const TextRange marked = between(range.location - width, range.end() + width);
        return {replaced(text, marked, {selected}), {marked.location, range.length}};
    }
    return {replaced(text, range, {marker, selected, marker}), {range.location + width, range.length}};
}

FormatResult insertLink(Text text, TextRange range) {
    const bool isCaret = range.length == 0;
    const Text label = isCaret ? u"text" : slice(text, range);
    // Selects what is to be typed next. At a caret that is the word "text", one unit after the
    // bracket. Otherwise it is "url", three units after the old end: for "ab" at 0, the result
    // "[ab](url)" has it at 5.
    const TextRange placeholder = isCaret ? TextRange{range.location + 1, 4} : TextRange{range.end() + 3, 3};
    return {replaced(text, range, {u"[", label, u"](url)"}), placeholder};
}

// The lines are views into `text`. There is at least one, even for an empty text, and the callers'
// `front()` and `pop_back()` depend on that.
std::vector<Line> splitLines(Text text) {
    std::vector<Line> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::u16string withToggledPrefix(const std::vector<Line>& lines, Block block) {
    // The prefix is taken away only if every line with content has this very kind, heading level
    // included. The first condition keeps a selection of blank lines from counting as done.
    const bool allHave =
        std::ranges::any_of(lines, &Line::hasContent) &&
        std::ranges::all_of(lines, [&](const Line& line) { return !line.hasContent() || line.kind == block; });
    std::u16string result;
    std::size_t number = 1;
    for (const Line& line : lines) {
        result += line.indent;
        // The old prefix is never copied, so another kind is replaced, not stacked. Blank lines
        // stay bare unless the line is the only one, and they use up no number: "a", "", "b"
        // become "1. a", "", "2. b".
        if (!allHave && (line.hasContent() || lines.size() == 1))
            result += block.prefix(number++);
        result.append(line.rest).push_back(u'\n');
    }
    result.pop_back();
    return result;
}

FormatResult toggleLinePrefix(Text text, TextRange range, Block block) {
    const TextRange whole = selectedLineRange(text, range);
    const std::vector<Line> lines = splitLines(slice(text, whole));
    const std::u16string edited = withToggledPrefix(lines, block);

    TextRange selection{whole.location, std::ssize(edited)};
    if (range.length == 0 && lines.size() == 1) {
        // The rest of the line has not changed, so the caret keeps its distance from the line's end.
        const std::ptrdiff_t distance = std::min(whole.end() - range.location, std::ssize(lines.front().rest));
        // A caret within the indent or the old prefix is farther from the end than `rest` is long,
        // so it moves to the start of `rest`. In "- ab" a caret at 0 has a distance of 4, which is
        // cut to 2.
        selection = {selection.end() - distance, 0};
    }
    return {replaced(text, whole, {edited}), selection};
}

bool isBareFence(Text line) {
    // Newlines count as blank because the line comes with its terminator. A fence with a language
    // name is not bare, so it is left in place.
    const auto isBlank = [](char16_t unit) { return unicode::isWhitespace(unit) || unicode::isNewline(unit); };
    const std::size_t start = line.find(fence);
    return start != Text::npos && std::ranges::all_of(line.substr(0, start), isBlank) &&
           std::ranges::all_of(line.substr(start + fence.size()), isBlank);
}

FormatResult toggleCodeBlock(Text text, TextRange range) {
    const TextRange whole = selectedLineRange(text, range);
    const Text block = slice(text, whole);
    // Fences can surround the block only if there is a line above and one below. The position
    // before the block belongs to the line above, and the one after its line feed to the line
    // below.
    if (whole.location > 0 && whole.end() < std::ssize(text)) {
        const TextRange above = lineRange(text, whole.location - 1);
        const TextRange below = lineRange(text, whole.end() + 1);
        if (isBareFence(slice(text, above)) && isBareFence(slice(text, below))) {
            // The replaced range includes the line feed after the lower fence, so it is put back
            // to keep the following line apart.
            const Text ending = slice(text, below).ends_with(u'\n') ? u"\n" : u"";
            return {replaced(text, between(above.location, below.end()), {block, ending}),
                    {above.location, whole.length}};
        }
    }
    return {replaced(text, whole, {fence, u"\n", block, u"\n", fence}),
            {whole.location + std::ssize(fence) + 1, whole.length}};
}

} // namespace

FormatResult apply(FormatAction action, std::u16string_view text, TextRange selection) {
    const std::ptrdiff_t location = std::clamp<std::ptrdiff_t>(selection.location, 0, std::ssize(text));
    // The length is limited by what is left after `location`, so a huge length cannot overflow a
    // sum.
    const TextRange range{location, std::clamp<std::ptrdiff_t>(selection.length, 0, std::ssize(text) - location)};

    switch (action) {
    case FormatAction::bold:
        return toggleInline(text, range, u"**");
    case FormatAction::italic:
        return toggleInline(text, range, u"_");
    case FormatAction::strikethrough:
        return toggleInline(text, range, u"~~");
    case FormatAction::code:
        return toggleInline(text, range, u"`");
    case FormatAction::link:
        return insertLink(text, range);
    case FormatAction::heading1:
        return toggleLinePrefix(text, range, {Block::heading, 1});
    case FormatAction::heading2:
        return toggleLinePrefix(text, range, {Block::heading, 2});
    case FormatAction::heading3:
        return toggleLinePrefix(text, range, {Block::heading, 3});
    case FormatAction::bullet:
        return toggleLinePrefix(text, range, {Block::bullet});
    case FormatAction::numbered:
        return toggleLinePrefix(text, range, {Block::numbered});
    case FormatAction::checklist:
        return toggleLinePrefix(text, range, {Block::checklist});
    case FormatAction::quote:
        return toggleLinePrefix(text, range, {Block::quote});
    case FormatAction::codeBlock:
        return toggleCodeBlock(text, range);
    }
    return {std::u16string(text), range};
}

} // namespace wrenly::MarkdownFormat

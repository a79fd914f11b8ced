/*
 * Recognises the prefix of a line and spells the prefixes that formatting commands insert. A Line
 * splits off its indent, has `markerOf` measure the marker behind it and takes the remainder as
 * `rest`. All its views point into the caller's text, which must outlive it.
 */
#include "core/text/MarkdownLine.h"

#include "core/support/CharacterClasses.h"

#include <algorithm>

namespace wrenly::MarkdownFormat {
namespace {

using Text = std::u16string_view;

struct Marker {
    std::size_t length = 0;
    std::optional<Block> kind;
};

std::size_t leadingRun(Text text, Text units) {
    return std::min(text.find_first_not_of(units), text.size());
}

Marker markerOf(Text body) {
    // The length includes the space: "## a" gives length 3 and level 2.
    if (const std::size_t level = leadingRun(body, u"#"); level >= 1 && level <= 6 && body.substr(level, 1) == u" ")
        return {level + 1, Block{Block::heading, static_cast<int>(level)}};
    if (body.starts_with(u"- ") || body.starts_with(u"* ") || body.starts_with(u"+ ")) {
        // The box is looked for before settling on a bullet, since a checklist line starts like
        // one. Both parts together, as in "- [x] ", are 6 units.
        const Text box = body.substr(2, 4);
        if (box == u"[ ] " || box == u"[x] " || box == u"[X] ")
            return {6, Block{Block::checklist}};
        return {2, Block{Block::bullet}};
    }
    if (const std::size_t digits = unicode::leadingDigits(body).size(); digits > 0 && body.substr(digits, 2) == u". ")
        return {digits + 2, Block{Block::numbered}};
    // The space is optional here, so toggling a quote off also works on ">a".
    if (body.starts_with(u'>'))
        return {body.starts_with(u"> ") ? 2U : 1U, Block{Block::quote}};
    return {};
}

} // namespace

std::u16string Block::prefix(std::size_t number) const {
    switch (kind) {
    case heading:
        return std::u16string(static_cast<std::size_t>(level), u'#') + u' ';
    case bullet:
        return u"- ";
    case numbered: {
        const std::string digits = std::to_string(number);
        // The digits are ASCII, so each can be widened to one UTF-16 unit.
        return std::u16string(digits.begin(), digits.end()) + u". ";
    }
    case checklist:
        return u"- [ ] ";
    case quote:
        return u"> ";
    }
    return {};
}

Line::Line(std::u16string_view line) : indent(line.substr(0, leadingRun(line, u" \t"))) {
    const Text body = line.substr(indent.size());
    const Marker marker = markerOf(body);
    prefix = body.substr(0, marker.length);
    rest = body.substr(marker.length);
    kind = marker.kind;
}

} // namespace wrenly::MarkdownFormat

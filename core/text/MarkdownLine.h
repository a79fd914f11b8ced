#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wrenly::MarkdownFormat {

/// The kind of a line, as its prefix tells it.
struct Block {
    enum Kind { heading, bullet, numbered, checklist, quote };

    Kind kind;
    int level = 0; ///< Of a heading.

    /// What a line of this kind starts with. Only a numbered line shows `number`.
    std::u16string prefix(std::size_t number) const;

    bool operator==(const Block&) const = default;
};

/// A line cut up for editing its prefix. The three views, in order, are the whole line.
struct Line {
    explicit Line(std::u16string_view line);

    bool hasContent() const { return !prefix.empty() || !rest.empty(); }

    std::u16string_view indent;
    std::u16string_view prefix;
    std::u16string_view rest;
    std::optional<Block> kind;
};

} // namespace wrenly::MarkdownFormat

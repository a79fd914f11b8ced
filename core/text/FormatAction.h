#pragma once

#include <cstddef>

namespace wrenly {

enum class FormatAction {
    bold,
    italic,
    strikethrough,
    code,
    link,
    heading1,
    heading2,
    heading3,
    bullet,
    numbered,
    checklist,
    quote,
    codeBlock,
};

/// A stretch of text in UTF-16 units, as editors count. An empty one is a caret.
struct TextRange {
    std::ptrdiff_t location = 0;
    std::ptrdiff_t length = 0;

    std::ptrdiff_t end() const { return location + length; }

    bool operator==(const TextRange&) const = default;
};

} // namespace wrenly

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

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

inline constexpr std::array allFormatActions{
    FormatAction::bold,      FormatAction::italic,   FormatAction::strikethrough, FormatAction::code,
    FormatAction::link,      FormatAction::heading1, FormatAction::heading2,      FormatAction::heading3,
    FormatAction::bullet,    FormatAction::numbered, FormatAction::checklist,     FormatAction::quote,
    FormatAction::codeBlock,
};

/// The name of the case, such as "codeBlock".
std::string_view rawValue(FormatAction action);
std::optional<FormatAction> formatActionFromRawValue(std::string_view text);

/// A stretch of text in UTF-16 units, as editors count. An empty one is a caret.
struct TextRange {
    std::ptrdiff_t location = 0;
    std::ptrdiff_t length = 0;

    std::ptrdiff_t end() const { return location + length; }

    bool operator==(const TextRange&) const = default;
};

} // namespace wrenly

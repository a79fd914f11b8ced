/*
 * Translates formatting actions to names and back, searching with `rawValue` itself on the way
 * back so that the two directions agree.
 */
#include "core/text/FormatAction.h"

namespace wrenly {

std::string_view rawValue(FormatAction action) {
    // Indexed by the enumerator's value, so the names must stand in the order of the enum.
    constexpr std::array<std::string_view, allFormatActions.size()> names{
        "bold",     "italic", "strikethrough", "code",      "link",  "heading1",  "heading2",
        "heading3", "bullet", "numbered",      "checklist", "quote", "codeBlock",
    };
    return names.at(static_cast<std::size_t>(action));
}

std::optional<FormatAction> formatActionFromRawValue(std::string_view text) {
    for (const FormatAction action : allFormatActions) {
        if (rawValue(action) == text)
            return action;
    }
    return std::nullopt;
}

} // namespace wrenly

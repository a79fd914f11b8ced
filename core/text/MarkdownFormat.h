#pragma once

#include "core/text/FormatAction.h"

#include <string>
#include <string_view>

namespace wrenly {

struct FormatResult {
    std::u16string text; ///< The whole new note.
    TextRange selection;

    bool operator==(const FormatResult&) const = default;
};

namespace MarkdownFormat {

/// Applies a formatting command to the selection, or takes it back where it is already applied. The selection is
/// clamped to the text, so any will do.
FormatResult apply(FormatAction action, std::u16string_view text, TextRange selection);

} // namespace MarkdownFormat

} // namespace wrenly

#pragma once

#include <string_view>

namespace wrenly {

/// What stands before an attachment's id in a note's text. The attachment store writes it and the parser reads it.
inline constexpr std::string_view attachmentLinkPrefix = "wrenlynotes:attachment/";

} // namespace wrenly

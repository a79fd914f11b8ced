#pragma once

#include "core/support/Bytes.h"

namespace wrenly {

/// Whether a binary property list fits in `memory` bytes once it is parsed. The format lets many places refer to one
/// value, and the parser makes a copy for each, so a few hundred bytes can ask for terabytes. False for a damaged list.
bool binaryPlistFitsIn(ByteView plist, std::uint64_t memory);

} // namespace wrenly

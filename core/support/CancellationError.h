#pragma once

#include "core/support/ShownError.h"

namespace wrenly {

/// A long operation stopped because its caller asked it to.
struct CancellationError : ShownError {
    CancellationError() : ShownError("The operation was cancelled.") {}
};

} // namespace wrenly

#pragma once

#include <stdexcept>

namespace wrenly {

/// A long operation stopped because its caller asked it to.
struct CancellationError : std::runtime_error {
    CancellationError() : std::runtime_error("The operation was cancelled.") {}
};

} // namespace wrenly

#pragma once

#include "core/support/Bytes.h"

#include <source_location>
#include <stdexcept>

/// A fuzzer is one definition of `run`. It fails by a sanitizer's report, by `check`, or by an exception that escapes.
namespace wrenly::fuzz {

void run(ByteView input);

void check(bool condition, std::source_location where = std::source_location::current());

/// False if `work` throws one of the errors that the core reports. Others, `bad_alloc` among them, are faults.
template <typename Work>
bool succeeds(Work work) {
    try {
        work();
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace wrenly::fuzz

/*
 * Passes each libFuzzer input to the fuzzer's `run`; a failed `check` aborts, which libFuzzer
 * reports as a crash.
 */
#include "tests/fuzz/Fuzz.h"

#include <cstdio>
#include <cstdlib>

void wrenly::fuzz::check(bool condition, std::source_location where) {
    if (condition)
        return;
    std::fprintf(stderr, "%s:%u: check failed\n", where.file_name(), where.line());
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wrenly::fuzz::run({data, size});
    return 0;
}

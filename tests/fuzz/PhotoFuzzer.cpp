#include "core/attachments/PhotoMetadata.h"
#include "tests/fuzz/Fuzz.h"

namespace wrenly::fuzz {

/// The input is a JPEG or a PNG. Stripping only ever takes away, and leaves nothing for a second pass.
void run(ByteView input) {
    for (const char* type : {"image/jpeg", "image/png"}) {
        if (const std::optional<Bytes> stripped = PhotoMetadata::strip(input, type))
            check(stripped->size() <= input.size() && PhotoMetadata::strip(*stripped, type) == stripped);
    }
}

} // namespace wrenly::fuzz

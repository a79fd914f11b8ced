#include "core/attachments/AttachmentReader.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/fuzz/SampleVault.h"

namespace wrenly::fuzz {

/// The input is the file of a sample attachment. Whatever can be read from it has to be that attachment's bytes.
void run(ByteView input) {
    const Uuid id = sampleID(22);
    const Bytes genuine = patternBytes(25);
    putFile(sampleVault().url() / "attachments" / (id.lower() + ".att"), asText(input));
    std::unique_ptr<AttachmentReader> reader;
    if (!succeeds([&] { reader = sampleVault().openAttachment(id); }))
        return;

    succeeds([&] { check(reader->readAll() == genuine); });
    for (const std::int64_t offset : {0L, 9L, 24L, reader->size() / 2, reader->size() - 1}) {
        for (const std::int64_t length : {2L, INT64_MAX}) {
            succeeds([&] {
                const Bytes part = reader->read(offset, length);
                check(part.empty() || asText(genuine).substr(offset, length) == asText(part));
            });
        }
    }
}

} // namespace wrenly::fuzz

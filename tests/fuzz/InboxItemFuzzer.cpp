#include "core/attachments/InboxCrypto.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/fuzz/SampleVault.h"

namespace wrenly::fuzz {

/// The input is an item's file. Without sealing anything anew, only the sample item can be read to its end.
void run(ByteView input) {
    static const auto secrets = sampleVault().inboxSecrets();
    static const std::string genuine = contentsOf(sampleVault().inboxURL() / (sampleID(31).lower() + ".wri"));
    const Path file = sampleVault().inboxURL() / "fuzzed.wri";
    putFile(file, asText(input));

    const auto secretOf = [](const Bytes& id) {
        return secrets.contains(id) ? std::optional(secrets.at(id)) : std::nullopt;
    };
    const bool read = succeeds([&] { InboxCrypto::Reader(file, secretOf).readChunks([](ByteView) {}); });
    check(read == (asText(input) == genuine));
    check(InboxCrypto::keyIDOfItem(file).has_value() == (input.size() >= 12 && startsWith(input, InboxCrypto::magic)));
}

} // namespace wrenly::fuzz

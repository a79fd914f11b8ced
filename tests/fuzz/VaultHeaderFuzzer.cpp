#include "tests/fuzz/Fuzz.h"
#include "tests/fuzz/SampleVault.h"

namespace wrenly::fuzz {

/// The input is vault.json.
void run(ByteView input) {
    const Path& folder = sampleVault().url();
    putFile(folder / "vault.json", asText(input));
    VaultHeader header;
    if (!succeeds([&] { header = Vault::readHeader(folder); }))
        return;

    // Deriving a key takes whatever the header asks for, so only the cheap and the impossible are tried.
    if (header.kdf.opsLimit <= 0 || (header.kdf.opsLimit <= 3 && header.kdf.memLimit < 1'000'000))
        check(!succeeds([&] { Vault::unlock(folder, "not the password"); }));

    // A header that opens must come through a change of settings with its keys intact.
    if (succeeds([&] { Vault::unlock(folder, sampleVault().exportKey())->setStripMetadata(true); })) {
        const VaultHeader changed = Vault::readHeader(folder);
        check(changed.kdf == header.kdf && changed.wrappedKey == header.wrappedKey &&
              changed.keyCheck == header.keyCheck && changed.hint == header.hint);
    }
}

} // namespace wrenly::fuzz

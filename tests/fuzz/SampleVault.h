#pragma once

#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

namespace wrenly::fuzz {

/// An open copy of the sample vault. The seeds come from it, so its keys open them.
inline Vault& sampleVault() {
    static const TemporaryFolder folder;
    static const auto vault = Vault::unlock(copyFixture("vaults/current", folder / "vault"), samplePassword);
    return *vault;
}

} // namespace wrenly::fuzz

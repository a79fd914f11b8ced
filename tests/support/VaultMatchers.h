#pragma once

#include "core/vault/VaultError.h"

#include <gmock/gmock.h>

namespace wrenly {

/// Matches a function that throws this kind of `VaultError`.
inline auto raises(VaultError::Kind kind) {
    return testing::Throws<VaultError>(testing::Property(&VaultError::kind, kind));
}

} // namespace wrenly

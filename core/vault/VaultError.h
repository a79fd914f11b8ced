#pragma once

#include "core/support/ShownError.h"

#include <string_view>

namespace wrenly {

/// A failure of the vault itself, as opposed to one of the disk under it. `what()` is the message for the user.
class VaultError : public ShownError {
public:
    enum Kind {
        migrationFailed,
        notAVault,
        alreadyExists,
        unsupportedFormat,
        wrongPassword,
        wrongKey,
        authenticationFailed,
        corrupted,
        keyDerivationFailed,
        derivationTooCostly,
        folderNotEmpty,
        noteTooLong,
        hintTooLong,
        nameTooLong,
    };

    /// Only `migrationFailed` has a detail.
    explicit VaultError(Kind kind, std::string_view detail = {});

    Kind kind() const { return kind_; }

    bool operator==(const VaultError& other) const;

private:
    Kind kind_;
};

} // namespace wrenly

#pragma once

#include "core/support/Secret.h"
#include "core/support/ShownError.h"

#include <QString>

namespace wrenly {

/// The user's store of secrets. Its operations may block and are safe on any thread.
class Keychain {
public:
    struct Item {
        QString service;
        QString account;
    };

    struct Error : ShownError {
        explicit Error(int status) : ShownError("The keychain refused."), status(status) {}
        int status;
    };

    virtual ~Keychain() = default;

    /// None only when the item is known not to exist.
    virtual std::optional<SecretBytes> read(const Item& item) = 0;
    virtual void add(const Item& item, const QString& label, ByteView secret) = 0;
    virtual void remove(const Item& item) = 0;
};

} // namespace wrenly

#pragma once

#include "core/support/Secret.h"

#include <QString>

#include <stdexcept>

namespace wrenly {

/// The user's store of secrets. Its operations may block and are safe on any thread.
class Keychain {
public:
    struct Item {
        QString service;
        QString account;
    };

    struct Error : std::runtime_error {
        explicit Error(int status) : std::runtime_error("The keychain refused."), status(status) {}
        int status;
    };

    virtual ~Keychain() = default;

    /// None only when the item is known not to exist.
    virtual std::optional<SecretBytes> read(const Item& item) = 0;
    virtual void add(const Item& item, const QString& label, ByteView secret) = 0;
    virtual void remove(const Item& item) = 0;
};

} // namespace wrenly

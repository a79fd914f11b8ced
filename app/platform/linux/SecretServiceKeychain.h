#pragma once

#include "app/platform/Keychain.h"

#include <memory>

namespace wrenly {

/// The user's default keyring. Any operation may have the desktop ask for its password.
class SecretServiceKeychain : public Keychain {
public:
    /// The statuses of its errors.
    enum Status { refused = -25293, noService = -25291, locked = -25308 };

    SecretServiceKeychain();
    ~SecretServiceKeychain() override;

    std::optional<SecretBytes> read(const Item& item) override;
    void add(const Item& item, const QString& label, ByteView secret) override;
    void remove(const Item& item) override;

    /// Makes every operation fail from now on, also one that is waiting for the user.
    void shutDown();

private:
    struct Cancellation;
    std::unique_ptr<Cancellation> cancellation_;
};

} // namespace wrenly

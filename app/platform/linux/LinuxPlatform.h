#pragma once

#include "app/platform/Platform.h"

#include <memory>

namespace wrenly {

/// A Linux desktop. Make it after the application object, and destroy it before. It waits for no service: one that has
/// to be asked is unavailable until it has answered.
class LinuxPlatform : public Platform {
public:
    LinuxPlatform();
    ~LinuxPlatform() override;

    Biometrics& biometrics() override;
    HotKeyCenter& hotKeys() override;
    Keychain& keychain() override;
    Media& media() override;
    Panels& panels() override;
    Pasteboard& pasteboard() override;
    Scheduler& scheduler() override;
    SessionMonitor& session() override;
    SystemAppearance& appearance() override;
    UserDefaults& defaults() override;
    Workspace& workspace() override;

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

} // namespace wrenly

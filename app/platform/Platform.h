#pragma once

namespace wrenly {

class Biometrics;
class HotKeyCenter;
class Keychain;
class Media;
class Panels;
class Pasteboard;
class Scheduler;
class SessionMonitor;
class SystemAppearance;
class UserDefaults;
class Workspace;

/// Everything that the program needs of a desktop. A service that the desktop lacks is still there, and says that it
/// is unavailable.
class Platform {
public:
    /// The platform under the windows and `AppModel::shared()`. The entry point installs it, and keeps it alive.
    static Platform& current();
    static void install(Platform* platform);

    virtual ~Platform() = default;

    virtual Biometrics& biometrics() = 0;
    virtual HotKeyCenter& hotKeys() = 0;
    virtual Keychain& keychain() = 0;
    virtual Media& media() = 0;
    virtual Panels& panels() = 0;
    virtual Pasteboard& pasteboard() = 0;
    virtual Scheduler& scheduler() = 0;
    virtual SessionMonitor& session() = 0;
    virtual SystemAppearance& appearance() = 0;
    virtual UserDefaults& defaults() = 0;
    virtual Workspace& workspace() = 0;
};

} // namespace wrenly

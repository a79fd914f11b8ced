#include "app/platform/linux/LinuxPlatform.h"

#include "app/platform/linux/FprintBiometrics.h"
#include "app/platform/linux/GStreamerMedia.h"
#include "app/platform/linux/LinuxDefaults.h"
#include "app/platform/linux/LinuxPanels.h"
#include "app/platform/linux/LinuxPasteboard.h"
#include "app/platform/linux/LinuxScheduler.h"
#include "app/platform/linux/LinuxSessionMonitor.h"
#include "app/platform/linux/LinuxWorkspace.h"
#include "app/platform/linux/PortalAppearance.h"
#include "app/platform/linux/SecretServiceKeychain.h"
#include "app/platform/linux/X11HotKeyCenter.h"

namespace wrenly {

struct LinuxPlatform::Services {
    PortalAppearance appearance;
    LinuxDefaults defaults;
    LinuxWorkspace workspace;
    LinuxPasteboard pasteboard;
    LinuxPanels panels;
    GStreamerMedia media;
    LinuxSessionMonitor session;
    X11HotKeyCenter hotKeys;
    FprintBiometrics biometrics;
    SecretServiceKeychain keychain;
    LinuxScheduler scheduler; ///< Goes first, and waits for the tasks that use the others.
};

LinuxPlatform::LinuxPlatform() : services_(std::make_unique<Services>()) {
    FprintBiometrics* reader = &services_->biometrics;

    // The lock screen needs the reader, and a finger meant for it must not open a vault.
    QObject::connect(&services_->session, &SessionMonitor::userDidLeave, reader, &Biometrics::cancel);

    // Nothing announces a newly enrolled finger, but the user has been in another program to enroll it.
    QObject::connect(&services_->session, &SessionMonitor::applicationActiveDidChange, reader, [reader](bool active) {
        if (active && !reader->isAvailable())
            reader->refresh();
    });
}

LinuxPlatform::~LinuxPlatform() {
    services_->keychain.shutDown();
}

Biometrics& LinuxPlatform::biometrics() {
    return services_->biometrics;
}

HotKeyCenter& LinuxPlatform::hotKeys() {
    return services_->hotKeys;
}

Keychain& LinuxPlatform::keychain() {
    return services_->keychain;
}

Media& LinuxPlatform::media() {
    return services_->media;
}

Panels& LinuxPlatform::panels() {
    return services_->panels;
}

Pasteboard& LinuxPlatform::pasteboard() {
    return services_->pasteboard;
}

Scheduler& LinuxPlatform::scheduler() {
    return services_->scheduler;
}

SessionMonitor& LinuxPlatform::session() {
    return services_->session;
}

SystemAppearance& LinuxPlatform::appearance() {
    return services_->appearance;
}

UserDefaults& LinuxPlatform::defaults() {
    return services_->defaults;
}

Workspace& LinuxPlatform::workspace() {
    return services_->workspace;
}

} // namespace wrenly

/*
 * Bundles one fake of each service behind the `Platform` interface, all living exactly as long as
 * this object. The accessors return the fake types rather than the interfaces, so a test reaches
 * their fields and extra methods without a cast, while the code under test sees the same objects
 * as plain services.
 */
#pragma once

#include "app/platform/Platform.h"
#include "tests/support/FakeMedia.h"
#include "tests/support/FakeScheduler.h"
#include "tests/support/FakeServices.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TemporaryFolder.h"

namespace wrenly {

/// A machine for tests, with an empty home folder of its own.
class FakePlatform : public Platform {
public:
    FakeBiometrics& biometrics() override { return biometrics_; }
    FakeHotKeys& hotKeys() override { return hotKeys_; }
    FakeKeychain& keychain() override { return keychain_; }
    FakeMedia& media() override { return media_; }
    FakePanels& panels() override { return panels_; }
    FakePasteboard& pasteboard() override { return pasteboard_; }
    FakeScheduler& scheduler() override { return scheduler_; }
    FakeSession& session() override { return session_; }
    FakeAppearance& appearance() override { return appearance_; }
    FakeDefaults& defaults() override { return defaults_; }
    FakeWorkspace& workspace() override { return workspace_; }

private:
    // First, because `workspace_` copies its path when constructed. Being destroyed last, the
    // folder outlives every service that may still use it.
    TemporaryFolder home_;
    FakeBiometrics biometrics_;
    FakeHotKeys hotKeys_;
    FakeKeychain keychain_;
    FakeMedia media_;
    FakePanels panels_;
    FakePasteboard pasteboard_;
    FakeSession session_;
    FakeAppearance appearance_;
    FakeDefaults defaults_;
    FakeWorkspace workspace_{home_.path()};
    FakeScheduler scheduler_; ///< Last, so that its tasks end while the other services still exist.
};

} // namespace wrenly

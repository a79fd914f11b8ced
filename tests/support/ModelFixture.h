#pragma once

#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "tests/support/FakePlatform.h"

#include <gmock/gmock.h>

namespace wrenly {

/// A model on a machine of its own.
struct Machine {
    static constexpr const char* password = "correct horse";
    static constexpr const char* passwordHint = "a stable";

    /// Makes a vault with that password and hint, whose key costs next to nothing to derive.
    static std::shared_ptr<Vault> makeVault(const Path& at, VaultStorage storage = VaultStorage::local);

    /// Registers and chooses a vault as the user would, and returns its entry's id.
    Uuid addVault(const Path& at);

    /// Returns when the attempt has ended.
    void unlock(const QString& with = password);

    /// Makes a note, which stays open.
    Uuid makeNote(const QString& text, const std::optional<Uuid>& folder = {});

    /// Makes a folder, which stays selected.
    Uuid makeFolder(const QString& name, const std::optional<Uuid>& parent = {});

    /// Types at the end of the open note.
    void type(const QString& text);

    /// In list order.
    std::vector<std::string> titles() const;

    /// Empty if there is none.
    QString error() const { return model.errorMessage().value_or(QString()); }

    void settle() { platform.scheduler().settle(); }

    /// Polls, and returns when the poll has merged what it found.
    void poll() {
        model.pollChanges();
        settle();
    }
    void advance(std::chrono::milliseconds time) { platform.scheduler().advance(time); }

    FakePlatform platform;
    AppModel model{platform};
};

/// A machine on which a real, empty, local vault is registered, chosen and locked. Its platform is installed.
class LockedModelFixture : public testing::Test, public Machine {
protected:
    LockedModelFixture();
    ~LockedModelFixture() override;

    /// Writes a note behind the model's back, as another machine would.
    NoteMeta writeElsewhere(const std::string& text, const Uuid& id = Uuid::random());

    const Path vaultFolder = platform.workspace().homeFolder() / "Notes";

    /// The same vault, opened apart from the model.
    const std::shared_ptr<Vault> disk = makeVault(vaultFolder);
    const Uuid entryID = addVault(vaultFolder);
};

/// The same, unlocked.
class ModelFixture : public LockedModelFixture {
protected:
    ModelFixture() { unlock(); }
};

} // namespace wrenly

/*
 * Stands in for the system's services with plain values in memory. What the code under test asks
 * for is recorded in public fields, and what it is to be told is set there by the test. Where a
 * change must be signalled, the test goes through a setter instead, as writing to a field notifies
 * nobody. Prompts and panels keep the caller's callback, which runs only when the test responds.
 */
#pragma once

#include "app/platform/Biometrics.h"
#include "app/platform/HotKeyCenter.h"
#include "app/platform/Keychain.h"
#include "app/platform/Panels.h"
#include "app/platform/Pasteboard.h"
#include "app/platform/SessionMonitor.h"
#include "app/platform/SystemAppearance.h"
#include "app/platform/UserDefaults.h"
#include "app/platform/Workspace.h"

#include <map>
#include <mutex>
#include <set>

// The services of `FakePlatform`. Tests set and read their public fields.
namespace wrenly {

/// A prompt stays up until the test answers it.
class FakeBiometrics : public Biometrics {
public:
    bool isAvailable() const override { return available; }
    void evaluate(const QString& reason, Completion<Reply> done) override;
    void cancel() override;

    // The waiting callback is itself the sign that a prompt is up, so the two cannot disagree.
    bool isPrompting() const { return static_cast<bool>(done_); }
    void answer(Outcome<Reply> reply);

    // Only reported by `isAvailable()`. A prompt begins even when this is false.
    bool available = true;
    QStringList reasons; ///< Of every prompt so far.

private:
    Completion<Reply> done_;
};

class FakeHotKeys : public HotKeyCenter {
public:
    using Combo = std::pair<std::uint32_t, std::uint32_t>; ///< A key code and its modifiers.

    bool grab(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) override;
    // Releasing an id that holds nothing is harmless.
    void release(std::uint32_t id) override { grabbed.erase(id); }
    std::optional<std::uint32_t> keyCode(const QKeyEvent& event) const override;

    // By the id given to `grab()`. Grabbing again with the same id replaces its combination.
    std::map<std::uint32_t, Combo> grabbed;
    std::set<Combo> taken; ///< By other programs.
    // From Qt's key to the key code. A key that is not listed has no code, which differs from the
    // valid code 0 of `Qt::Key_A`.
    std::map<int, std::uint32_t> keyCodes{{Qt::Key_A, 0},      {Qt::Key_V, 9},          {Qt::Key_K, 40},
                                          {Qt::Key_N, 45},     {Qt::Key_Return, 36},    {Qt::Key_Tab, 48},
                                          {Qt::Key_Space, 49}, {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53}};
};

/// Its fields are for when the scheduler has settled.
class FakeKeychain : public Keychain {
public:
    struct Stored {
        QString label;
        SecretBytes secret;
    };

    std::optional<SecretBytes> read(const Item& item) override;
    void add(const Item& item, const QString& label, ByteView secret) override;
    void remove(const Item& item) override;

    // Adding an item that exists replaces both its label and its secret.
    std::map<std::pair<QString, QString>, Stored> items; ///< By service and account.
    std::optional<int> failure;                          ///< The status with which reading and adding fail.

private:
    // Guards the methods only. A test that touches the fields directly does so without it.
    std::mutex mutex_;
};

/// A panel stays up until the test confirms or closes it.
class FakePanels : public Panels {
public:
    struct Panel {
        Texts texts;
        bool canCreateFolders = false;
        QString fileName;
        // Takes a list for every kind of panel. Where the caller wants a single path, the callback
        // is wrapped to pass on the first.
        std::function<void(std::vector<Path>)> chosen;
    };

    void chooseFolder(const Texts& texts, bool canCreateFolders, std::function<void(Path)> chosen) override;
    void chooseFiles(const Texts& texts, std::function<void(std::vector<Path>)> chosen) override;
    void chooseDestination(const Texts& texts, const QString& fileName, std::function<void(Path)> chosen) override;
    // Drops the callback without calling it, as when the user cancels.
    void closeAll() override { shown.reset(); }

    /// Throws if no panel is up.
    void confirm(std::vector<Path> paths);

    // There is room for one panel. Showing another replaces it, and the first callback is never
    // called.
    std::optional<Panel> shown;
};

class FakePasteboard : public Pasteboard {
public:
    const QMimeData& contents() const override { return *contents_; }
    void setContents(std::unique_ptr<QMimeData> contents) override;
    void setText(const QString& text);

private:
    // Starts out empty rather than null, since `contents()` dereferences it without a check.
    std::unique_ptr<QMimeData> contents_ = std::make_unique<QMimeData>();
};

class FakeSession : public SessionMonitor {
public:
    std::chrono::milliseconds idleTime() const override { return idle; }
    bool isApplicationActive() const override { return active_; }
    void setApplicationActive(bool active);

    // Does not follow the scheduler's clock. It stays as the test sets it.
    std::chrono::milliseconds idle{};

private:
    bool active_ = true;
};

class FakeAppearance : public SystemAppearance {
public:
    bool isDark() const override { return dark_; }
    void setDark(bool dark);

private:
    bool dark_ = false;
};

class FakeDefaults : public UserDefaults {
public:
    // A key without a value gives an invalid `QVariant`.
    QVariant value(const QString& key) const override { return values.value(key); }
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

    // Writing here directly sets up a value without emitting `didChange`.
    QVariantMap values;
};

class FakeWorkspace : public Workspace {
public:
    explicit FakeWorkspace(Path home) : home_(std::move(home)) {}

    Path homeFolder() const override { return home_; }
    // Only names the folder and does not create it.
    Path applicationSupportFolder() const override { return home_ / "data"; }
    std::optional<QString> hostName() const override { return host; }
    std::optional<QByteArray> makeBookmark(const Path& folder) const override;
    std::optional<Path> resolveBookmark(const QByteArray& bookmark) const override;
    void reveal(const Path& item) override { revealed.push_back(item); }
    void open(const QUrl& url) override { opened.append(url); }
    // The tray counts as there from the start, so `ready` runs before this returns.
    void awaitTray(QObject*, std::function<void()> ready) override { ready(); }

    // Set it to `std::nullopt` for a machine without a name.
    std::optional<QString> host = "Study";
    // Items are only noted, in the order of the calls, and nothing is shown on screen.
    std::vector<Path> revealed;
    QList<QUrl> opened;

private:
    Path home_;
};

} // namespace wrenly

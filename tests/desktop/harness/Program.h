#pragma once

#include "core/vault/Vault.h"
#include "tests/desktop/harness/Desktop.h"

#include <QVariant>

namespace wrenly {

/// The real program, installed on a desktop: its settings, its vaults and its process.
class Program {
public:
    static constexpr const char* windowTitle = "WrenlyNotes";
    static constexpr const char* busName = "example.ardlow.WrenlyNotes";
    static constexpr const char* password = "correct horse";

    static std::string path();

    explicit Program(Desktop& desktop) : desktop_(desktop) {}

    /// A running program does not notice.
    void setDefault(const QString& key, const QVariant& value);
    QVariant storedDefault(const QString& key) const;

    /// Lists a vault folder in the settings, as the one used last. Returns the id of its entry.
    Uuid registerVault(const Path& folder, const std::string& name);

    /// Creates and registers a vault whose `password` is quick to check, as if it had been opened here before.
    std::shared_ptr<Vault> addVault(const std::string& name = "Notes", VaultStorage storage = VaultStorage::local);

    /// Returns at once. `wrapper` is a command to run it under, such as strace.
    ChildProcess& launch(const Command& wrapper = {});

    /// Launches it, and waits until its window has the keyboard.
    ChildProcess& start(const Command& wrapper = {});

    /// The process launched last; null before the first.
    ChildProcess* process() const { return launched_.empty() ? nullptr : launched_.back(); }
    const std::vector<ChildProcess*>& launched() const { return launched_; }

    /// Runs it to its end, with these arguments.
    Desktop::Result run(const Command& arguments, std::string_view input = {});

private:
    QString settingsFile() const;

    Desktop& desktop_;
    std::vector<ChildProcess*> launched_;
};

/// Writes a note at the top level.
NoteMeta addNote(Vault& vault, const std::string& body);

/// The texts of the notes on disk, sorted.
std::vector<std::string> noteTexts(Vault& vault);

} // namespace wrenly

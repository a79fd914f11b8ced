/*
 * Prepares the program's settings and vaults under the desktop's home, then runs the program
 * there. Settings and vaults go in before a launch, because a running process is not told of them.
 * `addVault` builds on `registerVault`, which builds on `setDefault`, and all of them meet in the
 * one INI file. `addNote` and `noteTexts` go to the vault directly, so a test can compare what is
 * on disk with what the program shows.
 */
#include "tests/desktop/harness/Program.h"

#include "app/model/DefaultsKeys.h"
#include "app/platform/Conversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <algorithm>

namespace wrenly {

std::string Program::path() {
    return WRENLY_PROGRAM;
}

QString Program::settingsFile() const {
    return pathToQString(desktop_.home() / ".config/wrenlynotes/wrenlynotes.conf");
}

void Program::setDefault(const QString& key, const QVariant& value) {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
    // Writes the file now, so that a program launched next finds the value.
    settings.sync();
}

QVariant Program::storedDefault(const QString& key) const {
    return QSettings(settingsFile(), QSettings::IniFormat).value(key);
}

Uuid Program::registerVault(const Path& folder, const std::string& name) {
    const Uuid id = Uuid::random();
    // With no list stored yet, the empty bytes parse to a null document, whose array is empty, so
    // the first vault starts the list.
    QJsonArray entries = QJsonDocument::fromJson(storedDefault(DefaultsKeys::vaults).toByteArray()).array();
    entries.append(QJsonObject{{"id", toQString(id)}, {"name", toQString(name)}, {"path", pathToQString(folder)}});
    setDefault(DefaultsKeys::vaults, QJsonDocument(entries).toJson(QJsonDocument::Compact));
    setDefault(DefaultsKeys::lastVaultID, toQString(id));
    return id;
}

std::shared_ptr<Vault> Program::addVault(const std::string& name, VaultStorage storage) {
    auto vault = Vault::create(desktop_.home() / name, password, "", storage, KDFParams::fastForTesting());
    const Uuid id = registerVault(vault->url(), name);
    // The key ends in the id of the settings entry, so the vault has to be registered first.
    setDefault(DefaultsKeys::inboxKeyPrefix + toQString(id), toQByteArray(vault->ensureInboxKey()));
    return vault;
}

ChildProcess& Program::launch(const Command& wrapper) {
    Command command = wrapper;
    command.push_back(path());
    // Keeps a pointer, not the process, so the returned reference stays good when the vector
    // grows.
    return *launched_.emplace_back(&desktop_.start(command));
}

ChildProcess& Program::start(const Command& wrapper) {
    ChildProcess& process = launch(wrapper);
    // An exit ends the wait too, so a failed start is reported at once with its status and errors,
    // not after the full timeout.
    waitFor("the main window", [&] { return !process.isRunning() || desktop_.findWindow(windowTitle); });
    if (!process.isRunning())
        throw std::runtime_error("The program ended with " + std::to_string(process.wait()) + ": " + process.errors());

    // It may have put a dialog over the window already.
    waitFor("the program to get the keyboard", [&] {
        // Asked anew on each try, since the active window changes. The class is compared, not the
        // title, so a dialog of the program counts as well.
        const std::string id = desktop_.run({"xdotool", "getactivewindow"}).output;
        return !id.empty() &&
               desktop_.run({"xprop", "-id", id, "WM_CLASS"}).output.find("wrenlynotes") != std::string::npos;
    });
    return process;
}

Desktop::Result Program::run(const Command& arguments, std::string_view input) {
    Command command{path()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return desktop_.run(command, input);
}

NoteMeta addNote(Vault& vault, const std::string& body) {
    const Date now = currentDate();
    NoteMeta meta{.id = Uuid::random(), .title = NoteMeta::titleFrom(body), .created = now, .modified = now};
    // If writing the body throws, no metadata is saved for it.
    vault.writeNote(meta.id, body);
    vault.saveMeta(meta);
    return meta;
}

std::vector<std::string> noteTexts(Vault& vault) {
    // Not `loadNotes()`, which would write metadata for a note that the program is in the middle of saving.
    std::vector<std::string> texts;
    for (const auto& file : std::filesystem::directory_iterator(vault.url() / "notes")) {
        // Takes a file only if its stem is an id and its extension is `.wrn`; others in the folder
        // are passed over.
        const auto id = Uuid::parse(file.path().stem().string());
        if (!id || file.path().extension() != ".wrn")
            continue;
        try {
            texts.push_back(vault.readNote(*id).body);
        } catch (const std::exception&) {
            // The program may have deleted it just now.
            if (exists(file.path()))
                throw;
        }
    }
    // A directory is listed in no set order. Equal texts all stay in the list.
    std::ranges::sort(texts);
    return texts;
}

} // namespace wrenly

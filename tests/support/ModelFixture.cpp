/*
 * Drives an `AppModel` on a fake platform through the calls that a user's actions would cause,
 * then reads the outcome back from the model. The helpers call `value()` on what should now be
 * selected or registered, so a step that did not work throws there.
 */
#include "tests/support/ModelFixture.h"

namespace wrenly {

std::shared_ptr<Vault> Machine::makeVault(const Path& at, VaultStorage storage) {
    KDFParams cheapest = KDFParams::fastForTesting();
    cheapest.opsLimit = 1;
    cheapest.memLimit = 8192;
    return Vault::create(at, password, passwordHint, storage, cheapest);
}

Uuid Machine::addVault(const Path& at) {
    model.addExistingVault();
    platform.panels().confirm({at});
    return model.registry().entryForURL(at).value().id;
}

void Machine::unlock(const QString& with) {
    model.unlock(with);
    settle();
}

Uuid Machine::makeNote(const QString& text, const std::optional<Uuid>& folder) {
    model.newNote(folder, text);
    return model.selectedID().value();
}

Uuid Machine::makeFolder(const QString& name, const std::optional<Uuid>& parent) {
    model.newFolder(name, parent);
    return model.selectedFolderID().value();
}

void Machine::type(const QString& text) {
    // A range of length 0 at the end of the text replaces nothing, so this inserts.
    model.editText({model.editorText().size(), 0}, text);
}

std::vector<std::string> Machine::titles() const {
    std::vector<std::string> titles;
    for (const NoteMeta& note : model.notes())
        titles.push_back(note.title);
    return titles;
}

LockedModelFixture::LockedModelFixture() {
    // Runs after the members are initialised, so the vault has been made and registered by now.
    Platform::install(&platform);
}

LockedModelFixture::~LockedModelFixture() {
    // Runs before `platform` is destroyed, so no pointer to it stays installed.
    Platform::install(nullptr);
}

NoteMeta LockedModelFixture::writeElsewhere(const std::string& text, const Uuid& id) {
    const Date now = floor<std::chrono::seconds>(platform.scheduler().now());
    NoteMeta meta{id, NoteMeta::titleFrom(text), false, now, now};
    disk->writeNote(id, text);
    disk->saveMeta(meta);
    return meta;
}

} // namespace wrenly

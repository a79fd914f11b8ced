#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "core/support/Unicode.h"

namespace wrenly {
namespace {

constexpr std::chrono::milliseconds saveDelay(700);

/// Whether writing the note would replace a text other than `known`.
bool holdsAnotherText(const Vault& vault, const Uuid& note, const std::optional<NoteRevision>& known) {
    if (const auto onDisk = vault.currentRevision(note))
        return onDisk != known;
    try {
        return vault.readNote(note).revision != known;
    } catch (const FileError& error) {
        // A file that is there but cannot be read may hold anything.
        return !error.isMissing();
    }
}

} // namespace

bool AppModel::hasUnsavedEdits() const {
    if (!selectedID_ || editorText_ == savedText_)
        return false;
    return !savedText_ || !unicode::equivalent(editorText_.toStdString(), savedText_->toStdString());
}

void AppModel::editorTextChanged() {
    // This runs at every keystroke, so the costly test for equivalence is left to the save.
    if (selectedID_ && editorText_ != savedText_)
        saveTask_ = platform_.scheduler().after(saveDelay, [this] { save(); });
}

bool AppModel::save() {
    if (!hasUnsavedEdits())
        return true;
    const Update update(*this);
    saveTask_.reset();
    attempt("Couldn't save: ", [this] {
        const NoteMeta entry = selectedNote().value();
        if (holdsAnotherText(*vault_, entry.id, loadedRevision_))
            keepConflictCopy(entry);
        else
            writeOpenNote(entry);
    });
    // The text is safe once it is written, even if its metadata then failed.
    return editorText_ == savedText_;
}

void AppModel::writeOpenNote(const NoteMeta& entry) {
    const std::string body = editorText_.toStdString();
    loadedRevision_ = vault_->writeNote(entry.id, body);
    savedText_ = editorText_;

    NoteMeta meta = latestMeta(entry);
    meta.title = NoteMeta::titleFrom(body);
    meta.modified = platform_.scheduler().now();
    putNotes({meta});
    vault_->saveMeta(meta);
}

void AppModel::keepConflictCopy(const NoteMeta& edited) {
    const std::string body = editorText_.toStdString();
    const Date created = platform_.scheduler().now();
    const NoteMeta copy = edited.conflictCopy(Uuid::random(), body, hostName(), created, platform_.scheduler().now());
    const NoteRevision revision = vault_->writeNote(copy.id, body);
    vault_->saveMeta(copy);

    moveJobs(edited.id, copy.id);
    putNotes({latestMeta(edited), copy});
    assign(selectedID_, copy.id, &AppModel::selectedIDDidChange);
    setSidebarSelection(SidebarItem::note(copy.id));
    savedText_ = editorText_;
    loadedRevision_ = revision;

    const std::string notice = " was changed on another Mac while you were editing it. Both versions are kept";
    report(toQString("“" + edited.title + "”" + notice + ": your changes are in “" + copy.title + "”."),
           toQString("A note" + notice + "."));
}

void AppModel::reportSetAsideCopies(const std::vector<Vault::SetAsideCopy>& copies) {
    // Nobody was editing, and the note keeps the text that the service chose: the notice tells where the other went.
    if (copies.empty())
        return;
    const auto kept = [&](std::string_view folder) {
        const std::string service = "The service that syncs " + std::string(folder) + " folder had kept ";
        return copies.size() == 1 ? service + "another version of "
                                  : service + std::to_string(copies.size()) + " other versions of ";
    };
    if (copies.size() == 1) {
        const Vault::SetAsideCopy& only = copies.front();
        report(toQString(kept("this vault's") + "“" + only.noteTitle + "” aside. It is now in the note “" +
                         only.copy.title + "”."),
               toQString(kept("a vault's") + "a note aside. It is now a note of its own."));
    } else {
        report(toQString(kept("this vault's") +
                         "notes aside. Each is now a note of its own, whose title ends in “(conflict, " + hostName() +
                         ")”."),
               toQString(kept("a vault's") + "notes aside. Each is now a note of its own."));
    }
}

std::string AppModel::hostName() const {
    return platform_.workspace().hostName().value_or("this Mac").toStdString();
}

void AppModel::sealUnsavedEdits() {
    attempt("Couldn't save: ", [this] {
        const Uuid id = selectedID_.value();
        sealedEdits_.push_back({vault_->url(), id, vault_->sealNote(id, editorText_.toStdString()), loadedRevision_});
    });
}

void AppModel::saveSealedEdits() {
    for (auto edits = sealedEdits_.begin(); edits != sealedEdits_.end();) {
        // The key tells whose they are, since the save may have failed because the folder was moved. A copy of the
        // vault has the same key, and gets them only if the original has gone.
        auto body = Outcome<std::string>::of([&] { return vault_->openNote(edits->note, edits->record); });
        if (!body || (edits->vault != vault_->url() && Vault::exists(edits->vault))) {
            ++edits;
            continue;
        }
        if (!findNote(edits->note)) {
            const Date now = platform_.scheduler().now();
            putNotes({{edits->note, NoteMeta::titleFrom(body.value()), false, now, now}});
        }
        showNote(edits->note, toQString(body.value()), edits->revision);
        setSidebarSelection(SidebarItem::note(edits->note));
        savedText_.reset();
        edits = sealedEdits_.erase(edits);
        // If this fails too, the note stays open, like any other that cannot be saved.
        if (!save())
            return;
        closeNote();
    }
}

} // namespace wrenly

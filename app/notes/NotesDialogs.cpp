/*
 * Shows the questions and errors of the notes window as alerts and hands the answers to the model.
 * Each kind has its own pointer, and a new question first withdraws the old one of its kind.
 * Closing an alert by hand clears the matching state in the model, whereas withdraw() cuts that
 * connection first, so the state survives.
 */
#include "app/notes/NotesDialogs.h"

#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/widgets/Alert.h"
#include "app/widgets/PlainText.h"
#include "app/widgets/TextField.h"

#include <QFileInfo>

namespace wrenly {

NotesDialogs::NotesDialogs(AppModel& model, QWidget* window) : QObject(window), model_(model), window_(window) {
    connect(&model, &AppModel::pendingLargeAttachDidChange, this, &NotesDialogs::showLargeAttachQuestion);
    connect(&model, &AppModel::errorMessageDidChange, this, &NotesDialogs::showErrorMessage);

    // The unlock itself may have left a notice, which has to wait until there is a window under it.
    QMetaObject::invokeMethod(this, &NotesDialogs::showErrorMessage, Qt::QueuedConnection);
}

void NotesDialogs::setPendingDelete(const NoteMeta& note) {
    withdraw(deleteConfirmation_);
    deleteConfirmation_ = new Alert("Delete “" + toQString(note.title) + "”?",
                                    "The note is removed from the vault. This can't be undone.", window_);
    // The id is captured by value, since the alert stays open after this call has returned and
    // `note` may be gone by then.
    deleteConfirmation_->addButton("Delete", Alert::Role::destructive, [this, id = note.id] { model_.deleteNote(id); });
    deleteConfirmation_->addButton("Cancel", Alert::Role::cancel);
    deleteConfirmation_->open();
}

void NotesDialogs::setFolderPrompt(const FolderPrompt& prompt) {
    const FolderTree& tree = model_.tree();
    if (const auto* rename = std::get_if<RenameFolderPrompt>(&prompt)) {
        const auto folder = tree.folders().find(rename->folder);
        // The field starts with the present name, or empty if the tree no longer has the folder.
        askForName("Rename Folder", {}, folder == tree.folders().end() ? QString() : toQString(folder->second.name),
                   "Rename", [this, id = rename->folder](const QString& name) { model_.renameFolder(id, name); });
    } else {
        const std::optional<Uuid> parent = std::get<NewFolderPrompt>(prompt).parent;
        askForName("New Folder", parent ? "Inside “" + toQString(tree.path(parent)) + "”." : QString(), {}, "Create",
                   [this, parent](const QString& name) { model_.newFolder(name, parent); });
    }
}

void NotesDialogs::promptForNewFolder() {
    setFolderPrompt(NewFolderPrompt{model_.currentFolderID()});
}

void NotesDialogs::askForName(const QString& title, const QString& message, const QString& name,
                              const QString& confirmTitle, const NameAction& confirm) {
    withdraw(folderPrompt_);
    folderPrompt_ = new Alert(title, message, window_);
    auto* folderName = new ThinFocusField("Name");
    folderName->setText(name);
    folderName->selectAll();
    folderPrompt_->addContent(folderName);
    // The text is read when the button is pressed, and `confirm` is copied because the caller's
    // function object doesn't last that long.
    folderPrompt_->addButton(confirmTitle, Alert::Role::confirm,
                             [folderName, confirm] { confirm(folderName->text()); });
    folderPrompt_->addButton("Cancel", Alert::Role::cancel);
    folderPrompt_->open();
    folderName->setFocus();
}

void NotesDialogs::showLargeAttachQuestion() {
    // Withdrawing the old question must not clear the files now pending, which its finished
    // handler would do; withdraw() disconnects that handler first.
    withdraw(largeAttachQuestion_);
    if (!model_.pendingLargeAttach())
        return;

    const QString message = model_.isSharedVault()
                                ? "This is a large addition. Every device that opens this shared vault downloads it."
                                : "This is a large addition to the vault, and encrypting it takes a while.";
    largeAttachQuestion_ = new Alert("Attach " + pendingAttachSize() + "?", message, window_);
    // The files are copied into the action, so it doesn't depend on the pending list, which the
    // finished handler clears.
    largeAttachQuestion_->addButton("Attach", Alert::Role::confirm,
                                    [this, files = *model_.pendingLargeAttach()] { model_.startAttaching(files); });
    largeAttachQuestion_->addButton("Cancel", Alert::Role::cancel);
    connect(largeAttachQuestion_, &QDialog::finished, this, [this] {
        // Forgotten before the model is told, so that if the model's change leads back to
        // showLargeAttachQuestion(), there is no alert left to withdraw.
        largeAttachQuestion_.clear();
        model_.clearPendingLargeAttach();
    });
    largeAttachQuestion_->open();
}

QString NotesDialogs::pendingAttachSize() const {
    std::int64_t total = 0;
    // Needs a pending list. A file that has vanished since counts as 0 bytes.
    for (const Path& file : *model_.pendingLargeAttach())
        total += QFileInfo(pathToQString(file)).size();
    return formatByteCount(total);
}

void NotesDialogs::showErrorMessage() {
    const std::optional<QString>& message = model_.errorMessage();
    // Without a vault the alert goes but the message stays in the model.
    if (!message || !model_.vault()) {
        withdraw(errorAlert_);
    } else if (errorAlert_) {
        // An alert that is already open takes the new text, so a run of errors doesn't stack up
        // windows.
        errorAlert_->setMessage(*message);
    } else {
        errorAlert_ = new Alert("WrenlyNotes", *message, window_);
        errorAlert_->addButton("OK", Alert::Role::confirm);
        connect(errorAlert_, &QDialog::finished, this, [this] {
            errorAlert_.clear();
            model_.clearErrorMessage();
        });
        errorAlert_->open();
    }
}

void NotesDialogs::withdrawAll() {
    // Comes first, so that nothing the model reports from here on can open an alert again. The
    // object doesn't follow the model afterwards, which makes this a call for the end of the
    // window's use.
    model_.disconnect(this);
    for (QPointer<Alert>* alert : {&deleteConfirmation_, &folderPrompt_, &largeAttachQuestion_, &errorAlert_})
        withdraw(*alert);
    // Files that nobody agreed to attach must not wait for whichever vault is opened next.
    model_.clearPendingLargeAttach();
}

void NotesDialogs::withdraw(QPointer<Alert>& alert) {
    // The member is emptied before close(), so code that runs during the closing finds no alert
    // there.
    if (Alert* shown = std::exchange(alert, nullptr)) {
        shown->disconnect(this);
        shown->close();
    }
}

} // namespace wrenly

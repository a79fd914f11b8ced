/*
 * Fills the menu bar, and keeps titles and enabled states in line with the model. Building the
 * menus also sorts commands into lists: those that need an open vault, and those whose keys
 * `KeyRouter` makes work everywhere. The model's signals all lead to one `refresh()` that works
 * out every state again, so it does not matter which of them came. Quitting is a free function, as
 * the tray menu uses it too.
 */
#include "app/shell/MenuCommands.h"

#include "app/model/AppModel.h"
#include "app/notes/FormatCommands.h"
#include "app/notes/MoveToMenu.h"
#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "app/shell/AboutPanel.h"
#include "app/shell/EditMenu.h"
#include "app/shell/KeyRouter.h"
#include "app/shell/settings/SettingsWindow.h"
#include "app/widgets/Alert.h"
#include "app/widgets/Commands.h"

#include <QApplication>

namespace wrenly {

namespace {

/// A key that is held down gives its command once.
QAction* addCommand(QMenu* menu, const QString& title, const QKeySequence& keys, std::function<void()> perform) {
    QAction* action = menu->addAction(title, keys, menu, std::move(perform));
    action->setAutoRepeat(false);
    return action;
}

// For commands that are posted by name instead of being carried out on the model here.
QAction* addCommand(QMenu* menu, const QString& title, const QKeySequence& keys, QLatin1String command) {
    return addCommand(menu, title, keys, [command] { postCommand(command); });
}

// The active window need not be the main one, as the key of this command works in other windows
// too. There is none while another program is in front.
void closeActiveWindow() {
    if (QWidget* window = QApplication::activeWindow())
        window->close();
}

} // namespace

MenuCommands::MenuCommands(AppModel& model, QWidget* window) : QMenuBar(window), model_(model) {
    addApplicationMenu();
    addFileMenu();
    addMenu(new EditMenu(this));
    addNoteMenu();
    addMenu(new FormatCommands(model, this));
    addHelpMenu();

    for (const auto signal :
         {&AppModel::vaultDidChange, &AppModel::selectedIDDidChange, &AppModel::sidebarSelectionDidChange,
          &AppModel::showPreviewDidChange, &AppModel::notesDidChange, &AppModel::attachProgressDidChange})
        connect(&model, signal, this, &MenuCommands::refresh);
    // The menus must be complete by now: `refresh()` uses the actions they create, and those
    // pointers are null until then. The signals report only changes, so the first state is set
    // here.
    refresh();

    // The router keeps its own copy of the list, so a command added to it later would not be
    // noticed. `delete_` must exist, as the router reads its shortcut without a check.
    new KeyRouter(forEveryWindow_, delete_, this);
}

void MenuCommands::addApplicationMenu() {
    QMenu* menu = addMenu("WrenlyNotes");
    addCommand(menu, "About WrenlyNotes", {}, [] { showAboutPanel(); });
    menu->addSeparator();
    QAction* settings = addCommand(menu, "Settings…", Qt::CTRL | Qt::Key_Comma, [] { showSettings(); });
    QAction* reveal = addCommand(menu, "Show Vault in Finder", {}, [this] { showVaultInFinder(); });
    QAction* lock = addCommand(menu, "Lock Vault", Qt::CTRL | Qt::Key_L, [this] { model_.lock(); });
    menu->addSeparator();
    QAction* quit = addCommand(menu, "Quit WrenlyNotes", Qt::CTRL | Qt::Key_Q, [this] { quitApplication(model_); });

    // Lock Vault is in both lists: its key works in every window, but the action is disabled while
    // no vault is open.
    forOpenVault_ << reveal << lock;
    forEveryWindow_ << settings << lock << quit;
}

void MenuCommands::addFileMenu() {
    QMenu* menu = addMenu("File");
    forOpenVault_ << addCommand(menu, "New Note", Qt::CTRL | Qt::Key_N,
                                [this] { model_.newNote(model_.currentFolderID()); });
    forOpenVault_ << addCommand(menu, "New Folder…", Qt::CTRL | Qt::SHIFT | Qt::Key_N, Commands::newFolder);
    menu->addSeparator();
    forEveryWindow_ << addCommand(menu, "Close", Qt::CTRL | Qt::Key_W, closeActiveWindow);
}

void MenuCommands::addNoteMenu() {
    QMenu* menu = addMenu("Note");
    // The titles left empty in this menu depend on the model, and are filled in by `refresh()`.
    preview_ = addCommand(menu, {}, Qt::CTRL | Qt::Key_E, [this] { model_.setShowPreview(!model_.showPreview()); });
    closeNote_ = addCommand(menu, "Close Note", Qt::Key_Escape, [this] { model_.openNote(std::nullopt); });
    pin_ = addCommand(menu, {}, Qt::CTRL | Qt::SHIFT | Qt::Key_P, [this] { model_.togglePin(); });
    moveTo_ = new MoveToMenu(model_, std::nullopt, menu);
    menu->addMenu(moveTo_);
    attach_ =
        addCommand(menu, "Attach File…", Qt::CTRL | Qt::SHIFT | Qt::Key_A, [this] { model_.chooseAttachments(); });
    renameFolder_ = addCommand(menu, "Rename Folder…", {}, Commands::renameFolder);
    menu->addSeparator();
    // In a text these keys are the desktop's, and delete a word.
    delete_ = addCommand(menu, {}, Qt::CTRL | Qt::Key_Backspace, Commands::confirmDelete);
}

void MenuCommands::addHelpMenu() {
    forOpenVault_ << addCommand(addMenu("Help"), "WrenlyNotes Help and Shortcuts", Qt::CTRL | Qt::Key_Question,
                                Commands::showHelp);
}

void MenuCommands::refresh() {
    for (QAction* action : std::as_const(forOpenVault_))
        action->setEnabled(model_.vault() != nullptr);

    const bool hasNote = model_.selectedID().has_value();
    const bool hasFolder = model_.selectedFolderID().has_value();
    const auto note = model_.selectedNote();

    preview_->setText(model_.showPreview() ? "Edit" : "Preview");
    preview_->setEnabled(hasNote);
    closeNote_->setEnabled(hasNote);
    // `note` may be empty, and the title then falls back to "Pin".
    pin_->setText(note && note->pinned ? "Unpin" : "Pin");
    pin_->setEnabled(hasNote);
    // Without a selection the submenu is given no item, which also clears an earlier one.
    moveTo_->setItem(commandTarget());
    // Another attachment cannot be started from here while one is in progress.
    attach_->setEnabled(hasNote && !model_.attachProgress());
    renameFolder_->setEnabled(hasFolder);
    // A selected folder goes before a selected note, as in `commandTarget()`, so the title of
    // Delete and the target of Move To agree.
    delete_->setText(hasFolder ? "Delete Folder" : "Delete Note…");
    delete_->setEnabled(hasNote || hasFolder);
}

std::optional<SidebarItem> MenuCommands::commandTarget() const {
    if (const auto folder = model_.selectedFolderID())
        return SidebarItem::folder(*folder);
    if (const auto& note = model_.selectedID())
        return SidebarItem::note(*note);
    return std::nullopt;
}

void MenuCommands::showVaultInFinder() {
    if (const auto entry = model_.selectedVault())
        model_.platform().workspace().reveal(model_.registry().resolvedURL(*entry));
}

void quitApplication(AppModel& model) {
    // Unlike `quit()`, this asks no window for its consent.
    const auto exit = [] { QApplication::exit(); };
    // Saving comes first, so the question is asked only about text that is still unsaved after the
    // attempt.
    model.save();
    if (!model.hasUnsavedText()) {
        exit();
        return;
    }
    QString message = "Your latest changes to a note couldn't be saved, and are lost if you quit now.";
    // With a vault open, the model's error is moved into the question and cleared from the model.
    // With none open, saving needs an unlock first, so the message says that instead.
    if (model.vault()) {
        message += "\n\n" + model.errorMessage().value_or(QString());
        model.clearErrorMessage();
    } else {
        message += " Unlock its vault to try again.";
    }
    // Static, so that a later call finds the question of an earlier one. The pointer turns null by
    // itself when the alert is destroyed.
    static QPointer<Alert> question;
    if (question)
        question->close(); // The keys work while it is up, and must not stack a second one on it.
    question = new Alert("Quit without saving?", message, nullptr);
    // `exit` captures nothing, so the button can still call it after this function has returned.
    question->addButton("Quit", Alert::Role::destructive, exit);
    question->addButton("Cancel", Alert::Role::cancel);
    // It belongs to no window, as there may be none, and so has to notice the lock for itself.
    QObject::connect(&model, &AppModel::vaultDidChange, question, &QDialog::reject);
    // With no parent to block, the question has to block every window of the program. `show()`
    // returns at once, so the caller goes on before there is an answer, and the program ends only
    // if Quit is chosen.
    question->setWindowModality(Qt::ApplicationModal);
    question->show();
}

} // namespace wrenly

/*
 * Fills the context menus of the sidebar's rows. Actions that can run at once call the model,
 * while those that need a name or a confirmation go through the dialogs. The entries hold the
 * model and the dialogs by reference, so both must outlive the menu.
 */
#include "app/notes/sidebar/RowMenus.h"

#include "app/model/AppModel.h"
#include "app/notes/MoveToMenu.h"
#include "app/notes/NotesDialogs.h"
#include "app/widgets/Style.h"

namespace wrenly {

NoteMenu::NoteMenu(AppModel& model, NotesDialogs& dialogs, const NoteMeta& note, QWidget* parent) : QMenu(parent) {
    addAction(note.pinned ? "Unpin" : "Pin", this, [&model, id = note.id] { model.togglePin(id); });
    addMenu(new MoveToMenu(model, SidebarItem::note(note.id), this));
    addSeparator();
    // Captures a copy of the note, as the action runs long after the constructor, when the
    // reference may no longer hold.
    QAction* deletion = addAction("Delete…", this, [&dialogs, note] { dialogs.setPendingDelete(note); });
    deletion->setProperty(Style::destructiveProperty, true);
}

FolderMenu::FolderMenu(AppModel& model, NotesDialogs& dialogs, const Uuid& folder, QWidget* parent) : QMenu(parent) {
    addAction("New Note Here", this, [&model, folder] { model.newNote(folder); });
    addAction("New Folder Inside…", this, [&dialogs, folder] { dialogs.setFolderPrompt(NewFolderPrompt{folder}); });
    addSeparator();
    addAction("Rename…", this, [&dialogs, folder] { dialogs.setFolderPrompt(RenameFolderPrompt{folder}); });
    addMenu(new MoveToMenu(model, SidebarItem::folder(folder), this));
    addSeparator();
    QAction* deletion = addAction("Delete Folder", this, [&model, folder] { model.deleteFolder(folder); });
    deletion->setProperty(Style::destructiveProperty, true);
    // Decided once, as the menu is built. The list's trash button follows the same rule for
    // folders.
    deletion->setEnabled(model.tree().isEmpty(folder));
}

} // namespace wrenly

/*
 * Fills the page for the folder selected in the sidebar and gives it two buttons that add to that
 * folder. The page keeps no copy of the folder: refresh() reads the selection and the tree from
 * the model again after either changes, and the buttons read the selection at the moment of the
 * click.
 */
#include "app/notes/FolderDetail.h"

#include "app/model/AppModel.h"
#include "app/notes/NotesDialogs.h"
#include "app/platform/Conversions.h"
#include "app/widgets/Buttons.h"

namespace wrenly {

namespace {

QString counted(std::size_t count, const QString& noun) {
    // 1 gives "1 note", while 0 and 2 give "0 notes" and "2 notes", so the noun must be one that
    // takes a plain s.
    return QString::number(count) + " " + noun + (count == 1 ? "" : "s");
}

QString summary(std::size_t notes, std::size_t folders) {
    // Subfolders alone are enough for the counts: no notes and 2 folders give "0 notes, 2 folders
    // inside".
    if (folders > 0)
        return counted(notes, "note") + ", " + counted(folders, "folder") + " inside";
    return notes > 0 ? counted(notes, "note") : "Empty. Drag notes here, or press ⌘N.";
}

QString description(const FolderTree& tree, const Uuid& folder) {
    const std::optional<Uuid> parent = tree.parent(folder);
    const QString place = parent ? "In “" + toQString(tree.path(parent)) + "”\n" : QString();
    return place + summary(tree.noteCount(folder), tree.folders(folder).size());
}

} // namespace

FolderDetail::FolderDetail(AppModel& model, NotesDialogs& dialogs, QWidget* parent)
    : EmptyState("folder", {}, parent), model_(model) {
    connect(addButton("New Note Here"), &QAbstractButton::clicked, this,
            [&model] { model.newNote(model.selectedFolderID()); });
    connect(addButton("New Folder Inside…"), &QAbstractButton::clicked, this,
            [&] { dialogs.setFolderPrompt(NewFolderPrompt{model.selectedFolderID()}); });

    connect(&model, &AppModel::sidebarSelectionDidChange, this, &FolderDetail::refresh);
    connect(&model, &AppModel::treeDidChange, this, &FolderDetail::refresh);
    refresh();
}

void FolderDetail::refresh() {
    const FolderTree& tree = model_.tree();
    const std::optional<Uuid> id = model_.selectedFolderID();
    // The selected id may be missing from the tree, and at() below would throw for it, so the
    // texts are emptied instead.
    const bool exists = id && tree.folders().contains(*id);
    setTitle(exists ? toQString(tree.folders().at(*id).name) : QString());
    setDescription(exists ? description(tree, *id) : QString());
}

} // namespace wrenly

/*
 * Lists the top level and every folder as targets for one note or folder, and asks the model to
 * make the move. A change of the item or the tree goes through refresh(), which rebuilds an open
 * menu and empties a closed one; aboutToShow then fills it.
 */
#include "app/notes/MoveToMenu.h"

#include "app/model/AppModel.h"
#include "app/platform/Conversions.h"
#include "app/widgets/PlainText.h"

#include <algorithm>

namespace wrenly {

MoveToMenu::MoveToMenu(AppModel& model, const std::optional<SidebarItem>& item, QWidget* parent)
    : QMenu("Move To", parent), model_(model), item_(item) {
    connect(this, &QMenu::aboutToShow, this, &MoveToMenu::makeEntries);
    connect(&model, &AppModel::treeDidChange, this, &MoveToMenu::refresh);
    refresh();
}

void MoveToMenu::setItem(const std::optional<SidebarItem>& item) {
    // exchange() returns the former item, so setting an equal one again leaves the entries alone.
    if (std::exchange(item_, item) != item)
        refresh();
}

void MoveToMenu::refresh() {
    setEnabled(item_ && !model_.tree().folders().empty());
    // Closing comes before the test of isVisible(), so a menu that has just lost its item or its
    // last folder is emptied and not rebuilt.
    if (!isEnabled())
        close();
    if (isVisible())
        makeEntries();
    else
        removeEntries();
}

void MoveToMenu::removeEntries() {
    // One of them may be making the very move that led here.
    for (QAction* entry : actions()) {
        removeAction(entry);
        entry->deleteLater();
    }
}

void MoveToMenu::makeEntries() {
    removeEntries();
    if (!isEnabled())
        return;

    const FolderTree& tree = model_.tree();
    const std::optional<Uuid> place = currentPlace();
    addEntry("Top Level", std::nullopt, place.has_value());
    addSeparator();
    for (const auto& [folder, depth] : tree.flattened()) {
        const bool allowed = !item_->isFolder() || tree.canMove(item_->id, folder.id);
        // A folder at depth 2 is indented by 8 spaces. At the top level `place` is empty and
        // equals no id, so it rules out no folder.
        addEntry(QString(4 * depth, ' ') + plainTitle(toQString(folder.name)), folder.id,
                 allowed && folder.id != place);
    }
}

void MoveToMenu::addEntry(const QString& title, const std::optional<Uuid>& target, bool enabled) {
    // The item is copied, so the entry moves what it was made for even if item_ changes later.
    QAction* entry = addAction(title, this, [this, item = *item_, target] {
        if (item.isFolder())
            model_.moveFolder(item.id, target);
        else
            model_.moveNote(item.id, target);
    });
    entry->setEnabled(enabled);
}

// Needs item_ to be set. A note that the model doesn't list counts as being at the top level.
std::optional<Uuid> MoveToMenu::currentPlace() const {
    if (item_->isFolder())
        return model_.tree().parent(item_->id);
    const auto note = std::ranges::find(model_.notes(), item_->id, &NoteMeta::id);
    return note == model_.notes().end() ? std::nullopt : model_.tree().resolvedFolder(*note);
}

} // namespace wrenly

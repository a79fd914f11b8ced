#include "app/shell/locked/VaultPicker.h"

#include "app/model/AppModel.h"
#include "app/platform/Platform.h"
#include "app/platform/Workspace.h"
#include "app/shell/locked/VaultLocationLabel.h"

#include <QKeyEvent>

namespace wrenly {

namespace {

bool isShared(const Path& folder) {
    auto header = Outcome<VaultHeader>::of([&] { return Vault::readHeader(folder); });
    return header && header.value().resolvedStorage() == VaultStorage::shared;
}

} // namespace

VaultPicker::VaultPicker(AppModel& model, QWidget* parent) : QComboBox(parent), model_(model) {
    setAccessibleName("Vault");
    setSizeAdjustPolicy(AdjustToContents);
    setFocusPolicy(Qt::TabFocus);

    connect(this, &QComboBox::activated, this, &VaultPicker::choose);
    connect(&model, &AppModel::registryDidChange, this, &VaultPicker::refresh);
    connect(&model, &AppModel::selectedVaultIDDidChange, this, &VaultPicker::refresh);
    refresh();
}

QString VaultPicker::entryLabel(const VaultEntry& entry) const {
    const Path folder = model_.registry().resolvedURL(entry);
    if (!Vault::exists(folder))
        return entry.name + "  (unavailable)";
    return isShared(folder) ? entry.name + "  (shared)" : entry.name;
}

void VaultPicker::refresh() {
    clear();
    choices_.clear();
    chosenIndex_ = -1;

    const Path home = model_.platform().workspace().homeFolder();
    for (const VaultEntry& entry : model_.registry().entries()) {
        if (entry.id == model_.selectedVaultID())
            chosenIndex_ = count();
        addChoice(entryLabel(entry), [this, id = entry.id] { model_.selectVault(id); });
        // Two vaults may have the same name, and a screen reader tells them apart by their folders.
        setItemData(count() - 1, abbreviatedPath(model_.registry().resolvedURL(entry), home),
                    Qt::AccessibleDescriptionRole);
    }
    insertSeparator(count());
    addChoice("New vault…", [this] { emit createChosen(); });
    addChoice("Add existing vault…", [this] { emit addExistingChosen(); });
    if (const auto chosen = model_.selectedVault())
        addChoice("Remove “" + chosen->name + "” from list…", [this] { emit removeChosen(); });
    setCurrentIndex(chosenIndex_);
    setAccessibleDescription(itemData(chosenIndex_, Qt::AccessibleDescriptionRole).toString());
}

void VaultPicker::addChoice(const QString& title, Choice choice) {
    choices_.emplace(count(), std::move(choice));
    addItem(title);
}

/// The pop-up reports Return when the key is about to come and again when it comes, which is twice once a screen reader
/// listens: Qt then holds every key back for it, and sends it on later. Only the first report of a pop-up counts.
void VaultPicker::choose(int index) {
    setCurrentIndex(chosenIndex_);
    if (!std::exchange(isChoosing_, false))
        return;
    // A copy, because a choice may rebuild the list.
    if (const Choice choice = choices_[index])
        choice();
}

void VaultPicker::showPopup() {
    refresh();
    isChoosing_ = true;
    QComboBox::showPopup();
}

void VaultPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        showPopup();
    else
        event->ignore();
}

void VaultPicker::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

} // namespace wrenly

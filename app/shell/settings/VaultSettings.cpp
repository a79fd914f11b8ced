/*
 * Builds its rows once, for the vault that is selected when the pane is made, and stays empty if
 * there is none. Edits go straight to AppModel, the name together with the vault's id. The name
 * field and the switches then show what the model holds, which may differ from what was entered.
 */
#include "app/shell/settings/VaultSettings.h"

#include "app/model/AppModel.h"
#include "app/shell/forms/SharedInfoButton.h"
#include "app/shell/settings/ChangePasswordSheet.h"
#include "app/widgets/Switch.h"
#include "app/widgets/TextField.h"

namespace wrenly {

VaultSettings::VaultSettings(AppModel& model, QWidget* parent) : GroupedForm(parent), model_(model) {
    if (const std::optional<VaultEntry> entry = model_.selectedVault()) {
        FormGroup& group = addGroup();
        addName(group, *entry);
        addSwitches(group);
        addPassword(group);
    }
}

void VaultSettings::addName(FormGroup& group, const VaultEntry& entry) {
    auto* field = new ThinFocusField("Name");
    field->setFixedWidth(240);
    field->setText(entry.name);
    group.addRow("Name", field);

    // textEdited is not sent for setText, so writing the stored name back below starts no second
    // rename. The id is copied because `entry` does not outlive the constructor.
    connect(field, &QLineEdit::textEdited, this,
            [this, id = entry.id](const QString& name) { model_.renameVault(id, name); });

    // The stored name is trimmed, and showing it any earlier would swallow the space between two words.
    connect(field, &QLineEdit::editingFinished, field, [&model = model_, field, id = entry.id] {
        if (const std::optional<VaultEntry> stored = model.registry().entry(id))
            field->setText(stored->name);
    });
}

void VaultSettings::addSwitches(FormGroup& group) {
    auto* shared = new Switch("Shared");
    group.addRow(shared->accessibleName(), shared, new SharedInfoButton);

    auto* strip = new Switch("Remove photo metadata when attaching");
    group.addRow(strip->accessibleName(), strip);
    group.addCaption("Location and camera details are removed from photos.");

    // A switch springs back when the header could not be written.
    const auto showModel = [this, shared, strip] {
        shared->setChecked(model_.isSharedVault());
        strip->setChecked(model_.stripsMetadata());
    };
    connect(shared, &Switch::clicked, &model_, &AppModel::setShared);
    connect(strip, &Switch::clicked, &model_, &AppModel::setStripMetadata);
    // Slots run in the order they were connected, so the model has handled the click before
    // showModel reads it. This works whether or not vaultSettingsDidChange comes.
    for (const Switch* control : {shared, strip})
        connect(control, &Switch::clicked, this, showModel);
    connect(&model_, &AppModel::vaultSettingsDidChange, this, showModel);
    showModel();
}

void VaultSettings::addPassword(FormGroup& group) {
    auto* change = new PushButton("Change…");
    group.addRow("Master password", change);
    // open() returns at once, so the sheet has to live on the heap.
    connect(change, &QPushButton::clicked, this, [this] { (new ChangePasswordSheet(model_, this))->open(); });
}

} // namespace wrenly

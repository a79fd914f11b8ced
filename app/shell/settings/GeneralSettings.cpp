/*
 * Builds one group of rows in which the pickers and the blur switch write to UserDefaults and the
 * Touch ID switch goes through AppModel. A user's choice is stored at once; there is no step that
 * applies it. The appearance and Touch ID rows also listen for changes made elsewhere, while the
 * idle time and the blur are read once, when the pane is built.
 */
#include "app/shell/settings/GeneralSettings.h"

#include "app/model/AppModel.h"
#include "app/model/AutoLockMonitor.h"
#include "app/model/DefaultsKeys.h"
#include "app/platform/Biometrics.h"
#include "app/platform/Platform.h"
#include "app/platform/UserDefaults.h"
#include "app/widgets/Appearance.h"
#include "app/widgets/Switch.h"

#include <QComboBox>

namespace wrenly {
namespace {

/// A row with a pop-up button that stores the data of the chosen item under `key`.
QComboBox* addPicker(FormGroup& group, const QString& title, UserDefaults& defaults, const QString& key) {
    auto* picker = new QComboBox;
    picker->setAccessibleName(title);
    group.addRow(title, picker);
    // `activated` comes from the user's choice and not from setCurrentIndex, so filling the picker
    // and selecting the stored item write nothing back. The data is looked up at that moment,
    // which lets the callers add the items after this.
    QObject::connect(picker, &QComboBox::activated, &defaults,
                     [&defaults, key, picker](int index) { defaults.setValue(key, picker->itemData(index)); });
    return picker;
}

} // namespace

GeneralSettings::GeneralSettings(AppModel& model, QWidget* parent)
    : GroupedForm(parent), model_(model), defaults_(model.platform().defaults()) {
    FormGroup& group = addGroup();
    addAutoLock(group);

    const QString blur = "Blur notes when WrenlyNotes is in the background";
    group.addRow(blur, settingSwitch(blur, defaults_, DefaultsKeys::blurWhenInactive));

    addAppearance(group);
    addTouchID(group);
}

QString GeneralSettings::minutesLabel(int minutes) {
    return minutes == 1 ? "1 minute" : QString::number(minutes) + " minutes";
}

void GeneralSettings::addAutoLock(FormGroup& group) {
    QComboBox* picker = addPicker(group, "Lock after idle", defaults_, DefaultsKeys::autoLockMinutes);
    for (const int minutes : {1, 2, 5, 10, 15, 30, 60})
        picker->addItem(minutesLabel(minutes), minutes);
    // If the idle time is not in the list, say 20, findData gives -1 and the picker shows no
    // choice.
    picker->setCurrentIndex(picker->findData(AutoLockMonitor::minutes(defaults_)));
    group.addCaption("Also locks on sleep, screen lock and screensaver, and on quit.");
}

void GeneralSettings::addAppearance(FormGroup& group) {
    QComboBox* picker = addPicker(group, "Appearance", defaults_, DefaultsKeys::appearance);
    for (const AppAppearance::Kind kind : AppAppearance::allCases)
        picker->addItem(AppAppearance::label(kind), AppAppearance::rawValue(kind));

    // The sun and the moon in the main window change this setting too.
    const auto showStored = [this, picker] {
        const QVariant stored = defaults_.value(DefaultsKeys::appearance);
        // With nothing stored, `system` itself serves as the index, so it must stand in allCases
        // at the position that equals its value.
        picker->setCurrentIndex(stored.isValid() ? picker->findData(stored) : AppAppearance::system);
    };
    connect(&defaults_, &UserDefaults::didChange, this, showStored);
    showStored();
}

void GeneralSettings::addTouchID(FormGroup& group) {
    const QString title = "Unlock with Touch ID";
    auto* control = new Switch(title);
    QWidget* row = group.addRow(title, control);
    group.addCaption("The master password always works too.");

    Biometrics& biometrics = model_.platform().biometrics();
    const auto showModel = [this, control, row, &biometrics] {
        control->setChecked(model_.touchIDEnabled());
        row->setVisible(model_.vault() && biometrics.isAvailable());
    };
    connect(&model_, &AppModel::touchIDEnabledDidChange, this, showModel);
    connect(&model_, &AppModel::vaultDidChange, this, showModel);
    connect(&biometrics, &Biometrics::availabilityDidChange, this, showModel);
    connect(control, &Switch::clicked, this, [this, showModel](bool on) {
        setTouchIDEnabled(on);
        showModel(); // It shows as on only once the key is stored.
    });
    // The signals tell of later changes, so the first state is set here.
    showModel();
}

void GeneralSettings::setTouchIDEnabled(bool enabled) {
    if (enabled)
        model_.enableTouchID();
    else
        model_.disableTouchID();
}

} // namespace wrenly

#pragma once

#include "app/shell/settings/GroupedForm.h"

namespace wrenly {

class AppModel;

/// The settings of this machine: when to lock, the blur, the appearance and Touch ID.
class GeneralSettings : public GroupedForm {
    Q_OBJECT

public:
    explicit GeneralSettings(AppModel& model, QWidget* parent = nullptr);

    static QString minutesLabel(int minutes);

private:
    void addAutoLock(FormGroup& group);
    void addAppearance(FormGroup& group);
    void addTouchID(FormGroup& group);
    void setTouchIDEnabled(bool enabled);

    AppModel& model_;
    UserDefaults& defaults_;
};

} // namespace wrenly

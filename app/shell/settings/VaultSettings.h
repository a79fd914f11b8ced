#pragma once

#include "app/shell/settings/GroupedForm.h"

namespace wrenly {

class AppModel;
struct VaultEntry;

/// The open vault's name on this machine, and the settings that are stored in the vault itself.
class VaultSettings : public GroupedForm {
    Q_OBJECT

public:
    explicit VaultSettings(AppModel& model, QWidget* parent = nullptr);

private:
    void addName(FormGroup& group, const VaultEntry& entry);
    void addSwitches(FormGroup& group);
    void addPassword(FormGroup& group);

    AppModel& model_;
};

} // namespace wrenly

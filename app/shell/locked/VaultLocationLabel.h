#pragma once

#include "app/widgets/Label.h"
#include "core/support/Files.h"

namespace wrenly {

class AppModel;
struct VaultEntry;

/// The path with a tilde wherever the home folder's path stands in it.
QString abbreviatedPath(const Path& path, const Path& home);

/// One line that names the folder a vault lies in.
class VaultLocationLabel : public Label {
    Q_OBJECT

public:
    explicit VaultLocationLabel(AppModel& model, QWidget* parent = nullptr);

    void setEntry(const VaultEntry& entry);

private:
    AppModel& model_;
};

} // namespace wrenly

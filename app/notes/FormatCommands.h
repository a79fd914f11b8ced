#pragma once

#include <QMenu>

namespace wrenly {

class AppModel;

/// The Format menu, which carries the formatting keys. Its items are enabled while the editor is shown.
class FormatCommands : public QMenu {
    Q_OBJECT

public:
    explicit FormatCommands(AppModel& model, QWidget* parent = nullptr);
};

} // namespace wrenly

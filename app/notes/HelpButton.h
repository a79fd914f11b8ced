#pragma once

#include "app/widgets/Buttons.h"

#include <QPointer>

namespace wrenly {

class GlobalHotKeys;
class Popover;

/// Opens and closes the help. The help command opens it here too.
class HelpButton : public SymbolButton {
    Q_OBJECT

public:
    explicit HelpButton(GlobalHotKeys& hotKeys, QWidget* parent = nullptr);

private:
    bool showing() const;
    void setShowing(bool show);

    GlobalHotKeys& hotKeys_;
    QPointer<Popover> popover_;
};

} // namespace wrenly

#pragma once

#include "app/widgets/Buttons.h"
#include "app/widgets/Popover.h"

#include <QPointer>

namespace wrenly {

/// Opens a popover that explains shared vaults.
class SharedInfoButton : public SymbolButton {
    Q_OBJECT

public:
    explicit SharedInfoButton(QWidget* parent = nullptr);

private:
    void togglePopover();

    QPointer<Popover> popover_;
};

} // namespace wrenly

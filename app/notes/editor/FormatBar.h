#pragma once

#include "app/widgets/Surface.h"

namespace wrenly {

class AppModel;

/// The formatting commands as a row of buttons.
class FormatBar : public Surface {
    Q_OBJECT

public:
    explicit FormatBar(AppModel& model, QWidget* parent = nullptr);
};

} // namespace wrenly

#pragma once

#include "app/widgets/Surface.h"

class QProgressBar;

namespace wrenly {

class AppModel;
class Label;

/// The capsule that shows how far an attach job has come, and cancels it. It is hidden while no job runs.
class AttachProgressOverlay : public Surface {
    Q_OBJECT

public:
    AttachProgressOverlay(AppModel& model, QWidget* parent);

private:
    void refresh();

    AppModel& model_;
    QProgressBar* bar_;
    Label* text_;
};

} // namespace wrenly

#include "app/notes/AttachProgressOverlay.h"

#include "app/model/AppModel.h"
#include "app/widgets/Buttons.h"
#include "app/widgets/Label.h"
#include "app/widgets/Layouts.h"

#include <QProgressBar>

namespace wrenly {

namespace {

constexpr int barSteps = 1000;

QString progressText(double progress) {
    return QString("Encrypting attachment… %1%").arg(static_cast<int>(progress * 100));
}

} // namespace

AttachProgressOverlay::AttachProgressOverlay(AppModel& model, QWidget* parent)
    : Surface(Ink::raised, parent), model_(model), bar_(new QProgressBar),
      text_(new Label(progressText(1), TextStyle::callout)) {
    bar_->setRange(0, barSteps);
    bar_->setTextVisible(false);
    bar_->setFixedWidth(180);
    bar_->setAccessibleName("Encrypting attachment");

    // Room for the longest text keeps the button still while the number counts up.
    text_->setMonospacedDigits(true);
    text_->setFixedWidth(text_->sizeHint().width());

    auto* cancel = new PushButton("Cancel");
    cancel->setFocusPolicy(Qt::TabFocus);
    connect(cancel, &QAbstractButton::clicked, this, [&model] { model.attachCancel().cancel(); });

    QBoxLayout* row = horizontalStack(12, this);
    row->setContentsMargins(16, 10, 16, 10);
    row->addWidget(bar_, 0, Qt::AlignVCenter);
    row->addWidget(text_);
    row->addWidget(cancel);
    adjustSize();
    setCornerRadius(height() / 2.0);
    setOutlined(true);

    connect(&model, &AppModel::attachProgressDidChange, this, &AttachProgressOverlay::refresh);
    refresh();
}

void AttachProgressOverlay::refresh() {
    const double progress = model_.attachProgress().value_or(0);
    bar_->setValue(static_cast<int>(progress * barSteps));
    text_->setText(progressText(progress));
    setVisible(model_.attachProgress().has_value());
}

} // namespace wrenly

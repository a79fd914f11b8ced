#pragma once

#include "app/widgets/Theme.h"

#include <QBasicTimer>
#include <QWidget>

namespace wrenly {

/// Shows that something is under way. It turns while it is visible, centred in whatever room it gets.
class Spinner : public QWidget {
    Q_OBJECT

public:
    explicit Spinner(int size = 24, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    int step_ = 0;
    QBasicTimer timer_;
};

} // namespace wrenly

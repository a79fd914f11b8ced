#pragma once

#include <QWidget>

namespace wrenly {

/// Lies over its parent and rounds it off, by painting the page's colour over the corners. Qt can clip a widget with
/// children only to whole pixels.
class RoundedCorners : public QWidget {
    Q_OBJECT

public:
    /// Make it after the parent's other children.
    explicit RoundedCorners(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace wrenly

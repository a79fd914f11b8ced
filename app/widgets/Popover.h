#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace wrenly {

/// A bubble that points at a control. Escape or a click outside closes it, and it is deleted when it closes or when
/// its anchor goes away; keep it in a `QPointer`. A click on the anchor only closes it, so that the anchor toggles.
class Popover : public QWidget {
    Q_OBJECT

public:
    /// Takes over `content`, and shows it on that side of `anchor`, or opposite if there is no room. Content that is
    /// taller than the screen scrolls.
    static Popover* open(QWidget* content, QWidget* anchor, Qt::Edge side);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Popover(QWidget* content, QWidget* anchor, Qt::Edge side);

    QPainterPath outline() const;

    QAbstractScrollArea* scroller_ = nullptr;
    QRect body_;
    QPolygonF arrow_;
};

} // namespace wrenly

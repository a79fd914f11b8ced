#pragma once

#include "app/widgets/Theme.h"

#include <QWidget>

namespace wrenly {

/// A container filled with one ink, with rounded corners and an outline if wanted.
class Surface : public QWidget {
    Q_OBJECT

public:
    explicit Surface(Ink fill, QWidget* parent = nullptr);

    void setCornerRadius(double radius);
    void setOutlined(bool outlined);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Ink fill_;
    double cornerRadius_ = 0;
    bool outlined_ = false;
};

/// A hairline.
class Divider : public Surface {
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
};

/// Fills a rounded rectangle and strokes a line of one pixel just inside its edge. Either colour may be transparent.
void drawRoundedBox(QPainter& painter, const QRectF& bounds, double radius, const QColor& fill,
                    const QColor& outline = Qt::transparent);

/// Whether the control has the focus and the keyboard brought it there.
bool showsFocus(const QWidget& control);

/// Marks the control in `bounds` if it shows the focus.
void drawFocusRing(QPainter& painter, const QWidget& control, const QRectF& bounds, double radius);

/// The ring itself, for a control that shows its focus however the focus came.
void drawFocusRing(QPainter& painter, const QRectF& bounds, double radius);

} // namespace wrenly

#pragma once

#include "app/widgets/Theme.h"

#include <QIcon>
#include <QWidget>

namespace wrenly {

/// Draws the symbol of this name, such as "eye.slash", as the largest square centred in `bounds`.
void drawSymbol(QPainter& painter, const QRectF& bounds, const QString& name, const QColor& color);

/// An icon that is sharp at any size and follows the theme.
QIcon symbolIcon(const QString& name, Ink ink = Ink::secondary);

/// An icon in one colour, for places outside the program's own windows.
QIcon symbolIcon(const QString& name, const QColor& color);

QIcon applicationIcon();

/// A symbol, or the application's icon, as a picture of a fixed size.
class IconView : public QWidget {
    Q_OBJECT

public:
    IconView(QIcon icon, int size, QWidget* parent = nullptr);
    IconView(const QString& symbol, int size, Ink ink, QWidget* parent = nullptr);

    void setIcon(QIcon icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon_;
    int size_;
};

} // namespace wrenly

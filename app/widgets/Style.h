#pragma once

#include "app/widgets/Theme.h"

#include <QProxyStyle>

class QStyleOptionMenuItem;

namespace wrenly {

/// Draws Qt's own controls in the theme, whichever desktop the program runs on.
class Style : public QProxyStyle {
public:
    static constexpr int cornerRadius = 6;

    /// Set on a field that marks its focus by itself.
    static constexpr const char* ownFocusProperty = "marksOwnFocus";

    /// Set on a menu's action that deletes something.
    static constexpr const char* destructiveProperty = "isDestructive";

    Style();

    /// The colour that can be read on the face of this button.
    static Ink titleInk(const QStyleOption& button);

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* result) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    // StyleMenus.cpp
    static QSize menuItemSize(const QStyleOptionMenuItem& item, const QSize& text);
    static void drawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item, const QWidget* menu);
    static void drawMenuBarItem(QPainter& painter, const QStyleOptionMenuItem& item);
};

} // namespace wrenly

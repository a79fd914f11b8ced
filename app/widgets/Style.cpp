/*
 * Draws controls in the theme's colours on top of Qt's Fusion style. Qt calls the virtual methods
 * with an option that describes the control; each method handles the cases it knows and passes the
 * others to QProxyStyle. Sizes and drawing have to agree: pixelMetric sets the box that
 * drawCheckBox fills, and drawComplexControl asks subControlRect where a handle lies. The helpers
 * in the unnamed namespace do the painting and read a control's state from its option, so none of
 * it is remembered between calls.
 */
#include "app/widgets/Style.h"

#include "app/widgets/Buttons.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOption>

namespace wrenly {
namespace {

bool isEnabled(const QStyleOption& option) {
    return option.state.testFlag(QStyle::State_Enabled);
}

bool isProminent(const QStyleOption& option) {
    // The cast gives null for the options of other controls, so a combo box never counts as
    // prominent; nor does a disabled default button.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    return button && isEnabled(option) && button->features.testFlag(QStyleOptionButton::DefaultButton);
}

void drawButtonFace(QPainter& painter, const QStyleOption& option, const QWidget* widget) {
    const auto fill = [&](const QColor& face, const QColor& outline = Qt::transparent) {
        drawRoundedBox(painter, option.rect, Style::cornerRadius, face, outline);
    };
    if (isProminent(option))
        fill(color(Ink::accent));
    else if (isEnabled(option))
        fill(color(Ink::control), color(Theme::isDark() ? Ink::well : Ink::outline));
    else
        fill(color(Ink::window), color(Ink::separator));

    // Painted over the face. Pressed is tested first, since a pressed button usually has the
    // pointer over it as well.
    if (option.state.testFlag(QStyle::State_Sunken))
        fill(color(Ink::quaternary));
    else if (isEnabled(option) && option.state.testFlag(QStyle::State_MouseOver))
        fill(withOpacity(color(Ink::hover), 0.6));
    if (widget)
        drawFocusRing(painter, *widget, option.rect, Style::cornerRadius);
}

void drawField(QPainter& painter, const QStyleOption& option, const QWidget* widget) {
    // Without a widget, or when the widget sets ownFocusProperty, the outline stays plain even
    // with the focus. A property that was never set reads as false.
    const bool focused =
        option.state.testFlag(QStyle::State_HasFocus) && widget && !widget->property(Style::ownFocusProperty).toBool();
    drawRoundedBox(painter, option.rect, Style::cornerRadius, color(isEnabled(option) ? Ink::field : Ink::window),
                   color(focused ? Ink::accent : Ink::outline));
}

void drawCheckBox(QPainter& painter, const QStyleOption& option, const QWidget* widget) {
    const QRectF box = option.rect;
    if (option.state.testFlag(QStyle::State_On)) {
        drawRoundedBox(painter, box, 4, color(isEnabled(option) ? Ink::accent : Ink::tertiary));
        // Maps fractions of the box to points, so that the tick scales with it: in the box of 15
        // pixels that pixelMetric sets, (0.27, 0.52) lies 4.05 from the left and 7.8 from the top.
        const auto at = [&](double x, double y) { return box.topLeft() + QPointF(x * box.width(), y * box.height()); };
        QPainterPath mark(at(0.27, 0.52));
        mark.lineTo(at(0.44, 0.69));
        mark.lineTo(at(0.74, 0.32));
        // Keeps the antialiasing hint from reaching what the caller draws next.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.strokePath(mark, QPen(color(Ink::onAccent), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.restore();
    } else {
        drawRoundedBox(painter, box, 4, color(Ink::field), color(Ink::tertiary));
    }
    if (widget)
        drawFocusRing(painter, *widget, box, 4);
}

/// The groove of a progress bar or a slider, in the accent colour as far as `filled`.
void drawTrack(QPainter& painter, const QRectF& bounds, double thickness, double filled) {
    // The rounding puts the top of the groove on a whole pixel. The filled part is the same
    // rectangle with a new width, laid over the groove from the left.
    QRectF track(bounds.left(), qRound(bounds.center().y() - thickness / 2), bounds.width(), thickness);
    drawRoundedBox(painter, track, thickness / 2, color(Ink::outline));
    track.setWidth(filled);
    drawRoundedBox(painter, track, thickness / 2, color(Ink::accent));
}

void drawProgressBar(QPainter& painter, const QStyleOptionProgressBar& bar) {
    // The divisor is at least 1 because a busy bar has a range of 0 to 0, and the dividend at
    // least 0 because a reset bar stands one below its minimum. With a range of 0 to 200, a
    // progress of 50 and a width of 120, the fraction is 0.25 and 30 pixels are filled.
    const double fraction = std::max(0, bar.progress - bar.minimum) / std::max(1.0, 1.0 * bar.maximum - bar.minimum);
    drawTrack(painter, bar.rect, 6, fraction * bar.rect.width());
}

void drawSlider(QPainter& painter, const QStyleOption& slider, const QRectF& handle, const QWidget* widget) {
    // The accent ends at the handle's centre, where the opaque knob hides the end.
    drawTrack(painter, slider.rect, 4, handle.center().x() - slider.rect.left());
    const QRectF knob(handle.center().x() - 7, qRound(QRectF(slider.rect).center().y() - 7), 14, 14);
    drawRoundedBox(painter, knob, 7, Qt::white, color(Ink::outline));
    if (widget)
        drawFocusRing(painter, *widget, knob, 7);
}

void drawScrollBar(QPainter& painter, const QStyleOptionSlider& bar, const QRectF& handle) {
    if (bar.minimum == bar.maximum)
        return;
    const bool touched = bar.state.testAnyFlags(QStyle::State_MouseOver | QStyle::State_Sunken);
    // The inset of 3 on each side leaves a bar 6 wide out of the extent of 12, and the radius of 3
    // rounds its ends fully.
    drawRoundedBox(painter, handle.adjusted(3, 3, -3, -3), 3, withOpacity(color(Ink::secondary), touched ? 0.75 : 0.4));
}

} // namespace

Style::Style() : QProxyStyle("Fusion") {}

// Uses the same test as drawButtonFace, so that the title's colour goes with the face.
Ink Style::titleInk(const QStyleOption& button) {
    return isProminent(button) ? Ink::onAccent : isEnabled(button) ? Ink::primary : Ink::tertiary;
}

QIcon Style::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    static const QHash<StandardPixmap, QString> symbols{
        // Every menu bar asks for this one, and Qt's own would load all image plug-ins during the start.
        {SP_ToolBarHorizontalExtensionButton, "chevron.right"},
        // The file panels.
        {SP_ArrowBack, "chevron.left"},
        {SP_ArrowForward, "chevron.right"},
        {SP_ComputerIcon, "desktopcomputer"},
        {SP_DirHomeIcon, "folder"},
        {SP_DirIcon, "folder"},
        {SP_DirLinkIcon, "folder"},
        {SP_DriveHDIcon, "externaldrive"},
        {SP_FileDialogDetailedView, "list.bullet"},
        {SP_FileDialogListView, "square.grid.2x2"},
        {SP_FileDialogNewFolder, "folder.badge.plus"},
        {SP_FileDialogToParent, "chevron.up"},
        {SP_FileIcon, "doc"},
        {SP_FileLinkIcon, "doc"},
        {SP_MessageBoxWarning, "exclamationmark.triangle"},
    };
    // An icon that is not in the table gives an empty string and comes from the base class. The
    // comparison takes the whole name, so "folder.badge.plus" gets the secondary colour.
    if (const QString symbol = symbols.value(icon); !symbol.isEmpty())
        return symbolIcon(symbol, symbol == "folder" ? Ink::accent : Ink::secondary);
    return QProxyStyle::standardIcon(icon, option, widget);
}

int Style::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    switch (metric) {
    case PM_MenuBarItemSpacing:
    case PM_MenuHMargin:
    // A pressed button shows itself by its tint alone; its label does not move.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    case PM_MenuPanelWidth:
    case PM_MenuBarPanelWidth:
    case PM_SplitterWidth:
        return 1;
    case PM_MenuBarVMargin:
        return 2;
    case PM_MenuVMargin:
    case PM_MenuBarHMargin:
    case PM_ToolTipLabelFrameWidth:
        return 4;
    case PM_CheckBoxLabelSpacing:
        return 7;
    case PM_ScrollBarExtent:
        return 12;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return 15;
    case PM_ScrollBarSliderMin:
        return 32;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int Style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                     QStyleHintReturn* result) const {
    switch (hint) {
    // With this hint on, a wheel turned to scroll a page could change a combo box under the
    // pointer.
    case SH_ComboBox_AllowWheelScrolling:
    case SH_DialogButtonBox_ButtonsHaveIcons:
    case SH_EtchDisabledText:
    case SH_UnderlineShortcut:
        return false;
    case SH_Menu_Scrollable:
        return true;
    // A left click in the groove moves the handle there at once, instead of by a page.
    case SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton;
    case SH_LineEdit_PasswordCharacter:
        return u'•';
    default:
        return QProxyStyle::styleHint(hint, option, widget, result);
    }
}

QSize Style::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                              const QWidget* widget) const {
    // Line edits, push buttons and combo boxes share this height, so that they line up in a row.
    // For the first two the base class decides only the width.
    const int height = controlHeight(ControlSize::regular);
    switch (type) {
    case CT_MenuItem:
        return menuItemSize(*static_cast<const QStyleOptionMenuItem*>(option), size);
    case CT_MenuBarItem:
        return {size.width() + 20, 24};
    case CT_ComboBox:
        // The 50 covers the insets of 9 and 24 that subControlRect takes from the edit field, and
        // 17 to spare: contents 100 wide give a box of 150 and a field of 117.
        return {size.width() + 50, height};
    case CT_ItemViewItem:
        return QProxyStyle::sizeFromContents(type, option, size, widget).expandedTo({0, height - 2});
    case CT_LineEdit:
    case CT_PushButton:
        return {QProxyStyle::sizeFromContents(type, option, size, widget).width(), height};
    default:
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
}

QRect Style::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                            const QWidget* widget) const {
    // The 24 pixels on the right keep the text clear of the symbol that drawComplexControl puts
    // there, which starts 20 pixels left of the box's last column.
    if (control == CC_ComboBox && part == SC_ComboBoxEditField)
        return option->rect.adjusted(9, 1, -24, -1);
    if (control != CC_ScrollBar)
        return QProxyStyle::subControlRect(control, option, part, widget);

    // A scroll bar has no arrows: lay it out longer by both, so that they fall outside.
    if (part == SC_ScrollBarAddLine || part == SC_ScrollBarSubLine)
        return {};
    QStyleOptionSlider bar = *static_cast<const QStyleOptionSlider*>(option);
    const int extent = pixelMetric(PM_ScrollBarExtent, option, widget);
    const QPoint arrow = bar.orientation == Qt::Horizontal ? QPoint(extent, 0) : QPoint(0, extent);
    // A vertical bar of 12 by 200 is laid out as 12 by 224. The base class sets aside 12 for an
    // arrow at each end, so the groove runs from 12 to 212, and moving it back by 12 makes it
    // cover the full 200.
    bar.rect.setBottomRight(bar.rect.bottomRight() + 2 * arrow);
    return QProxyStyle::subControlRect(control, &bar, part, widget).translated(-arrow);
}

void Style::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const {
    switch (element) {
    case PE_PanelButtonCommand:
        return drawButtonFace(*painter, *option, widget);
    case PE_PanelLineEdit:
        // A line edit without a frame has a line width of 0; it gets no box here and goes to the
        // base class.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0)
            return drawField(*painter, *option, widget);
        break;
    case PE_PanelButtonTool:
        return drawRoundedBox(*painter, option->rect, cornerRadius, color(Ink::hover));
    case PE_IndicatorCheckBox:
        return drawCheckBox(*painter, *option, widget);
    case PE_PanelMenu:
    case PE_PanelTipLabel:
        painter->fillRect(option->rect, color(Ink::raised));
        // Menus and tips also need the outline that a plain frame gets.
        [[fallthrough]];
    case PE_Frame:
        return drawRoundedBox(*painter, option->rect, 0, Qt::transparent, color(Ink::outline));
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, color(Ink::bar));
        return painter->fillRect(0, option->rect.bottom(), option->rect.width(), 1, color(Ink::separator));
    // Left empty on purpose: a menu's outline comes with PE_PanelMenu, and drawFocusRing shows the
    // focus, so drawing here would double them.
    case PE_FrameMenu:
    case PE_FrameFocusRect:
    case PE_PanelScrollAreaCorner:
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void Style::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                        const QWidget* widget) const {
    switch (element) {
    case CE_PushButtonLabel: {
        // The option is const, so a copy carries the title's colour; the base class then lays out
        // and draws the label with it.
        QStyleOptionButton button = *static_cast<const QStyleOptionButton*>(option);
        button.palette.setColor(QPalette::ButtonText, color(titleInk(button)));
        return QProxyStyle::drawControl(element, &button, painter, widget);
    }
    case CE_MenuItem:
        return drawMenuItem(*painter, *static_cast<const QStyleOptionMenuItem*>(option), widget);
    case CE_MenuBarItem:
        return drawMenuBarItem(*painter, *static_cast<const QStyleOptionMenuItem*>(option));
    case CE_MenuBarEmptyArea:
        return painter->fillRect(option->rect, color(Ink::bar));
    case CE_HeaderSection:
        painter->fillRect(option->rect, color(Ink::field));
        return painter->fillRect(option->rect.adjusted(0, option->rect.height() - 1, 0, 0), color(Ink::separator));
    // Takes over the whole control, so the base class draws no groove, contents or text of its
    // own.
    case CE_ProgressBar:
        return drawProgressBar(*painter, *static_cast<const QStyleOptionProgressBar*>(option));
    case CE_Splitter:
        return painter->fillRect(option->rect, color(Ink::separator));
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void Style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const {
    switch (control) {
    case CC_ComboBox:
        // Draws the face and the symbol only; Qt asks for the current text as a control element of
        // its own.
        drawButtonFace(*painter, *option, widget);
        return drawSymbol(*painter, QRect(option->rect.right() - 20, 0, 14, option->rect.height()),
                          "chevron.up.chevron.down", color(Ink::secondary));
    case CC_ScrollBar:
        // Only the handle is painted, at its place in the layout without arrows.
        return drawScrollBar(*painter, *static_cast<const QStyleOptionSlider*>(option),
                             subControlRect(control, option, SC_ScrollBarSlider, widget));
    case CC_Slider:
        return drawSlider(*painter, *option, subControlRect(control, option, SC_SliderHandle, widget), widget);
    default:
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

} // namespace wrenly

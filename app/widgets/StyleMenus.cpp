/*
 * Measures and paints the rows of menus and menu bars from the option Qt fills in, keeping no
 * state between calls. Measuring and painting share the inset, the title indent and the title
 * limit, so a change to one of these moves both together. A menu row is built from back to front:
 * background, highlight, checkmark or arrow, then the title and the shortcut, which arrive as one
 * string split at the first tab.
 */
#include "app/widgets/Style.h"
#include "app/widgets/Surface.h"
#include "app/widgets/Symbol.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace wrenly {
namespace {

constexpr int inset = 5;
constexpr int maximumTitleWidth = 480;
constexpr int textFlags = Qt::AlignVCenter | Qt::TextHideMnemonic | Qt::TextSingleLine | Qt::TextDontClip;

int titleIndent(const QStyleOptionMenuItem& item) {
    return inset + (item.menuHasCheckableItems ? 24 : 10);
}

// The style option does not carry the action, so it is looked up in the menu at the centre of the
// row. Without a QMenu, or an action at that point, the row is drawn as an ordinary one.
bool isDestructive(const QStyleOptionMenuItem& item, const QWidget* widget) {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    const QAction* action = menu ? menu->actionAt(item.rect.center()) : nullptr;
    return action && action->property(Style::destructiveProperty).toBool();
}

} // namespace

QSize Style::menuItemSize(const QStyleOptionMenuItem& item, const QSize& text) {
    if (item.menuItemType == QStyleOptionMenuItem::Separator)
        return {1, 9};
    // A title 100 wide with no check column and no tab gives 15 + 100 + 36 = 151; with both it
    // gives 29 + 100 + 48 = 177.
    return {titleIndent(item) + std::min(text.width(), maximumTitleWidth) + (item.text.contains('\t') ? 48 : 36), 25};
}

void Style::drawMenuItem(QPainter& painter, const QStyleOptionMenuItem& item, const QWidget* menu) {
    const QRect row = item.rect.adjusted(inset, 0, -inset, 0);
    painter.fillRect(item.rect, color(Ink::raised));
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        painter.fillRect(row.left() + 8, row.center().y(), row.width() - 16, 1, color(Ink::separator));
        return;
    }

    const bool enabled = item.state.testFlag(State_Enabled);
    const bool chosen = enabled && item.state.testFlag(State_Selected);
    const bool destructive = isDestructive(item, menu);
    if (chosen)
        drawRoundedBox(painter, row, 5, color(destructive ? Ink::red : Ink::accent));
    const Ink resting = destructive ? Ink::red : Ink::primary;
    const QColor ink = color(chosen ? Ink::onAccent : enabled ? resting : Ink::tertiary);

    if (item.checked)
        drawSymbol(painter, QRect(row.left() + 6, row.top(), 13, row.height()), "checkmark", ink);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu)
        drawSymbol(painter, QRect(row.right() - 17, row.top(), 10, row.height()), "chevron.right", ink);

    // The limit matches the one in menuItemSize, so a longer title loses its middle instead of
    // running into the shortcut. The flag makes the measuring treat & as a mnemonic mark, which
    // textFlags then hides.
    const QString title = QFontMetrics(item.font).elidedText(item.text.section('\t', 0, 0), Qt::ElideMiddle,
                                                             maximumTitleWidth, Qt::TextShowMnemonic);
    const QRect text = item.rect.adjusted(titleIndent(item), 0, -inset - 10, 0);
    painter.save();
    painter.setFont(item.font);
    painter.setPen(ink);
    painter.drawText(text, textFlags | Qt::AlignLeft, title);
    // The shortcut is quieter than the title, except on a highlighted or disabled row, where both
    // share one ink.
    painter.setPen(enabled && !chosen ? color(Ink::secondary) : ink);
    painter.drawText(text, textFlags | Qt::AlignRight, item.text.section('\t', 1));
    painter.restore();
}

void Style::drawMenuBarItem(QPainter& painter, const QStyleOptionMenuItem& item) {
    painter.fillRect(item.rect, color(Ink::bar));
    if (item.state.testFlag(State_Selected))
        drawRoundedBox(painter, item.rect, 5, color(item.state.testFlag(State_Sunken) ? Ink::quaternary : Ink::hover));
    painter.save();
    painter.setFont(item.font);
    painter.setPen(color(item.state.testFlag(State_Enabled) ? Ink::primary : Ink::tertiary));
    painter.drawText(item.rect, textFlags | Qt::AlignHCenter, item.text);
    painter.restore();
}

} // namespace wrenly

#include "app/widgets/FocusChain.h"

#include <QWidget>

namespace wrenly {

namespace {

/// Those of the part and its descendants that can take the focus, in the order of the window's chain. Qt cannot
/// order the others.
QList<QWidget*> membersOf(QWidget* part) {
    QList<QWidget*> members;
    QWidget* member = part;
    do {
        if ((member == part || part->isAncestorOf(member)) && member->focusPolicy() != Qt::NoFocus)
            members << member;
        member = member->nextInFocusChain();
    } while (member != part);
    return members;
}

} // namespace

void chainFocus(const QList<QWidget*>& parts) {
    QWidget* last = nullptr;
    for (QWidget* part : parts) {
        for (QWidget* member : membersOf(part)) {
            if (last)
                QWidget::setTabOrder(last, member);
            last = member;
        }
    }
}

} // namespace wrenly

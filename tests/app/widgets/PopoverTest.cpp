/*
 * Opens popovers on a tiny anchor and checks where they land, whether they take the focus and how
 * they answer keys. Their content is twice as high as the screen, so a popover has to stay smaller
 * than it and scroll. Escape must hide each one at once, before its anchor moves or goes out of
 * scope.
 */
#include "app/widgets/Popover.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

TEST(Popover, StaysOnTheScreenAndOffItsAnchor) {
    QWidget anchor(nullptr, Qt::FramelessWindowHint);
    const QRect screen = anchor.screen()->availableGeometry();
    // The first place leaves 30 pixels above the anchor and the second about 30 to its right, so a
    // popover 300 wide cannot always open on the side asked for.
    for (const QPoint place : {screen.topLeft() + QPoint(30, 30), screen.bottomRight() - QPoint(50, 50)}) {
        for (const Qt::Edge side : {Qt::TopEdge, Qt::RightEdge}) {
            anchor.setGeometry({place, QSize(20, 20)});
            anchor.show();
            auto* content = new QWidget;
            content->setFixedSize(300, 2 * screen.height());

            Popover* popover = Popover::open(content, &anchor, side);

            EXPECT_TRUE(screen.contains(popover->geometry()));
            EXPECT_GE(popover->width(), 300);
            EXPECT_FALSE(popover->geometry().contains(anchor.geometry().center()));
            QTest::keyClick(popover, Qt::Key_Escape);
            EXPECT_FALSE(popover->isVisible());
        }
    }
}

TEST(Popover, TakesTheFocusAndScrollsByKey) {
    QWidget anchor(nullptr, Qt::FramelessWindowHint);
    const QRect screen = anchor.screen()->availableGeometry();
    anchor.setGeometry({screen.center(), QSize(20, 20)});
    anchor.show();
    auto* content = new QWidget;
    content->setFixedSize(300, 2 * screen.height());

    Popover* popover = Popover::open(content, &anchor, Qt::TopEdge);
    ASSERT_EQ(QApplication::focusWidget(), popover);
    QTest::keyClick(popover, Qt::Key_PageDown);
    EXPECT_GT(popover->findChild<QScrollArea*>()->verticalScrollBar()->value(), 0);
    QTest::keyClick(popover, Qt::Key_Escape);
    EXPECT_FALSE(popover->isVisible());
}

} // namespace
} // namespace wrenly

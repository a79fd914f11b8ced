/*
 * Checks how an alert answers the keyboard, fits long texts on a small screen and survives an
 * action that destroys it. Where an alert has a parent window, that window owns it and deletes it.
 */
#include "app/widgets/Alert.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace wrenly {
namespace {

TEST(Alert, ReturnConfirmsButNeverDestroys) {
    for (const Alert::Role role : {Alert::Role::confirm, Alert::Role::destructive}) {
        QWidget window;
        bool ran = false;
        auto* alert = new Alert("Sure?", {}, &window);
        alert->addButton("Go", role, [&] { ran = true; });
        alert->addButton("Cancel", Alert::Role::cancel);
        alert->open();

        // The key goes to whatever has the focus inside the alert. Return closes it in both rounds
        // but runs the action only for the confirm role.
        QTest::keyClick(alert->focusWidget(), Qt::Key_Return);

        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(ran, role == Alert::Role::confirm);
    }
}

TEST(Alert, TabVisitsTheFieldAndTheButtonsInTheOrderOnScreen) {
    QWidget window;
    auto* alert = new Alert("New Folder", {}, &window);
    auto* field = new QLineEdit;
    alert->addContent(field);
    alert->addButton("Create", Alert::Role::confirm);
    alert->addButton("Cancel", Alert::Role::cancel);
    alert->open();
    // The application has no focus widget until the window is active, and the loop below sends its
    // keys there.
    ASSERT_TRUE(QTest::qWaitForWindowActive(alert));

    QStringList visited;
    // There are three stops, so the third Tab closes the circle at the field.
    for (int step = 0; step < 3; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        visited << (button ? button->text() : QApplication::focusWidget() == field ? "field" : "other");
    }
    EXPECT_EQ(visited, QStringList({"Cancel", "Create", "field"}));
    // Create was added first but stands to the right of Cancel, so Tab follows the screen and not
    // the order of adding.
    EXPECT_LT(alert->findChildren<QPushButton*>().at(1)->x(), alert->findChildren<QPushButton*>().at(0)->x());
}

TEST(Alert, ALongTextIsShortenedToFitASmallScreenAndNeverClipped) {
    // Covers one unbreakable word, a path, many short lines, and a character that takes two UTF-16
    // units.
    for (const QString piece : {"W", "/a/long/path", "a line\n", "😀"}) {
        const QString text = "start" + piece.repeated(2000) + "end";
        Alert alert(text, text, nullptr);
        alert.addButton("OK", Alert::Role::confirm);
        alert.show();

        EXPECT_LT(alert.height(), 560);
        for (const QLabel* label : alert.findChildren<QLabel*>()) {
            // A label lower than its wrapped text needs would cut lines off.
            EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_TRUE(label->text().startsWith("start") && label->text().endsWith("end"));
            // Shortening between the two units of an emoji would leave half a character behind.
            EXPECT_TRUE(label->text().isValidUtf16());
        }
    }
}

TEST(Alert, AnActionMayDestroyTheWindow) {
    auto window = std::make_unique<QWidget>();
    const QPointer alert = new Alert("Sure?", {}, window.get());
    alert->addButton("Lock", Alert::Role::confirm, [&] { window.reset(); });
    alert->open();

    // The window and its alert are deleted while the click is still being handled, so nothing may
    // touch the alert once the action has run.
    alert->findChild<QPushButton*>()->click();

    EXPECT_TRUE(alert.isNull());
}

} // namespace
} // namespace wrenly

#include "app/widgets/Alert.h"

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

        QTest::keyClick(alert->focusWidget(), Qt::Key_Return);

        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(ran, role == Alert::Role::confirm);
    }
}

TEST(Alert, AnActionMayDestroyTheWindow) {
    auto window = std::make_unique<QWidget>();
    const QPointer alert = new Alert("Sure?", {}, window.get());
    alert->addButton("Lock", Alert::Role::confirm, [&] { window.reset(); });
    alert->open();

    alert->findChild<QPushButton*>()->click();

    EXPECT_TRUE(alert.isNull());
}

} // namespace
} // namespace wrenly

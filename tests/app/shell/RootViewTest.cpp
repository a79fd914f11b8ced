/*
 * Changes the model and checks that the window shows the one screen that fits: unlock, create or
 * notes. shown() finds visible widgets only, while findChild() also finds those hidden and waiting
 * for deletion. A screen may therefore be gone for the first at once, and for the second only
 * after runPendingEvents().
 */
#include "app/notes/NotesView.h"
#include "app/shell/RootView.h"
#include "app/shell/locked/CreateVaultView.h"
#include "app/shell/locked/UnlockView.h"
#include "app/widgets/Alert.h"
#include "app/widgets/Commands.h"
#include "tests/app/shell/ShellFixture.h"

#include <QApplication>
#include <QScrollArea>

namespace wrenly {
namespace {

using RootViewTest = ShellFixture;

/// Runs `call` each time that a widget is given `parent`, before that widget is fully made.
class CallOnChildAdded : public QObject {
public:
    CallOnChildAdded(QObject& parent, std::function<void()> call) : call_(std::move(call)) {
        // Qt sends ChildAdded to the parent, so the filter sits there and not on the child.
        parent.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded)
            call_();
        // The event still goes on to the parent.
        return false;
    }

private:
    std::function<void()> call_;
};

TEST_F(RootViewTest, TheScreenFollowsTheModelAndStartsAfresh) {
    field(window, "Master password").setText("half typed");
    model.setCreatingVault(true);
    EXPECT_TRUE(shown<CreateVaultView>(window));
    EXPECT_FALSE(shown<UnlockView>(window));

    model.setCreatingVault(false);
    EXPECT_EQ(field(window, "Master password").text(), "");
    EXPECT_TRUE(field(window, "Master password").hasFocus());

    unlock();
    // An open vault outranks the wish to create one.
    model.setCreatingVault(true);
    EXPECT_TRUE(shown<NotesView>(window));

    model.lock();
    // Taken back first, so that the create screen below can only come from having no vault left.
    model.setCreatingVault(false);
    model.removeVault(entryID);
    EXPECT_TRUE(shown<CreateVaultView>(window));
}

TEST_F(RootViewTest, ALockTakesTheNotesAndTheirDialogsAwayAtOnce) {
    unlock();
    makeNote("Private");
    postCommand(Commands::confirmDelete);
    ASSERT_TRUE(shown<Alert>(window));

    model.lock();

    // No events have run since the lock, so hiding must not wait for the event loop.
    EXPECT_FALSE(shown<NotesView>(window));
    EXPECT_FALSE(shown<Alert>(window));
    runPendingEvents();
    EXPECT_FALSE(window.findChild<NotesView*>());
    EXPECT_EQ(window.focusWidget(), &field(window, "Master password"));
}

TEST_F(RootViewTest, WhatTheModelSendsWhileAScreenIsMadeLeavesThatOneScreen) {
    // While the notes are being made, one of their controls calls the model, which sends what the unlock held back.
    bool called = false;
    CallOnChildAdded callModel(*window.findChild<RootView*>(), [&] {
        // The flag is set before the call, so widgets added during that call don't call the model
        // again.
        if (model.vault() && !std::exchange(called, true))
            model.setSearchText("x");
    });
    unlock();
    runPendingEvents();
    ASSERT_TRUE(called);
    EXPECT_EQ(window.findChildren<NotesView*>().size(), 1);

    model.lock();
    runPendingEvents();
    EXPECT_FALSE(window.findChild<NotesView*>());
    EXPECT_TRUE(shown<UnlockView>(window));
}

TEST_F(RootViewTest, TheSmallestWindowScrollsTheCreateScreenInsteadOfSqueezingIt) {
    window.resize(1, 1);
    model.setCreatingVault(true);
    // A short password and a different confirmation bring up their messages, which make the page
    // taller.
    field(window, "Master password").setText("short");
    field(window, "Confirm password").setText("other");

    const QWidget* page = shown<QScrollArea>(window)->widget();
    const auto fitsItsPage = [page](const QWidget* element) {
        // A wrapping text needs the height for its present width. An element capped below its hint
        // only has to reach the cap: with a hint of 30 and a maximum of 20, it needs 20.
        const int needed = element->hasHeightForWidth() ? element->heightForWidth(element->width())
                                                        : element->minimumSizeHint().height();
        return !element->isVisible() || (element->height() >= std::min(needed, element->maximumHeight()) &&
                                         page->rect().contains({element->mapTo(page, QPoint()), element->size()}));
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::ranges::all_of(page->findChildren<QWidget*>(), fitsItsPage); }));
    EXPECT_EQ(window.centralWidget()->size(), QSize(720, 460));
}

} // namespace
} // namespace wrenly

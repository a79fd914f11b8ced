#include "app/notes/NotesView.h"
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

TEST_F(RootViewTest, TheScreenFollowsTheModelAndStartsAfresh) {
    field(window, "Master password").setText("half typed");
    model.setCreatingVault(true);
    EXPECT_TRUE(shown<CreateVaultView>(window));
    EXPECT_FALSE(shown<UnlockView>(window));

    model.setCreatingVault(false);
    EXPECT_EQ(field(window, "Master password").text(), "");
    EXPECT_TRUE(field(window, "Master password").hasFocus());

    unlock();
    model.setCreatingVault(true);
    EXPECT_TRUE(shown<NotesView>(window));

    model.lock();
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

    EXPECT_FALSE(shown<NotesView>(window));
    EXPECT_FALSE(shown<Alert>(window));
    runPendingEvents();
    EXPECT_FALSE(window.findChild<NotesView*>());
    EXPECT_EQ(window.focusWidget(), &field(window, "Master password"));
}

TEST_F(RootViewTest, TheSmallestWindowScrollsTheCreateScreenInsteadOfSqueezingIt) {
    window.resize(1, 1);
    model.setCreatingVault(true);
    field(window, "Master password").setText("short");
    field(window, "Confirm password").setText("other");

    const QWidget* page = shown<QScrollArea>(window)->widget();
    const auto fitsItsPage = [page](const QWidget* element) {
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

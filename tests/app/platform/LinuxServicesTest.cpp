/*
 * Tries the Linux scheduler, settings, workspace and file panels on the real event loop, threads,
 * disk and dialogs. Timers, results and the closing of panels come through the main thread's event
 * loop, so the tests wait with qWaitFor(), which keeps it running.
 */
#include "app/platform/Conversions.h"
#include "app/platform/linux/LinuxDefaults.h"
#include "app/platform/linux/LinuxPanels.h"
#include "app/platform/linux/LinuxScheduler.h"
#include "app/platform/linux/LinuxWorkspace.h"
#include "tests/support/Fixtures.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TemporaryFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

// In milliseconds. A wait ends as soon as its condition holds, so only a failing test takes this
// long.
constexpr int patience = 30'000;

Path configFolder() {
    return toPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

TEST(LinuxSchedulerTest, TimersFireUntilTheyAreDestroyed) {
    LinuxScheduler scheduler;
    int once = 0;
    int repeated = 0;
    // Destroyed before the event loop runs again, so even a timer that is due at once may not
    // fire.
    scheduler.after(0ms, [] { ADD_FAILURE(); }).reset();
    const auto single = scheduler.after(0ms, [&] { ++once; });
    // Held by reference, because the third call destroys the timer from inside its own callback.
    std::unique_ptr<Timer> repeating = scheduler.every(1ms, [&] {
        if (++repeated == 3)
            repeating.reset();
    });

    ASSERT_TRUE(QTest::qWaitFor([&] { return !repeating; }, patience));
    EXPECT_EQ(once, 1);
}

TEST(LinuxSchedulerTest, WorksOnAnotherThreadAndFinishesBeforeItGoes) {
    std::atomic<int> finished = 0;
    {
        LinuxScheduler scheduler;
        std::optional<QThread*> worker;
        scheduler.run<QThread*>(qApp, QThread::currentThread, [&](Outcome<QThread*> outcome) {
            EXPECT_EQ(QThread::currentThread(), qApp->thread());
            worker = outcome.value();
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return worker.has_value(); }, patience));
        EXPECT_NE(worker, qApp->thread());

        // The block ends right after these are queued, with no event loop in between. The count
        // can reach 100 only if the scheduler's destructor waits for them, those of both
        // priorities alike.
        for (int task = 0; task < 100; ++task)
            scheduler.run(
                qApp, [&] { ++finished; }, {}, Scheduler::Priority(task % 2));
    }
    EXPECT_EQ(finished, 100);
}

TEST(LinuxDefaultsTest, AChangeIsOnDiskAtOnce) {
    LinuxDefaults defaults;
    const Path file = configFolder() / "wrenlynotes/wrenlynotes.conf";
    defaults.setValue("lastVaultID", "first");
    // Read while `defaults` still exists, so the value can't have waited for its destructor to be
    // written.
    EXPECT_THAT(contentsOf(file), HasSubstr("lastVaultID=first"));
    defaults.remove("lastVaultID");
    EXPECT_THAT(contentsOf(file), Not(HasSubstr("lastVaultID")));
}

TEST(LinuxWorkspaceTest, ABookmarkResolvesWhileItsFolderExists) {
    const TemporaryFolder folder;
    const LinuxWorkspace workspace;
    EXPECT_EQ(workspace.makeBookmark(folder / "Notes"), std::nullopt);
    createFolder(folder / "Notes");
    // The target is relative and so is looked up beside the link. A bookmark made through the link
    // resolves to the folder itself.
    std::filesystem::create_directory_symlink("Notes", folder / "Link");

    const QByteArray bookmark = workspace.makeBookmark(folder / "Link").value();
    EXPECT_EQ(workspace.resolveBookmark(bookmark), folder / "Notes");
    std::filesystem::remove(folder / "Notes");
    EXPECT_EQ(workspace.resolveBookmark(bookmark), std::nullopt);
}

class LinuxPanelsTest : public testing::Test {
protected:
    /// Returns the save panel, which shows `folder`.
    QPointer<QFileDialog> askWhereToSave(const QString& name) {
        panels.chooseDestination({"Save", "A message"}, name, [this](const Path& path) { chosen.push_back(path); });
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // The offered name is kept without its folder and selected again after the change of
        // directory, so that accepting the panel saves in `folder`.
        const QString offered = QFileInfo(panel->selectedFiles().value(0)).fileName();
        panel->setDirectory(pathToQString(folder.path()));
        panel->selectFile(offered);
        return panel;
    }

    TemporaryFolder folder;
    LinuxPanels panels;
    std::vector<Path> chosen;
};

TEST_F(LinuxPanelsTest, ReportsTheChoiceAndLeavesNoTraceOfIt) {
    // The slash becomes a hyphen, so the name "..-scan.pdf" stays inside the chosen folder instead
    // of leading out of it.
    const auto panel = askWhereToSave("../scan.pdf");
    // QFileDialog makes accept() protected, but it is public in QDialog, and being virtual it
    // still runs the dialog's own version.
    static_cast<QDialog*>(panel)->accept();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel; }, patience));
    EXPECT_THAT(chosen, ElementsAre(folder / "..-scan.pdf"));
    // Qt keeps what its file dialog remembers, such as the last folder visited, in this file.
    EXPECT_THAT(contentsOf(configFolder() / "QtProject.conf"), Not(HasSubstr(folder.path().string())));
}

TEST_F(LinuxPanelsTest, ClosesEvenWhileAskingWhetherToReplaceAFile) {
    putFile(folder / "scan.pdf", "there already");
    const auto panel = askWhereToSave("scan.pdf");
    // Queued before accept(), which doesn't return while the question about replacing the file is
    // open. The timer therefore fires inside that call and finds the question as a child of the
    // panel.
    QTimer::singleShot(0, panel, [&] {
        EXPECT_NE(panel->findChild<QMessageBox*>(), nullptr);
        panels.closeAll();
    });
    static_cast<QDialog*>(panel)->accept();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel; }, patience));
    EXPECT_THAT(chosen, testing::IsEmpty());
}

} // namespace
} // namespace wrenly

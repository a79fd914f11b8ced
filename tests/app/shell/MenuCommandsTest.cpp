/*
 * Checks which items of the window's menus are enabled, and what they do, as the vault, the
 * selection and the focus change. Items are reached through menu(), which announces the menu as
 * about to show, so that enabledItems() and choose() see the current state. choose() triggers an
 * item only after finding it enabled. Other tests send keys, where the focused widget or active
 * window decides what the key acts on.
 */
#include "app/widgets/Alert.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/support/FailingFileSystem.h"

#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>

namespace wrenly {
namespace {

class MenuCommandsTest : public ShellFixture {
protected:
    /// As it is when the user opens it.
    QMenu& menu(const QString& title) const {
        for (QAction* entry : window.menuBar()->actions()) {
            // The "&" that marks a mnemonic is not part of the title as seen. text() returns a
            // copy, so the menu itself keeps it.
            if (entry->text().remove('&') == title) {
                // The menu is never really opened here, so the signal is sent by hand.
                emit entry->menu()->aboutToShow();
                return *entry->menu();
            }
        }
        throw std::runtime_error("No menu " + title.toStdString());
    }

    QStringList enabledItems(const QString& title) const {
        QStringList items;
        for (const QAction* item : menu(title).actions()) {
            if (item->isEnabled() && !item->isSeparator())
                items << item->text();
        }
        return items;
    }

    void choose(const QString& title, const QString& item) const {
        // A failed assertion returns from this method only, and the calling test goes on.
        ASSERT_THAT(enabledItems(title), testing::Contains(item));
        for (QAction* candidate : menu(title).actions()) {
            if (candidate->text() == item)
                return candidate->trigger();
        }
    }

    QPlainTextEdit& editNote(const QString& text) {
        unlock();
        makeNote(text);
        // The editor is looked up among the visible widgets, so the preview has to be off first.
        // The cursor then goes to the end, where typed text and deletions are expected.
        model.setShowPreview(false);
        QPlainTextEdit& editor = *shown<QPlainTextEdit>(window);
        editor.setFocus();
        editor.moveCursor(QTextCursor::End);
        return editor;
    }
};

TEST_F(MenuCommandsTest, ALockedVaultLeavesOnlyWhatNeedsNone) {
    unlock();
    // A note in a folder is open before the lock, so that a command still following the old
    // selection would show up as enabled.
    makeNote("Open", makeFolder("Folder"));
    model.lock();

    EXPECT_EQ(enabledItems("WrenlyNotes"), QStringList({"About WrenlyNotes", "Settings…", "Quit WrenlyNotes"}));
    EXPECT_EQ(enabledItems("File"), QStringList{"Close"});
    for (const char* title : {"Note", "Format", "Help"})
        EXPECT_EQ(enabledItems(title), QStringList()) << title;
}

TEST_F(MenuCommandsTest, QuitAsksFirstWhenTextWouldBeLost) {
    editNote("Draft");
    type(" two");
    FailingFileSystem files;
    // The lock can't write " two" now, so the text stays unsaved in the model and quitting would
    // lose it.
    files.failWrites();
    model.lock();

    choose("WrenlyNotes", "Quit WrenlyNotes");

    // choose() has already returned, so the question must be open without blocking its caller.
    const QWidget* question = QApplication::activeModalWidget();
    ASSERT_NE(question, nullptr);
    EXPECT_THAT(shownTexts(*question), testing::Contains("Quit without saving?"));
    click(*question, "Cancel");
    EXPECT_TRUE(model.hasUnsavedText());
}

TEST_F(MenuCommandsTest, TheNoteMenuFollowsTheSelection) {
    unlock();
    const Uuid folder = makeFolder("Folder");
    EXPECT_EQ(enabledItems("Note"), QStringList({"Move To", "Rename Folder…", "Delete Folder"}));

    choose("File", "New Note");
    EXPECT_EQ(model.selectedNote().value().folder, folder);
    type("Text");
    EXPECT_EQ(enabledItems("Note"),
              QStringList({"Preview", "Close Note", "Pin", "Move To", "Attach File…", "Delete Note…"}));

    choose("Note", "Preview");
    choose("Note", "Pin");
    platform.scheduler().hold();
    // The held job keeps "Attach File…" disabled until release(). The two choices before it now
    // read as their opposites, "Edit" and "Unpin".
    model.startAttaching({vaultFolder / "vault.json"});
    EXPECT_EQ(enabledItems("Note"), QStringList({"Edit", "Close Note", "Unpin", "Move To", "Delete Note…"}));
    platform.scheduler().release();
    EXPECT_THAT(enabledItems("Note"), testing::Contains("Attach File…"));

    // Closing the note does not bring back the commands for the folder that was selected before
    // it.
    choose("Note", "Close Note");
    EXPECT_EQ(enabledItems("Note"), QStringList());
}

TEST_F(MenuCommandsTest, ShowVaultInFinderRevealsItsFolder) {
    unlock();
    choose("WrenlyNotes", "Show Vault in Finder");
    EXPECT_THAT(platform.workspace().revealed, testing::ElementsAre(vaultFolder));
}

TEST_F(MenuCommandsTest, TheDeleteKeysTakeAWordInATextAndTheNoteElsewhere) {
    QPlainTextEdit& editor = editNote("one two");

    // The cursor stands after "two", so the key takes that word and leaves the space before it.
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(model.editorText(), "one ");
    EXPECT_FALSE(shown<Alert>(window));

    // With no text focused, the same key asks whether to delete the note.
    editor.clearFocus();
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(shown<Alert>(window));
}

TEST_F(MenuCommandsTest, TheEditMenuActsOnTheFocusedText) {
    editNote("words");
    // Nothing is selected and nothing has been typed, so neither Cut nor Undo is offered.
    EXPECT_EQ(enabledItems("Edit"), QStringList({"Paste", "Select All"}));

    choose("Edit", "Select All");
    choose("Edit", "Cut");
    EXPECT_EQ(model.editorText(), "");
    choose("Edit", "Undo");
    EXPECT_EQ(model.editorText(), "words");

    field(window, "Search").setFocus();
    // Using the menu bar can take the focus from the field. Paste must still reach the search,
    // with the word that Cut put on the clipboard.
    window.menuBar()->setFocus();
    choose("Edit", "Paste");
    EXPECT_EQ(model.searchText(), "words");
}

TEST_F(MenuCommandsTest, OtherWindowsTakeTheKeysForCloseAndLock) {
    unlock();
    QWidget other;
    const auto activateOther = [&other] {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    };

    activateOther();
    // Ctrl+W closes the active window, and as that is not the main one, the vault stays open.
    // Ctrl+L below locks from any window.
    press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(other.isVisible());
    EXPECT_TRUE(model.vault());

    activateOther();
    press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_FALSE(model.vault());
}

TEST_F(MenuCommandsTest, TheKeyForCloseLeavesNoMenuBehind) {
    editNote("text");
    model.newFolder("Folder", std::nullopt);
    QMenu& note = menu("Note");
    // Opens the menu and its submenu as a user does. A submenu may open after a delay, hence the
    // wait.
    window.menuBar()->setActiveAction(note.menuAction());
    QMenu* moveTo = note.findChild<QMenu*>();
    note.setActiveAction(moveTo->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return moveTo->isVisible(); }));

    // The key goes to the innermost popup, and both popups have to close along with the window.
    QTest::keyClick(moveTo, Qt::Key_W, Qt::ControlModifier);

    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(QApplication::activePopupWidget());
}

} // namespace
} // namespace wrenly

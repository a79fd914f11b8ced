/*
 * Walks the keyboard focus through the locked screens and the notes window, and compares the names
 * of the controls met with the order on screen. round() records one circle from whatever has the
 * focus, so a known control must have it first. A full circle leaves the focus where it began, so
 * the backward round can follow at once. reversed() brings that round into forward order, and one
 * expected list serves both directions.
 */
#include "tests/app/shell/ShellFixture.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace wrenly {
namespace {

/// What a screen reader would call the control.
QString nameOf(const QWidget& control) {
    // An accessible name wins over a button's text. The class name comes last, so that a control
    // without a name still shows up in a failed comparison.
    if (!control.accessibleName().isEmpty())
        return control.accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    return control.metaObject()->className();
}

/// The controls that Tab, or Shift+Tab when `backward`, visits from the one that has the focus, until it comes round to
/// that one again.
QStringList round(bool backward = false) {
    QStringList names;
    const QWidget* start = QApplication::focusWidget();
    // The limit ends the walk if some control keeps the focus or the start is never met again. The
    // create screen, for comparison, has 14 stops.
    for (int step = 0; step < 40; ++step) {
        // Only Ctrl+Tab leaves the editor, and X sends Shift+Tab as a key of its own.
        const bool inText = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
        press(backward ? Qt::Key_Backtab : Qt::Key_Tab, !backward && inText ? Qt::ControlModifier : Qt::NoModifier);
        const QWidget* focused = QApplication::focusWidget();
        // Named after the key is sent, so the list begins with the control after the start and
        // ends with the start.
        names << (focused ? nameOf(*focused) : "nothing");
        if (focused == start)
            return names;
    }
    names << "and never came round";
    return names;
}

/// Both rounds end where they started.
QStringList reversed(QStringList names) {
    // With the focus on C, forward gives A B C and backward B A C. Taking off C, reversing the
    // rest and putting C back gives A B C.
    const QString start = names.takeLast();
    std::ranges::reverse(names);
    return names << start;
}

class FocusOrderTest : public ShellFixture {
protected:
    QWidget& sidebarList() const {
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (widget->accessibleName() == "Notes and folders")
                return *widget;
        }
        throw std::runtime_error("No list");
    }
};

TEST_F(FocusOrderTest, TabAndShiftTabVisitTheLockedScreensInTheOrderOnScreen) {
    const QString acknowledgement =
        "I understand there is no way to recover a forgotten password. Lose it and the notes are gone.";
    const QStringList unlock{"Switch to dark mode", "Vault", "Master password", "Show password hint", "Ardlow"};
    const QStringList create{"Switch to dark mode",
                             "Vault name",
                             "Choose Destination Folder…",
                             "Shared",
                             "What does Shared do?",
                             "Master password",
                             "Show password",
                             "Suggest a strong password",
                             "Confirm password",
                             "Hint (optional, stored unencrypted)",
                             acknowledgement,
                             "Add existing vault…",
                             "Cancel",
                             "Ardlow"};
    for (const bool creating : {false, true}) {
        model.setCreatingVault(creating);
        const QStringList& screen = creating ? create : unlock;
        // Nothing here sets the focus, so each screen has to put it in its password field by
        // itself.
        ASSERT_EQ(nameOf(*QApplication::focusWidget()), "Master password");
        // From the password field round to it.
        const qsizetype at = screen.indexOf("Master password");
        // On the unlock screen the field is at index 2, so the round is "Show password hint",
        // "Ardlow", "Switch to dark mode", "Vault", "Master password".
        const QStringList expected = screen.mid(at + 1) + screen.mid(0, at + 1);
        const QStringList forward = round();
        EXPECT_EQ(forward, expected);
        EXPECT_EQ(reversed(round(true)), forward);
    }
}

TEST_F(FocusOrderTest, TabAndShiftTabVisitTheNotesWindowInTheOrderOnScreen) {
    unlock();
    makeNote("Groceries");
    // With the note closed the focus must be on the list, since the expected round ends there.
    model.openNote(std::nullopt);
    const QStringList forward = round();
    // The search field and the toolbar stand at the top, the bar under the list at the bottom.
    EXPECT_EQ(forward,
              QStringList({"Folder", "Switch to dark mode", "Help and keyboard shortcuts (Ctrl+?)", "Search",
                           "New folder (Ctrl+Shift+N)", "New note (Ctrl+N)", "Lock (Ctrl+L)", "Notes and folders"}));
    EXPECT_EQ(reversed(round(true)), forward);

    model.openNote(model.notes().front().id);
    model.setShowPreview(false);
    // The checks below count from both ends of the round, so it has to start from the list.
    sidebarList().setFocus();
    const QStringList withNote = round();
    EXPECT_EQ(withNote.front(), "Delete note… (Ctrl+Backspace)");
    EXPECT_EQ(withNote.at(1), "Bold (Ctrl+B)");
    const qsizetype text = withNote.indexOf("Note text");
    // Six names from the stop before the editor on show that the round leaves the note for the top
    // of the sidebar.
    EXPECT_EQ(withNote.mid(text - 1, 6),
              QStringList({"Code block (Ctrl+Alt+B)", "Note text", "Folder", "Switch to dark mode",
                           "Help and keyboard shortcuts (Ctrl+?)", "Search"}));
    EXPECT_EQ(withNote.mid(withNote.size() - 2), QStringList({"Lock (Ctrl+L)", "Notes and folders"}));
    EXPECT_EQ(reversed(round(true)), withNote);
}

TEST_F(FocusOrderTest, EscapeInTheSearchFieldClearsTheSearchBeforeItClosesTheNote) {
    unlock();
    makeNote("Groceries");
    QLineEdit& search = field(window, "Search");
    search.setFocus();
    QTest::keyClicks(&search, "gro");
    ASSERT_EQ(model.searchText(), "gro");

    // While the field holds text, "Clear" comes next. With an empty search the round above went
    // straight to "New folder".
    press(Qt::Key_Tab);
    EXPECT_EQ(nameOf(*QApplication::focusWidget()), "Clear");
    press(Qt::Key_Backtab);
    press(Qt::Key_Escape);
    EXPECT_EQ(search.text(), "");
    EXPECT_EQ(model.searchText(), "");
    EXPECT_TRUE(model.selectedID());

    press(Qt::Key_Escape);
    EXPECT_FALSE(model.selectedID());
}

} // namespace
} // namespace wrenly

/*
 * Drags the first word of a note twice, first within the editor and then into the search field,
 * and tells a move from a copy by the text left in the note.
 */
#include "tests/desktop/DesktopFixture.h"

namespace wrenly {
namespace {

using EditorDrag = DesktopFixture;

TEST_F(EditorDrag, TextMovesWithinTheNoteButIsOnlyCopiedOutOfIt) {
    startUnlocked();
    typeNewNote("first second ");
    const QRect editor = screen.waitFor("Note text").frame;
    const auto dragFirstWordTo = [&](const QPoint& target) {
        desktop.press("ctrl+Home");
        desktop.press("ctrl+shift+Right");
        desktop.drag(editor.topLeft() + QPoint(30, 16), target);
    };

    dragFirstWordTo(editor.center());
    waitFor("the word to move", [this] { return focusedText() == "second first "; });

    // The first word is now "second ", so a move instead of a copy would leave "first " behind.
    dragFirstWordTo(screen.waitFor("Search").frame.center());
    screen.waitFor("Search note contents");
    click("Note text");
    waitFor("the note to be whole", [this] { return focusedText() == "second first "; });
}

} // namespace
} // namespace wrenly

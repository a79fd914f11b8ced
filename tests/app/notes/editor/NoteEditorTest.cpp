/*
 * Types, cuts, pastes, undoes and formats in the note editor and compares the model's text with an
 * exact string, line ends and unusual characters included. The same text lives in the editor's
 * document and in the model, and an edit on either side has to reach the other. edit() starts a
 * case on a new note with a given selection, press() sends a key, and model.editorText() gives the
 * result. Further tests use the format commands by key, by menu and through the accessibility
 * tree.
 */
#include "app/notes/FormatCommands.h"
#include "app/notes/editor/ExactText.h"
#include "app/notes/editor/FormatBar.h"
#include "app/notes/editor/NoteEditor.h"
#include "tests/app/notes/NotesFixture.h"
#include "tests/support/AccessibleTree.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <random>

namespace wrenly {
namespace {

/// All that a text document is known to rewrite, beside the characters that stand in for some of it.
const QString awkward =
    QStringView(u"\ufeffa\u00a0b\r\nc\rd\u2028e\u2029f\ufdd0\ufdd1\ufffd\ufffc\t\U0001F426\n\r").toString();

class NoteEditorTest : public NotesFixture {
protected:
    // A range is a start and a length, so {1, 0} is a caret after the first character and {0, 1}
    // selects that character. The note must be open before the selection is set, as the selection
    // applies to its text.
    void edit(const QString& text, TextRange selection) {
        makeNote(text);
        editor.setFocus();
        model.setEditorSelection(selection);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&editor, key, modifiers); }

    // The base class has built the view by the time this is set. The reference is good as long as
    // that view lives, so a test that replaces the view must not use it afterwards.
    NoteEditor& editor = child<NoteEditor>();
};

TEST_F(NoteEditorTest, TypingLeavesAllOtherTextAsItWas) {
    edit(awkward, {0, 0});
    QTest::keyClicks(&editor, "<");
    press(Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&editor, ">");
    // Qt's own text editing puts a line separator, U+2028, here; the note must get a plain line
    // feed.
    press(Qt::Key_Return, Qt::ShiftModifier);
    // Nothing calls save(), so the text read from disk is there because time has passed.
    advance(std::chrono::seconds(1));
    EXPECT_EQ(toQString(disk->readNote(*model.selectedID()).body), "<" + awkward + ">\n");
}

TEST_F(NoteEditorTest, CutPasteAndUndoAreExact) {
    edit("[" + awkward + "]", {1, awkward.size()});
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(model.editorText(), "[]");
    EXPECT_EQ(QApplication::clipboard()->text(), awkward);

    editor.undo();
    EXPECT_EQ(model.editorText(), "[" + awkward + "]");

    // The pasted carriage return and paragraph separator must come through as they are, though a
    // text document would make ordinary breaks of both.
    QApplication::clipboard()->setText("x\r\ny\u2029");
    editor.selectAll();
    editor.paste();
    EXPECT_EQ(model.editorText(), "x\r\ny\u2029");
}

TEST_F(NoteEditorTest, AWindowsLineEndActsAsOneCharacter) {
    // In this text a is at 0, the line end takes 1 and 2, and b is at 3, so 2 is no place for the
    // caret. In the third case Left goes from 3 to 1 and then to 0, which puts the x first.
    const struct {
        int caret;
        std::vector<Qt::Key> keys;
        const char* expected;
    } cases[] = {
        {0, {Qt::Key_End, Qt::Key_X}, "ax\r\nb"},
        {1, {Qt::Key_Right, Qt::Key_X}, "a\r\nxb"},
        {3, {Qt::Key_Left, Qt::Key_Left, Qt::Key_X}, "xa\r\nb"},
        {3, {Qt::Key_Backspace}, "ab"},
        {1, {Qt::Key_Delete}, "ab"},
        {0, {Qt::Key_End, Qt::Key_Backspace}, "\r\nb"},
        {0, {Qt::Key_End, Qt::Key_End, Qt::Key_Right, Qt::Key_X}, "a\r\nxb"},
    };
    for (const auto& [caret, keys, expected] : cases) {
        edit("a\r\nb", {caret, 0});
        for (const Qt::Key key : keys)
            press(key);
        EXPECT_EQ(model.editorText(), expected);
    }
}

TEST_F(NoteEditorTest, CommandsWorkAtTheEndOfAWindowsLine) {
    // End has to stop at 1, before the carriage return. Bold then puts its four asterisks there,
    // or two on either side of the a if Shift selected it.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { press(Qt::Key_End); }, "a****\r\nb"},
        {[&] { press(Qt::Key_End, Qt::ShiftModifier); }, "**a**\r\nb"},
        {[&] {
             // The click lands far to the right of the single letter, which also puts the caret at
             // the end of the first line.
             QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, {200, 5});
         },
         "a****\r\nb"},
    };
    for (const auto& [move, expected] : cases) {
        edit("a\r\nb", {0, 0});
        move();
        model.applyFormat(FormatAction::bold);
        EXPECT_EQ(model.editorText(), expected);
    }

    edit("a\r\nb", {0, 0});
    press(Qt::Key_End, Qt::ShiftModifier);
    press(Qt::Key_X);
    EXPECT_EQ(model.editorText(), "x\r\nb");
}

TEST_F(NoteEditorTest, TheCaretFollowsAnAttachmentWithNothingSelected) {
    // With the a selected, it must stay and the insertion go after it. Were the first insertion
    // left selected, or the caret left before it, the second would replace it or come out ahead of
    // it.
    for (const TextRange selection : {TextRange{1, 0}, TextRange{0, 1}}) {
        edit("a\nb", selection);
        model.insertAtCursor("first");
        EXPECT_FALSE(editor.textCursor().hasSelection());
        model.insertAtCursor("second");
        EXPECT_EQ(model.editorText(), "a\nfirst\nsecond\nb");
    }
}

TEST_F(NoteEditorTest, TabIsTextButTheKeyboardCanLeave) {
    edit("", {0, 0});
    press(Qt::Key_Tab);
    for (const auto& [key, modifier] :
         {std::pair{Qt::Key_Tab, Qt::ControlModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}}) {
        // The key before took the focus away, so each round has to give it back.
        editor.setFocus();
        press(key, modifier);
        EXPECT_FALSE(editor.hasFocus());
    }
    EXPECT_EQ(model.editorText(), "\t");
}

TEST_F(NoteEditorTest, TheModelKeepsUpWithAnyRunOfEdits) {
    edit(awkward, {0, 0});
    // A fixed seed makes the run repeatable, so the step printed by a failure can be reached
    // again.
    std::mt19937 random(7);
    // The added 1 makes the end of the text a possible place: a text of length 3 gives 0 to 3.
    const auto position = [&] { return static_cast<int>(random() % (model.editorText().size() + 1)); };
    const std::function<void()> steps[] = {
        [&] { press(Qt::Key_A); },
        [&] { press(Qt::Key_Return); },
        [&] { press(Qt::Key_Backspace); },
        [&] { press(Qt::Key_Delete); },
        [&] {
            constexpr Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_End};
            press(moves[random() % std::size(moves)], random() % 2 ? Qt::ShiftModifier : Qt::NoModifier);
        },
        [&] { editor.cut(); },
        [&] {
            QApplication::clipboard()->setText(awkward);
            editor.paste();
        },
        [&] { model.insertAtCursor("\U0001F427"); },
        [&] { editor.undo(); },
        [&] { editor.redo(); },
        [&] { model.applyFormat(static_cast<FormatAction>(random() % 13)); },
        [&] {
            // The range may start between the two halves of a Windows line end or reach past the
            // end of the text; the editor and the model have to agree even then.
            model.setEditorSelection(TextRange{position(), static_cast<int>(random() % 4)});
        },
        [&] {
            // An input method at work: the first event shows text that is still being composed,
            // and the second commits the final character in its place.
            QInputMethodEvent composing("ka", {});
            QInputMethodEvent composed;
            composed.setCommitString("か");
            QApplication::sendEvent(&editor, &composing);
            QApplication::sendEvent(&editor, &composed);
        },
    };
    for (int step = 0; step < 2000; ++step) {
        steps[random() % std::size(steps)]();
        // Comparing after each step, not just at the end, stops the run at the edit that made the
        // two differ.
        ASSERT_EQ(exactText(*editor.document(), 0, exactLength(*editor.document())), model.editorText()) << step;
    }
    // Going back through the whole history must end at the text that was opened, so opening it may
    // not count as a step of its own.
    while (editor.document()->isUndoAvailable())
        editor.undo();
    EXPECT_EQ(model.editorText(), awkward);
}

TEST_F(NoteEditorTest, AFormatCommandIsOneUndoStep) {
    edit("", {0, 0});
    QTest::keyClicks(&editor, "say ");
    // With nothing selected the caret ends up between the two pairs of asterisks, so the letters
    // typed next land inside them.
    button("Bold (Ctrl+B)").click();
    QTest::keyClicks(&editor, "hi");
    EXPECT_EQ(model.editorText(), "say **hi**");

    editor.undo();
    EXPECT_EQ(model.editorText(), "say ****");
    editor.undo();
    EXPECT_EQ(model.editorText(), "say ");
}

TEST_F(NoteEditorTest, UndoOutlastsThePreviewButNeverReachesAnotherNote) {
    // Typing e turns “sam” into “same”, so both notes hold equal text when the second opens. A
    // document kept because its text matched would still have the first note's history, and undo
    // would give “sam”.
    const Uuid twin = makeNote("same");
    edit("sam", {3, 0});
    QTest::keyClicks(&editor, "e");
    model.setShowPreview(true);
    model.setShowPreview(false);
    EXPECT_TRUE(editor.document()->isUndoAvailable());

    model.openNote(twin);
    model.setShowPreview(false);
    editor.undo();
    EXPECT_EQ(model.editorText(), "same");
}

TEST_F(NoteEditorTest, TypingGoesOnInPlaceWhenTheNoteBecomesAConflictCopy) {
    edit("ad", {1, 0});
    const Uuid original = *model.selectedID();
    writeElsewhere("Theirs", original);
    QTest::keyClicks(&editor, "b");
    model.save();
    ASSERT_NE(model.selectedID(), original);
    // The note has a new identity after the save, but the caret must still stand after the b.
    // Reset to the start or the end, it would give “cabd” or “abdc”.
    QTest::keyClicks(&editor, "c");
    EXPECT_EQ(model.editorText(), "abcd");
}

TEST_F(NoteEditorTest, EveryFormatKeyWorksInTheEditorAndNoneInThePreview) {
    // The view is the parent of the commands, which is how child<FormatCommands>() finds them
    // below. Adding the menu's action to the view brings their keys into the window.
    view->addAction((new FormatCommands(model, view.get()))->menuAction());
    const std::pair<const char*, const char*> cases[] = {
        {"Ctrl+B", "**word**"},
        {"Ctrl+I", "_word_"},
        {"Ctrl+Shift+X", "~~word~~"},
        {"Ctrl+Alt+C", "`word`"},
        {"Ctrl+K", "[word]("},
        {"Ctrl+1", "# word"},
        {"Ctrl+2", "## word"},
        {"Ctrl+3", "### word"},
        {"Ctrl+Shift+8", "- word"},
        {"Ctrl+Shift+7", "1. word"},
        {"Ctrl+Shift+L", "- [ ] word"},
        {"Ctrl+'", "> word"},
        {"Ctrl+Alt+B", "```\nword\n```"},
    };
    for (const auto& [keys, start] : cases) {
        edit("word", {0, 4});
        QTest::keySequence(&editor, QKeySequence(keys));
        // Compares the start alone, since a format may add more after the word, as the link does.
        EXPECT_THAT(model.editorText().toStdString(), testing::StartsWith(start)) << keys;
    }

    model.setShowPreview(true);
    EXPECT_THAT(entries(child<FormatCommands>()), testing::Each(testing::Truly([](const QString& entry) {
                    return entry == "-" || entry.startsWith('(');
                })));
}

TEST_F(NoteEditorTest, TheHeadingsMenuShowsItsKeysAsSignsAndSpeaksThemAsTheDesktopNamesThem) {
    edit("word", {0, 4});
    QMenu& headings = required(child<FormatBar>().findChild<QMenu*>());
    // The same entries are read twice: with signs as they are drawn, and below with key names as
    // they are spoken.
    EXPECT_THAT(entries(headings), testing::ElementsAre("Heading 1  ⌘1", "Heading 2  ⌘2", "Heading 3  ⌘3"));

    QAccessibleInterface& menu = accessible(headings);
    QStringList spoken;
    for (int index = 0; index < menu.childCount(); ++index)
        spoken << menu.child(index)->text(QAccessible::Name);
    EXPECT_THAT(spoken, testing::ElementsAre("Heading 1  Ctrl+1", "Heading 2  Ctrl+2", "Heading 3  Ctrl+3"));

    QAccessibleInterface& second = required(menu.child(1));
    EXPECT_EQ(second.role(), QAccessible::MenuItem);
    EXPECT_EQ(second.parent(), &menu);
    EXPECT_EQ(menu.indexOfChild(&second), 1);
    // Works the entry through its accessible interface with the menu closed; the second heading
    // must reach the selected word all the same.
    required(second.actionInterface()).doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(model.editorText(), "## word");
}

TEST_F(NoteEditorTest, AMenuOpenedFromTheKeyboardTakesItAtItsFirstItem) {
    edit("word", {0, 4});
    QAbstractButton& heading = button("Heading");
    QMenu& headings = required(child<FormatBar>().findChild<QMenu*>());
    // A click that doesn't come from the keyboard opens the menu with no entry marked, while Space
    // on the focused button marks the first.
    heading.click();
    EXPECT_TRUE(headings.isVisible());
    EXPECT_EQ(headings.activeAction(), nullptr);
    headings.close();

    heading.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&heading, Qt::Key_Space);
    EXPECT_TRUE(headings.isVisible());
    EXPECT_EQ(headings.activeAction(), headings.actions().first());
    headings.close();
}

} // namespace
} // namespace wrenly

/*
 * Drives the notes window through clicks, keys, drops, posted commands and the accessibility tree,
 * and reads the outcome back from the model, the disk or the visible labels. Window and model
 * follow each other, so some tests act on widgets and check the model, and others act on the model
 * and look for the change in the window. Buttons are found by their title or accessible name,
 * which makes those texts part of what is tested. Alerts are looked up afresh at each use, since
 * they come and go within a test.
 */
#include "app/notes/editor/NoteEditor.h"
#include "app/notes/preview/MarkdownPreview.h"
#include "app/notes/sidebar/SidebarList.h"
#include "app/widgets/Alert.h"
#include "app/widgets/Commands.h"
#include "tests/app/notes/NotesFixture.h"
#include "tests/support/AccessibleTree.h"

#include <QAbstractButton>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <fstream>

namespace wrenly {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;

class NotesViewTest : public NotesFixture {
protected:
    /// Null if there is none.
    Alert* alert() const {
        // An alert that is closed may still be a child of the view, so being found is not enough:
        // it must be visible too.
        const auto alerts = view->findChildren<Alert*>();
        const auto shown = std::ranges::find_if(alerts, &QWidget::isVisible);
        return shown == alerts.end() ? nullptr : *shown;
    }

    QLineEdit& nameField() const { return required(required(alert()).findChild<QLineEdit*>()); }

    // Makes a big file without writing its contents: one byte goes in, and resizing extends it
    // with zeros. The stream is a temporary, so the file is closed before its size changes.
    Path makeFile(const std::string& name, std::uintmax_t size) {
        Path file = platform.workspace().homeFolder() / name;
        std::ofstream(file).put('x');
        std::filesystem::resize_file(file, size);
        return file;
    }

    const QString attachHelp = "Attach files (Ctrl+Shift+A), or drop them on the note";
};

TEST_F(NotesViewTest, TheToolbarActsOnTheOpenNote) {
    // One button found makes the whole condition true, so this holds if all three are absent.
    EXPECT_FALSE(findButton("Close note (Esc)") || findButton(attachHelp) || findButton("Preview"));

    button("New note (Ctrl+N)").click();
    type("Hello");
    button("Preview").click();
    EXPECT_TRUE(model.showPreview());
    // The mode is changed in the model this time, which shows that the buttons follow it and not
    // just their own clicks.
    model.setShowPreview(false);
    EXPECT_TRUE(button("Edit").isChecked());

    button(attachHelp).click();
    EXPECT_TRUE(platform.panels().shown);

    button("Close note (Esc)").click();
    EXPECT_THAT(titles(), ElementsAre("Hello"));
    EXPECT_THAT(labels(), Contains("No note open"));

    button("Lock (Ctrl+L)").click();
    EXPECT_FALSE(model.vault());
}

TEST_F(NotesViewTest, EditAndPreviewAreOneChoiceOfTwoForAssistiveTools) {
    button("New note (Ctrl+N)").click();
    QAccessibleInterface& mode = findAccessible(accessible(*view), QAccessible::Grouping, "Mode");
    const auto segments = [&] {
        QStringList found;
        for (int index = 0; index < mode.childCount(); ++index) {
            const QAccessibleInterface* segment = mode.child(index);
            // A plain title thus stands for an unchecked radio button. Any other role or state
            // leaves a mark in the text, which the comparison then shows.
            found << segment->text(QAccessible::Name) +
                         (segment->role() == QAccessible::RadioButton ? "" : " (no radio)") +
                         (segment->state().checked ? " (checked)" : "");
        }
        return found;
    };
    EXPECT_THAT(segments(), ElementsAre("Edit (checked)", "Preview"));

    findAccessible(mode, QAccessible::RadioButton, "Preview")
        .actionInterface()
        ->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(model.showPreview());
    EXPECT_THAT(segments(), ElementsAre("Edit", "Preview (checked)"));
}

TEST_F(NotesViewTest, AssistiveToolsReadKeysAsTheDesktopNamesThem) {
    static const QRegularExpression signs("[⌘⌥⇧⌃⌫]");
    const auto readWithSigns = [&] {
        QStringList found;
        for (QAccessibleInterface* each : accessibleDescendants(accessible(*view))) {
            // Gathers the offending texts themselves rather than a yes or no, so that a failure
            // prints which name or description still holds a sign.
            for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description}) {
                if (const QString text = each->text(kind); text.contains(signs))
                    found << text;
            }
        }
        return found;
    };
    // An empty note opens in the editor and one with text in the preview, so the two rounds read
    // the window in both modes.
    makeNote("");
    EXPECT_THAT(readWithSigns(), ElementsAre());
    EXPECT_EQ(accessible(button("Lock (Ctrl+L)")).text(QAccessible::Description), "Lock (Ctrl+L)");
    EXPECT_EQ(button("Lock (Ctrl+L)").toolTip(), "Lock (⌘L)");

    makeNote("Some text");
    EXPECT_EQ(child<MarkdownPreview>().toolTip(), "Double-click or press ⌘E to edit");
    EXPECT_THAT(readWithSigns(), ElementsAre());
}

TEST_F(NotesViewTest, ANoteWithTextOpensInThePreviewAndAnEmptyOneWithTheCaret) {
    const Uuid note = makeNote("Some text");
    model.openNote(std::nullopt);
    EXPECT_TRUE(child<SidebarList>().hasFocus());

    model.openNote(note);
    auto& preview = child<MarkdownPreview>();
    EXPECT_EQ(preview.toPlainText(), "Some text");
    QTest::mouseDClick(preview.viewport(), Qt::LeftButton);
    EXPECT_TRUE(child<NoteEditor>().isVisible());
    EXPECT_EQ(child<NoteEditor>().toPlainText(), "Some text");
    // Once the editor has taken over, the hidden preview holds no copy of the note.
    EXPECT_EQ(preview.toPlainText(), "");

    // Unlike the double-click above, a change of mode that comes from the model must leave the
    // focus where the user put it.
    child<SidebarList>().setFocus();
    model.setShowPreview(true);
    model.setShowPreview(false);
    EXPECT_TRUE(child<SidebarList>().hasFocus());

    makeNote("");
    EXPECT_TRUE(child<NoteEditor>().hasFocus());
}

TEST_F(NotesViewTest, TabGoesThroughTheWindowInReadingOrder) {
    makeNote("Some text");
    child<QLineEdit>().setFocus();
    QStringList stops;
    // The limit of 40 ends the loop if Tab never gets to the editor; the comparison below then
    // fails instead of the test hanging.
    for (int count = 0; count < 40 && !child<NoteEditor>().hasFocus(); ++count) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops.append(QApplication::focusWidget()->accessibleName());
    }
    // Other stops may come and go without breaking the test. “Note” lets through both “Notes and
    // folders” and “Note text”.
    stops.removeIf(
        [](const QString& name) { return !name.contains(QRegularExpression("^(Note|Delete|Help|Lock|Bold)")); });
    // The toolbar stands beside the search field, the bar with Help under the list.
    EXPECT_THAT(stops, ElementsAre("Lock (Ctrl+L)", "Notes and folders", "Delete note… (Ctrl+Backspace)",
                                   "Bold (Ctrl+B)", "Note text"));
}

TEST_F(NotesViewTest, AFolderTellsWhereItIsAndWhatItHolds) {
    const Uuid work = makeFolder("Work");
    // A folder just made is the selected one, so the labels include its page.
    EXPECT_THAT(labels(), IsSupersetOf({"Work", "Empty. Drag notes here, or press ⌘N."}));

    const Uuid plans = makeFolder("Plans", work);
    const auto labelsOf = [this](const Uuid& folder) {
        model.select(SidebarItem::folder(folder));
        return labels();
    };
    EXPECT_THAT(labelsOf(work), Contains("0 notes, 1 folder inside"));

    labelsOf(plans);
    button("New Note Here").click();
    type("A plan");
    EXPECT_THAT(labelsOf(plans), Contains("In “Work”\n1 note"));

    makeNote("Another", plans);
    makeFolder("Drafts", work);
    // The counts take in the whole subtree: both notes lie in Plans, one level down, and the
    // folders are Plans and Drafts.
    EXPECT_THAT(labelsOf(work), Contains("2 notes, 2 folders inside"));
}

TEST_F(NotesViewTest, DeletingAsksAboutANoteButNotAboutAFolder) {
    postCommand(Commands::confirmDelete);
    makeFolder("Empty");
    postCommand(Commands::confirmDelete);
    // Covers both commands above: the first had nothing to delete, and the second had a folder,
    // which goes without a question.
    EXPECT_FALSE(alert());
    settle();
    EXPECT_TRUE(model.folders().empty());

    makeNote("<b>Kept</b>");
    postCommand(Commands::confirmDelete);
    // labels() turns rich text into plain text, so in a rich label the tags are still there only
    // if the title was escaped.
    EXPECT_THAT(labels(), Contains("Delete “<b>Kept</b>”?"));
    button("Cancel").click();
    EXPECT_EQ(model.notes().size(), 1);

    // The answer is about the note that was named, whichever is open by then.
    postCommand(Commands::confirmDelete);
    makeNote("Newcomer");
    button("Delete").click();
    EXPECT_THAT(titles(), ElementsAre("Newcomer"));
}

TEST_F(NotesViewTest, TheFolderPromptCreatesAndRenames) {
    postCommand(Commands::renameFolder);
    EXPECT_FALSE(alert());

    const Uuid work = makeFolder("Work");
    postCommand(Commands::newFolder);
    EXPECT_THAT(labels(), IsSupersetOf({"New Folder", "Inside “Work”."}));
    QTest::keyClicks(&nameField(), "Plans");
    QTest::keyClick(&nameField(), Qt::Key_Return);
    // The new folder went into the one that was selected, and is now selected itself.
    EXPECT_EQ(model.tree().path(model.selectedFolderID()), "Work / Plans");

    model.select(SidebarItem::folder(work));
    postCommand(Commands::renameFolder);
    // With the whole old name selected, typing replaces it: the result is “Job”, not “WorkJob”.
    EXPECT_EQ(nameField().selectedText(), "Work");
    QTest::keyClicks(&nameField(), "Job");
    button("Rename").click();
    EXPECT_EQ(model.tree().path(work), "Job");
    EXPECT_FALSE(alert());
}

TEST_F(NotesViewTest, AnErrorIsShownUntilItIsDismissed) {
    const Uuid folder = makeFolder("Loop");
    // The argument is evaluated first, so Inner already stands inside Loop when Loop is told to
    // move into it. The model refuses and keeps a message.
    model.moveFolder(folder, makeFolder("Inner", folder));
    EXPECT_THAT(labels(), IsSupersetOf({"WrenlyNotes", "A folder can't go inside itself."}));

    // One that came before the window did is shown as well.
    view = std::make_unique<NotesView>(model, hotKeys);
    view->show();
    // The alert need not be there as soon as show() returns, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([this] { return alert() != nullptr; }, 30'000));
    QTest::keyClick(alert(), Qt::Key_Escape);
    EXPECT_FALSE(model.errorMessage());
    EXPECT_FALSE(alert());
}

TEST_F(NotesViewTest, DroppedFilesAreAttachedAndLinksAreNot) {
    const QPoint detail(500, 300);
    QMimeData data;
    data.setUrls({QUrl("https://example.org/page")});
    EXPECT_FALSE(drop(data, detail));

    // A mixed drop is taken for the sake of its file, and the link in it is passed over.
    data.setUrls({QUrl("https://example.org/page"), QUrl::fromLocalFile(pathToQString(makeFile("map.txt", 10)))});
    for (const int attached : {1, 2, 3}) { // With no note, in the preview, and in the editor.
        // Each round adds one more link to the same note, so the count equals the round. The first
        // drop has no note to land in and brings one about.
        model.setShowPreview(attached == 2);
        EXPECT_TRUE(drop(data, detail));
        settle();
        EXPECT_EQ(model.editorText().count("[map.txt](wrenlynotes:attachment/"), attached);
    }
    EXPECT_FALSE(model.editorText().contains("example.org"));
}

TEST_F(NotesViewTest, TabVisitsThePreviewsAttachmentsBeforeTheBarUnderTheListAndShowsThem) {
    makeNote("Files\n");
    model.attach({makeFile("map.txt", 10), makeFile("plan.txt", 20)});
    settle();
    // The second card stands a little under the bottom of the view.
    const QString text = model.editorText();
    const qsizetype second = text.indexOf("[plan.txt]");
    // The range has length 0, so this inserts before the second link and replaces nothing. Eight
    // paragraphs push that card down while the first stays above them.
    model.editText({second, 0}, QString("line\n\n").repeated(8));
    model.setShowPreview(true);
    auto& preview = child<MarkdownPreview>();
    ASSERT_TRUE(preview.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return findButton("Export, metadata: plan.txt"); }));
    const auto isShown = [&](const QWidget& widget) {
        // The widget's whole rectangle, in viewport coordinates, must fit inside the viewport; a
        // card that is cut off at the edge counts as not shown.
        return preview.viewport()->rect().contains(QRect(widget.mapTo(preview.viewport(), QPoint()), widget.size()));
    };
    // Without this the check after Tab would prove nothing, as the card might have been in view
    // all along.
    ASSERT_FALSE(isShown(button("Export, metadata: plan.txt")));

    preview.setFocus();
    QStringList stops;
    // Ends at the third stop of interest, or after 30 keys if the focus goes round without meeting
    // them.
    for (int count = 0; count < 30 && stops.size() < 3; ++count) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget& focused = required(QApplication::focusWidget());
        const QString name = accessible(focused).text(QAccessible::Name);
        if (!name.startsWith("Export") && name != "Folder")
            continue;
        stops << name;
        // A stop inside the preview must have been scrolled into view by the time it has the
        // focus. “Folder” lies outside the preview and passes by the first half.
        EXPECT_TRUE(!preview.isAncestorOf(&focused) || isShown(focused)) << name.toStdString();
    }
    EXPECT_THAT(stops, ElementsAre("Export, metadata: map.txt", "Export, metadata: plan.txt", "Folder"));
}

TEST_F(NotesViewTest, ALargeAttachmentIsAskedAboutAndCanBeCancelled) {
    makeNote("Film");
    // The question is about the sum: 1,000,000,000 and 500,000,000 bytes make the 1.5 GB in its
    // title, with a GB as a thousand million bytes.
    const std::vector files{makeFile("one.bin", 1'000'000'000), makeFile("two.bin", 500'000'000)};
    model.attach(files);
    EXPECT_THAT(labels(), IsSupersetOf({"Attach 1.5 GB?",
                                        "This is a large addition to the vault, and encrypting it takes a while."}));
    QTest::keyClick(alert(), Qt::Key_Escape);
    EXPECT_FALSE(model.pendingLargeAttach() || model.attachProgress());

    // Holding the scheduler keeps the work from running to its end, so the test can see 0% and
    // press Cancel in between.
    platform.scheduler().hold();
    model.attach(files);
    button("Attach").click();
    EXPECT_THAT(labels(), Contains("Encrypting attachment… 0%"));
    EXPECT_FALSE(button(attachHelp).isEnabled());

    button("Cancel").click();
    // Work that was held back may run now, and must not add a link to the note any more.
    platform.scheduler().release();
    EXPECT_EQ(model.editorText(), "Film");
    EXPECT_FALSE(findButton("Cancel"));
    EXPECT_TRUE(button(attachHelp).isEnabled());
}

TEST_F(NotesViewTest, TheHelpFollowsTheHotKeys) {
    postCommand(Commands::showHelp);
    postCommand(Commands::showHelp);
    // The command was sent twice, yet the help must be there once.
    EXPECT_EQ(labels().count("From any app"), 1);
    EXPECT_THAT(labels(), IsSupersetOf({"⌃⌥⌘N", "⌃⌥⌘V"}));

    // Clears one combination while the help is open; its row has to change in place, without the
    // help being opened again.
    hotKeys.setCombo(std::nullopt, GlobalHotKeys::Action::newNoteFromClipboard);
    EXPECT_THAT(labels(), IsSupersetOf({"⌃⌥⌘N", "Off"}));

    button("Help and keyboard shortcuts (Ctrl+?)").click();
    EXPECT_THAT(labels(), Not(Contains("From any app")));
}

TEST_F(NotesViewTest, TheEditorAloneReportsTheFocus) {
    button("New note (Ctrl+N)").click();
    QAccessibleInterface& editor = accessible(required(QApplication::focusWidget()));
    std::vector<QAccessibleInterface*> focused;
    std::ranges::copy_if(accessibleDescendants(accessible(*view)), std::back_inserter(focused),
                         [](QAccessibleInterface* each) { return each->state().focused; });
    // Compares addresses, so the walk through the tree has to yield the very interface that
    // accessible() gave for the focused widget. A second element that claims the focus, such as a
    // container, would make the list too long.
    EXPECT_THAT(focused, ElementsAre(&editor));
    EXPECT_EQ(editor.text(QAccessible::Name), "Note text");
}

TEST_F(NotesViewTest, TheHelpTakesTheFocusAndIsReadOut) {
    postCommand(Commands::showHelp);
    QAccessibleInterface& focused = accessible(required(QApplication::focusWidget()));
    EXPECT_EQ(focused.role(), QAccessible::Dialog);
    EXPECT_EQ(focused.text(QAccessible::Name), button("Help and keyboard shortcuts (Ctrl+?)").accessibleName());
    // Each text has to be a line of its own in the description, not just a part of one.
    for (const char* text : {"WrenlyNotes", "Notes are encrypted on disk. Only the note on screen is decrypted.",
                             "New note (in the selected folder)", "New note from clipboard"})
        EXPECT_THAT(focused.text(QAccessible::Description).split('\n'), Contains(text));
}

TEST_F(NotesViewTest, ALockClosesEverythingAndKeepsNoText) {
    // Folder name and note text share the word “Secret”, so a single filter over the labels finds
    // a trace of either.
    makeNote("", makeFolder("Secret folder"));
    QTest::keyClicks(&child<NoteEditor>(), "Secret text");
    model.save();
    // Piles up a question, a prompt, the help and a large attachment, so that the lock finds all
    // of them open or pending at once.
    postCommand(Commands::confirmDelete);
    postCommand(Commands::newFolder);
    postCommand(Commands::showHelp);
    model.attach({makeFile("film.bin", 600'000'000)});

    model.lock();
    EXPECT_FALSE(QApplication::activePopupWidget() || QApplication::activeModalWidget());
    EXPECT_FALSE(model.pendingLargeAttach()) << "The question went with the window, and so do its files.";
    EXPECT_EQ(labels().filter("Secret"), QStringList());
    EXPECT_TRUE(child<NoteEditor>().document()->isEmpty());
    // An empty document is not enough, because the undo history could bring the text back.
    EXPECT_FALSE(child<NoteEditor>().document()->isUndoAvailable());
    EXPECT_EQ(disk->loadNotes().size(), 1);
}

TEST_F(NotesViewTest, WhatGoesWrongInALockIsLeftForTheLockedScreen) {
    const Uuid note = makeNote("Mine");
    // The note now has one change from elsewhere and another typed here, which gives the save in
    // the lock something to report.
    writeElsewhere("Theirs", note);
    type(", edited");

    model.lock();
    EXPECT_FALSE(alert());
    // The message outlives the window, since it is kept in the model, where the next screen can
    // pick it up.
    view.reset();
    EXPECT_TRUE(model.errorMessage());
}

} // namespace
} // namespace wrenly

/*
 * Drives the sidebar's list with mouse clicks, keys, drops, context menus and accessibility
 * actions, and compares the rows, the model's selection and the focus with what is expected. The
 * rows follow the model, so a test changes one and reads the other, often through outline(), which
 * puts each row in a short line of text. Searching the texts and deleting a folder end later than
 * the call that starts them, so settle() has to come before the rows are read. One long test makes
 * random changes and compares the rows that followed them with rows built anew from the same
 * model.
 */
#include "app/notes/sidebar/SidebarDelegate.h"
#include "app/notes/sidebar/SidebarList.h"
#include "app/widgets/Theme.h"
#include "tests/app/notes/NotesFixture.h"
#include "tests/support/AccessibleTree.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

#include <random>
#include <ranges>

namespace wrenly {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

class SidebarTest : public NotesFixture {
protected:
    /// A dot for each level of depth, a star for a pin, and after the name a folder's count or a result's path.
    QStringList outline() const {
        QStringList lines;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row);
            // A row that is neither a folder nor a note is a header and keeps its bare text.
            // Budget, pinned and two folders deep, gives "..*Budget" in the tree and "*Budget Work
            // / Plans" as a search result.
            QString line = index.data().toString();
            if (const auto* node = rows.get<FolderNode>(index))
                line = QString(node->depth, '.') + line + " " + QString::number(node->noteCount);
            else if (const auto* note = rows.get<NoteRow>(index))
                line = QString(note->depth, '.') + (note->showPin() ? "*" : "") + line + " " +
                       index.data(SidebarRows::folderPathRole).toString();
            // Outside a search a note has no path, which would leave a space at the end of the
            // line.
            lines.append(line.trimmed());
        }
        return lines;
    }

    /// A note that is newer than all before it.
    Uuid addNote(const QString& text, const std::optional<Uuid>& folder = {}) {
        // The clock moves first so that no two notes share a time. The rows list the newest note
        // first, so the expected outlines depend on it.
        advance(std::chrono::seconds(1));
        return makeNote(text, folder);
    }

    // The point is in the coordinates of the viewport: click() and contextMenu() use it as it is,
    // and dropText() maps it to the view.
    QPoint centerOf(const SidebarItem& item) const { return list.visualRect(rows.indexOf(item)).center(); }
    void click(const QPoint& position) { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, position); }
    void press(Qt::Key key) { QTest::keyClick(&list, key); }

    bool dropText(const QString& text, const QPoint& position) {
        QMimeData data;
        data.setText(text);
        // The drop goes to the whole view and not to the list, so that a position may also lie
        // outside the list, as {500, 200} does in the test of drops.
        return drop(data, list.viewport()->mapTo(view.get(), position));
    }

    QMenu& contextMenu(const SidebarItem& item) {
        // The event is sent straight to the viewport, and the menu has to be open as the active
        // popup by the time sendEvent() returns.
        QContextMenuEvent event(QContextMenuEvent::Mouse, centerOf(item), {});
        QApplication::sendEvent(list.viewport(), &event);
        return required(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
    }

    // The order of these two matters: members are initialised as declared, and `rows` is taken
    // from `list`.
    SidebarList& list = child<SidebarList>();
    const SidebarRows& rows = list.rows();
};

class FilledSidebarTest : public SidebarTest {
protected:
    FilledSidebarTest() {
        // The members below are initialised before this body runs, so `budget` exists here. Making
        // a note also selects it, so the selection is cleared to let each test start with no row
        // chosen and the keys going to the list.
        model.togglePin(budget);
        model.select(std::nullopt);
        list.setFocus();
    }

    // Declared in the order in which they have to be made: a folder before what goes in it, and
    // the notes from oldest to newest. Plans lies in Work and holds Budget, while Apples and Pears
    // lie at the top level, with Pears first as the newer one.
    const Uuid work = makeFolder("Work");
    const Uuid plans = makeFolder("Plans", work);
    const Uuid budget = addNote("Budget\nwith apples", plans);
    const Uuid apples = addNote("Apples");
    const Uuid pears = addNote("Pears");
};

TEST_F(SidebarTest, AnEmptyVaultOffersAStart) {
    // With no notes at all, the offer to start takes the place of the message about a search
    // without results.
    model.setSearchText("anything");
    EXPECT_THAT(labels(), Contains("No notes yet"));
    EXPECT_THAT(labels(), Not(Contains("No Results for “anything”")));

    button("New Note").click();
    EXPECT_THAT(outline(), ElementsAre("Notes", "Untitled"));
    EXPECT_THAT(labels(), Not(Contains("No notes yet")));
    // Making the note has also emptied the search, so the tree is shown and not the results for
    // “anything”.
    EXPECT_EQ(child<QLineEdit>().text(), "");
}

TEST_F(FilledSidebarTest, APinnedNoteHasTwoRowsThatAreChosenApart) {
    EXPECT_THAT(outline(),
                ElementsAre("Pinned", "Budget", "Notes", "Work 1", ".Plans 1", "..*Budget", "Pears", "Apples"));
    // Both rows stand for the same note, so its ID alone can't tell which was clicked. The model
    // has to remember the item, and only the row of that item may be selected.
    for (const SidebarItem& item : {SidebarItem::pinned(budget), SidebarItem::note(budget)}) {
        click(centerOf(item));
        EXPECT_EQ(model.sidebarSelection(), item);
        EXPECT_THAT(list.selectionModel()->selectedIndexes(), ElementsAre(rows.indexOf(item)));
        // The trash button lies over the selected row, so its place shows which of the two rows it
        // went to.
        EXPECT_TRUE(list.visualRect(rows.indexOf(item)).contains(button("Delete note… (Ctrl+Backspace)").geometry()));
    }
    // The row clicked last is the one inside Plans, and a new folder would go in the folder of
    // that note.
    EXPECT_TRUE(button("Folder").toolTip().contains("New folder inside “Work / Plans”"));

    // Two pixels above the lower edge is below the last row. A click there clears the selection
    // and takes the trash button away.
    click({50, list.viewport()->height() - 2});
    EXPECT_FALSE(model.selectedID() || findButton("Delete note… (Ctrl+Backspace)"));
}

TEST_F(FilledSidebarTest, SearchListsMatchesWithTheirFolders) {
    QLineEdit& field = child<QLineEdit>();
    const auto told = [&] { return accessible(field).text(QAccessible::Description); };
    EXPECT_EQ(told(), "Search"); // Its tool tip, as it has no description of its own.
    // Only the title of Apples matches at first. Budget has the word in its second line, so it is
    // found once the contents are searched as well.
    QTest::keyClicks(&field, "apple");
    EXPECT_THAT(outline(), ElementsAre("Apples"));
    EXPECT_EQ(told(), "1 result");
    button("Search note contents").click();
    settle(); // until the texts are searched
    EXPECT_THAT(outline(), ElementsAre("*Budget Work / Plans", "Apples"));
    EXPECT_EQ(told(), "2 results");

    // The letter is added to the "apple" that is still in the field. The contents are still
    // searched too, so the result again comes only after settle().
    QTest::keyClicks(&field, "z");
    settle();
    EXPECT_THAT(labels(), Contains("No Results for “applez”"));
    EXPECT_EQ(told(), "No Results for “applez”");

    button("Clear").click();
    // Clearing the field brings back the tree, and with it the tool tip as the description, and
    // hides the option, which belongs to a search.
    EXPECT_THAT(outline(), Contains("Pinned"));
    EXPECT_FALSE(findButton("Search note contents"));
    EXPECT_EQ(told(), "Search");
}

TEST_F(FilledSidebarTest, EveryWayOfFlippingTheContentOptionReachesTheSearch) {
    QTest::keyClicks(&child<QLineEdit>(), "apple");
    QAbstractButton& option = button("Search note contents");
    // Each way flips the option on and off again, so the next one starts from the same state.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"a click", [&] { QTest::mouseClick(&option, Qt::LeftButton); }},
        {"the space bar", [&] { QTest::keyClick(&option, Qt::Key_Space); }},
        {"a screen reader",
         [&] {
             // This action reaches the button without any mouse or key event, so handling only
             // those would miss it.
             QAccessible::queryAccessibleInterface(&option)->actionInterface()->doAction(
                 QAccessibleActionInterface::toggleAction());
         }},
    };
    for (const auto& [way, flip] : ways) {
        for (const bool on : {true, false}) {
            flip();
            settle(); // until the texts are searched
            // The button, the model and the rows are checked one by one: a button may look checked
            // although the search never heard of it.
            EXPECT_EQ(option.isChecked(), on) << way;
            EXPECT_EQ(model.searchContents(), on) << way;
            const QStringList found = on ? QStringList{"*Budget Work / Plans", "Apples"} : QStringList{"Apples"};
            EXPECT_EQ(outline(), found) << way;
        }
    }
}

TEST_F(FilledSidebarTest, KeysWalkTheRowsAndFoldTheFolders) {
    // Up on the first row stays there, and Down from it passes over the "Notes" header to Work.
    // Left on a note goes to its folder, and Left on an open folder folds it. The next Down
    // therefore goes from Plans to Pears, with Budget hidden. Right opens Plans again without
    // leaving it, and Down then enters it.
    const std::pair<Qt::Key, SidebarItem> walk[] = {
        {Qt::Key_Down, SidebarItem::pinned(budget)}, {Qt::Key_Up, SidebarItem::pinned(budget)},
        {Qt::Key_Down, SidebarItem::folder(work)},   {Qt::Key_End, SidebarItem::note(apples)},
        {Qt::Key_Up, SidebarItem::note(pears)},      {Qt::Key_Up, SidebarItem::note(budget)},
        {Qt::Key_Left, SidebarItem::folder(plans)},  {Qt::Key_Left, SidebarItem::folder(plans)},
        {Qt::Key_Down, SidebarItem::note(pears)},    {Qt::Key_Up, SidebarItem::folder(plans)},
        {Qt::Key_Right, SidebarItem::folder(plans)}, {Qt::Key_Down, SidebarItem::note(budget)},
        {Qt::Key_Home, SidebarItem::pinned(budget)},
    };
    int step = 0;
    for (const auto& [key, expected] : walk) {
        press(key);
        // Each step starts from the row where the one before ended, so the first wrong step ends
        // the test.
        ASSERT_EQ(model.sidebarSelection(), expected) << "step " << step;
        ++step;
    }
}

TEST_F(FilledSidebarTest, TheArrowFoldsAFolderWithoutClosingTheNote) {
    model.openNote(budget);
    const QModelIndex row = rows.indexOf(SidebarItem::folder(work));
    // The place of the arrow depends on the row's rectangle and on the folder itself, so it is
    // asked of the delegate that draws it. A click elsewhere on the row would select the folder
    // and close the note.
    const QPoint arrow = SidebarDelegate::disclosureRect(list.visualRect(row), *rows.get<FolderNode>(row)).center();
    click(arrow);
    EXPECT_THAT(outline(), ElementsAre("Pinned", "Budget", "Notes", "Work 1", "Pears", "Apples"));
    // Budget has lost its row inside Work but stays open.
    EXPECT_EQ(model.selectedID(), budget);

    // Folding removes only rows below Work, so the arrow is still at the same point.
    click(arrow);
    // The note's own row becomes current again, and not its other row under "Pinned".
    EXPECT_EQ(rows.item(list.currentIndex()), SidebarItem::note(budget));
}

TEST_F(FilledSidebarTest, FoldersAndTheNotesHeaderTakeDrops) {
    const QString note = SidebarItem::note(apples).dragPayload();
    // Four drops that are refused: text that is no payload, a folder on itself, a note on another
    // note, and a note on row 0, the "Pinned" header.
    EXPECT_FALSE(dropText("just text", centerOf(SidebarItem::folder(work))));
    EXPECT_FALSE(dropText(SidebarItem::folder(work).dragPayload(), centerOf(SidebarItem::folder(work))));
    EXPECT_FALSE(dropText(note, centerOf(SidebarItem::note(pears))));
    EXPECT_FALSE(dropText(note, list.visualRect(rows.index(0)).center()));

    EXPECT_TRUE(dropText(note, centerOf(SidebarItem::folder(work))));
    // Row 2 is the "Notes" header, after "Pinned" and Budget. A drop on it moves Plans out of Work
    // to the top level, together with its note.
    EXPECT_TRUE(dropText(SidebarItem::folder(plans).dragPayload(), list.visualRect(rows.index(2)).center()));
    EXPECT_THAT(outline(),
                ElementsAre("Pinned", "Budget", "Notes", "Plans 1", ".*Budget", "Work 1", ".Apples", "Pears"));

    // With a note open, a payload dropped away from the list must not end up in the note's text.
    makeNote("Open");
    EXPECT_FALSE(dropText(note, {500, 200}));
    EXPECT_EQ(model.editorText(), "Open");
}

TEST_F(FilledSidebarTest, MenusActOnTheirRowAndNotOnTheSelection) {
    model.openNote(pears);
    // Pears is open while the menu belongs to Budget, so an entry that acted on the selection
    // would change the wrong note.
    QMenu& noteMenu = contextMenu(SidebarItem::pinned(budget));
    EXPECT_THAT(entries(noteMenu), ElementsAre("Unpin", "Move To", "-", "Delete…"));
    trigger(noteMenu, "Unpin");
    EXPECT_THAT(outline(), Not(Contains("Pinned")));

    trigger(contextMenu(SidebarItem::note(apples)), "Delete…");
    button("Delete").click();
    EXPECT_THAT(titles(), ElementsAre("Pears", "Budget"));
    // Apples was deleted through its own menu, so the open note is still Pears.
    EXPECT_EQ(model.selectedID(), pears);

    QMenu& folderMenu = contextMenu(SidebarItem::folder(plans));
    EXPECT_THAT(entries(folderMenu),
                ElementsAre("New Note Here", "New Folder Inside…", "-", "Rename…", "Move To", "-", "(Delete Folder)"));
    trigger(folderMenu, "New Note Here");
    // The new note goes in the folder whose menu was opened, although Pears, at the top level, was
    // selected.
    EXPECT_EQ(model.selectedNote().value().folder, plans);

    // Locking while a menu is open has to close the menu too, as the rows it acts on go away and
    // only the "Notes" header is left.
    contextMenu(SidebarItem::folder(work));
    model.lock();
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_THAT(outline(), ElementsAre("Notes"));
}

TEST_F(FilledSidebarTest, TheTrashButtonDeletesOnlyAnEmptyFolderWithoutAsking) {
    click(centerOf(SidebarItem::folder(plans)));
    // Plans still holds Budget, so the button is disabled and gives the reason in place of the
    // action.
    EXPECT_FALSE(button("Only empty folders can be deleted").isEnabled());

    model.openNote(budget);
    button("Delete note… (Ctrl+Backspace)").click();
    button("Delete").click();
    click(centerOf(SidebarItem::folder(plans)));
    // With Budget gone the folder is empty, and this single click is enough: no second button is
    // pressed, unlike for the note above.
    button("Delete folder (Ctrl+Backspace)").click();
    settle();
    EXPECT_THAT(outline(), ElementsAre("Notes", "Work 0", "Pears", "Apples"));
}

TEST_F(FilledSidebarTest, DeletingWithTheTrashButtonLeavesTheFocusOnTheList) {
    model.openNote(apples);
    list.rowButton().setFocus(Qt::TabFocusReason);
    // Space on the focused button asks before it deletes. Once the note is gone no row is
    // selected, so the focus can't stay on the button and has to go to the list.
    QTest::keyClick(&list.rowButton(), Qt::Key_Space);
    button("Delete").click();
    activate();
    EXPECT_FALSE(model.selectedID());
    EXPECT_EQ(QApplication::focusWidget(), &list);

    // Plans has to be empty before the button offers to delete it. This time no question comes in
    // between, so the focus goes straight from the button to the list.
    model.deleteNote(budget);
    settle();
    model.select(SidebarItem::folder(plans));
    EXPECT_EQ(accessible(list.rowButton()).text(QAccessible::Description), "Delete folder (Ctrl+Backspace)");
    list.rowButton().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&list.rowButton(), Qt::Key_Space);
    settle();
    EXPECT_THAT(outline(), Not(Contains(".Plans 0")));
    EXPECT_EQ(QApplication::focusWidget(), &list);
}

TEST_F(FilledSidebarTest, TheTrashButtonIsListedAndAloneInReportingTheFocus) {
    model.openNote(apples);
    QAccessibleInterface& window = accessible(*view);
    QAccessibleInterface& trash = accessible(list.rowButton());
    // Collects everything in the window that claims the focus. A screen reader could announce the
    // wrong element if two did so at once, so the checks compare the whole collection.
    const auto focused = [&] {
        std::vector<QAccessibleInterface*> found;
        std::ranges::copy_if(accessibleDescendants(window), std::back_inserter(found),
                             [](QAccessibleInterface* each) { return each->state().focused; });
        return found;
    };
    const auto focusedNames = [&] {
        QStringList names;
        for (const QAccessibleInterface* each : focused())
            names << each->text(QAccessible::Name);
        return names;
    };

    list.rowButton().setFocus(Qt::TabFocusReason);
    EXPECT_THAT(accessibleDescendants(window), Contains(&trash));
    // The button has to be found from its parent under the same index that the parent gives for
    // it, as assistive tools walk the tree in both directions.
    EXPECT_EQ(trash.parent()->child(trash.parent()->indexOfChild(&trash)), &trash);
    // The selected row may not report the focus as well while the button has it.
    EXPECT_THAT(focused(), ElementsAre(&trash));
    QTest::keyClick(&list.rowButton(), Qt::Key_Space);
    EXPECT_TRUE(findButton("Delete"));

    button("Cancel").click();
    list.setFocus(Qt::BacktabFocusReason);
    // With the focus on the list, the selected row reports it, and neither the list nor the button
    // does.
    EXPECT_THAT(focusedNames(), ElementsAre("Apples"));
    // The row stays selected and keeps its button while the search field has the focus, but it may
    // no longer report the focus as its own.
    required(qobject_cast<QWidget*>(findAccessible(window, QAccessible::EditableText, "Search").object())).setFocus();
    EXPECT_THAT(focusedNames(), Not(Contains("Apples")));
    EXPECT_TRUE(list.rowButton().isVisible());
}

TEST_F(FilledSidebarTest, TheFocusComesBackToTheSelectedRowAlone) {
    model.openNote(apples);
    list.rowButton().setFocus(Qt::TabFocusReason);
    // While the list has the focus, every row made current is announced as focused.
    QStringList current;
    // Destroyed before `current`, which ends the connection while the strings it writes to still
    // exist.
    const QObject listening;
    QObject::connect(list.selectionModel(), &QItemSelectionModel::currentChanged, &listening,
                     [&](const QModelIndex& row) { current << row.data().toString(); });
    list.setFocus(Qt::BacktabFocusReason);
    // Exactly one entry: the selected row is made current anew, and no other row is announced on
    // the way to it.
    EXPECT_THAT(current, ElementsAre("Apples"));
}

TEST_F(FilledSidebarTest, WithNoRowSelectedTheListAloneTakesTheFocus) {
    QStringList current;
    const QObject listening;
    QObject::connect(list.selectionModel(), &QItemSelectionModel::currentChanged, &listening,
                     [&](const QModelIndex& row) { current << row.data().toString(); });
    child<QLineEdit>().setFocus(Qt::TabFocusReason);
    list.setFocus(Qt::TabFocusReason);
    // Qt's item views by default make a row current when they get the focus without having one.
    // Here that would announce a row that nobody chose.
    EXPECT_THAT(current, ElementsAre());
    EXPECT_FALSE(list.currentIndex().isValid());

    // The first key then starts at the top, on the first row that can be selected, which is after
    // the "Pinned" header.
    press(Qt::Key_Down);
    EXPECT_EQ(model.sidebarSelection(), SidebarItem::pinned(budget));
}

/// Everything that a row holds.
QStringList contents(const SidebarRows& rows) {
    // Stricter than outline(): the IDs tell apart notes with the same title, and the place tells a
    // pinned row from the note's other row. A null ID stands for a note outside all folders.
    QStringList lines;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row);
        QString line = index.data().toString() + " " + index.data(Qt::AccessibleDescriptionRole).toString();
        if (const auto* node = rows.get<FolderNode>(index))
            line += QString(" folder %1 %2").arg(node->depth).arg(node->isEmpty);
        else if (const auto* note = rows.get<NoteRow>(index))
            line += QString(" note %1 %2 %3")
                        .arg(note->depth)
                        .arg(static_cast<int>(note->place))
                        .arg(toQString(note->note.id) + toQString(note->note.folder.value_or(Uuid())));
        lines.append(line);
    }
    return lines;
}

TEST_F(SidebarTest, RowsThatFollowEachChangeAreThoseOfARebuild) {
    // The first place is the top level. The braces are evaluated from left to right, so C is made
    // in the folder that is current after B.
    std::vector<std::optional<Uuid>> places{std::nullopt, makeFolder("A"), makeFolder("B"),
                                            makeFolder("C", model.currentFolderID())};
    model.setCollapsed(*places[2], true);
    // Folders inside folders that show them, each with notes of its own after those of the folders inside.
    places.push_back(makeFolder("D", places[1]));
    places.push_back(makeFolder("E", places[4]));
    std::vector<Uuid> notes;
    notes.reserve(18);
    // Six places share 18 notes, three each: notes 0, 6 and 12 go to the top level, and notes 5,
    // 11 and 17 to E.
    for (int number = 0; number < 18; ++number)
        notes.push_back(
            addNote("Note " + QString::number(number), places[static_cast<std::size_t>(number) % places.size()]));
    // And a folder that holds no note.
    const Uuid bare = makeFolder("F", places[5]);
    std::vector<std::optional<Uuid>> folders = places;
    folders.emplace_back(bare);
    // The seed is fixed and the standard prescribes the generator's numbers, so a round that fails
    // can be run again. The remainder is used below because the results of the library's
    // distributions may differ between implementations.
    std::mt19937 random(5);
    const auto any = [&](const auto& list) { return list.at(random() % list.size()); };
    for (int round = 0; round < 160; ++round) {
        const Uuid note = any(notes);
        // Seven branches for eight numbers: 3 and 7 both lead to the default, so a save comes up
        // twice as often as any other change.
        switch (random() % 8) {
        case 5:
            // A blank note that the next one replaces: one change takes a note out and puts one in.
            model.newNote(any(places));
            advance(std::chrono::seconds(1));
            model.newNote(any(places));
            notes.push_back(model.selectedID().value());
            // A new note takes the focus to its text.
            list.setFocus();
            break;
        case 0:
            model.togglePin(note);
            break;
        case 4: {
            // An empty folder that comes and goes, in a folder that shows it or hides it, or that is collapsed
            // before the deletion ends; often in the folder that it alone keeps from being empty.
            const auto parent = random() % 2 == 0 ? bare : any(places);
            model.newFolder("Empty", parent);
            // Making a folder selects it, which is how its ID is found here. The deletion ends
            // only in settle(), so the folder around it can be collapsed in between.
            model.deleteFolder(model.selectedFolderID().value());
            if (parent && random() % 2 == 0)
                model.setCollapsed(*parent, true);
            settle();
            break;
        }
        case 6:
            // Changes in a collapsed folder show only in the counts of the folders above.
            if (const auto folder = any(folders))
                model.setCollapsed(*folder, !model.collapsedFolders().contains(*folder));
            break;
        case 1:
            model.moveNote(note, any(places));
            break;
        case 2:
            model.deleteNote(note);
            // Forgotten at once, so that no later round picks a note that no longer exists.
            std::erase(notes, note);
            // A new note shows the folder that it goes in.
            QCoreApplication::processEvents();
            // Compared already here, between the deletion and the new note, as the rows added next
            // could hide a mistake made in the removal.
            ASSERT_EQ(contents(rows), contents(SidebarRows(model))) << round;
            notes.push_back(addNote("New", any(places)));
            break;
        default: {
            model.openNote(note);
            type(" more");
            // The rows follow the save: the view keeps its place.
            const QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
            model.save();
            ASSERT_EQ(resets.count(), 0) << round;
        }
        }
        QCoreApplication::processEvents();
        // A change may remove more than the note it was aimed at, as when a blank note is replaced
        // by the next. Whatever the model no longer has is dropped here, before another round can
        // draw it.
        std::erase_if(notes, [&](const Uuid& id) {
            return std::ranges::find(model.notes(), id, &NoteMeta::id) == model.notes().end();
        });
        // Rows built from the model as it is now are the measure for those that followed every
        // change so far.
        const SidebarRows rebuilt(model);
        ASSERT_EQ(contents(rows), contents(rebuilt)) << round;
        // A selection in a collapsed folder has no row.
        ASSERT_EQ(list.currentIndex(), rows.indexOf(model.sidebarSelection())) << round;
        // The rows stand where a layout made anew puts them.
        const auto rects = [&] {
            std::vector<QRect> each;
            for (int row = 0; row < rows.rowCount(); ++row)
                each.push_back(list.visualRect(rows.index(row)));
            return each;
        };
        const std::vector<QRect> followed = rects();
        list.doItemsLayout();
        ASSERT_EQ(followed, rects()) << round;
    }
}

TEST_F(SidebarTest, SavesLeaveScrollPositionFocusAndSelectionAlone) {
    // Made before the 40 others, so its row is the last one, and opening the note has to scroll
    // down to it.
    const Uuid oldest = addNote("Oldest");
    for (int count = 0; count < 40; ++count)
        addNote("Filler");
    model.openNote(oldest);
    list.setFocus();
    EXPECT_TRUE(list.viewport()->rect().contains(centerOf(SidebarItem::note(oldest))));

    list.verticalScrollBar()->setValue(500);
    // The first save takes the note from the last row to the first, and the second finds it there
    // already. Neither may scroll the list after the row, although it is the current one.
    for (const char* words : {" moves to the top", " and stays there"}) {
        type(words);
        advance(std::chrono::seconds(1));
        QCoreApplication::processEvents();
        EXPECT_EQ(list.verticalScrollBar()->value(), 500);
        EXPECT_EQ(list.currentIndex().data().toString(), model.editorText());
        EXPECT_TRUE(list.hasFocus());
    }
}

TEST_F(SidebarTest, AFocusedListWithoutASelectionShowsTheFocusInBothAppearances) {
    addNote("Groceries");
    model.openNote(std::nullopt);
    // Looks for the exact accent colour in the eight leftmost pixels, halfway down the list.
    const auto accentAtEdge = [&] {
        const QImage image = list.viewport()->grab().toImage();
        const int y = image.height() / 2;
        return std::ranges::any_of(std::views::iota(0, 8),
                                   [&](int x) { return image.pixelColor(x, y).rgb() == color(Ink::accent).rgb(); });
    };
    for (const bool dark : {false, true}) {
        Theme::setDark(dark);
        list.setFocus();
        EXPECT_TRUE(accentAtEdge()) << dark;
        child<QLineEdit>().setFocus();
        EXPECT_FALSE(accentAtEdge()) << dark;
    }
    // The theme is shared by the whole program, so later tests would otherwise run in dark
    // colours. The checks above are expectations and not assertions, so this line is reached even
    // when one fails.
    Theme::setDark(false);
}

} // namespace
} // namespace wrenly

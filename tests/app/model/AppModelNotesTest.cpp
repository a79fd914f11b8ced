/*
 * Drives the model through opening, making, sorting, pinning, deleting and searching notes, and
 * compares what it holds in memory with what is on disk. `writeElsewhere` and direct calls on
 * `disk` stand for another machine: they change the vault behind the model, which takes the
 * changes in at a poll or an unlock. The list and the folder tree are checked against ones built
 * from scratch, since they have to agree after every change. Tests of order in time hold the
 * scheduler, move its clock by hand or make it tick at each reading.
 */
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/ModelFixture.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <atomic>
#include <random>
#include <thread>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

using AppModelNotesTest = ModelFixture;

TEST_F(AppModelNotesTest, OpensTextInThePreviewAndNothingInTheEditor) {
    const Uuid empty = writeElsewhere("").id;
    // A byte order mark, a CR LF and a no-break space are easily lost in an editor. The check at
    // the end expects all three back unchanged, with just the typed "!" added.
    const Uuid marked = writeElsewhere("\uFEFFa\r\nb\u00A0").id;
    // Has the model read the notes that were written behind its back.
    model.lock();
    unlock();

    model.select(SidebarItem::note(marked));
    EXPECT_TRUE(model.showPreview());
    type("!");
    // The row among the pinned notes stands for the same note, so only the selection moves. The
    // note isn't opened anew, and its edits stay unsaved.
    model.select(SidebarItem::pinned(marked));
    EXPECT_EQ(model.sidebarSelection(), SidebarItem::pinned(marked));
    EXPECT_TRUE(model.hasUnsavedText());

    // Opening a different note is what saves the first one, as the check of the disk below shows.
    model.openNote(empty);
    EXPECT_FALSE(model.showPreview());
    EXPECT_EQ(disk->readNote(marked).body, "\uFEFFa\r\nb\u00A0!");
}

TEST_F(AppModelNotesTest, ANoteThatCannotBeReadStaysClosed) {
    const Uuid damaged = makeNote("Damaged");
    // Takes the editor away from the damaged note, so that selecting that note has to read its
    // file.
    makeNote("Sound");
    putFile(vaultFolder / "notes" / (damaged.lower() + ".wrn"), "rubbish");

    model.select(SidebarItem::note(damaged));

    EXPECT_TRUE(error().startsWith("Couldn't open the note: "));
    // Neither the editor nor the sidebar may be left pointing at a note whose text was never
    // loaded.
    EXPECT_FALSE(model.selectedID() || model.sidebarSelection());
}

TEST_F(AppModelNotesTest, ANewNoteIsMadeVisible) {
    const Uuid outer = makeFolder("Outer");
    const Uuid inner = makeFolder("Inner", outer);
    // A collapsed parent and a search that doesn't match would both hide the new note; making it
    // has to undo both.
    model.setCollapsed(outer, true);
    model.setSearchText("something else");

    const Uuid note = makeNote("# Plan\nmore", model.currentFolderID());

    // The title is the first line without its heading mark: "# Plan" gives "Plan".
    EXPECT_EQ(disk->readMeta(note).title, "Plan");
    EXPECT_EQ(disk->readMeta(note).folder, inner);
    EXPECT_EQ(model.currentFolderID(), inner);
    EXPECT_EQ(model.sidebarSelection(), SidebarItem::note(note));
    EXPECT_EQ(model.searchText(), "");
    EXPECT_THAT(model.collapsedFolders(), IsEmpty());
}

TEST_F(AppModelNotesTest, DiscardsANoteLeftBlankUnlessItWasWrittenElsewhere) {
    makeNote("");
    // White space alone still counts as blank, so leaving the note removes it from the disk as
    // well as from the list.
    type(" \n\t");
    model.select(std::nullopt);
    EXPECT_THAT(disk->loadNotes(), IsEmpty());
    EXPECT_THAT(model.notes(), IsEmpty());

    const Uuid note = makeNote("");
    // The editor is still empty, but the file now has text. Discarding by the editor's text alone
    // would destroy what the other machine wrote.
    writeElsewhere("Theirs", note);
    model.select(std::nullopt);
    EXPECT_EQ(disk->readNote(note).body, "Theirs");
}

TEST_F(AppModelNotesTest, ListsPinnedNotesFirstThenTheNewestAndKeepsTies) {
    const Uuid old = makeNote("Old");
    // Puts a second between "Old" and the rest, while the two ties share one date and keep the
    // order they were made in.
    advance(1s);
    makeNote("Tie 1");
    makeNote("Tie 2");
    EXPECT_THAT(titles(), ElementsAre("Tie 1", "Tie 2", "Old"));

    model.togglePin(old);
    EXPECT_THAT(titles(), ElementsAre("Old", "Tie 1", "Tie 2"));
    EXPECT_TRUE(disk->readMeta(old).pinned);

    // Without an argument it acts on the selected note, here "Tie 2", the last one made. Unpinning
    // "Old" afterwards leaves "Tie 2" as the only pinned note, so it comes first.
    model.togglePin();
    model.select(SidebarItem::pinned(old));
    model.togglePin();
    EXPECT_THAT(titles(), ElementsAre("Tie 2", "Tie 1", "Old"));
    // The pinned row has gone with the pin, so the selection moves to the note's ordinary row.
    EXPECT_EQ(model.sidebarSelection(), SidebarItem::note(old));
}

/// The list as a whole sort would leave it after `changed` took the places of their entries in `before`.
std::vector<Uuid> sortedAnew(std::vector<NoteMeta> before, const std::vector<NoteMeta>& after) {
    // Drops deleted notes but adds no new ones, so this fits only changes that make no notes.
    std::erase_if(
        before, [&](const NoteMeta& note) { return std::ranges::find(after, note.id, &NoteMeta::id) == after.end(); });
    for (NoteMeta& note : before)
        note = *std::ranges::find(after, note.id, &NoteMeta::id);
    // Stability matters: notes with equal pins and dates keep the order they had in `before`,
    // which is just what the model is held to.
    std::ranges::stable_sort(before, [](const NoteMeta& a, const NoteMeta& b) {
        return a.pinned != b.pinned ? a.pinned : a.modified > b.modified;
    });
    std::vector<Uuid> ids;
    std::ranges::transform(before, std::back_inserter(ids), &NoteMeta::id);
    return ids;
}

TEST_F(AppModelNotesTest, EveryChangeOrdersTheListAndTheTreeAsAWholeSortWould) {
    model.setShared(true);
    // The top level, two folders and one nested in the first, so that counts also have to be right
    // for a folder within another.
    std::vector<std::optional<Uuid>> places{std::nullopt, makeFolder("A"), makeFolder("B")};
    places.emplace_back(makeFolder("C", places[1]));
    model.select(std::nullopt);
    // Whole seconds from disk, so that many notes tie.
    for (int number = 0; number < 40; ++number) {
        NoteMeta note = writeElsewhere("Note " + std::to_string(number));
        // Spreads 40 notes over three dates, so 13 or 14 of them share each one.
        note.modified -= std::chrono::seconds(number % 3);
        note.folder = places[static_cast<std::size_t>(number) % places.size()];
        disk->saveMeta(note);
    }
    poll();
    // The fixed seed repeats the same run every time. Taking remainders instead of using a
    // standard distribution keeps the choices the same across libraries.
    std::mt19937 random(3);
    const auto any = [&](const auto& list) { return list.at(random() % list.size()); };
    // Deletions may use up the notes before the hundredth round, and `any` needs a list that isn't
    // empty.
    for (int round = 0; round < 100 && !model.notes().empty(); ++round) {
        const std::vector<NoteMeta> before = model.notes();
        const Uuid note = any(before).id;
        switch (random() % 5) {
        case 0:
            model.togglePin(note);
            break;
        case 4:
            // A folder that goes with nothing in it, which may leave the one around it empty.
            model.newFolder("Empty", any(places));
            // Relies on newFolder() leaving the new folder selected; value() throws if nothing is.
            model.deleteFolder(model.selectedFolderID().value());
            settle();
            break;
        case 1:
            model.moveNote(note, any(places));
            break;
        case 2:
            model.deleteNote(note);
            break;
        default:
            // Several at once from another machine, some to dates that others have.
            for (int count = 0; count < 3; ++count) {
                // The same note may be drawn twice, in which case the later save counts.
                NoteMeta changed = any(before);
                changed.modified = any(before).modified;
                changed.pinned = random() % 3 == 0;
                disk->saveMeta(changed);
            }
            advance(1s);
            poll();
        }
        std::vector<Uuid> ids;
        std::ranges::transform(model.notes(), std::back_inserter(ids), &NoteMeta::id);
        ASSERT_EQ(ids, sortedAnew(before, model.notes())) << round;
        // The model's tree is compared with one built from nothing, so a step that forgot to
        // update a count or a place shows up in the round that caused it.
        const FolderTree built(model.folders(), model.notes());
        for (const auto& place : places) {
            ASSERT_EQ(model.tree().notes(place), built.notes(place)) << round;
            if (place) {
                ASSERT_EQ(model.tree().noteCount(*place), built.noteCount(*place)) << round;
                ASSERT_EQ(model.tree().isEmpty(*place), built.isEmpty(*place)) << round;
            }
        }
        ASSERT_EQ(model.tree().folders().size(), built.folders().size()) << round;
    }
}

TEST_F(AppModelNotesTest, ANoteMadeWhileAnotherHasUnsavedEditsIsListedAboveIt) {
    // With a clock that moves on at every reading, no two dates tie, and the order in which the
    // model reads it decides the order of the list.
    platform.scheduler().tickOnEachRead(1ms);
    const std::vector<std::function<void()>> ways{
        [this] { model.newNote({}, "New"); },
        [this] {
            platform.pasteboard().setText("New");
            model.quickCapture(true);
        },
    };
    for (const auto& makeNew : ways) {
        makeNote("Old");
        type(" edits");

        // This also saves the edits to "Old", which gives that note a new date. The new note must
        // get its own date after that save, or it would be listed second.
        makeNew();

        // The second round still has the notes of the first, so only the top two are compared.
        ASSERT_THAT(titles(), testing::SizeIs(testing::Ge(2)));
        EXPECT_EQ(titles()[0], "New");
        EXPECT_EQ(titles()[1], "Old edits");
        EXPECT_EQ(model.sidebarSelection(), SidebarItem::note(model.notes().front().id));
        EXPECT_LT(model.selectedNote()->created, model.selectedNote()->modified);
    }
}

TEST_F(AppModelNotesTest, APinThatCannotBeStoredIsNotShown) {
    makeNote("Note");
    FailingFileSystem files;
    files.failWrites();

    model.togglePin();

    // The pin in memory has to follow the disk: a failed save must not leave the list showing a
    // state that was never stored.
    EXPECT_FALSE(model.selectedNote()->pinned);
    EXPECT_TRUE(error().startsWith("Couldn't save: "));
}

TEST_F(AppModelNotesTest, DeletingTheOpenNoteDropsItsEdits) {
    makeNote("Doomed");
    type(" indeed");
    model.deleteNote();
    // Gives a delayed save the time to run; one still pending for the deleted note would bring its
    // files back.
    advance(1s);

    EXPECT_FALSE(model.selectedID() || model.sidebarSelection());
    EXPECT_THAT(model.notes(), IsEmpty());
    EXPECT_THAT(filesUnder(vaultFolder / "notes"), IsEmpty());
}

TEST_F(AppModelNotesTest, SearchesTitlesAndOnRequestContents) {
    const auto hitsFor = [&](const QString& query) {
        model.setSearchText(query);
        settle();
        std::vector<std::string> hits;
        for (const NoteMeta& note : model.filteredNotes())
            hits.push_back(note.title);
        return hits;
    };
    makeNote("Café\nespresso");
    const Uuid damaged = makeNote("Damaged\nespresso");
    makeNote("Open");
    type("\nunsaved ESPRESSO");
    putFile(vaultFolder / "notes" / (damaged.lower() + ".wrn"), "rubbish");

    // A query of white space alone is trimmed to nothing and so matches every note.
    EXPECT_EQ(hitsFor(" \t"), titles());
    EXPECT_THAT(hitsFor(" CAFÉ "), ElementsAre("Café"));
    // Letter case is ignored, as " CAFÉ " shows, but accents are not.
    EXPECT_THAT(hitsFor("cafe"), IsEmpty());
    EXPECT_THAT(hitsFor("Espresso"), IsEmpty());
    model.setSearchContents(true);
    // "Open" matches through text that is only in the editor. The damaged note is left out without
    // an error message.
    EXPECT_THAT(hitsFor("Espresso"), ElementsAre("Café", "Open"));
    EXPECT_EQ(error(), "");
    model.setSearchContents(false);
    EXPECT_THAT(model.contentMatches(), IsEmpty());
}

/// A key typed into the search field must not wait for every note's text to be read.
TEST_F(AppModelNotesTest, ASearchOfContentsReadsTheTextsElsewhereAndANewerOneCancelsItsElder) {
    makeNote("One\nespresso");
    const Uuid two = makeNote("Two\nespresso tonic");
    const Uuid open = makeNote("Open");
    type("\nunsaved espresso tonic");
    model.setSearchContents(true);
    // The thread that runs the test stands for the window's.
    const std::thread::id window = std::this_thread::get_id();
    std::atomic<int> readHere = 0;
    std::atomic<int> read = 0;
    FailingFileSystem files;
    // The rule runs on whichever thread opens a file, which is why both counters are atomic.
    files.setRule([&](const FailingFileSystem::Call& call) {
        if (call.operation == FailingFileSystem::opening && call.path.extension() == ".wrn") {
            ++read;
            readHere += std::this_thread::get_id() == window ? 1 : 0;
        }
        return 0;
    });

    platform.scheduler().hold();
    model.setSearchText("espresso");
    model.setSearchText("espresso tonic");
    EXPECT_EQ(readHere, 0);
    EXPECT_THAT(model.contentMatches(), IsEmpty());
    // Lets the older search have its turn. It was cancelled by the newer one, so it reads no text
    // and reports nothing.
    platform.scheduler().releaseOne();
    EXPECT_EQ(read, 0);
    EXPECT_THAT(model.contentMatches(), IsEmpty());
    platform.scheduler().release();
    // "One" contains only the first word, so its absence shows that these are the newer query's
    // matches.
    EXPECT_THAT(model.contentMatches(), UnorderedElementsAre(two, open));
    EXPECT_EQ(readHere, 0);
}

/// The open note is matched by the editor's text, which must still count once the note is left and saved.
TEST_F(AppModelNotesTest, ANoteLeftWhileTheTextsAreSearchedIsMatchedByWhatItWasSavedWith) {
    const Uuid other = makeNote("Other");
    const Uuid open = makeNote("Open");
    type("\nunsaved espresso");
    model.setSearchContents(true);
    platform.scheduler().hold();
    model.setSearchText("espresso");
    ASSERT_EQ(platform.scheduler().heldCount(), 1U);
    // The stored texts are read before the note is saved, and the matches come after.
    platform.scheduler().runOneUnsettled();
    // Saves the open note and leaves it while the search holds the older stored text, which lacks
    // the word.
    model.select(SidebarItem::note(other));
    platform.scheduler().release();
    EXPECT_THAT(model.contentMatches(), ElementsAre(open));
}

TEST_F(AppModelNotesTest, ASetterGivenWhatTheModelHoldsSendsNothingAndDoesNothing) {
    const Uuid tart = makeNote("Tart");
    makeNote("Apple");
    model.setSearchText("pie");
    model.setSearchContents(true);
    // Another machine puts the word into a listed note, which only a new search would find.
    writeElsewhere("Tart\nwith pie", tart);
    // Renaming to the same name plus a space is no change, as the space is trimmed away.
    const QString name = model.registry().entry(entryID)->name;
    const std::pair<const char*, std::function<void()>> setters[] = {
        {"search contents", [&] { model.setSearchContents(true); }},
        {"search text", [&] { model.setSearchText("pie"); }},
        {"vault name", [&] { model.renameVault(entryID, name + " "); }},
    };
    for (const auto& [what, set] : setters) {
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        const QMetaObject& meta = AppModel::staticMetaObject;
        // Starts at the model's own methods, past those inherited, and so spies on every signal
        // that AppModel itself declares.
        for (int index = meta.methodOffset(); index < meta.methodCount(); ++index)
            if (meta.method(index).methodType() == QMetaMethod::Signal)
                spies.push_back(std::make_unique<QSignalSpy>(&model, meta.method(index)));

        set();

        for (const auto& spy : spies)
            EXPECT_THAT(*spy, IsEmpty()) << what << " sent " << spy->signal().toStdString();
        EXPECT_THAT(model.contentMatches(), IsEmpty()) << what;
    }
}

} // namespace
} // namespace wrenly

/*
 * Builds folder trees from flat lists of folders and notes, and checks their order, nesting,
 * counts and allowed moves. Small helpers number the folders, and outline writes a whole tree as
 * one string, so that a single comparison covers order and depth. For changes made in place, a
 * tree built afresh from the same lists serves as the expected result, compared through noteLists
 * and counts. Faulty input, such as loops and unknown parents, has to give a usable tree as well.
 */
#include "core/vault/FolderTree.h"
#include "tests/support/Fixtures.h"

#include <gmock/gmock.h>

#include <random>

namespace wrenly {
namespace {

using namespace testing;

/// Folder 0 stands for the top level.
std::optional<Uuid> place(int number) {
    return number == 0 ? std::nullopt : std::optional(sampleID(number));
}

FolderMeta folder(int number, const std::string& name, int parent = 0) {
    return {sampleID(number), name, place(parent)};
}

// The age is in days before sampleDate, so a higher one makes an older note.
NoteMeta note(const std::string& title, int folder, int age = 0) {
    return {
        .id = Uuid::random(), .title = title, .modified = sampleDate - std::chrono::days(age), .folder = place(folder)};
}

/// The names in order, each after a dot for every level of depth.
std::string outline(const FolderTree& tree) {
    std::string text;
    for (const auto& [folder, depth] : tree.flattened())
        text += std::string(static_cast<std::size_t>(depth), '.') + folder.name + ";";
    return text;
}

TEST(FolderTree, OrdersFoldersAsAFileBrowserDoes) {
    // Numbers in names compare by value, so folder 2 comes before Folder 10, and case and accents
    // do not split the alphabet. Apple comes before apple although it is listed after it, so the
    // order of the input does not decide between them.
    const FolderTree tree({folder(1, "Zoo"), folder(2, "Folder 10"), folder(3, "folder 2"), folder(4, "Éclair"),
                           folder(6, "apple"), folder(5, "Apple"), folder(7, "b", 3), folder(8, "A", 3)},
                          {});
    EXPECT_EQ(outline(tree), "Apple;apple;Éclair;folder 2;.A;.b;Folder 10;Zoo;");
}

TEST(FolderTree, PutsLoopsAndOrphansAtTheTopLevel) {
    // A and B name each other as parent, and both rise to the top level, while C and D keep their
    // places below A. Of two folders with the id 7 the later one counts, and as its own parent it
    // rises too.
    const FolderTree tree({folder(1, "A", 2), folder(2, "B", 1), folder(3, "C", 1), folder(4, "D", 3),
                           folder(5, "Orphan", 99), folder(6, "Child", 5), folder(7, "Replaced", 6),
                           folder(7, "Self", 7)},
                          {note("stray", 99)});
    EXPECT_EQ(outline(tree), "A;.C;..D;B;Orphan;.Child;Self;");
    EXPECT_EQ(tree.path(sampleID(4)), "A / C / D");
    EXPECT_EQ(tree.path(sampleID(99)), "");
    EXPECT_THAT(tree.notes({}), SizeIs(1));
}

TEST(FolderTree, ListsNotesNewestFirstAndCountsThoseBelow) {
    // Two notes share a date and keep the order in which they were given, tie 2 before tie 1.
    const FolderTree tree(
        {folder(1, "Outer"), folder(2, "Inner", 1), folder(3, "Bare"), folder(4, "Empty", 3)},
        {note("old", 1, 5), note("tie 2", 1, 1), note("tie 1", 1, 1), note("new", 1), note("deep", 2)});
    const auto titled = [](const char* title) { return Field(&NoteMeta::title, title); };
    EXPECT_THAT(tree.notes(sampleID(1)), ElementsAre(titled("new"), titled("tie 2"), titled("tie 1"), titled("old")));
    // Four notes lie in Outer itself and one in Inner below it.
    EXPECT_EQ(tree.noteCount(sampleID(1)), 5U);
    EXPECT_FALSE(tree.isEmpty(sampleID(2)));
    // A subfolder is enough to make a folder not empty, even without a note anywhere below.
    EXPECT_FALSE(tree.isEmpty(sampleID(3)));
    EXPECT_TRUE(tree.isEmpty(sampleID(4)));
}

/// Every container's notes, as ids, the top level first.
std::vector<std::vector<Uuid>> noteLists(const FolderTree& tree) {
    std::vector<std::vector<Uuid>> lists;
    std::vector<std::optional<Uuid>> containers{std::nullopt};
    for (const auto& [folder, depth] : tree.flattened())
        containers.emplace_back(folder.id);
    for (const auto& container : containers) {
        // The reference stays good because nothing is added to the outer list until the next
        // round.
        std::vector<Uuid>& ids = lists.emplace_back();
        for (const NoteMeta& note : tree.notes(container))
            ids.push_back(note.id);
    }
    return lists;
}

/// Every folder's count and whether it is empty, in the order of `flattened()`.
std::vector<std::pair<std::size_t, bool>> counts(const FolderTree& tree) {
    std::vector<std::pair<std::size_t, bool>> each;
    for (const auto& [folder, depth] : tree.flattened())
        each.emplace_back(tree.noteCount(folder.id), tree.isEmpty(folder.id));
    return each;
}

TEST(FolderTree, UpdatedInPlaceItIsAsIfBuiltAnew) {
    const std::vector<FolderMeta> folders{folder(1, "A"), folder(2, "B", 1), folder(3, "C"), folder(5, "D", 2)};
    std::mt19937 random(7);
    const auto anyNote = [&] {
        // Few dates, so that many notes tie, and a folder that is gone now and then.
        NoteMeta meta = note("", static_cast<int>(random() % 6), static_cast<int>(random() % 3));
        meta.pinned = random() % 4 == 0;
        if (meta.folder == place(4))
            meta.folder = sampleID(99);
        return meta;
    };
    std::vector<NoteMeta> notes(30);
    std::ranges::generate(notes, anyNote);
    FolderTree tree(folders, notes);
    for (int round = 0; round < 200; ++round) {
        // Some leave, some change, some come; the rest keep their order.
        std::vector<NoteMeta> gone;
        // These are positions in next, the list after the change, whereas gone holds copies of the
        // notes as they were before it.
        std::vector<std::size_t> came;
        std::vector<NoteMeta> next;
        for (NoteMeta& listed : notes) {
            const auto fate = random() % 10;
            if (fate == 0) {
                gone.push_back(listed);
            } else if (fate == 1) {
                // A change is told as a departure and an arrival under the same id, because the
                // old copy still has the folder and date under which the tree filed the note.
                gone.push_back(listed);
                NoteMeta changed = anyNote();
                changed.id = listed.id;
                came.push_back(next.size());
                next.push_back(changed);
            } else {
                next.push_back(listed);
            }
        }
        for (auto count = random() % 3; count > 0; --count) {
            const auto at = random() % (next.size() + 1);
            // An insertion moves whatever stands at or after it. With came at 2 and 5, inserting
            // at 3 turns them into 2 and 6 before 3 itself is added.
            for (std::size_t& index : came)
                index += index >= at ? 1 : 0;
            came.push_back(at);
            next.insert(next.begin() + static_cast<std::ptrdiff_t>(at), anyNote());
        }
        // Insertions were recorded as they happened, so the positions are put in ascending order
        // for the call.
        std::ranges::sort(came);
        notes = std::move(next);
        tree.updateNotes(gone, came, notes);
        // Only this tree is new in each round; the other carries on through all 200, so an early
        // slip would still show later.
        const FolderTree built(folders, notes);
        ASSERT_EQ(noteLists(tree), noteLists(built)) << round;
        ASSERT_EQ(counts(tree), counts(built)) << round;
    }
}

TEST(FolderTree, AnEmptyFolderTakenOutIsAsIfNeverThere) {
    const std::vector<FolderMeta> folders{folder(1, "A"), folder(2, "B", 1), folder(3, "C", 1), folder(4, "D")};
    const std::vector<NoteMeta> notes{note("in C", 3)};
    // Folder 2 is nested and folder 4 is at the top level; neither holds a note or a folder.
    for (const int gone : {2, 4}) {
        FolderTree tree(folders, notes);
        tree.removeEmptyFolder(sampleID(gone));
        std::vector<FolderMeta> left = folders;
        std::erase_if(left, [&](const FolderMeta& each) { return each.id == sampleID(gone); });
        const FolderTree built(left, notes);
        EXPECT_EQ(outline(tree), outline(built));
        EXPECT_EQ(tree.folders().size(), built.folders().size());
        // Folder 2 did lie inside folder 1, so its entry as a child must be gone too.
        EXPECT_FALSE(tree.isInside(sampleID(gone), sampleID(1)));
        EXPECT_EQ(counts(tree), counts(built));
    }
}

TEST(FolderTree, LetsNoFolderMoveIntoItself) {
    const FolderTree tree({folder(1, "A"), folder(2, "B", 1), folder(3, "C", 2), folder(4, "D", 3), folder(5, "E")},
                          {});
    // The top level, the present parent and an unrelated folder are all allowed.
    for (const int target : {0, 1, 5})
        EXPECT_TRUE(tree.canMove(sampleID(2), place(target))) << target;
    // Refused are the folder itself, its child, its grandchild and a folder that does not exist.
    for (const int target : {2, 3, 4, 99})
        EXPECT_FALSE(tree.canMove(sampleID(2), place(target))) << target;
}

TEST(FolderTree, CopesWithAVeryDeepChain) {
    std::vector<FolderMeta> chain{folder(1, "x")};
    // The new folder is complete, parent id included, before push_back can move the vector's
    // storage.
    while (chain.size() < 200'000)
        chain.push_back({Uuid::random(), "x", chain.back().id});
    // A walk that used a stack frame for each of the 200,000 levels could run out of stack.
    const FolderTree tree(chain, {NoteMeta{.folder = chain.back().id}});
    EXPECT_EQ(tree.noteCount(chain.front().id), 1U);
    EXPECT_EQ(tree.flattened().back().depth, 199'999);
    EXPECT_FALSE(tree.canMove(chain.front().id, chain.back().id));
}

} // namespace
} // namespace wrenly

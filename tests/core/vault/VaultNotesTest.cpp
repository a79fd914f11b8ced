/*
 * Follows notes through a vault: titles, texts with their revisions, metadata and deletion. A note
 * is two files, a text and its metadata, and the text is what makes it exist: metadata can be
 * rebuilt from the text, but not the other way round. The tests damage, remove or block one of the
 * two files and then look at what loadNotes reports and what is left on the disk. Some loads run
 * both with an empty ForEach and on two threads, which must give the same notes.
 */
#include "tests/core/vault/VaultFixture.h"

#include <thread>

namespace wrenly {
namespace {

using namespace testing;
using namespace std::string_literals;
using VaultNotesTest = VaultFixture;

/// Runs the tasks on two threads, the second half backwards, as a caller's thread pool might.
void onTwoThreads(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::thread other([&] {
        // For a count of 5 this thread takes 4, 3, 2 and the caller takes 0, 1. The test comes
        // before the decrement, so a count of 0 runs nothing.
        for (std::size_t index = count; index-- > count / 2;)
            task(index);
    });
    for (std::size_t index = 0; index < count / 2; ++index)
        task(index);
    // Every task is done before this returns, and the thread's references to count and task stay
    // good until then.
    other.join();
}

const Vault::ForEach waysToLoad[] = {{}, onTwoThreads};

std::string repeated(std::string_view text, int count) {
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

TEST(NoteTitle, IsTheFirstLineWithContent) {
    // One run of # and the spaces around are taken off, so # # x keeps its second #, and a # that
    // is part of a keycap emoji stays. The cut comes at 80 characters as a reader sees them, not
    // bytes, and spaces before the cut are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Untitled"},
        {" \t\n###\n\u00A0", "Untitled"},
        {"\n\n  ## Shopping list  \nmilk", "Shopping list"},
        {"# # x", "# x"},
        {"#\r#tag line\r\nmore", "tag line"},
        {"one\u2028two", "one"},
        {"##\uFE0F\u20E3 key", "#\uFE0F\u20E3 key"},
        {"a" + repeated(" ", 79) + "b", "a" + repeated(" ", 79)},
        {repeated("e\u0301", 100), repeated("e\u0301", 80)},
    };
    for (const auto& [text, title] : cases)
        EXPECT_EQ(NoteMeta::titleFrom(text), title) << text;
}

TEST(NoteRecords, HashAsTheyCompare) {
    using namespace std::chrono_literals;
    const NoteMeta base{sampleID(1), "Caf\u00E9 \uAC00", false, sampleDate, sampleDate, sampleID(2)};
    const auto changed = [&](auto change) { return changedCopy(base, change); };
    // The first case spells é and the Korean syllable in parts, which must still be equal and hash
    // alike.
    const std::vector<std::pair<NoteMeta, bool>> cases = {
        {changed([](NoteMeta& m) { m.title = "Cafe\u0301 \u1100\u1161"; }), true},
        {changed([](NoteMeta& m) { m.id = sampleID(3); }), false},
        {changed([](NoteMeta& m) { m.title = "Cafe \uAC00"; }), false},
        {changed([](NoteMeta& m) { m.pinned = true; }), false},
        {changed([](NoteMeta& m) { m.created += 1us; }), false},
        {changed([](NoteMeta& m) { m.modified -= 1s; }), false},
        {changed([](NoteMeta& m) { m.folder.reset(); }), false},
        {changed([](NoteMeta& m) { m.folder = sampleID(3); }), false},
    };
    expectHashesAgreeWithEquality(base, cases);

    NoteRevision revision;
    // Only the last byte of the digest differs, so a comparison or hash that stopped early would
    // show.
    revision.digest.back() = 1;
    expectHashesAgreeWithEquality(revision, {{revision, true}, {NoteRevision{}, false}});
}

TEST_F(VaultNotesTest, KeepsATextByteForByteWithARevisionForEachWriting) {
    const Uuid id = Uuid::random();
    EXPECT_EQ(vault->currentRevision(id), std::nullopt);
    // The s suffix carries the length along, so the text goes on past its zero byte. The byte
    // order mark, the combining accent and the \r\n must also come back as they were.
    for (const std::string& text : {""s, "\uFEFFe\u0301\r\n\0end"s}) {
        const NoteRevision first = vault->writeNote(id, text);
        const NoteRevision second = vault->writeNote(id, text);
        // A revision stands for one writing, not for the text: the same words written twice give
        // two.
        EXPECT_NE(first, second);
        EXPECT_EQ(vault->currentRevision(id), second);
        EXPECT_EQ(vault->readNote(id).revision, second);
        EXPECT_EQ(vault->readNote(id).body, text);
    }
}

TEST_F(VaultNotesTest, RefusesATextThatIsNotUtf8OrBelongsToAnotherNote) {
    const NoteMeta note = addNote(*vault, "text");
    EXPECT_THAT([&] { vault->writeNote(note.id, "\xFF"); }, raises(VaultError::corrupted));
    // The refusal comes before the stored text is touched.
    EXPECT_EQ(vault->readNote(note.id).body, "text");

    const Uuid other = Uuid::random();
    // The text is sealed for the id of its note, so its file does not open under another id.
    std::filesystem::copy(fileOf(items::noteBody, note.id), fileOf(items::noteBody, other));
    EXPECT_THAT([&] { vault->readNote(other); }, raises(VaultError::authenticationFailed));
    // This one is sealed for the right id and opens, so only the check of the content can refuse
    // it.
    plant(items::noteBody, other, "\xFF");
    EXPECT_THAT([&] { vault->readNote(other); }, raises(VaultError::corrupted));
}

TEST_F(VaultNotesTest, KeepsTheLongestTextAndTitleAndRefusesALongerText) {
    // One character with all the marks that fit, so that its title is all of it, and escaped in JSON.
    const std::string longest = '"' + repeated("\u0301", (maxNoteLength - 2) / 2) + '\\';
    // Each mark takes two bytes and the quote and backslash one each, so this reaches the limit
    // exactly if the limit is even.
    ASSERT_EQ(longest.size(), maxNoteLength);
    NoteMeta note = addNote(*vault, "text");
    vault->writeNote(note.id, longest);
    note.title = longest;
    vault->saveMeta(note);
    // EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(vault->readNote(note.id).body == longest);
    EXPECT_TRUE(vault->readMeta(note.id).title == longest);

    EXPECT_THAT([&] { vault->writeNote(note.id, longest + ' '); }, raises(VaultError::noteTooLong));
    EXPECT_TRUE(vault->readNote(note.id).body == longest);
}

TEST_F(VaultNotesTest, ListsTheNotesThatHaveATextAndDeletesNothing) {
    const NoteMeta sound = addNote(*vault, "sound");
    const NoteMeta damagedText = addNote(*vault, "damaged text");
    const NoteMeta allDamaged = addNote(*vault, "all damaged");
    // With sound metadata the note is still listed, although its text does not open; with both
    // files damaged it is not.
    putFile(fileOf(items::noteBody, damagedText.id), "?");
    putFile(fileOf(items::noteBody, allDamaged.id), "?");
    putFile(fileOf(items::noteMeta, allDamaged.id), "?");

    const Uuid noText = addNote(*vault, "no text").id;
    // Metadata without a text is no note.
    std::filesystem::remove(fileOf(items::noteBody, noText));
    // None of these names is a lowercase id followed by .wrn, so no note comes of them. The s
    // suffix gives the last element the type of the others, as the list needs.
    for (const auto& name :
         {"." + noText.lower() + ".wrn", noText.lower() + ".WRN", sound.id.upper() + ".wrn", "x.wrn"s})
        putFile(at / "notes" / name, "?");

    const auto before = filesUnder(at);
    for (const Vault::ForEach& forEach : waysToLoad)
        EXPECT_THAT(vault->loadNotes(forEach), UnorderedElementsAre(sound, damagedText));
    // Loading leaves even the damaged and stray files alone.
    EXPECT_EQ(filesUnder(at), before);
}

TEST_F(VaultNotesTest, RebuildsMetadataThatIsMissingOrDamaged) {
    const Uuid id = addNote(*vault, "# Title\ntext", sampleID(1)).id;
    const std::function<void()> damages[] = {
        [&] { std::filesystem::remove(fileOf(items::noteMeta, id)); },
        [&] { putFile(fileOf(items::noteMeta, id), "?"); },
        [&] { plant(items::noteMeta, id, R"({"title":"Old"})"); },
    };
    // Title, id and the unpinned state can be had from the text and its file name. The folder
    // cannot, so the note returns to the top level.
    const auto isRebuilt = FieldsAre(id, "Title", false, _, _, Eq(std::nullopt));
    for (const auto& damage : damages) {
        damage();
        EXPECT_THAT(vault->loadNotes(), ElementsAre(isRebuilt));
        // Reading the metadata alone now works, so loading has written the rebuilt record to the
        // disk.
        EXPECT_THAT(vault->readMeta(id), isRebuilt);
    }

    damages[0]();
    FailingFileSystem disk;
    disk.failWrites();
    // A rebuilt record that cannot be written must not keep the note out of the list.
    EXPECT_THAT(vault->loadNotes(), ElementsAre(isRebuilt));
}

TEST_F(VaultNotesTest, KeepsMetadataThatMerelyCannotBeRead) {
    const NoteMeta note = addNote(*vault, "Title", sampleID(1));
    FailingFileSystem disk;
    for (const Vault::ForEach& forEach : waysToLoad) {
        // The title now comes from the text, but the metadata must not be written anew: a failed
        // read does not show that the file is damaged, and rebuilding would lose the folder.
        disk.fail(FailingFileSystem::reading, ".meta");
        EXPECT_THAT(vault->loadNotes(forEach), ElementsAre(Field(&NoteMeta::title, "Title")));
        disk.heal();
        disk.limitTransfers(50); // Nor may a short read pass for damage.
        EXPECT_THAT(vault->loadNotes(forEach), ElementsAre(note));
        // The limit is lifted before the next way of loading is tried.
        disk.limitTransfers(SIZE_MAX);
    }
}

TEST_F(VaultNotesTest, DeletesTheMetadataOnlyAfterTheText) {
    const NoteMeta note = addNote(*vault, "text", sampleID(1));
    FailingFileSystem disk;
    disk.fail(FailingFileSystem::removing, ".wrn");
    EXPECT_THROW(vault->deleteNote(note.id), FileError);
    // Had the metadata gone first, the note would have come back without its folder.
    EXPECT_THAT(vault->loadNotes(), ElementsAre(note));

    disk.heal();
    vault->deleteNote(note.id);
    // The second call finds nothing to delete and does not throw.
    vault->deleteNote(note.id);
    EXPECT_TRUE(std::filesystem::is_empty(at / "notes"));
}

} // namespace
} // namespace wrenly

/*
 * Plants files, links, pipes and folders in and around a vault, gives them dates on either side of
 * a cut-off, and checks what removeLeftovers takes and what it leaves. The fixture unlocks a copy
 * of a stored vault and fixes one present moment, from which the tests reckon their dates. A plant
 * is made first and dated afterwards, since writing a file or filling a folder renews its date.
 * Depending on the test, the count returned, the entries left or the files outside that planted
 * links lead to are then compared.
 */
#include "core/attachments/Chunks.h"
#include "core/support/TemporaryNames.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

// Follows a link and dates what it leads to, so planted links need setEntryWritten instead. The
// date moves from the system clock to the file clock, whose epoch may differ.
void setWritten(const Path& file, Date date) {
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(date));
}

/// Of a link itself.
void setEntryWritten(const Path& entry, Date date) {
    // Split below into whole seconds and the nanoseconds left over: 1.5 s after the epoch gives 1
    // and 500,000,000. A date before the epoch would give a negative remainder, which utimensat
    // refuses, but the tests pass dates near the present.
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(date.time_since_epoch());
    const std::array<timespec, 2> times{
        timespec{static_cast<time_t>(since.count() / 1'000'000'000), static_cast<long>(since.count() % 1'000'000'000)},
        timespec{static_cast<time_t>(since.count() / 1'000'000'000), static_cast<long>(since.count() % 1'000'000'000)}};
    ASSERT_EQ(::utimensat(AT_FDCWD, entry.c_str(), times.data(), AT_SYMLINK_NOFOLLOW), 0);
}

// The map keeps its keys in order, so two of these lists can be compared element by element, and a
// mismatch prints names without the contents.
std::vector<std::string> namesOf(const std::map<std::string, std::string>& files) {
    std::vector<std::string> names;
    for (const auto& [name, contents] : files)
        names.push_back(name);
    return names;
}

/// A file planted in the vault, relative to it, and whether the clean-up is to take it.
struct Leftover {
    Path path;
    Date written;
    bool isTaken;
};

// Members are made in the order they are declared, so the copy exists before it is unlocked, and
// they go in reverse, so the vault is let go before its folder. Reading now once keeps each date a
// fixed number of hours from the cut-off, however long a test takes.
struct VaultLeftoversTest : testing::Test {
    TemporaryFolder folder;
    Path at = copyFixture("vaults/current", folder / "vault");
    std::shared_ptr<Vault> vault = Vault::unlock(at, samplePassword);
    Date now = currentDate();
};

TEST_F(VaultLeftoversTest, RemovesOnlyTheHiddenFilesOfWritersThatNobodyHasWrittenForADay) {
    // With the cut-off 24 hours back, this is an hour past it and fresh an hour short of it, so no
    // case rests on the exact boundary.
    const Date stale = now - 25h;
    const Date fresh = now - 23h;
    const std::string id = Uuid::random().lower();
    // Sixteen lower-case hexadecimal digits after the dot; the cases below with capitals or with
    // fifteen digits must stay.
    const std::string random = ".0123456789abcdef";
    std::map<std::string, std::string> expected;
    // The vault's own files are made stale too, so they survive by their names and not by their
    // age.
    for (const auto& [name, contents] : filesUnder(at)) {
        setWritten(at / name, stale);
        expected.emplace("vault" / Path(name), contents);
    }

    const std::string attachment = id + ".att";
    const std::string item = id + ".wri";
    const Path hiddenFolder = Path("notes") / temporaryNames::random();
    // Six of these are to be taken. The others each miss on one point: age, the case or number of
    // digits, the extension for that folder, or the folder itself.
    std::vector<Leftover> cases{
        {temporaryPathFor(Path("attachments") / attachment), stale, true},
        {"attachments/." + attachment + ".tmp", stale, true}, // From before each writer had a name of its own
        {temporaryPathFor(Path("attachments") / attachment), fresh, false},
        {"attachments/." + Uuid::random().upper() + ".att" + random + ".tmp", stale, false},
        {"attachments/." + attachment + ".0123456789ABCDEF.tmp", stale, false},
        {"attachments/." + attachment + ".0123456789abcde.tmp", stale, false},
        {"attachments/." + id + ".attmeta.tmp", stale, true}, // Offered in place of a damaged record
        {"attachments/." + Uuid::random().lower() + ".attmeta.tmp", fresh, false},
        {"attachments/." + item + random + ".tmp", stale, false},
        {temporaryPathFor(Path("inbox") / item), stale, true},
        {"inbox/." + item + ".tmp", stale, true},
        {temporaryPathFor(Path("inbox") / item), fresh, false},
        {"inbox/." + attachment + random + ".tmp", stale, false},
        // Folders that the vault does not write in, such as one that items also come from
        {Path("other") / temporaryNames::random(), stale, false},
        {Path("notes/old") / temporaryNames::random(), stale, false},
        {Path("../shared") / temporaryPathFor(item), stale, false},
        {hiddenFolder / "inside", stale, true}, // The folder goes, and all that it holds
    };
    // The empty place is the vault's own top folder. One of the eight names is to go in each of
    // the six places, which with the six above makes twelve.
    for (const Path place : {"", "notes", "folders", "attachments", "inbox", "inbox/keys"}) {
        const Leftover inEachFolder[]{
            {place / temporaryNames::random(), stale, true},
            {place / temporaryNames::random(), fresh, false},
            {place / ('.' + Uuid::random().upper() + ".tmp"), stale, false},
            {place / ('.' + id + ".TMP"), stale, false},
            {place / ('.' + id + ".tmp.part"), stale, false},
            {place / ('.' + id.substr(1) + ".tmp"), stale, false},
            {place / (id + ".tmp"), stale, false},
            {place / ('.' + id + ".txt" + random + ".tmp"), stale, false},
        };
        cases.insert(cases.end(), std::begin(inEachFolder), std::end(inEachFolder));
    }

    int taken = 0;
    for (const auto& [path, written, isTaken] : cases) {
        // Folds the .. away, so vault/../shared/x becomes shared/x, the form in which the listing
        // names it.
        const Path file = (at / path).lexically_normal();
        std::filesystem::create_directories(file.parent_path());
        putFile(file, "cut short");
        setWritten(file, written);
        if (!isTaken)
            expected[file.lexically_relative(folder.path())] = "cut short";
        taken += isTaken ? 1 : 0;
    }
    // Has to wait until the loop is over, as putting a file inside renewed the folder's date. The
    // folder and the file in it count as one removal.
    setWritten(at / hiddenFolder, stale);

    EXPECT_EQ(vault->removeLeftovers(now - 24h), taken);
    const std::map<std::string, std::string> left = filesUnder(folder.path());
    EXPECT_EQ(namesOf(left), namesOf(expected));
    EXPECT_TRUE(left == expected) << "The contents of a file have changed";
}

TEST_F(VaultLeftoversTest, PassesOverTheFoldersThatAVaultHasNotMadeYet) {
    vault = createTestVault(folder / "new");
    const Path leftover = vault->url() / "inbox/keys" / temporaryNames::random();
    std::filesystem::create_directories(leftover.parent_path());
    putFile(leftover, "cut short");
    setWritten(leftover, now - 48h);
    // A folder that is missing must neither throw nor stop the search before inbox/keys.
    EXPECT_EQ(vault->removeLeftovers(now - 24h), 1);
    EXPECT_FALSE(std::filesystem::exists(leftover));
}

TEST_F(VaultLeftoversTest, SyncsAFolderAtMostOnceHoweverManyLeftoversItHolds) {
    // Anyone who can write in the vault can plant leftovers by the million, and a removal that a power cut undoes is
    // only done again the next day.
    const Path attachments = at / "attachments";
    for (int index = 0; index < 100; ++index) {
        const Path leftover = attachments / temporaryNames::random();
        putFile(leftover, "cut short");
        setWritten(leftover, now - 48h);
    }
    FailingFileSystem disk;
    int syncs = 0;
    // Only counts: it returns 0 for each call, and the hundred removals are expected to succeed
    // all the same.
    disk.setRule([&](const FailingFileSystem::Call& call) {
        syncs += call.operation == FailingFileSystem::syncing ? 1 : 0;
        return 0;
    });
    EXPECT_EQ(vault->removeLeftovers(now - 24h), 100);
    EXPECT_LE(syncs, 1);
}

/// Whatever is planted at the hidden name of a writer goes, and nothing outside the vault that it leads to.
TEST_F(VaultLeftoversTest, RemovesWhatIsPlantedAtAWritersNameWithoutFollowingIt) {
    const Path outside = folder / "outside";
    std::filesystem::create_directories(outside / "folder");
    putFile(outside / "file", "another program's");
    putFile(outside / "folder/file", "another program's");
    const auto expectedOutside = filesUnder(outside);

    const std::vector<std::pair<std::string, std::function<void(const Path&)>>> plants{
        {"a link to nothing", [](const Path& at) { std::filesystem::create_symlink("nowhere", at); }},
        {"a link to a file", [&](const Path& at) { std::filesystem::create_symlink(outside / "file", at); }},
        {"a link to a folder", [&](const Path& at) { std::filesystem::create_directory_symlink(outside, at); }},
        {"a pipe", [](const Path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a folder of links and folders",
         [&](const Path& at) {
             std::filesystem::create_directories(at / "deeper/deepest");
             putFile(at / "deeper/deepest/file", "planted");
             std::filesystem::create_directory_symlink(outside, at / "deeper/outside");
             std::filesystem::create_symlink(outside / "file", at / "file");
         }},
    };
    std::vector<Path> stale;
    std::vector<Path> fresh;
    // Five plants in two folders at two dates make twenty entries, ten of them stale.
    for (const auto& [plant, make] : plants) {
        for (const Path subfolder : {"attachments", "notes"}) {
            for (const Date written : {now - 25h, now - 23h}) {
                const Path at = vault->url() / subfolder / temporaryNames::random();
                make(at);
                // Through setWritten, a link to nothing would fail and the other links would
                // redate what lies outside.
                setEntryWritten(at, written);
                (written < now - 24h ? stale : fresh).push_back(at);
            }
        }
    }

    EXPECT_EQ(vault->removeLeftovers(now - 24h), std::ssize(stale));
    // symlink_status looks at the entry itself. A plain exists would follow it and report a link
    // to nothing as gone while it is still there.
    for (const Path& at : stale)
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at))) << at;
    for (const Path& at : fresh)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(at))) << at;
    EXPECT_EQ(filesUnder(outside), expectedOutside);
}

/// The program writes no folder there, and one would stop every write of the file.
TEST_F(VaultLeftoversTest, RemovesAFolderPlantedUnderTheNameOfAFileThatTheVaultKeeps) {
    const Path outside = folder / "outside";
    std::filesystem::create_directories(outside);
    putFile(outside / "file", "another program's");
    const Uuid note = Uuid::random();
    std::vector<Path> planted;
    for (const std::string& name :
         {"notes/" + note.lower() + ".wrn", "notes/" + note.lower() + ".meta", "folders/" + note.lower() + ".folder",
          "attachments/" + note.lower() + ".att", "attachments/" + note.lower() + ".attmeta"}) {
        const Path at = vault->url() / name;
        std::filesystem::create_directories(at / "inside");
        putFile(at / "inside/file", "planted");
        std::filesystem::create_directory_symlink(outside, at / "outside");
        setWritten(at, now - 25h);
        planted.push_back(at);
    }
    const Path fresh = vault->url() / "notes" / (Uuid::random().lower() + ".meta");
    // Old enough to go, but its id is in capitals, so it must not be taken for a name that the
    // vault keeps.
    const Path other = vault->url() / "notes" / (Uuid::random().upper() + ".wrn");
    for (const Path& at : {fresh, other}) {
        std::filesystem::create_directories(at);
        setWritten(at, at == fresh ? now - 23h : now - 25h);
    }
    // Shows that the planted folder does block the note, so that the write after the clean-up
    // proves something.
    EXPECT_THROW(vault->writeNote(note, "text"), FileError);

    EXPECT_EQ(vault->removeLeftovers(now - 24h), std::ssize(planted));
    for (const Path& at : planted)
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at))) << at;
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_TRUE(std::filesystem::is_directory(other));
    EXPECT_EQ(contentsOf(outside / "file"), "another program's");
    vault->writeNote(note, "text");
    EXPECT_EQ(vault->readNote(note).body, "text");
}

/// However deep it is, so that no writer waits for a second clean-up.
TEST_F(VaultLeftoversTest, AFolderTooDeepToRemoveNoLongerStopsTheWritesOfTheFileWhoseNameItHad) {
    const Uuid note = Uuid::random();
    const Path at = vault->url() / "notes" / (note.lower() + ".wrn");
    Path deepest = at;
    for (int depth = 0; depth < 40; ++depth)
        deepest /= "deeper";
    std::filesystem::create_directories(deepest);
    putFile(deepest / "file", "planted");
    setWritten(at, now - 25h);
    EXPECT_THROW(vault->writeNote(note, "text"), FileError);

    // The count is left unchecked: what matters is that the name is free after this one call, even
    // if the folder's contents are not all gone.
    vault->removeLeftovers(now - 24h);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at)));
    vault->writeNote(note, "text");
    EXPECT_EQ(vault->readNote(note).body, "text");
}

TEST_F(VaultLeftoversTest, StaysInTheVaultWhenAFolderOfItIsALinkToAnother) {
    const Path outside = folder / "outside";
    std::filesystem::create_directories(outside);
    // Both its name and its age would have it taken if it lay in the vault itself.
    const Path stranger = outside / temporaryNames::random();
    putFile(stranger, "another program's");
    setWritten(stranger, now - 48h);
    std::filesystem::remove_all(at / "inbox");
    std::filesystem::create_directory_symlink(outside, at / "inbox");
    vault->removeLeftovers(now - 24h);
    EXPECT_TRUE(std::filesystem::exists(stranger));
}

} // namespace
} // namespace wrenly

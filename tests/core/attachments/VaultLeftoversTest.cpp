#include "core/attachments/Chunks.h"
#include "core/support/TemporaryNames.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

void setWritten(const Path& file, Date date) {
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(date));
}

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

struct VaultLeftoversTest : testing::Test {
    TemporaryFolder folder;
    Path at = copyFixture("vaults/current", folder / "vault");
    std::shared_ptr<Vault> vault = Vault::unlock(at, samplePassword);
    Date now = currentDate();
};

TEST_F(VaultLeftoversTest, RemovesOnlyTheHiddenFilesOfWritersThatNobodyHasWrittenForADay) {
    const Date stale = now - 25h;
    const Date fresh = now - 23h;
    const std::string id = Uuid::random().lower();
    const std::string random = ".0123456789abcdef";
    std::map<std::string, std::string> expected;
    for (const auto& [name, contents] : filesUnder(at)) {
        setWritten(at / name, stale);
        expected.emplace("vault" / Path(name), contents);
    }

    const std::string attachment = id + ".att";
    const std::string item = id + ".wri";
    const Path hiddenFolder = Path("notes") / temporaryNames::random();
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
        {hiddenFolder / "inside", stale, false},
    };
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
        const Path file = (at / path).lexically_normal();
        std::filesystem::create_directories(file.parent_path());
        putFile(file, "cut short");
        setWritten(file, written);
        if (!isTaken)
            expected[file.lexically_relative(folder.path())] = "cut short";
        taken += isTaken ? 1 : 0;
    }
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
    disk.setRule([&](const FailingFileSystem::Call& call) {
        syncs += call.operation == FailingFileSystem::syncing ? 1 : 0;
        return 0;
    });
    EXPECT_EQ(vault->removeLeftovers(now - 24h), 100);
    EXPECT_LE(syncs, 1);
}

TEST_F(VaultLeftoversTest, StaysInTheVaultWhenAFolderOfItIsALinkToAnother) {
    const Path outside = folder / "outside";
    std::filesystem::create_directories(outside);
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

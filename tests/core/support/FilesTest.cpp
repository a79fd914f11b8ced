/*
 * Exercises file reading, atomic writing and folder creation on real files in a temporary folder.
 * A Disk is never passed to the code under test: it acts by being alive in the scope, where it
 * makes chosen operations fail, shortens transfers, falsifies sizes or records the largest read.
 * Tests therefore compare what is left in the folder, and how much was asked for in one read, with
 * what the helpers returned or threw.
 */
#include "core/support/Files.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace wrenly {
namespace {

using namespace testing;
using Disk = FailingFileSystem;

class FilesTest : public Test {
protected:
    // Declared before the path below, whose initializer uses it. That path names no existing file
    // until a test writes one.
    TemporaryFolder folder;
    Path file = folder / "letter.txt";
};

TEST_F(FilesTest, AFailedWriteNamesTheFileAndLeavesOnlyTheOldOne) {
    putFile(file, "old");
    Disk disk;
    for (const auto operation : {Disk::creating, Disk::writing, Disk::syncing, Disk::closing, Disk::renaming}) {
        disk.fail(operation, {}, ENOSPC);
        EXPECT_THAT([&] { writeAtomically(file, asBytes("new")); },
                    ThrowsMessage<FileError>(EndsWith(" “letter.txt”: No space left on device.")));
        // The whole folder is listed, so a temporary file left behind fails the test just as a
        // changed letter does.
        EXPECT_THAT(filesUnder(folder.path()), ElementsAre(Pair("letter.txt", "old"))) << operation;
    }
}

TEST_F(FilesTest, ShortAndInterruptedTransfersAreCarriedOn) {
    const Bytes bytes = patternBytes(100);
    Disk disk;
    disk.limitTransfers(7);
    // Odd-numbered reads and writes fail with EINTR and the others pass. At 7 bytes a transfer,
    // 100 bytes need at least 15 successful calls, so both the retry and the advance through the
    // buffer are put to use.
    disk.setRule([](const Disk::Call& call) {
        return (call.operation == Disk::reading || call.operation == Disk::writing) && call.number % 2 ? EINTR : 0;
    });
    writeAtomically(file, bytes);
    EXPECT_EQ(readFile(file, bytes.size()), bytes);

    Bytes tail(50);
    // Only 30 of the 100 bytes lie beyond offset 70, so a buffer of 50 is filled in part and the
    // count says how far.
    ASSERT_EQ(File::openForReading(file).readAt(70, tail), 30U);
    EXPECT_EQ(tail[29], bytes[99]);
}

/// Every file claims to be 4 GiB longer than it is.
class BoastingDisk : public Disk {
public:
    // The shift is done in off_t because a plain int 1 cannot be shifted by 32 bits.
    static constexpr off_t boast = off_t(1) << 32;

    int fstat(int file, struct stat& status) override {
        const int result = Disk::fstat(file, status);
        status.st_size += boast;
        return result;
    }
};

TEST_F(FilesTest, ReadsUpToTheLimitWhateverSizeTheFileClaims) {
    constexpr std::size_t limit = 100'000;
    // Covers an empty file, one byte past the 16,384 used in the bound below, and the longest file
    // that is still accepted.
    for (const std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(16'385), limit}) {
        const Bytes bytes = patternBytes(size);
        putFile(file, asText(bytes));
        const BoastingDisk disk;
        EXPECT_EQ(readFile(file, limit), bytes) << size;
        // For an empty file, size - 1 would wrap round to the largest std::size_t and set no limit
        // at all.
        if (size > 0) {
            EXPECT_EQ(readFile(file, size - 1), std::nullopt) << size;
        }
        // A buffer sized by the claim would ask for over 4 GiB. Here 1 byte allows reads of up to
        // 16,384, and 16,385 bytes allow 16,386.
        EXPECT_LE(disk.largestRead(), std::max<std::size_t>(size + 1, 16'384)) << size;
    }

    // A sparse file does hold what it claims, but only the limit and one byte more of it are read.
    std::filesystem::resize_file(file, BoastingDisk::boast);
    const Disk disk;
    EXPECT_EQ(readFile(file, limit), std::nullopt);
    EXPECT_LE(disk.largestRead(), limit + 1);
}

/// Every file claims to be ten bytes shorter than it is, as one that grows after it has been opened would.
class UnderstatingDisk : public Disk {
public:
    int fstat(int file, struct stat& status) override {
        const int result = Disk::fstat(file, status);
        // Without the lower bound, a file of under ten bytes would claim a negative size.
        status.st_size = std::max<off_t>(status.st_size - 10, 0);
        return result;
    }
};

TEST_F(FilesTest, ABudgetedReadHoldsAShareForTheFileAsOpenedAndReadsNoFurther) {
    constexpr std::size_t limit = 1000;
    enum Claim { honest, boasting, understating };
    // A share is the claimed size plus one byte, which shows whether the file goes on, and is at
    // most limit + 1. So 100 honest bytes take 101, while a boast is cut to 1001. An understated
    // 100 claims 90, proves longer and ends up with 1001 too. An understated 1005 claims 995, so
    // only reading reveals that it is too long.
    const struct {
        Claim claim;
        std::size_t size;
        std::optional<std::size_t> share; ///< None for a file that is too long.
    } cases[] = {
        {honest, 0, 1},
        {honest, 100, 101},
        {honest, limit, limit + 1},
        {honest, limit + 1, {}},
        {boasting, 100, limit + 1},
        {understating, 100, limit + 1},
        {understating, limit, limit + 1},
        {understating, limit + 5, {}},
    };
    // At 500, the budget is smaller than the shares of 1001, which can be granted only while
    // nothing else is taken.
    ReadBudget budget(limit / 2);
    for (const auto& [claim, size, share] : cases) {
        const Bytes bytes = patternBytes(size);
        putFile(file, asText(bytes));
        const auto disk = claim == boasting       ? std::unique_ptr<Disk>(new BoastingDisk)
                          : claim == understating ? std::unique_ptr<Disk>(new UnderstatingDisk)
                                                  : std::make_unique<Disk>();
        std::optional<BudgetedBytes> read = readFile(file, limit, budget);
        ASSERT_EQ(read.has_value(), share.has_value()) << claim << ' ' << size;
        if (read) {
            EXPECT_EQ(read->bytes, bytes) << claim << ' ' << size;
            EXPECT_EQ(read->share.size(), *share) << claim << ' ' << size;
            EXPECT_EQ(budget.taken(), *share) << claim << ' ' << size;
            EXPECT_LE(disk->largestRead(), *share) << claim << ' ' << size;
        }
        // Dropping the result gives its share back. After a refused file there is no result, and
        // the budget must be empty already.
        read.reset();
        EXPECT_EQ(budget.taken(), 0U);
    }
}

TEST_F(FilesTest, WritesWhereTheFileSystemCannotSync) {
    Disk disk;
    // Syncing reports EINVAL where it is not supported, and the write goes through, unlike with
    // ENOSPC above.
    disk.fail(Disk::syncing, {}, EINVAL);
    writeAtomically(file, asBytes("new"));
    EXPECT_EQ(contentsOf(file), "new");
}

TEST_F(FilesTest, ReadsOnlyRegularFiles) {
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
    // a regression may show up as a hang.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    for (const Path& path : {file, folder.path(), Path("/dev/zero")}) {
        EXPECT_THAT([&] { readFile(path, 1); }, Throws<FileError>(Property(&FileError::isMissing, false)));
        EXPECT_THROW(File::openForReading(path), FileError);
    }
    EXPECT_THAT([&] { readFile(folder / "none", 1); }, Throws<FileError>(Property(&FileError::isMissing, true)));
}

TEST_F(FilesTest, NewFilesArePrivateAndFollowNoPlantedLink) {
    putFile(folder / "victim", "mine");
    // The link must exist before the pending file is made at the same path. Writing through it
    // would turn the victim's "mine" into "new".
    std::filesystem::create_symlink(folder / "victim", folder / ".temporary");
    PendingFile pending(file, folder / ".temporary");
    pending.write(asBytes("new"));
    pending.commit();

    EXPECT_THAT(filesUnder(folder.path()), ElementsAre(Pair("letter.txt", "new"), Pair("victim", "mine")));
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0600));
}

TEST_F(FilesTest, OnlyCreateFoldersMakesParents) {
    EXPECT_THROW(createFolder(folder / "a/b"), FileError);
    // The trailing slash is accepted, and the next call shows that a folder that already exists is
    // no error.
    createFolders(folder / "a/b/");
    createFolder(folder / "a/b");
    EXPECT_THAT(listFolder(folder / "a"), ElementsAre("b"));

    putFile(file, "");
    EXPECT_THROW(createFolders(file / "below"), FileError);
}

} // namespace
} // namespace wrenly

/*
 * Takes attachments in a real vault through their whole life: added from memory or from a file,
 * read back, exported, listed, measured and collected as garbage. Each one is a pair of files
 * named by its id, .att for the sealed contents and .attmeta for the record. Many checks therefore
 * look at the folder itself. A FailingFileSystem makes chosen file operations fail, to show what a
 * broken-off operation leaves behind.
 */
#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/support/CancellationError.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VaultMatchers.h"

#include <fcntl.h>
#include <unistd.h>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using namespace testing;

struct VaultAttachmentsTest : Test {
    AttachmentMeta add(std::string_view contents, const Uuid& id = Uuid::random(), Date created = sampleDate) {
        return vault->addAttachment(asBytes(contents), "name.txt", "text/plain", id, created);
    }

    // Writes the same file anew on every call, so a test that has resized it starts again from the
    // full size.
    Path source(std::size_t size) {
        putFile(folder / "source.bin", asText(patternBytes(size)));
        return folder / "source.bin";
    }

    std::string read(const Uuid& id) const { return std::string(asText(vault->openAttachment(id)->readAll())); }
    Path fileOf(const Uuid& id, const char* extension = ".att") const { return store / (id.lower() + extension); }

    // The order matters: each initializer below uses the member before it, and the folder is
    // destroyed last.
    TemporaryFolder folder;
    std::shared_ptr<Vault> vault = createTestVault(folder / "vault");
    Path store = vault->url() / "attachments";
};

TEST_F(VaultAttachmentsTest, StoresAndExportsFilesOfEveryShape) {
    // On disk come 16 bytes of header and 40 more for each chunk of up to 65'536 bytes. So 65'537
    // bytes make two chunks and 16 + 65'537 + 80 = 65'633 bytes, and an empty file still has one
    // chunk, 16 + 40 = 56. Progress counts chunks and not bytes, hence 0.5 after the first of two.
    const std::tuple<std::size_t, std::size_t, std::vector<double>> cases[]{
        {0, 56, {1}}, {65'536, 65'592, {1}}, {65'537, 65'633, {0.5, 1}}, {262'144, 262'320, {0.25, 0.5, 0.75, 1}}};
    for (const auto& [size, sizeOnDisk, expectedProgress] : cases) {
        std::vector<double> progress;
        const AttachmentMeta meta = vault->addAttachment(source(size), std::nullopt, "a/b", [&](double fraction) {
            progress.push_back(fraction);
            return true;
        });
        EXPECT_EQ(progress, expectedProgress);
        EXPECT_EQ(meta.name, "source.bin");
        EXPECT_EQ(meta.size, size);
        EXPECT_EQ(contentsOf(fileOf(meta.id)).size(), sizeOnDisk);

        putFile(folder / "copy", "older contents");
        vault->exportAttachment(meta.id, folder / "copy");
        EXPECT_EQ(contentsOf(folder / "copy"), asText(patternBytes(size)));
    }
}

TEST_F(VaultAttachmentsTest, NeverRepeatsANonceAndShowsNothingOnDisk) {
    const std::string file = contentsOf(fileOf(add(std::string(2 * 65'536, 'x')).id));
    // A chunk starts with its 24-byte nonce: the first right after the header, the second 65'536 +
    // 40 = 65'576 bytes further on.
    EXPECT_NE(file.substr(16, 24), file.substr(16 + 65'576, 24));
    EXPECT_THAT(filesUnder(store), Each(Pair(_, Not(AnyOf(HasSubstr("xxxxxxxx"), HasSubstr("name.txt"))))));
}

TEST_F(VaultAttachmentsTest, CancellingLeavesNothingEvenAfterTheLastChunk) {
    // With 0.5 the first report already stops the work. With 1.0 the first report lets it go on
    // and the second stops it, when no chunk is left to store.
    for (const double stop : {0.5, 1.0}) {
        EXPECT_THROW(vault->addAttachment(source(65'537), "x", "a/b", [&](double done) { return done < stop; }),
                     CancellationError);
        EXPECT_THAT(filesUnder(store), IsEmpty());
    }
}

TEST_F(VaultAttachmentsTest, TakesTheSizeOfTheSourceOnce) {
    // The file changes size only when the first progress report comes, in the middle of the work.
    // One byte fewer is then an error, while what is added beyond 70'000 bytes is left out.
    const auto addWhileResizing = [&](std::size_t newSize) {
        const Path file = source(70'000);
        return vault->addAttachment(file, "x", "a/b", [&](double) {
            std::filesystem::resize_file(file, newSize);
            return true;
        });
    };
    EXPECT_THAT([&] { addWhileResizing(69'999); }, raises(VaultError::corrupted));
    EXPECT_THAT(filesUnder(store), IsEmpty());
    EXPECT_EQ(read(addWhileResizing(200'000).id), asText(patternBytes(70'000)));
}

TEST_F(VaultAttachmentsTest, DoesNotBringBackAVaultThatHasGone) {
    std::filesystem::remove_all(vault->url());
    EXPECT_THROW(add("lost"), FileError);
    EXPECT_FALSE(std::filesystem::exists(vault->url()));
}

TEST_F(VaultAttachmentsTest, StoringAgainLeavesTheOldOrTheNewWhicheverCallFails) {
    const Uuid id = Uuid::random();
    // Fails the first file system call, then the second, and so on, until a round ends before its
    // fault is reached. Nothing here has to know how many calls storing takes.
    for (int failing = 0;; ++failing) {
        const AttachmentMeta old = add("old", id);
        FailingFileSystem disk;
        // Removals are spared, since a removal that failed could leave a file behind and break the
        // count of two below.
        disk.setRule([&](const auto& call) {
            return call.number == failing && call.operation != FailingFileSystem::removing ? EIO : 0;
        });
        bool stored = false;
        try {
            EXPECT_NE(add("new", id).key, old.key);
            stored = true;
        } catch (const FileError&) {
        }
        // Taken before the checks below read the vault, so that only the calls made by storing
        // count.
        const bool faultReached = disk.callCount() > failing;
        disk.heal();
        // After a success only the new contents will do. After an error either is right, as the
        // fault may have come once the new pair was already in place.
        EXPECT_THAT(read(id), AnyOf("new", stored ? "new" : "old")) << "call " << failing;
        EXPECT_THAT(filesUnder(store), SizeIs(2)) << "call " << failing;
        if (!faultReached)
            break;
    }
}

TEST_F(VaultAttachmentsTest, KeepsTheOldAttachmentWhileItsRecordCannotBeReplaced) {
    const Uuid id = add("old").id;
    FailingFileSystem disk;
    // The contents and the record are separate files, so this stops the work between the two. The
    // old record must still find contents that it opens.
    disk.fail(FailingFileSystem::renaming, ".attmeta");
    EXPECT_THROW(add("new", id), FileError);
    EXPECT_EQ(read(id), "old");
}

TEST_F(VaultAttachmentsTest, AFailedExportLeavesTheDestinationAsItWas) {
    const TemporaryFolder outside;
    putFile(outside / "copy", "precious");
    const auto before = filesUnder(outside.path());
    const Uuid id = add(std::string(100'000, 'x')).id;
    const auto exportIt = [&] { vault->exportAttachment(id, outside / "copy"); };

    for (const auto operation : {FailingFileSystem::writing, FailingFileSystem::syncing, FailingFileSystem::closing,
                                 FailingFileSystem::renaming}) {
        FailingFileSystem disk;
        disk.fail(operation);
        EXPECT_THROW(exportIt(), FileError);
        EXPECT_EQ(filesUnder(outside.path()), before);
    }

    const std::string whole = contentsOf(fileOf(id));
    // A header made for size 0 in front of the old chunks: the export must notice it, and not
    // produce an empty file.
    const std::string emptied = std::string(asText(AttachmentFormat::header(65'536, 0))) + whole.substr(16);
    for (const std::string& damaged : {whole.substr(0, whole.size() - 1), emptied}) {
        putFile(fileOf(id), damaged);
        EXPECT_THAT(exportIt, raises(VaultError::authenticationFailed));
        EXPECT_EQ(filesUnder(outside.path()), before);
    }
}

TEST_F(VaultAttachmentsTest, AnUnfinishedExportHasNoNameUnlessTheFileSystemNeedsOne) {
    const Uuid id = add("secret").id;
    for (const bool needsName : {true, false}) {
        const TemporaryFolder outside;
        bool wasNamed = false;
        FailingFileSystem disk;
        // Looks into the folder at each write: an entry there means that the unfinished export has
        // a name. Refusing to create a file on a directory path is how a file system without
        // O_TMPFILE answers.
        disk.setRule([&](const FailingFileSystem::Call& call) {
            wasNamed |= call.operation == FailingFileSystem::writing && !std::filesystem::is_empty(outside.path());
            return needsName && call.operation == FailingFileSystem::creating && is_directory(call.path) ? EOPNOTSUPP
                                                                                                         : 0;
        });
        vault->exportAttachment(id, outside / "copy");
        EXPECT_THAT(filesUnder(outside.path()), ElementsAre(Pair("copy", "secret")));

        // Asks the real file system for a nameless file. Where it has none, a name is unavoidable
        // and the last check would mean nothing.
        if (!needsName && close(open(outside.path().c_str(), O_WRONLY | O_TMPFILE, 0600)) != 0)
            GTEST_SKIP() << "This file system has no nameless files.";
        EXPECT_EQ(wasNamed, needsName);
    }
}

TEST_F(VaultAttachmentsTest, ListsOnlySoundRecordsButMeasuresEveryFile) {
    EXPECT_EQ(vault->attachmentsSize(), 0);
    const AttachmentMeta meta = add("abc");
    const std::string record = contentsOf(fileOf(meta.id, ".attmeta"));
    // A sound record under another id must not be listed: it belongs to the id it was made for.
    putFile(fileOf(Uuid::random(), ".attmeta"), record);
    putFile(store / "stray.attmeta", "12");
    putFile(store / ".left.att.tmp", "345");

    EXPECT_THAT(vault->loadAttachments(), ElementsAre(meta));
    // The contents take 16 + 40 + 3 = 59 bytes, the record counts twice because of its copy, and
    // the two strays add 2 + 3 = 5.
    EXPECT_EQ(vault->attachmentsSize(), 59 + 2 * record.size() + 5);
}

TEST_F(VaultAttachmentsTest, CollectsOnlyWhatIsOldAndUnlinked) {
    const AttachmentMeta linked = add("linked", Uuid::random(), sampleDate - 1000h);
    // Created exactly at the limit passed below, which is not old enough. One second earlier is.
    const AttachmentMeta young = add("young");
    const AttachmentMeta garbage = add("garbage", Uuid::random(), sampleDate - 1s);
    addNote(*vault, "See " + AttachmentFormat::markdown(linked));

    EXPECT_EQ(vault->collectGarbage(vault->referencedAttachments().value(), sampleDate), 1);
    EXPECT_THAT(vault->loadAttachments(), UnorderedElementsAre(linked, young));
    EXPECT_THAT(filesUnder(store), SizeIs(4));
    EXPECT_NO_THROW(vault->deleteAttachment(garbage.id));
}

TEST_F(VaultAttachmentsTest, KnowsNoReferencesUnlessEveryNoteCanBeRead) {
    addNote(*vault, "readable");
    // An empty set says that no note links anything. No set at all says that this is unknown, and
    // a clean-up that took one for the other would delete linked attachments.
    EXPECT_EQ(vault->referencedAttachments(), UuidSet());
    for (const auto operation : {FailingFileSystem::listing, FailingFileSystem::reading}) {
        FailingFileSystem disk;
        disk.fail(operation);
        EXPECT_EQ(vault->referencedAttachments(), std::nullopt);
    }
    putFile(vault->url() / "notes" / (Uuid::random().lower() + ".wrn"), "half synchronised, and in no list");
    EXPECT_EQ(vault->referencedAttachments(), std::nullopt);
}

} // namespace
} // namespace wrenly

#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/Chunks.h"
#include "core/attachments/InboxCrypto.h"
#include "core/attachments/InboxImport.h"
#include "core/attachments/PhotoMetadata.h"
#include "core/support/ReadBudget.h"
#include "core/support/TemporaryNames.h"
#include "tests/support/FailingFileSystem.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <condition_variable>
#include <cstdlib>
#include <future>
#include <thread>

namespace wrenly {
namespace {

using namespace testing;

thread_local std::optional<std::size_t> writerNumber;

/// Where each writer that a `Stops` started waits for the test to let it go on.
enum class Stop {
    halfway,        ///< At its third write to a hidden file: a chunk or so into an attachment or an item.
    betweenCommits, ///< Once it has renamed its first file into the attachments, before the second.
    /// Before every rename into the attachments and every removal from them, so that the writers can take turns, one
    /// step at a time. Where the disk looks before it renames, the stop comes between the look and the rename.
    beforeEachCommit,
};

/// Two sessions, or two machines, can overlap like that on one folder.
class Stops : public FailingFileSystem {
public:
    /// With `looksFirst`, the disk can neither rename without replacing nor make hard links, so the one rename that
    /// must not replace anything looks first, and another writer can slip in between.
    explicit Stops(Stop at, bool looksFirst = false) : at_(at), looksFirst_(looksFirst) {}

    ~Stops() override {
        for (std::size_t number = 0; number < threads_.size(); ++number) {
            if (threads_[number].joinable())
                finish(number);
        }
    }

    /// Runs `work` on a thread of its own, and returns once that has stopped or ended.
    void start(std::function<void()> work) {
        std::unique_lock lock(lock_);
        const std::size_t number = states_.size();
        states_.push_back(running);
        threads_.emplace_back([this, number, work = std::move(work)] {
            writerNumber = number;
            work();
            const std::scoped_lock ending(lock_);
            states_[number] = ended;
            changed_.notify_all();
        });
        changed_.wait(lock, [&] { return states_[number] != running; });
    }

    /// Lets the writer that was started as `number` go on, and returns once it has ended.
    void finish(std::size_t number) {
        while (!step(number)) {
        }
    }

    /// Lets the writer go on to its next stop. True once it has ended.
    bool step(std::size_t number) {
        std::unique_lock lock(lock_);
        if (states_[number] == stopped)
            states_[number] = resumed;
        changed_.notify_all();
        changed_.wait(lock, [&] { return states_[number] == stopped || states_[number] == ended; });
        if (states_[number] != ended)
            return false;
        lock.unlock();
        if (threads_[number].joinable())
            threads_[number].join();
        return true;
    }

    ssize_t write(int file, const void* bytes, std::size_t size) override {
        if (writerNumber && at_ == Stop::halfway) {
            const Path path = std::filesystem::read_symlink(handleOf(file));
            std::unique_lock lock(lock_);
            if (path.filename().string().starts_with('.') && ++writes_[{*writerNumber, path}] == 3)
                stop(lock);
        }
        return FailingFileSystem::write(file, bytes, size);
    }

    int rename(const char* source, const char* target) override {
        beforeChanging(target);
        const int result = FailingFileSystem::rename(source, target);
        afterRenaming(result, target);
        return result;
    }

    int renameNoReplace(const char* source, const char* target) override {
        if (!looksFirst_) {
            beforeChanging(target);
            const int result = FailingFileSystem::renameNoReplace(source, target);
            afterRenaming(result, target);
            return result;
        }
        if (std::filesystem::exists(std::filesystem::symlink_status(target))) {
            errno = EEXIST;
            return -1;
        }
        beforeChanging(target);
        const int result = FailingFileSystem::rename(source, target);
        afterRenaming(result, target);
        return result;
    }

    int unlink(const char* path) override {
        beforeChanging(path);
        return FailingFileSystem::unlink(path);
    }

private:
    enum State { running, stopped, resumed, ended };

    /// Only the first stop of each writer counts, unless it stops before each commit.
    void stop(std::unique_lock<std::mutex>& lock) {
        const std::size_t number = *writerNumber;
        if (states_[number] != running)
            return;
        states_[number] = stopped;
        changed_.notify_all();
        changed_.wait(lock, [&] { return states_[number] == resumed; });
        if (at_ == Stop::beforeEachCommit)
            states_[number] = running;
    }

    static bool isInAttachments(const Path& target) { return target.parent_path().filename() == "attachments"; }

    void beforeChanging(const Path& target) {
        if (writerNumber && at_ == Stop::beforeEachCommit && isInAttachments(target)) {
            std::unique_lock lock(lock_);
            stop(lock);
        }
    }

    void afterRenaming(int result, const Path& target) {
        if (writerNumber && at_ == Stop::betweenCommits && result == 0 && isInAttachments(target)) {
            std::unique_lock lock(lock_);
            stop(lock);
        }
    }

    const Stop at_;
    const bool looksFirst_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<State> states_;
    std::vector<std::thread> threads_;
    std::map<std::pair<std::size_t, Path>, int> writes_; ///< By writer and file.
};

/// Something that two writers may do at once with one id.
struct Overlap {
    std::string name;
    Stop stop = Stop::halfway;

    /// In a session of its own. True once the writer counts its work as done.
    std::function<bool(Vault&)> write;

    /// What readers now find. None if that does not open.
    std::function<std::optional<Bytes>(Vault&)> stored;

    std::function<void(Vault&)> prepare = [](Vault&) {};

    /// Whichever ends first, the other finds the work done and reports no failure.
    bool bothAreDone = false;

    /// The disk can neither rename without replacing nor make hard links.
    bool looksFirst = false;
};

std::ostream& operator<<(std::ostream& stream, const Overlap& overlap) {
    return stream << overlap.name;
}

template <typename Work>
auto unlessItThrows(Work work) -> std::optional<decltype(work())> {
    try {
        return work();
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

const Bytes contents = patternBytes(5 * AttachmentFormat::defaultChunkSize);
const Uuid id = sampleID(50);

Path itemOf(const Vault& vault) {
    return vault.inboxURL() / InboxCrypto::fileName(id);
}

std::optional<Bytes> storedAttachment(const Vault& vault) {
    return unlessItThrows([&] { return vault.openAttachment(id)->readAll(); });
}

std::optional<Bytes> linkedAttachment(const Vault& vault) {
    const auto body = unlessItThrows([&] { return vault.readNote(id).body; });
    return body && AttachmentFormat::references(*body).contains(id) ? storedAttachment(vault) : std::nullopt;
}

void share(Vault& vault) {
    const InboxCrypto::Header header(id, InboxCrypto::Header::fileKind, "scan.bin", "a/b", std::ssize(contents),
                                     sampleDate, std::nullopt);
    InboxCrypto::Writer writer(vault.ensureInboxKey(), header, vault.inboxURL());
    splitIntoChunks(contents, InboxCrypto::chunkSize, [&](ByteView chunk) { writer.append(chunk); });
    writer.finish();
}

bool import(Vault& vault) {
    return vault.importInbox().skipped == 0 && !std::filesystem::exists(itemOf(vault));
}

/// An import that was cut short left the file, whose record no key opens now, as a stranger or a failing disk may
/// leave it. The file in the item's key shows that the record was an import's of the item.
void shareOverADamagedRecord(Vault& vault) {
    share(vault);
    {
        FailingFileSystem disk;
        disk.fail(FailingFileSystem::renaming, ".attmeta");
        ASSERT_EQ(vault.importInbox().skipped, 1);
    }
    putFile(vault.url() / "attachments" / (id.lower() + ".attmeta"), std::string(200, 'x'));
}

const Overlap overlaps[] = {
    {.name = "ImportingHalfway", .write = import, .stored = linkedAttachment, .prepare = share, .bothAreDone = true},
    {.name = "ImportingBetweenCommits",
     .stop = Stop::betweenCommits,
     .write = import,
     .stored = linkedAttachment,
     .prepare = share,
     .bothAreDone = true},
    {.name = "ImportingOverADamagedRecord",
     .stop = Stop::beforeEachCommit,
     .write = import,
     .stored = linkedAttachment,
     .prepare = shareOverADamagedRecord,
     .bothAreDone = true},
    {.name = "ImportingOnADiskThatLooksBeforeItRenames",
     .stop = Stop::beforeEachCommit,
     .write = import,
     .stored = linkedAttachment,
     .prepare = share,
     .bothAreDone = true,
     .looksFirst = true},
    {.name = "AttachingHalfway",
     .write =
         [](Vault& vault) {
             return unlessItThrows([&] { return vault.addAttachment(contents, "scan.bin", "a/b", id, sampleDate); })
                 .has_value();
         },
     .stored = storedAttachment},
    {.name = "SharingHalfway",
     .write =
         [](Vault& vault) {
             return unlessItThrows([&] {
                        share(vault);
                        return true;
                    })
                 .has_value();
         },
     .stored =
         [](Vault& vault) {
             const auto secrets = vault.inboxSecrets();
             return unlessItThrows([&] {
                 InboxCrypto::Reader item(itemOf(vault), [&](const Bytes&) { return secrets.begin()->second; });
                 Bytes read;
                 item.readChunks([&](ByteView chunk) { append(read, chunk); });
                 return read;
             });
         }},
};

struct OverlappingImportsTest : Test {
    TemporaryFolder folder;
    std::shared_ptr<Vault> vault = createTestVault(folder / "vault");
};

struct OverlappingWritersTest : OverlappingImportsTest, WithParamInterface<std::tuple<Overlap, bool>> {
    const Overlap& overlap() const { return std::get<0>(GetParam()); }
    bool firstEndsFirst() const { return std::get<1>(GetParam()); }

    static std::vector<std::string> hiddenFiles(const Vault& vault) {
        std::vector<std::string> hidden;
        for (const auto& [path, bytes] : filesUnder(vault.url())) {
            if (Path(path).filename().string().starts_with('.'))
                hidden.push_back(path);
        }
        return hidden;
    }

    /// The writers take a step each in turn, the first one first until round `swapAt`, and the other one from then on.
    /// Where a writer stops only once, its step takes it to the end.
    void overlap(Vault& vault, std::optional<int> swapAt) const {
        SCOPED_TRACE(swapAt ? "the other goes first from round " + std::to_string(*swapAt) : "in one order");
        overlap().prepare(vault);
        const std::array<std::shared_ptr<Vault>, 2> sessions{Vault::unlock(vault.url(), vault.exportKey()),
                                                             Vault::unlock(vault.url(), vault.exportKey())};
        std::array<bool, 2> done{};
        {
            Stops disk(overlap().stop, overlap().looksFirst);
            for (std::size_t writer : {0, 1})
                disk.start([&, writer] { done[writer] = overlap().write(*sessions[writer]); });
            std::array<bool, 2> ended{};
            for (int round = 0; !ended[0] || !ended[1]; ++round) {
                const bool firstLeads = firstEndsFirst() != (swapAt && round >= *swapAt);
                for (std::size_t writer : firstLeads ? std::array{0, 1} : std::array{1, 0}) {
                    if (ended[writer] || !(ended[writer] = disk.step(writer)))
                        continue;
                    // Also where the disk looks first, a writer that looked before the other renamed may replace
                    // what the other put there, but every import of the item writes in the same key.
                    EXPECT_TRUE(!done[writer] || overlap().stored(vault) == contents)
                        << "after writer " << writer << " ended";
                }
            }
        }
        EXPECT_TRUE(!overlap().bothAreDone || (done[0] && done[1])) << "one of them did not count as done";
        EXPECT_TRUE(overlap().write(vault)) << "a second attempt";
        EXPECT_TRUE(overlap().stored(vault) == contents);
        EXPECT_THAT(hiddenFiles(vault), IsEmpty());
    }
};

TEST_P(OverlappingWritersTest, NeitherTakesTheOthersFileNorCountsAsDoneBeforeItsBytesAreWhole) {
    overlap(*vault, std::nullopt);
    if (overlap().stop != Stop::beforeEachCommit)
        return;
    for (int swapAt = 1; swapAt <= 8; ++swapAt)
        overlap(*createTestVault(folder / std::to_string(swapAt)), swapAt);
}

/// Once one import has deleted the item, the other may be cut short at any of its steps, and nothing would then mend
/// what it left. So no step of it may leave the note's attachment unreadable, also on a disk that looks before it
/// renames, which cannot keep a writer that looked long ago from replacing a record or a file.
TEST_P(OverlappingWritersTest, OnceOneHasEndedNoStepOfTheOtherBreaksWhatItLeft) {
    if (overlap().stop != Stop::beforeEachCommit)
        return;
    for (int together = 0; together <= 3; ++together) {
        SCOPED_TRACE("after " + std::to_string(together) + " steps of each");
        const std::shared_ptr<Vault> shared = createTestVault(folder / std::to_string(together));
        overlap().prepare(*shared);
        const std::array<std::shared_ptr<Vault>, 2> sessions{Vault::unlock(shared->url(), shared->exportKey()),
                                                             Vault::unlock(shared->url(), shared->exportKey())};
        const std::size_t first = firstEndsFirst() ? 0 : 1;
        const std::size_t other = 1 - first;
        std::array<bool, 2> done{};
        Stops disk(overlap().stop, overlap().looksFirst);
        for (std::size_t writer : {0, 1})
            disk.start([&, writer] { done[writer] = overlap().write(*sessions[writer]); });
        std::array<bool, 2> ended{};
        for (int step = 0; step < together; ++step) {
            for (std::size_t writer : {first, other})
                ended[writer] = ended[writer] || disk.step(writer);
        }
        disk.finish(first);
        EXPECT_TRUE(done[first]);
        for (int step = 1; !ended[other] && !disk.step(other); ++step)
            EXPECT_TRUE(!done[first] || overlap().stored(*shared) == contents) << "if the other stopped at " << step;
        EXPECT_TRUE(overlap().stored(*shared) == contents);
    }
}

/// Two machines may differ on whether photos are stripped until one reads the other's change of the vault's settings.
TEST_F(OverlappingImportsTest, AnImportThatStripsAndOneThatDoesNotLeaveAWholeAttachment) {
    Bytes photo = toBytes(asBytes(contentsOf(fixturePath("photos/photo.jpg"))));
    append(photo, patternBytes(4 * AttachmentFormat::defaultChunkSize - std::ssize(photo) - 1));
    const Bytes stripped = PhotoMetadata::strip(photo, "image/jpeg").value();
    ASSERT_EQ(AttachmentFormat::chunkCount(std::ssize(stripped), AttachmentFormat::defaultChunkSize),
              AttachmentFormat::chunkCount(std::ssize(photo), AttachmentFormat::defaultChunkSize));
    const Path item = InboxCrypto::write(photo, "photo.jpg", "image/jpeg", vault->ensureInboxKey(), vault->inboxURL());
    const Uuid photoID = Uuid::parse(item.stem().string()).value();
    const std::shared_ptr<Vault> keeping = Vault::unlock(vault->url(), vault->exportKey());
    const std::shared_ptr<Vault> stripping = Vault::unlock(vault->url(), vault->exportKey());
    stripping->setStripMetadata(true);
    const auto stored = [&] {
        return unlessItThrows([&] {
            const std::string body = vault->readNote(photoID).body;
            return AttachmentFormat::references(body).contains(photoID) ? vault->openAttachment(photoID)->readAll()
                                                                        : Bytes();
        });
    };

    std::array<bool, 2> done{};
    Stops disk(Stop::beforeEachCommit);
    disk.start([&] { done[0] = keeping->importInbox().skipped == 0 && !std::filesystem::exists(item); });
    disk.start([&] { done[1] = stripping->importInbox().skipped == 0 && !std::filesystem::exists(item); });
    disk.step(0); // Its record is in place, its file not yet.
    disk.finish(1);
    EXPECT_TRUE(!done[1] || stored() == stripped || stored() == photo) << "the item is gone";
    disk.finish(0);
    EXPECT_TRUE(stored() == stripped || stored() == photo);
}

/// A machine can sleep in the middle of an import. Meanwhile another has imported the item, and the sleeper wakes to
/// a sound pair.
TEST_F(OverlappingImportsTest, AnImportThatLookedAtADamagedRecordLongAgoLeavesTheAttachmentWhole) {
    shareOverADamagedRecord(*vault);
    const std::shared_ptr<Vault> sleeper = Vault::unlock(vault->url(), vault->exportKey());
    const std::shared_ptr<Vault> other = Vault::unlock(vault->url(), vault->exportKey());
    Stops disk(Stop::beforeEachCommit);
    disk.start([&] { sleeper->importInbox(); });
    disk.step(0); // It has found the record damaged, and is about to replace it.
    disk.start([&] { other->importInbox(); });
    disk.finish(1);
    ASSERT_TRUE(linkedAttachment(*vault) == contents);
    ASSERT_FALSE(std::filesystem::exists(itemOf(*vault)));
    disk.finish(0);
    EXPECT_TRUE(linkedAttachment(*vault) == contents);
}

/// Shares are granted in turn, so a reader that holds one and asks for another waits behind any that asks meanwhile,
/// which may wait for the first one's share in turn.
TEST_F(OverlappingImportsTest, AnImportOverADamagedRecordWaitsForNoReadWhileItHoldsAShare) {
    shareOverADamagedRecord(*vault);
    vault = Vault::unlock(vault->url(), vault->exportKey()); // which has forgotten the import that failed
    const std::string record = id.lower() + ".attmeta";
    int recordReads = 0;
    bool asked = false;
    FailingFileSystem disk;
    disk.setRule([&](const FailingFileSystem::Call& call) {
        const std::string name = call.path.filename().string();
        if (call.operation == FailingFileSystem::opening && name == record && ++recordReads == 2) {
            asked = true;
            // A search on another thread asks for a share as large as the whole budget.
            std::thread([] { ReadBudget::shared().take(std::size_t(64) << 20); }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return 0;
    });
    auto imported = std::make_shared<std::promise<InboxImport>>();
    std::future<InboxImport> result = imported->get_future();
    std::thread([session = vault, imported] { imported->set_value(session->importInbox()); }).detach();
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "The import and the search wait for each other for good.";
        std::quick_exit(1); // No read in this process can be granted a share any more.
    }
    disk.heal();
    EXPECT_EQ(result.get().skipped, 0);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(linkedAttachment(*vault) == contents);
}

TEST_F(OverlappingImportsTest, TheOneThatFindsTheAttachmentStoredMakesItDurableBeforeItCountsAsDone) {
    share(*vault);
    const std::shared_ptr<Vault> other = Vault::unlock(vault->url(), vault->exportKey());
    Stops disk(Stop::halfway);
    disk.start([&] { vault->importInbox(); });
    std::optional<InboxImport> second;
    disk.start([&] { second = other->importInbox(); });
    disk.finish(0);
    disk.fail(FailingFileSystem::syncing, "attachments");
    disk.finish(1);
    EXPECT_EQ(second.value().skipped, 1);
}

TEST_F(OverlappingImportsTest, TheOneThatEndsSecondLeavesTheNoteAsItFindsIt) {
    share(*vault);
    const std::shared_ptr<Vault> other = Vault::unlock(vault->url(), vault->exportKey());
    Stops disk(Stop::halfway);
    disk.start([&] { vault->importInbox(); });
    disk.start([&] { other->importInbox(); });
    disk.finish(0);
    vault->writeNote(id, "edited");
    disk.finish(1);
    EXPECT_EQ(vault->readNote(id).body, "edited");
}

INSTANTIATE_TEST_SUITE_P(, OverlappingWritersTest, Combine(ValuesIn(overlaps), Bool()),
                         [](const TestParamInfo<std::tuple<Overlap, bool>>& info) {
                             return std::get<0>(info.param).name +
                                    (std::get<1>(info.param) ? "TheFirstEndsFirst" : "TheSecondEndsFirst");
                         });

} // namespace
} // namespace wrenly

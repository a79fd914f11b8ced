/*
 * Shares text, files and pictures into a vault by way of ServicesProvider, then checks what the
 * sender is told, how many items wait in the inbox and which notes come of them. A share into a
 * locked vault leaves an item that the next unlock imports, so many tests lock, share, unlock and
 * compare the counts on both sides. Tests of timing hold the platform's scheduler and let its
 * tasks go one by one, while one test puts its own file system between two threads. Items that
 * can't be imported stay where they are and are reported by number.
 */
#include "app/model/ServicesProvider.h"
#include "tests/app/model/AttachmentFixture.h"
#include "tests/support/FailingFileSystem.h"

#include <QSignalSpy>

#include <atomic>
#include <filesystem>
#include <thread>

namespace wrenly {
namespace {

using namespace std::chrono_literals;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Plays the sending application: it fills a pasteboard, hands it to the service and returns the
// one answer that the sender would see.
class Sharing : public AttachmentFixture {
protected:
    /// What the sender is told.
    QString share(const QString& type, const QByteArray& data) {
        QMimeData pasteboard;
        pasteboard.setData(type, data);
        QString answer;
        // The callback writes to a local by reference, so it has to run before settle() returns.
        // Appending instead of assigning makes a second call visible as "savedsaved", and no call
        // at all as an empty answer.
        ServicesProvider(model).saveToWrenlyNotes(
            pasteboard, [&](const Outcome<>& saved) { answer += saved ? "saved" : saved.errorMessage(); });
        settle();
        return answer;
    }

    QString shareFiles(const std::vector<Path>& files) {
        // Builds a standard URI list: each URL is percent-encoded, so spaces and accents in a path
        // survive, and ends with CR LF.
        QByteArray list;
        for (const Path& path : files)
            list += QUrl::fromLocalFile(pathToQString(path)).toEncoded() + "\r\n";
        return share("text/uri-list", list);
    }
};

TEST_F(Sharing, WaitsEncryptedInALockedVaultUntilTheUnlock) {
    model.lock();
    const QSignalSpy changes(&model, &AppModel::inboxDidChange);
    EXPECT_EQ(share("text/plain", "Confidential"), "saved");
    // The folder among the files adds no item and doesn't spoil the answer: text, PDF and picture
    // make the three items counted below.
    EXPECT_EQ(shareFiles({file("a.pdf", "Confidential"), vaultFolder}), "saved");
    EXPECT_EQ(share("image/tiff", picture("tiff", 7)), "saved");
    EXPECT_EQ(model.pendingInboxCount(), 3);
    EXPECT_EQ(changes.size(), 3);
    EXPECT_TRUE(disk->loadNotes().empty());
    // Searches the raw bytes of each file in the vault, so plain text left behind in any of them,
    // not just in the inbox, fails the test.
    for (const auto& [name, contents] : filesUnder(vaultFolder))
        EXPECT_EQ(contents.find("Confidential"), std::string::npos) << name;

    unlock();
    EXPECT_EQ(model.notes().size(), 3U);
    EXPECT_EQ(model.pendingInboxCount(), 0);
    EXPECT_EQ(stored("a.pdf").type, "application/pdf");
    // The TIFF comes out as a PNG. Its width of 7 shows that the picture itself got through the
    // conversion.
    EXPECT_EQ(QImage::fromData(bytesOf(stored("Image.png").id), "png").width(), 7);
}

TEST_F(Sharing, AnUnlockImportsOnAnotherThreadAndThenListsWhatItMade) {
    model.lock();
    EXPECT_EQ(share("text/plain", "Call the plumber"), "saved");
    EXPECT_EQ(shareFiles({file("scan.pdf", "pages")}), "saved");
    // An item that can't be decrypted, put next to two good ones, shows that the import goes past
    // it and leaves it in place.
    putFile(disk->inboxURL() / "a.wri", "noise");
    // Holding the scheduler before the unlock splits it into steps: the first task opens the
    // vault, and the import stays queued until release().
    platform.scheduler().hold();
    model.unlock(password);
    platform.scheduler().releaseOne();

    // The vault is open, and its items wait for a task of their own.
    EXPECT_TRUE(model.vault());
    EXPECT_EQ(model.pendingInboxCount(), 3);
    EXPECT_THAT(titles(), IsEmpty());
    platform.scheduler().release();
    EXPECT_THAT(titles(), UnorderedElementsAre("Call the plumber", "scan.pdf"));
    EXPECT_EQ(model.pendingInboxCount(), 1);
    EXPECT_EQ(error(), "1 shared item(s) in the inbox couldn't be opened and were left there.");
    EXPECT_EQ(model.folders().at(0).name, "Inbox");
}

TEST_F(Sharing, FoldersChangedWhileAnImportIsUnderWayStayAsTheUserLeftThem) {
    // Made before the lock, so that the import finds this folder under its old name.
    const Uuid trips = makeFolder("Trips");
    model.lock();
    EXPECT_EQ(share("text/plain", "Call the plumber"), "saved");
    platform.scheduler().hold();
    model.unlock(password);
    platform.scheduler().releaseOne();

    // The import has read the folders by the time these changes come, and tells of itself after them.
    platform.scheduler().runOneUnsettled();
    model.newFolder("Recipes", std::nullopt);
    model.renameFolder(trips, "Journeys");
    platform.scheduler().release();
    EXPECT_THAT(titles(), UnorderedElementsAre("Call the plumber"));
    std::vector<std::string> names;
    for (const FolderMeta& folder : model.folders())
        names.push_back(folder.name);
    // "Inbox" comes from the import, the other two from the user. If the import stored the list it
    // had read, "Recipes" would be lost and "Journeys" would be "Trips" again.
    EXPECT_THAT(names, UnorderedElementsAre("Inbox", "Recipes", "Journeys"));
}

/// Holds the import before it puts a note's files in place until an opening of the vault has read the notes, and
/// that opening until the thread of the import, which took the item, has ended and so handed on its outcome.
class InterleavingDisk : public FailingFileSystem {
public:
    // Set by the import's thread just before it blocks; the test polls it to know that the import
    // has got that far.
    std::atomic<bool> importWaits = false;
    // Set by the test only for the second unlock. Until then listings of "folders" pass straight
    // through, or the first unlock would wait as well.
    std::atomic<bool> opening = false;

    int rename(const char* source, const char* target) override {
        // Each kind of rename has to wait before it is forwarded; afterwards the file would
        // already be in place for the opening to find.
        waitBeforeNote(target);
        return FailingFileSystem::rename(source, target);
    }
    int renameNoReplace(const char* source, const char* target) override {
        waitBeforeNote(target);
        return FailingFileSystem::renameNoReplace(source, target);
    }
    int renameInFolder(int folder, const char* source, const char* target) override {
        waitBeforeNote(target);
        return FailingFileSystem::renameInFolder(folder, source, target);
    }
    int list(int folder, std::vector<std::string>& names) override {
        // The folder arrives as a descriptor, so its path is read back through a link. Listing
        // "folders" is the sign that the notes have been read.
        if (opening && std::filesystem::read_symlink(handleOf(folder)).filename() == "folders") {
            listed_ = true;
            listed_.notify_all();
            // An atomic's wait(false) returns at once if the value is already true, so it doesn't
            // matter which thread gets here first.
            importEnded_.wait(false);
        }
        return FailingFileSystem::list(folder, names);
    }
    int unlink(const char* path) override {
        const int result = FailingFileSystem::unlink(path);
        // Comes after the removal, and whatever its result, because it only marks this thread as
        // the one that took an item.
        tellIfItem(path);
        return result;
    }
    int unlinkAt(int folder, const char* path) override {
        const int result = FailingFileSystem::unlinkAt(folder, path);
        tellIfItem(path);
        return result;
    }

private:
    // Blocks only for a note's own files, and only until the listing has happened; later renames
    // go through freely. The caller must not be the thread that runs the test, which would then
    // never start the second opening.
    void waitBeforeNote(const char* target) {
        const Path extension = Path(target).extension();
        if ((extension == ".meta" || extension == ".wrn") && !listed_) {
            importWaits = true;
            listed_.wait(false);
        }
    }
    // Its destructor runs when the thread that owns it ends, and so after all that the import did
    // on that thread.
    struct AtExit {
        std::atomic<bool>* ended = nullptr;
        ~AtExit() {
            if (ended) {
                *ended = true;
                ended->notify_all();
            }
        }
    };
    void tellIfItem(const char* path) {
        if (Path(path).extension() == ".wri") {
            // Created the first time a thread removes an item, so threads that never do so signal
            // nothing on ending. The pointer leads into this object, which must outlive the
            // thread.
            thread_local AtExit atExit;
            atExit.ended = &importEnded_;
        }
    }

    std::atomic<bool> listed_ = false;
    std::atomic<bool> importEnded_ = false;
};

/// Locked and opened again while an import is under way, the vault may read its lists before the import writes.
TEST_F(Sharing, ANoteThatAnImportWritesWhileTheVaultIsOpenedAgainIsListed) {
    model.lock();
    EXPECT_EQ(share("text/plain", "Call the plumber"), "saved");
    // Hides the fixture's member of the same name from here on.
    InterleavingDisk disk;
    // Has no time limit: if the two threads never reach the awaited state, the test hangs instead
    // of failing.
    const auto until = [](const std::function<bool()>& done) {
        while (!done()) {
            QCoreApplication::processEvents();
            std::this_thread::yield();
        }
    };

    model.unlock(password);
    // Both conditions are needed: the vault must be open to be locked again, and the import must
    // already be stopped short of its first note file.
    until([&] { return model.vault() && disk.importWaits; });
    model.lock();
    disk.opening = true;
    model.unlock(password);
    until([&] { return model.vault() != nullptr; });
    settle();
    EXPECT_THAT(titles(), UnorderedElementsAre("Call the plumber"));
    // One folder means that the import and the second opening didn't each leave an inbox in the
    // list.
    EXPECT_EQ(model.folders().size(), 1U);
    EXPECT_EQ(model.pendingInboxCount(), 0);
}

TEST_F(Sharing, IntoTheOpenVaultSavesTheEditorAndOpensTheNewNote) {
    const Uuid note = makeNote("Draft");
    type(" two");
    EXPECT_EQ(share("text/uri-list", "https://site.example/a%20b"), "saved");

    EXPECT_EQ(textOnDisk(note), "Draft two");
    // The address stays encoded as it was sent, with a line break added.
    EXPECT_EQ(model.editorText(), "https://site.example/a%20b\n");
    EXPECT_EQ(model.selectedNote()->folder, Vault::inboxFolderID);
    EXPECT_EQ(model.folders().at(0).name, "Inbox");
}

TEST_F(Sharing, NothingUsableIsRefusedWithoutAnAlert) {
    const QString nothing = "Nothing WrenlyNotes can save was shared.";
    EXPECT_EQ(share("text/plain", " \n"), nothing);
    EXPECT_EQ(share("image/tiff", "broken"), nothing);
    EXPECT_EQ(shareFiles({vaultFolder}), nothing);
    // Only the sender hears of it; the model shows no message of its own.
    EXPECT_EQ(error(), "");
}

TEST_F(Sharing, NeedsAVaultThatWasUnlockedHere) {
    model.lock();
    model.removeVault(entryID);
    EXPECT_EQ(share("text/plain", "a"), "Create a vault first, then share into it.");
    EXPECT_EQ(model.pendingInboxCount(), 0);

    // The same folder is back in the list but hasn't been unlocked since, which gets a different
    // answer from having no vault at all.
    addVault(vaultFolder);
    EXPECT_EQ(share("text/plain", "a"),
              "Unlock “Notes” once with this version, then sharing works even while it's locked.");
}

TEST_F(Sharing, StopsAtTheFirstFileThatFails) {
    model.lock();
    const QString answer = shareFiles({file("a"), "/missing/b", file("c")});
    EXPECT_TRUE(answer.startsWith("Couldn't save what you shared: "));
    // Unlike a share with nothing usable in it, a failure reaches both the sender and the model's
    // own error message.
    EXPECT_EQ(error(), answer);
    // The first file was stored before the second failed and stays; the third is never reached.
    EXPECT_EQ(model.pendingInboxCount(), 1);
}

TEST_F(Sharing, FailsWhereTheVaultHasGone) {
    const QString failure = QString("Couldn't save what you shared: ") + VaultError(VaultError::notAVault).what();
    model.lock();
    std::filesystem::remove_all(vaultFolder);
    EXPECT_EQ(share("text/plain", "a"), failure);

    // The empty mount point of a drive that is not plugged in.
    ASSERT_TRUE(std::filesystem::create_directory(vaultFolder));
    EXPECT_EQ(share("text/plain", "a"), failure);
    // A refused share must not leave files in the empty folder, where they would lie in place of
    // the vault.
    EXPECT_TRUE(std::filesystem::is_empty(vaultFolder));
}

TEST_F(Sharing, APollTellsOfUnreadableItemsOnlyWhenTheirNumberChanges) {
    const auto noticeAfterPoll = [&] {
        // Clears the old message first, so that what is returned can only come from the poll.
        model.clearErrorMessage();
        advance(3s);
        return error();
    };
    const QString notice = " shared item(s) in the inbox couldn't be opened and were left there.";
    model.setShared(true);
    putFile(disk->inboxURL() / "a.wri", "noise");
    EXPECT_EQ(noticeAfterPoll(), '1' + notice);
    EXPECT_EQ(noticeAfterPoll(), "");
    putFile(disk->inboxURL() / "b.wri", "noise");
    EXPECT_EQ(noticeAfterPoll(), '2' + notice);

    model.lock();
    unlock();
    // An unlock reports the number again although it is still 2; the poll after it is silent, as
    // nothing has changed.
    EXPECT_EQ(error(), '2' + notice);
    EXPECT_EQ(noticeAfterPoll(), "");
}

TEST_F(Sharing, APollLeavesAnItemThatFailedUnreadUntilTheNextUnlockAndKeepsCountingIt) {
    model.setShared(true);
    model.lock();
    EXPECT_EQ(shareFiles({file("large.bin", QByteArray(300'000, 'x'))}), "saved");
    // Sound up to its end, where it is longer than it promised: it is read whole before it fails.
    const Path item = Vault::inboxItems({disk->inboxURL()}).at(0);
    putFile(item, contentsOf(item) + '!');
    FailingFileSystem files;
    int opened = 0;
    // The rule only counts how often this item is opened and lets each call through.
    files.setRule([&](const FailingFileSystem::Call& call) {
        opened += call.operation == FailingFileSystem::opening && call.path.filename() == item.filename() ? 1 : 0;
        return 0;
    });
    const QString notice = "1 shared item(s) in the inbox couldn't be opened and were left there.";

    unlock();
    EXPECT_EQ(error(), notice);
    // Checks the count and sets it back to zero in one step, so that the next check sees only
    // openings by polls.
    EXPECT_GT(std::exchange(opened, 0), 0);
    advance(9s);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(model.pendingInboxCount(), 1);

    model.lock();
    unlock();
    EXPECT_EQ(error(), notice);
    EXPECT_GT(opened, 0);
}

TEST_F(Sharing, AnImportThatCannotBeWrittenKeepsTheItemsForTheNextUnlock) {
    model.lock();
    EXPECT_EQ(share("text/plain", "Call the plumber"), "saved");
    EXPECT_EQ(shareFiles({file("scan.pdf", "pages")}), "saved");
    {
        // The scope ends the write failures before the second unlock, which can then import both
        // items.
        FailingFileSystem files;
        files.failWrites();
        unlock();
    }
    EXPECT_EQ(error(), "2 shared item(s) in the inbox couldn't be opened and were left there.");
    EXPECT_EQ(model.pendingInboxCount(), 2);

    model.lock();
    unlock();
    EXPECT_EQ(model.pendingInboxCount(), 0);
    EXPECT_THAT(titles(), testing::IsSupersetOf({"Call the plumber", "scan.pdf"}));
}

} // namespace
} // namespace wrenly

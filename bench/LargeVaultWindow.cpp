#include "app/model/AppModel.h"
#include "app/model/DefaultsKeys.h"
#include "app/model/GlobalHotKeys.h"
#include "app/notes/NotesView.h"
#include "app/notes/sidebar/SidebarList.h"
#include "app/widgets/Theme.h"
#include "bench/Bench.h"
#include "bench/LargeVault.h"
#include "bench/Window.h"
#include "core/attachments/InboxCrypto.h"
#include "core/vault/Coding.h"
#include "core/vault/SealedRecord.h"
#include "tests/support/ModelFixture.h"

#include <QElapsedTimer>
#include <QTimer>

#include <fstream>

// The notes window on a shared vault of 100,000 notes: how long its thread is kept from its events at a time.
namespace wrenly::bench {
namespace {

constexpr int largeCount = 100'000;
constexpr int rounds = 7;
constexpr double stopLimit = 100;

/// A thousand pinned notes in the large vault.
constexpr int pinnedEvery = 100;

struct SharedWindow : Machine {
    explicit SharedWindow(int notes, int pinnedEvery = 1000) {
        Platform::install(&platform);
        Theme::install();
        addVault(largeVault::sharedPath(notes, pinnedEvery));
        unlock(toQString(largeVault::password));
        if (model.notes().size() != static_cast<std::size_t>(notes) || !model.isSharedVault())
            throw std::runtime_error("The vault did not open.");
        view.emplace(model, hotKeys);
        view->resize(1000, 680);
        view->show();
        QCoreApplication::processEvents();
    }

    /// The longest time that the window's thread spends on `work`, or on what that leaves for it to do when other
    /// threads are done, painting included. Waiting for those threads is no stop: the window answers meanwhile.
    double longestStop(const std::function<void()>& work) {
        const double started = milliseconds(work);
        platform.scheduler().join();
        return std::max(started, milliseconds([&] {
                            settle();
                            QCoreApplication::processEvents();
                        }));
    }

    /// Saves the oldest note, which has furthest to move, and returns how long the save and the painting took.
    double saveOldest() { return save(model.notes().back().id); }

    /// The same for the oldest pinned note, which moves to the top of the Pinned section.
    double saveOldestPinned() {
        const auto unpinned = std::ranges::find(model.notes(), false, &NoteMeta::pinned);
        if (unpinned == model.notes().begin())
            throw std::runtime_error("No note is pinned.");
        return save(std::prev(unpinned)->id);
    }

    double save(Uuid note) {
        model.openNote(note);
        model.setShowPreview(false);
        advance(std::chrono::milliseconds(1));
        type(" More.");
        QCoreApplication::processEvents();
        const double time =
            milliseconds([&] { untilPainted(view->findChild<SidebarList*>()->viewport(), [&] { model.save(); }); });
        if (model.errorMessage() || model.hasUnsavedText())
            throw std::runtime_error("The note was not saved.");
        return time;
    }

    /// The same for work that hands on from thread to thread: each step that the window's thread takes counts alone.
    double longestStep(const std::function<void()>& work) {
        double longest = milliseconds(work);
        for (int step = 0; step < 4; ++step) {
            platform.scheduler().join();
            longest = std::max(longest, milliseconds([] { QCoreApplication::processEvents(); }));
        }
        return std::max(longest, milliseconds([&] {
                            settle();
                            QCoreApplication::processEvents();
                        }));
    }

    GlobalHotKeys hotKeys{platform};
    std::optional<NotesView> view;
};

/// The notes window as the program shows it: made when the vault opens, and gone when it locks.
struct UnlockingWindow : Machine {
    UnlockingWindow() {
        Platform::install(&platform);
        Theme::install();
        entry = addVault(largeVault::sharedPath(largeCount));
        // The program has painted its unlock screen before, and loaded the fonts and styles that that takes.
        {
            NotesView first(model, hotKeys);
            first.show();
            untilPainted(&first, [] {});
        }
        QObject::connect(&model, &AppModel::vaultDidChange, [this] {
            if (!model.vault()) {
                view.reset();
                return;
            }
            view.emplace(model, hotKeys);
            view->resize(1000, 680);
            view->show();
        });
    }

    /// The longest time between two ticks of a timer that asks to run every millisecond, from the start of an unlock
    /// until a moment after it has ended: the longest that the window's thread keeps from its events, painting
    /// included.
    double unlockStop() {
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.nsecsElapsed() - lastTick);
            lastTick = clock.nsecsElapsed();
        });
        // Each unlock is the day's first, which also starts the clean-up of attachments.
        const QString cleaned = DefaultsKeys::attachmentsCleanedPrefix + toQString(entry);
        platform.defaults().remove(cleaned);
        ticks.start(1);
        model.unlock(toQString(largeVault::password));
        // A quarter of a second after it ends, in which the rows are laid out and painted.
        constexpr qint64 afterwards = 250'000'000;
        std::optional<qint64> ended;
        while (!ended || clock.nsecsElapsed() - *ended < afterwards) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!ended && !model.isBusy())
                ended = clock.nsecsElapsed();
        }
        // The wait for the clean-up that the unlock started is no stop.
        ticks.stop();
        platform.scheduler().join();
        if (model.notes().size() != static_cast<std::size_t>(largeCount) || !view || !view->isVisible())
            throw std::runtime_error("The vault did not open.");
        if (platform.defaults().value(cleaned).toDouble() <= 0)
            throw std::runtime_error("The clean-up of attachments did not start.");
        model.lock();
        QCoreApplication::processEvents();
        return static_cast<double>(longest) / 1e6;
    }

    Uuid entry;
    GlobalHotKeys hotKeys{platform};
    std::optional<NotesView> view;
};

/// Changes a note's metadata as another machine would. In place, as replacing files takes long on some disks.
void rewrite(const Vault& vault, const NoteMeta& note) {
    const Bytes record =
        sealRecord(asBytes(coding::encode(note)), vault.exportKey(), std::string(labels::noteMeta) + note.id.upper());
    const Path file = vault.url() / "notes" / (note.id.lower() + ".meta");
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << asText(record);
    std::filesystem::resize_file(file, record.size());
}

double longestOf(int count, const std::function<double()>& round) {
    double longest = 0;
    for (int each = 0; each < count; ++each)
        longest = std::max(longest, round());
    return longest;
}

const Case pollUnchanged("large-poll-unchanged", [] {
    const OffscreenApplication application;
    SharedWindow window(largeCount);
    window.longestStop([&] { window.model.pollChanges(); });
    reportTime("large-poll-unchanged",
               longestOf(rounds, [&] { return window.longestStop([&] { window.model.pollChanges(); }); }), stopLimit);
});

const Case pollChanged("large-poll-changed", [] {
    const OffscreenApplication application;
    SharedWindow window(largeCount);
    AppModel& model = window.model;
    window.longestStop([&] { model.pollChanges(); });
    int round = 0;
    reportTime("large-poll-changed",
               longestOf(rounds,
                         [&] {
                             const std::string title = "Changed elsewhere " + Uuid::random().lower();
                             const std::ptrdiff_t first = 100 * static_cast<std::ptrdiff_t>(round++);
                             std::vector<NoteMeta> changed(model.notes().begin() + first,
                                                           model.notes().begin() + first + 100);
                             for (NoteMeta& note : changed) {
                                 note.title = title;
                                 rewrite(*model.vault(), note);
                             }
                             const double stop = window.longestStop([&] { model.pollChanges(); });
                             if (std::ranges::count(model.notes(), title, &NoteMeta::title) != 100)
                                 throw std::runtime_error("The poll missed some changes.");
                             return stop;
                         }),
               stopLimit);
});

const Case save("large-save", [] {
    const OffscreenApplication application;
    SharedWindow window(largeCount);
    const UnsyncedDisk disk;
    window.saveOldest();
    reportTime("large-save", longestOf(rounds, [&] { return window.saveOldest(); }), stopLimit);
});

const Case savePinned("large-save-pinned", [] {
    const OffscreenApplication application;
    SharedWindow window(largeCount, pinnedEvery);
    const UnsyncedDisk disk;
    window.saveOldestPinned();
    reportTime("large-save-pinned", longestOf(rounds, [&] { return window.saveOldestPinned(); }), stopLimit);
});

const Case pin("large-pin", [] {
    const OffscreenApplication application;
    SharedWindow window(largeCount, pinnedEvery);
    const UnsyncedDisk disk;
    AppModel& model = window.model;
    // The oldest note, which has furthest to go, goes among the pinned notes and back.
    const auto pinAndUnpin = [&] {
        const Uuid note = model.notes().back().id;
        double longest = 0;
        for (int turn = 0; turn < 2; ++turn)
            longest = std::max(longest, window.longestStop([&] { model.togglePin(note); }));
        if (model.errorMessage() || model.notes().back().id != note)
            throw std::runtime_error("The note was not pinned and unpinned.");
        return longest;
    };
    pinAndUnpin();
    reportTime("large-pin", longestOf(rounds, pinAndUnpin), stopLimit);
});

const Case unlock("large-unlock", [] {
    const OffscreenApplication application;
    UnlockingWindow window;
    // The first unlock of the program, when nothing that it reads is in memory yet, stops it longest.
    reportTime("large-unlock", longestOf(rounds, [&] { return window.unlockStop(); }), stopLimit);
});

const Case saveAtSizes("large-save-ratio", [] {
    const OffscreenApplication application;
    const UnsyncedDisk disk;
    const auto medianSave = [](int notes) {
        SharedWindow window(notes);
        window.saveOldest();
        std::vector<double> times;
        times.reserve(21);
        for (int round = 0; round < 21; ++round)
            times.push_back(window.saveOldest());
        return median(times);
    };
    const double small = medianSave(1'000);
    report("large-save-ratio", medianSave(largeCount), small, 3);
});

// With the polls before and after it, which find the folder's file made and gone.
const Case deleteFolder("large-delete-folder", [] {
    const OffscreenApplication application;
    SharedWindow window(largeCount);
    AppModel& model = window.model;
    const auto poll = [&] { return window.longestStop([&] { model.pollChanges(); }); };
    reportTime("large-delete-folder",
               longestOf(rounds,
                         [&] {
                             model.newFolder("Empty", std::nullopt);
                             const Uuid folder = model.selectedFolderID().value();
                             double stop = poll();
                             stop = std::max(stop, window.longestStop([&] { model.deleteFolder(folder); }));
                             if (model.errorMessage() || model.tree().folders().contains(folder))
                                 throw std::runtime_error("The folder was not deleted.");
                             return std::max(stop, poll());
                         }),
               stopLimit);
});

/// Shares a file of `size` bytes into the vault, as a machine that has only its public key does.
Uuid shareLargeFile(Vault& vault, std::int64_t size) {
    const Uuid id = Uuid::random();
    InboxCrypto::Writer writer(vault.ensureInboxKey(),
                               {id, InboxCrypto::Header::fileKind, "Recording.bin", "application/octet-stream", size,
                                currentDate(), std::nullopt},
                               vault.inboxURL());
    const Bytes chunk(static_cast<std::size_t>(InboxCrypto::chunkSize), 0x5A);
    for (std::int64_t left = size; left > 0; left -= std::ssize(chunk))
        writer.append(ByteView(chunk).first(static_cast<std::size_t>(std::min<std::int64_t>(left, std::ssize(chunk)))));
    writer.finish();
    return id;
}

const Case inboxImport("large-inbox-import", [] {
    constexpr std::int64_t itemSize = std::int64_t{1} << 30;
    const OffscreenApplication application;
    SharedWindow window(largeCount);
    AppModel& model = window.model;
    const UnsyncedDisk disk;
    Vault& vault = *model.vault();
    const bool hadInbox =
        std::ranges::find(model.folders(), Vault::inboxFolderID, &FolderMeta::id) != model.folders().end();
    window.longestStop([&] { model.pollChanges(); });
    const double stop = longestOf(2, [&] {
        const Uuid id = shareLargeFile(vault, itemSize);
        const double longest = window.longestStep([&] { model.pollChanges(); });
        const auto note = std::ranges::find(model.notes(), id, &NoteMeta::id);
        if (note == model.notes().end() || note->folder != Vault::inboxFolderID || model.errorMessage() ||
            model.pendingInboxCount() != 0)
            throw std::runtime_error("The item was not imported.");
        model.deleteNote(id);
        vault.deleteAttachment(id);
        return longest;
    });
    if (!hadInbox)
        window.longestStop([&] { model.deleteFolder(Vault::inboxFolderID); });
    reportTime("large-inbox-import", stop, stopLimit);
});

// Ticking "search note contents", then each key of a word that one note in a hundred holds.
const Case searchKey("large-search-key", [] {
    const OffscreenApplication application;
    SharedWindow window(largeCount);
    AppModel& model = window.model;
    const QString word = toQString(largeVault::rareWord).toLower();
    double longest = window.longestStop([&] {
        model.setSearchText(word.left(3));
        model.setSearchContents(true);
    });
    for (qsizetype typed = 4; typed <= word.size(); ++typed)
        longest = std::max(longest, window.longestStop([&] { model.setSearchText(word.left(typed)); }));
    if (model.filteredNotes().size() != largeCount / 100)
        throw std::runtime_error("The search found the wrong notes.");
    reportTime("large-search-key", longest, stopLimit);
});

} // namespace
} // namespace wrenly::bench

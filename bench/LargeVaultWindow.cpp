#include "app/model/AppModel.h"
#include "app/model/GlobalHotKeys.h"
#include "app/notes/NotesView.h"
#include "app/notes/sidebar/SidebarList.h"
#include "app/widgets/Theme.h"
#include "bench/Bench.h"
#include "bench/LargeVault.h"
#include "bench/Window.h"
#include "core/vault/Coding.h"
#include "core/vault/SealedRecord.h"
#include "tests/support/ModelFixture.h"

#include <fstream>

// The notes window on a shared vault of 100,000 notes: how long its thread is kept from its events at a time.
namespace wrenly::bench {
namespace {

constexpr int largeCount = 100'000;
constexpr int rounds = 7;
constexpr double stopLimit = 100;

struct SharedWindow : Machine {
    explicit SharedWindow(int notes) {
        Platform::install(&platform);
        Theme::install();
        addVault(largeVault::sharedPath(notes));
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
    double saveOldest() {
        model.openNote(model.notes().back().id);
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

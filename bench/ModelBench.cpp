/*
 * Times search, save and poll on the app model, each against a floor that works on the same vault
 * directly. An UnlockedMachine opens the vault and hands out the floor; the two cases that change
 * notes do so on a copy. Each round checks its result and throws if the model did less than the
 * whole job, so a quick failure can't pass for a good time.
 */
#include "bench/Bench.h"
#include "bench/LargeVault.h"
#include "core/vault/Coding.h"
#include "core/vault/SealedRecord.h"
#include "tests/support/ModelFixture.h"

#include <fstream>

namespace wrenly::bench {
namespace {

constexpr int rounds = 21;

struct UnlockedMachine : Machine {
    explicit UnlockedMachine(const Path& vault) {
        addVault(vault);
        unlock(toQString(largeVault::password));
        if (model.notes().size() != largeVault::noteCount)
            throw std::runtime_error("The vault did not open. " + error().toStdString());
    }

    Round floor(void (*work)(const Path&, ByteView)) const {
        // The url and the key are fetched once, when the round is built, so exporting the key
        // isn't part of the time.
        return timed([work, url = model.vault()->url(), key = model.vault()->exportKey()] { work(url, key); });
    }
};

/// Changes both files of a note. In place, because replacing thousands of files takes minutes on some disks.
void rewrite(const Vault& vault, const NoteMeta& note) {
    const Bytes record =
        sealRecord(asBytes(coding::encode(note)), vault.exportKey(), std::string(labels::noteMeta) + note.id.upper());
    Path file = vault.url() / "notes" / (note.id.lower() + ".meta");
    // Opening for both reading and writing keeps the old contents, so a shorter record would leave
    // the old tail behind it. The stream closes at the end of this statement, before resize_file
    // cuts the file: 300 bytes written over 320 leave 300.
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << asText(record);
    std::filesystem::resize_file(file, record.size());
    std::filesystem::last_write_time(file.replace_extension("wrn"), std::filesystem::file_time_type::clock::now());
}

const Case search("search", [] {
    UnlockedMachine machine(largeVault::path());
    AppModel& model = machine.model;
    model.setSearchContents(true);
    const auto find = [&] {
        // Clearing first makes each round go from no search to the word, not from the word to
        // itself.
        model.setSearchText({});
        model.setSearchText(toQString(largeVault::rareWord).toLower());
        machine.settle();
        if (model.filteredNotes().size() != largeVault::noteCount / 100)
            throw std::runtime_error("The search found the wrong notes.");
    };
    compare("search", rounds, timed(find), machine.floor(largeVault::readBodiesFloor), 0.5);
});

// Only the waits of the two writes are left out. Each round saves the oldest note, which has furthest to move.
const Case save("save", [] {
    const largeVault::Copy copy;
    UnlockedMachine machine(copy.path());
    AppModel& model = machine.model;
    const UnsyncedDisk disk;
    const auto saveOldest = [&] {
        model.openNote(model.notes().back().id);
        machine.type(" more");
        return milliseconds([&] {
            if (!model.save())
                throw std::runtime_error(machine.error().toStdString());
        });
    };
    compare("save", rounds, saveOldest, machine.floor(largeVault::loadNotesFloor), 0.1);
});

const Case poll("poll", [] {
    const largeVault::Copy copy;
    UnlockedMachine machine(copy.path());
    AppModel& model = machine.model;
    model.setShared(true);
    machine.poll();
    int round = 0;
    const auto pollAfterChangingAll = [&] {
        const std::string title = "Rewritten on another machine, round " + std::to_string(++round);
        for (NoteMeta note : model.notes()) {
            note.title = title;
            // Notes move by different amounts, so their order by date can change too: a first byte
            // of 5 adds five seconds, one of 100 adds a hundred.
            note.modified += std::chrono::seconds(note.id.bytes.front());
            rewrite(*model.vault(), note);
        }
        // The files are read on another thread, and what changed is merged when that is done.
        const double time = milliseconds([&] { machine.poll(); });
        // The title carries the round's number, so titles left from the round before don't count.
        if (std::ranges::count(model.notes(), title, &NoteMeta::title) != largeVault::noteCount)
            throw std::runtime_error("The poll missed some changes.");
        return time;
    };
    compare("poll", 9, pollAfterChangingAll, machine.floor(largeVault::loadNotesFloor), 3);
});

} // namespace
} // namespace wrenly::bench

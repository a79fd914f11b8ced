/*
 * Lets two machines act at random on one shared vault and checks that they end up agreeing with
 * the disk and with each other. act() makes one random move, and newWord() and forget() keep in
 * words what must still be stored somewhere. After 60 moves both machines save and poll, and their
 * lists are compared with what disk, a separate view of the same vault, reads. Random choices come
 * from a generator seeded with the test parameter.
 */
#include "tests/support/ModelFixture.h"

#include <fstream>
#include <random>
#include <set>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

/// Two people use one vault at random. They only ever add words, each of them once, so a word may leave the vault
/// only with a note that somebody deletes.
class SharedVaultTest : public testing::TestWithParam<unsigned> {
protected:
    SharedVaultTest() {
        for (Machine& machine : machines) {
            machine.addVault(disk->url());
            machine.unlock();
        }
    }

    // The bound must not be 0, so callers check for an empty list first or add one to the size.
    std::size_t below(std::size_t bound) { return random() % bound; }

    // The line break is not part of the word in the set. It separates words in a note, where
    // forget() and storedWords() split the text.
    QString newWord() { return *words.insert("w" + QString::number(++wordCount)).first + '\n'; }

    /// By creation, which unlike the order of the list does not depend on the random ids.
    std::optional<Uuid> anyNote(const AppModel& model) {
        for (const NoteMeta& note : disk->loadNotes())
            if (std::ranges::find(noteIDs, note.id) == noteIDs.end())
                noteIDs.push_back(note.id);
        // Deleted notes stay in noteIDs, so the choice is limited to what this model lists. That
        // may include a note which the other machine has deleted since this one last polled.
        std::vector<Uuid> listed;
        std::ranges::copy_if(noteIDs, std::back_inserter(listed), [&](const Uuid& id) {
            return std::ranges::find(model.notes(), id, &NoteMeta::id) != model.notes().end();
        });
        return listed.empty() ? std::nullopt : std::optional(listed[below(listed.size())]);
    }

    std::optional<Uuid> anyFolder(const AppModel& model) {
        const auto folders = model.tree().flattened();
        // The index one past the end stands for no folder: with 3 folders, below(4) returning 3
        // gives nullopt.
        const std::size_t index = below(folders.size() + 1);
        return index < folders.size() ? std::optional(folders[index].folder.id) : std::nullopt;
    }

    void forget(const QString& text) {
        for (const QString& word : text.split('\n'))
            words.erase(word);
    }

    void deleteNote(AppModel& model, const Uuid& note) {
        // The words must be read before the note goes. The stored text and the editor can differ,
        // as the editor may hold words not yet saved, so both are struck off. The other machine
        // may already have deleted the file, hence the check.
        if (disk->currentRevision(note))
            forget(toQString(disk->readNote(note).body));
        if (model.selectedID() == note)
            forget(model.editorText());
        model.deleteNote(note);
    }

    void actOnFolders(AppModel& model) {
        const auto folder = anyFolder(model);
        const std::size_t action = below(3);
        // The name shares the counter with the words, which makes it unique, but it is not added
        // to words.
        if (!folder || action == 0)
            model.newFolder(QString::number(++wordCount), folder);
        else if (action == 1)
            model.moveFolder(*folder, anyFolder(model));
        else
            model.deleteFolder(*folder);
    }

    void act(Machine& machine) {
        AppModel& model = machine.model;
        const auto note = anyNote(model);
        const std::size_t action = below(20);
        if (!model.vault())
            machine.unlock();
        else if (!note || action == 0)
            model.newNote(anyFolder(model), below(2) == 0 ? newWord() : QString());
        else if (action <= 6 && model.selectedID())
            machine.type(newWord());
        else if (action <= 9)
            model.openNote(note);
        else if (action <= 11)
            model.save();
        else if (action <= 13)
            machine.advance(3s);
        else if (action == 14)
            machine.poll();
        else if (action == 15)
            model.moveNote(*note, anyFolder(model));
        else if (action == 16)
            model.togglePin(note);
        else if (action == 17)
            deleteNote(model, *note);
        else if (action == 18)
            actOnFolders(model);
        else
            model.lock();
    }

    /// Polling tells writes apart by their file times, which move on only every few milliseconds.
    void waitForANewFileTime() const {
        // The probe lies beside the vault in the same temporary folder, so its times advance as
        // those of the vault's files do.
        const auto fileTime = [probe = folder / "probe"] {
            std::ofstream(probe) << 'x';
            return std::filesystem::last_write_time(probe);
        };
        for (const auto start = fileTime(); fileTime() == start;)
            std::this_thread::sleep_for(200us);
    }

    std::set<QString> storedWords() const {
        std::set<QString> stored;
        for (const NoteMeta& note : disk->loadNotes())
            for (const QString& word : toQString(disk->readNote(note.id).body).split('\n'))
                stored.insert(word);
        return stored;
    }

    TemporaryFolder folder;
    const std::shared_ptr<Vault> disk = Machine::makeVault(folder / "Shared", VaultStorage::shared);
    std::array<Machine, 2> machines;
    std::mt19937 random{GetParam()};
    std::vector<Uuid> noteIDs;
    std::set<QString> words;
    int wordCount = 0;
};

/// What a window shows of each note and folder.
std::set<std::string> shown(const std::vector<NoteMeta>& notes, const std::vector<FolderMeta>& folders) {
    // Sets make the comparison independent of list order, and the tree turns folder ids into
    // paths, so a moved folder also changes the lines of its notes.
    const FolderTree tree(folders, notes);
    std::set<std::string> lines;
    for (const NoteMeta& note : notes)
        lines.insert(note.id.lower() + (note.pinned ? " pinned " : " ") + toIso8601(note.modified) + " " + note.title +
                     " in " + tree.path(tree.resolvedFolder(note)));
    for (const FolderMeta& folder : folders)
        lines.insert(tree.path(folder.id));
    return lines;
}

TEST_P(SharedVaultTest, TwoMachinesAgreeAndLoseNoWord) {
    for (int round = 0; round < 5; ++round) {
        for (int step = 0; step < 60; ++step) {
            act(machines.at(below(2)));
            waitForANewFileTime();
        }
        for (Machine& machine : machines) {
            if (!machine.model.vault())
                machine.unlock();
            ASSERT_TRUE(machine.model.save());
        }
        // Polling starts only when both have saved. Otherwise the first machine would miss what
        // the second saves after it.
        for (Machine& machine : machines)
            machine.poll();
        waitForANewFileTime();

        for (const Machine& machine : machines)
            ASSERT_EQ(shown(machine.model.notes(), machine.model.folders()),
                      shown(disk->loadNotes(), disk->loadFolders()));
        // More may be stored than expected, because a word struck off at a deletion can return
        // when the other machine saves its copy.
        ASSERT_THAT(storedWords(), testing::IsSupersetOf(words));
    }
}

// The end of the range is excluded, so the seeds are 1 to 6.
INSTANTIATE_TEST_SUITE_P(Seeds, SharedVaultTest, testing::Range(1U, 7U));

} // namespace
} // namespace wrenly

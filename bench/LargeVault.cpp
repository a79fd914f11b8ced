/*
 * Builds the vaults that are measured, keeps them in the benchmark folder and makes copies for
 * cases that write. kept() returns a vault that is already there, or has build() write one under a
 * scratch name and then moves it into place. build() seals folders and notes with the new vault's
 * exported key and writes the records straight to their files. The texts come from a generator
 * with a fixed seed, while ids and dates differ from one build to the next.
 */
#include "bench/LargeVault.h"

#include "core/vault/Coding.h"
#include "core/vault/ItemKind.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace wrenly::bench::largeVault {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t noteSize = 2000;

constexpr std::array words{"the",    "garden", "of",     "a",       "meeting", "and",    "river", "to",
                           "budget", "in",     "letter", "Tuesday", "with",    "recipe", "for",   "window",
                           "travel", "is",     "quiet",  "project", "after",   "notes",  "Paris", "morning"};

// Taking remainders keeps the text the same with any standard library: the standard fixes what
// mt19937 yields, but not what the distributions make of it. A length of 3 gives the first word
// and two more; a length below 1 still gives one word.
std::string sentence(std::mt19937& random, int length) {
    std::string text = words[random() % words.size()];
    while (--length > 0)
        text.append(" ").append(words[random() % words.size()]);
    return text;
}

std::string noteText(std::mt19937& random, int number) {
    constexpr std::array lineStarts{"", "", "", "- ", "- [ ] ", "> ", "\n## "};
    std::string text = "# Note " + std::to_string(number) + ": " + sentence(random, 3) + "\n\n";
    if (number % 10 == 0)
        text += "Grüße from the café — “à bientôt” 🌿\n";
    // Adds whole lines, so a text ends somewhat above noteSize. The size is in bytes, and a letter
    // beyond ASCII takes several.
    while (text.size() < noteSize) {
        text += lineStarts[random() % lineStarts.size()];
        text += sentence(random, 12) + ".\n";
    }
    return number % 100 == 0 ? text.append(rareWord) : text;
}

/// Writes the files itself: the vault would sync each of them.
void build(const Path& at, int notes, int pinnedEvery, VaultStorage storage) {
    // `notes` must be at least 250: that makes 250 / 50 = 5 folders with 5 / 5 = 1 at the top, and
    // both counts are divisors below.
    const int folderTotal = notes / notesPerFolder;
    const SecretBytes key = Vault::create(at, password, "", storage, KDFParams::moderate())->exportKey();
    const auto store = [&](const ItemKind& kind, const Uuid& id, const std::string& plain) {
        std::ofstream file(at / kind.subfolder / kind.fileName(id), std::ios::binary);
        // The flush is part of the check, so a full disk shows here and not in the destructor,
        // which would keep silent about it.
        if (!(file << asText(sealRecord(asBytes(plain), key, kind.associatedData(id))) << std::flush))
            throw std::runtime_error("The large vault couldn't be written.");
    };
    const Date now = currentDate();
    std::mt19937 random(1);

    const int topLevelCount = folderTotal / 5;
    fs::create_directory(at / items::folder.subfolder);
    std::vector<Uuid> folders;
    for (int number = 0; number < folderTotal; ++number) {
        // Of 200 folders, 0 to 39 are at the top, and folder 87 goes into 87 % 40 = 7. A parent's
        // number is lower than its child's, so its id is already in the list.
        const auto parent = number < topLevelCount ? std::nullopt : std::optional(folders[number % topLevelCount]);
        const Uuid id = folders.emplace_back(Uuid::random());
        store(items::folder, id, coding::encode(FolderMeta{id, "Folder " + std::to_string(number), parent, now, now}));
    }
    for (int number = 0; number < notes; ++number) {
        const std::string text = noteText(random, number);
        // Each note is a minute older than the one before, so note 0 is the newest.
        const Date date = now - std::chrono::minutes(number + 1);
        // With a `pinnedEvery` of 1000, notes 999, 1999 and so on are pinned, which makes 10 of
        // 10,000.
        const NoteMeta meta{Uuid::random(), NoteMeta::titleFrom(text),    number % pinnedEvery == pinnedEvery - 1, date,
                            date,           folders[number % folderTotal]};
        store(items::noteBody, meta.id, text);
        store(items::noteMeta, meta.id, coding::encode(meta));
    }
}

Path scratchPath() {
    return Path(WRENLY_BENCH_FOLDER) / ("large-vault-" + Uuid::random().lower());
}

/// Waits for the disk, so that writing the files back does not fall into a measurement.
void settle(const Path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY);
    syncfs(descriptor);
    close(descriptor);
}

/// Builds the vault on first use.
Path kept(const std::string& name, int notes, int pinnedEvery, VaultStorage storage) {
    Path cached = Path(WRENLY_BENCH_FOLDER) / name;
    // Existence is the one thing checked: after a change to build(), a kept vault stays as it was
    // until its folder is removed.
    if (!Vault::exists(cached)) {
        const Path unfinished = scratchPath();
        build(unfinished, notes, pinnedEvery, storage);
        settle(unfinished);
        // The final name appears only once the vault is complete, so a build that was cut short is
        // not taken for a finished one. Both names lie in the same folder, which lets a plain
        // rename do.
        fs::rename(unfinished, cached);
    }
    return cached;
}

} // namespace

Path path() {
    return kept("large-vault", noteCount, 1000, VaultStorage::local);
}

Path sharedPath(int notes, int pinnedEvery) {
    // The name tells apart vaults made with different numbers: 100,000 notes with every 100th
    // pinned become "shared-vault-100000-pinned-every-100".
    const std::string pinned = pinnedEvery == 1000 ? "" : "-pinned-every-" + std::to_string(pinnedEvery);
    return kept("shared-vault-" + std::to_string(notes) + pinned, notes, pinnedEvery, VaultStorage::shared);
}

std::shared_ptr<Vault> open() {
    return Vault::unlock(path(), password);
}

Copy::Copy() : path_(scratchPath()) {
    fs::copy(largeVault::path(), path_, fs::copy_options::recursive);
    settle(path_);
}

Copy::~Copy() {
    // With an error code, remove_all() reports a failure there instead of throwing out of a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

} // namespace wrenly::bench::largeVault

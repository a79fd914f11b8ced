#include "app/platform/linux/Heap.h"
#include "core/vault/ItemKind.h"
#include "tests/support/Fixtures.h"
#include "tests/support/MemoryLimit.h"
#include "tests/support/ModelFixture.h"

#include <fstream>

namespace wrenly {
namespace {

using items::mebibyte;
using testing::IsSupersetOf;
using testing::UnorderedElementsAreArray;

/// What the reads of planted files may add to the program's memory at their peak, and keep afterwards.
constexpr std::size_t peakBound = 192 * mebibyte;
constexpr std::size_t keptBound = 16 * mebibyte;

/// AddressSanitizer holds freed blocks back, and keeps books of its own, so under it only the results are checked.
#ifdef WRENLY_ADDRESS_SANITIZER
constexpr bool measuresMemory = false;
#else
constexpr bool measuresMemory = true;
#endif

/// A line of /proc/self/status, in bytes.
std::size_t memoryStatus(std::string_view field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stoull(line.substr(field.size())) * 1024;
    throw std::runtime_error("The process's memory is not to be seen.");
}

/// How much more memory the process held at the peak of some work, and once it was over.
struct Growth {
    std::size_t peak = 0;
    std::size_t kept = 0;
};

Growth memoryGrowth(const std::function<void()>& work) {
    std::ofstream("/proc/self/clear_refs") << "5" << std::flush; // Brings the peak down to what is held now.
    const std::size_t before = memoryStatus("VmRSS:");
    work();
    const std::size_t after = memoryStatus("VmRSS:");
    return {memoryStatus("VmHWM:") - before, after > before ? after - before : 0};
}

/// Files planted by someone who can write to a shared vault, each within the size that is read, and each taking no
/// room on the disk. They start as a record does, so that each is decrypted before it fails.
class PlantedFilesTest : public ModelFixture {
protected:
    static constexpr int plantedCount = 30;

    PlantedFilesTest() {
        returnLargeBlocksWhenFreed(); // As the program does at start-up.
        model.setShared(true);
        for (int number = 0; number < 10; ++number) {
            const NoteMeta note = writeElsewhere("Good " + std::to_string(number) + "\nneedle");
            goodNotes.insert(note.id);
            goodTitles.push_back(note.title);
        }
        poll();
    }

    static void plant(const Path& file, std::size_t size) {
        putFile(file, "WRN1");
        std::filesystem::resize_file(file, size);
    }

    /// New notes with small texts and metadata of 4 MiB up to the most that is read of it.
    void plantMetadata() {
        constexpr std::size_t smallest = 4 * mebibyte;
        for (int number = 0; number < plantedCount; ++number) {
            const Uuid id = Uuid::random();
            disk->writeNote(id, "Planted");
            plant(vaultFolder / "notes" / (id.lower() + ".meta"),
                  smallest + (items::noteMeta.maxSize - smallest) * number / (plantedCount - 1));
        }
    }

    static void expectBounded(const Growth& growth) {
        if (!measuresMemory)
            return;
        EXPECT_LE(growth.peak, peakBound);
        EXPECT_LE(growth.kept, keptBound);
    }

    UuidSet goodNotes;
    std::vector<std::string> goodTitles;
};

TEST_F(PlantedFilesTest, APollReadsThemWithinBoundedMemory) {
    plantMetadata();
    expectBounded(memoryGrowth([&] { poll(); }));
    EXPECT_THAT(titles(), UnorderedElementsAreArray(goodTitles));
}

TEST_F(PlantedFilesTest, AnUnlockReadsThemWithinBoundedMemory) {
    model.lock();
    plantMetadata();
    expectBounded(memoryGrowth([&] { unlock(); }));
    EXPECT_THAT(titles(), IsSupersetOf(goodTitles));
}

TEST_F(PlantedFilesTest, AContentSearchReadsSwollenTextsWithinBoundedMemory) {
    std::vector<Uuid> swollen;
    swollen.reserve(plantedCount);
    for (int number = 0; number < plantedCount; ++number)
        swollen.push_back(writeElsewhere("Swollen " + std::to_string(number) + "\nneedle").id);
    poll();
    for (const Uuid& id : swollen)
        plant(vaultFolder / "notes" / (id.lower() + ".wrn"), maxNoteLength);

    model.setSearchContents(true);
    expectBounded(memoryGrowth([&] {
        model.setSearchText("needle");
        settle();
    }));
    EXPECT_EQ(model.contentMatches(), goodNotes);
}

} // namespace
} // namespace wrenly

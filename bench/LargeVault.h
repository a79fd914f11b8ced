#pragma once

#include "core/vault/Vault.h"

/// The vault that speed is measured on: 10,000 notes of about 2 KB in 200 folders, under the moderate key derivation.
/// Every tenth note has letters beyond ASCII.
namespace wrenly::bench::largeVault {

inline constexpr std::string_view password = "a vault for measuring";
inline constexpr int noteCount = 10'000;
inline constexpr int notesPerFolder = 50;
inline constexpr int folderCount = noteCount / notesPerFolder;

/// Ends every hundredth note, and occurs nowhere else.
inline constexpr std::string_view rareWord = "Xylophone";

/// Built on first use and kept in the build folder. Only for cases that write nothing.
Path path();

/// A shared vault of `noteCount` notes made the same way, of which every `pinnedEvery`th is pinned, also kept. Cases
/// may change its notes and folders, but leave as many of each as they found, and as many pinned.
Path sharedPath(int noteCount, int pinnedEvery = 1000);

/// Opens the vault at `path()`.
std::shared_ptr<Vault> open();

/// A copy to write to, on the same disk, removed when the object goes away.
class Copy {
public:
    Copy();
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;
    ~Copy();

    const Path& path() const { return path_; }

private:
    Path path_;
};

// Floors, made of bare system and OpenSSL calls on one thread. Each checks that it met every note.

/// Lists the notes, and reads and decrypts every metadata file.
void loadNotesFloor(const Path& vault, ByteView key);

/// Lists the notes, and reads and decrypts every text.
void readBodiesFloor(const Path& vault, ByteView key);

/// Lists the notes and folders, and asks for the status of every file.
void snapshotFloor(const Path& vault);

} // namespace wrenly::bench::largeVault

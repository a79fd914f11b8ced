/*
 * Builds test data along two routes. Vaults, notes and folders are made through the `Vault` API,
 * so they are stored as the program stores them, while the raw file helpers use standard streams
 * and so see and change exactly what lies on disk. Failures in those helpers surface as
 * `FileError`.
 */
#include "tests/support/Fixtures.h"

#include <fstream>
#include <sstream>

namespace wrenly {
namespace {

Date thisSecond() {
    return std::chrono::floor<std::chrono::seconds>(currentDate());
}

} // namespace

Path fixturePath(const Path& name) {
    return WRENLY_FIXTURES / name;
}

Path copyFixture(const Path& name, const Path& to) {
    std::filesystem::copy(fixturePath(name), to, std::filesystem::copy_options::recursive);
    return to;
}

Uuid sampleID(int number) {
    // Adding 100 pads to two digits: 7 gives "107", whose tail "07" ends the id. This suits 0 to
    // 99; 100 gives "200" and so repeats the id of 0.
    return Uuid::parse("abcdef00-0000-4000-8000-0000000000" + std::to_string(100 + number).substr(1)).value();
}

Bytes patternBytes(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

std::shared_ptr<Vault> createTestVault(const Path& at, VaultStorage storage) {
    return Vault::create(at, testPassword, "", storage, KDFParams::fastForTesting());
}

NoteMeta addNote(Vault& vault, std::string_view body, const std::optional<Uuid>& folder) {
    const Date now = thisSecond();
    NoteMeta meta{Uuid::random(), NoteMeta::titleFrom(body), false, now, now, folder};
    vault.writeNote(meta.id, body);
    vault.saveMeta(meta);
    return meta;
}

FolderMeta addFolder(Vault& vault, const std::string& name, const std::optional<Uuid>& parent) {
    const Date now = thisSecond();
    FolderMeta folder{Uuid::random(), name, parent, now, now};
    vault.saveFolder(folder);
    return folder;
}

std::string contentsOf(const Path& file) {
    const std::ifstream stream(file, std::ios::binary);
    if (!stream)
        throw FileError("read", file, errno);
    std::ostringstream contents;
    contents << stream.rdbuf();
    return std::move(contents).str();
}

void putFile(const Path& file, std::string_view contents) {
    // The flush belongs to the tested expression: text still in the buffer would otherwise be
    // written by the destructor, where a full disk goes unnoticed.
    if (!(std::ofstream(file, std::ios::binary) << contents << std::flush))
        throw FileError("write", file, errno);
}

std::map<std::string, std::string> filesUnder(const Path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder)] = contentsOf(entry.path());
    }
    return files;
}

} // namespace wrenly

/*
 * Does the bare work behind loading, reading and examining the large vault: listing folders,
 * reading files, AES-256-GCM through OpenSSL, and fstatat(). countFiles() walks a folder and
 * counts the files that its visitor accepts; decryptAll() accepts a file once its tag has been
 * verified. The totals are then held against the constants for the large vault, so a wrong key or
 * a missing folder ends in an exception and not in a fast time.
 */
#include "bench/LargeVault.h"

#include <dirent.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace wrenly::bench::largeVault {
namespace {

/// Returns how many of the folder's files `visit` answered true for.
template <typename Visit>
int countFiles(const Path& folder, Visit visit) {
    DIR* const stream = opendir(folder.c_str());
    // A folder that cannot be opened adds nothing to the count that expectAtLeast() checks.
    if (!stream)
        return 0;
    int count = 0;
    // Names that start with a dot, "." and ".." among them, are passed over without a visit.
    while (const dirent* entry = readdir(stream))
        count += entry->d_name[0] != '.' && visit(dirfd(stream), entry->d_name) ? 1 : 0;
    closedir(stream);
    return count;
}

void expectAtLeast(int expected, int count) {
    if (count < expected)
        throw std::runtime_error("A floor missed some of the vault's files.");
}

void decryptAll(const Path& vault, ByteView key, std::string_view extension, std::string_view label) {
    static const EVP_CIPHER* const aes = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    EVP_CIPHER_CTX* const context = EVP_CIPHER_CTX_new();
    // Both buffers are reused for all files. A record beyond 65,536 bytes would be read in part
    // and then fail its tag.
    Bytes record(65'536);
    Bytes plain(record.size());
    Bytes associated = toBytes(asBytes(label));
    associated.resize(label.size() + Uuid::textLength);

    const int count = countFiles(vault / "notes", [&](int folder, const char* name) {
        if (!std::string_view(name).ends_with(extension))
            return false;
        const int file = openat(folder, name, O_RDONLY);
        // 32 bytes surround the ciphertext: 4 that are not used here, a nonce of 12 and a tag of
        // 16. A file of 2,080 bytes holds 2,048 of ciphertext from byte 16, and its tag from byte
        // 2,064. A failed read gives -33, which the check on `size` below turns away.
        const int size = static_cast<int>(read(file, record.data(), record.size())) - 32;
        close(file);
        // The associated data is the label and then the id in capitals, while file names have it
        // in small letters. Only the id's part is overwritten for each file.
        std::transform(name, name + Uuid::textLength, &associated[label.size()],
                       [](char c) { return c >= 'a' ? c - 'a' + 'A' : c; });
        int written = 0;
        // The order matters: key and nonce, associated data (marked by the null output),
        // ciphertext, and the tag before the final call, which succeeds only if the tag matches.
        return size >= 0 && EVP_DecryptInit_ex2(context, aes, key.data(), &record[4], nullptr) == 1 &&
               EVP_DecryptUpdate(context, nullptr, &written, associated.data(), int(associated.size())) == 1 &&
               EVP_DecryptUpdate(context, plain.data(), &written, &record[16], size) == 1 &&
               EVP_CIPHER_CTX_ctrl(context, EVP_CTRL_AEAD_SET_TAG, 16, &record[16 + size]) == 1 &&
               EVP_DecryptFinal_ex(context, plain.data(), &written) == 1;
    });
    EVP_CIPHER_CTX_free(context);
    expectAtLeast(noteCount, count);
}

} // namespace

void loadNotesFloor(const Path& vault, ByteView key) {
    decryptAll(vault, key, ".meta", "wrenlyapp.meta.v1:");
}

void readBodiesFloor(const Path& vault, ByteView key) {
    decryptAll(vault, key, ".wrn", "wrenlyapp.note.v1:");
}

void snapshotFloor(const Path& vault) {
    const auto examine = [](int folder, const char* name) {
        struct stat status;
        return fstatat(folder, name, &status, 0) == 0;
    };
    // A note has two files, its text and its metadata, so 2 * 10,000 + 200 = 20,200 files are
    // expected.
    expectAtLeast(2 * noteCount + folderCount,
                  countFiles(vault / "notes", examine) + countFiles(vault / "folders", examine));
}

} // namespace wrenly::bench::largeVault

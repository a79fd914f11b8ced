/*
 * Forwards file operations to Linux system calls through virtual methods, on the object that
 * `current` picks: an installed replacement or else the real one. Failures stay in `errno`, and
 * nothing here retries an interrupted call, so both are left to the caller. Most methods are a
 * single call; renaming without replacing, linking an open file and listing a folder take more
 * care.
 */
#include "core/support/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace wrenly {
namespace {

// Not owned: whoever installs a replacement keeps it alive until another call to `install` takes
// it out.
std::atomic<FileSystem*> installed = nullptr;

} // namespace

FileSystem& FileSystem::current() {
    // Never destroyed, because a background task may still be writing while the process exits.
    static auto* const real = new FileSystem;
    // Loaded once, so that the test and the dereference see the same pointer.
    FileSystem* const replacement = installed;
    return replacement ? *replacement : *real;
}

void FileSystem::install(FileSystem* replacement) {
    installed = replacement;
}

int FileSystem::open(int folder, const char* path, int flags) {
    // The mode counts only when the call creates a file, which then is its owner's alone.
    // O_CLOEXEC keeps the descriptor from programs that the process starts.
    return ::openat(folder, path, flags | O_CLOEXEC | O_NOCTTY, S_IRUSR | S_IWUSR);
}

int FileSystem::close(int file) {
    return ::close(file);
}

ssize_t FileSystem::read(int file, void* buffer, std::size_t size) {
    return ::read(file, buffer, size);
}

ssize_t FileSystem::pread(int file, void* buffer, std::size_t size, off_t offset) {
    return ::pread(file, buffer, size, offset);
}

ssize_t FileSystem::write(int file, const void* bytes, std::size_t size) {
    return ::write(file, bytes, size);
}

int FileSystem::fsync(int file) {
    return ::fsync(file);
}

int FileSystem::fstat(int file, struct stat& status) {
    return ::fstat(file, &status);
}

int FileSystem::stat(int folder, const char* path, struct stat& status) {
    return ::fstatat(folder, path, &status, 0);
}

int FileSystem::linkStatus(int folder, const char* path, struct stat& status) {
    return ::fstatat(folder, path, &status, AT_SYMLINK_NOFOLLOW);
}

int FileSystem::rename(const char* source, const char* target) {
    return ::rename(source, target);
}

int FileSystem::renameNoReplace(const char* source, const char* target) {
    if (::renameat2(AT_FDCWD, source, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return 0;
    // These two mean that the flag is not supported. Any other error, EEXIST among them, is the
    // answer itself.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // Network file systems often cannot do that, but a second name cannot replace anything either.
    if (::link(source, target) == 0)
        return ::unlink(source);
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return -1;
    // Without hard links, there is only a look first, which another writer can slip past.
    struct stat status {};
    // `lstat` also finds a link that leads nowhere, which counts as taken. Its success sets no
    // error, so EEXIST is set by hand.
    if (::lstat(target, &status) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(source, target);
}

int FileSystem::renameInFolder(int folder, const char* source, const char* target) {
    return ::renameat2(folder, source, folder, target, RENAME_NOREPLACE);
}

int FileSystem::link(int file, const char* path) {
    // The entry in /proc is a link to the open file, and AT_SYMLINK_FOLLOW makes the new name one
    // for that file instead of for the entry. This works for a file that has no name yet.
    return ::linkat(AT_FDCWD, ("/proc/self/fd/" + std::to_string(file)).c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW);
}

int FileSystem::unlink(const char* path) {
    return ::unlink(path);
}

int FileSystem::unlinkAt(int folder, const char* path) {
    return ::unlinkat(folder, path, 0);
}

int FileSystem::removeFolderAt(int folder, const char* path) {
    return ::unlinkat(folder, path, AT_REMOVEDIR);
}

int FileSystem::mkdir(const char* path) {
    return ::mkdir(path, S_IRWXU);
}

int FileSystem::rmdir(const char* path) {
    return ::rmdir(path);
}

int FileSystem::list(int folder, std::vector<std::string>& names) {
    // A directory stream takes over its descriptor, so it gets one of its own.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return -1;
    // A null stream never reaches `closedir`, so the descriptor is closed by hand when `fdopendir`
    // fails.
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::fdopendir(own), ::closedir);
    if (!stream) {
        ::close(own);
        return -1;
    }
    while (true) {
        // `readdir` returns null both at the end and on an error, and only `errno` tells them
        // apart. It is cleared each time round because adding a name may change it.
        errno = 0;
        const dirent* entry = ::readdir(stream.get());
        if (!entry)
            return errno == 0 ? 0 : -1;
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    }
}

} // namespace wrenly

/*
 * Asks a rule about each file operation and either fails it with the rule's `errno` value or hands
 * it to the real `FileSystem`. Every override goes through `fails()`, which numbers the call,
 * names its operation and gives it a path to match. Calls that carry only a descriptor get their
 * path from `pathOf()`. Rule, call count and largest read share one mutex, since calls may come
 * from several threads.
 */
#include "tests/support/FailingFileSystem.h"

#include <fcntl.h>

#include <algorithm>
#include <thread>

namespace wrenly {

FailingFileSystem::FailingFileSystem() {
    install(this);
}

FailingFileSystem::~FailingFileSystem() {
    install(nullptr);
}

void FailingFileSystem::setRule(Rule rule) {
    const std::scoped_lock lock(mutex_);
    rule_ = std::move(rule);
}

void FailingFileSystem::fail(Operation operation, std::string pathEnding, int code) {
    // An empty ending matches every path. With the ending ".json", "a.json" fails and "a.json.tmp"
    // goes through.
    setRule([=, ending = std::move(pathEnding)](const Call& call) {
        return call.operation == operation && call.path.native().ends_with(ending) ? code : 0;
    });
}

void FailingFileSystem::failWrites(int code) {
    fail(writing, {}, code);
}

std::shared_ptr<const std::atomic<int>> FailingFileSystem::countExaminingHere(std::string pathEnding) {
    auto count = std::make_shared<std::atomic<int>>(0);
    // The rule and the caller share the counter, so it stays readable after another rule has
    // replaced this one. The thread is noted here, not when the rule runs.
    setRule([count, here = std::this_thread::get_id(), ending = std::move(pathEnding)](const Call& call) {
        if (call.operation == examining && std::this_thread::get_id() == here && call.path.native().ends_with(ending))
            ++*count;
        return 0;
    });
    return count;
}

int FailingFileSystem::callCount() const {
    const std::scoped_lock lock(mutex_);
    return callCount_;
}

std::size_t FailingFileSystem::largestRead() const {
    const std::scoped_lock lock(mutex_);
    return largestRead_;
}

// Takes the size as asked for, before `transferLimit_` cuts it and even if the read then fails.
void FailingFileSystem::noteRead(std::size_t size) {
    const std::scoped_lock lock(mutex_);
    largestRead_ = std::max(largestRead_, size);
}

Path FailingFileSystem::handleOf(int file) {
    return "/proc/self/fd/" + std::to_string(file);
}

// For a descriptor that leads nowhere, such as `AT_FDCWD`, this is an empty path. Joined with
// "a/b" it leaves plain "a/b", and an absolute path replaces the folder altogether.
Path FailingFileSystem::pathOf(int file) {
    std::error_code ignored;
    return std::filesystem::read_symlink(handleOf(file), ignored);
}

bool FailingFileSystem::fails(Operation operation, const Path& path) {
    const std::scoped_lock lock(mutex_);
    // Calls that fail are counted too. After three calls `callCount()` is 3, which is also the
    // number of the next one.
    const Call call{callCount_++, operation, path};
    // The rule runs with the mutex held, so it must not call back into this object: `callCount()`
    // or another file operation would deadlock.
    const int code = rule_ ? rule_(call) : 0;
    if (code != 0)
        errno = code;
    return code != 0;
}

int FailingFileSystem::open(int folder, const char* path, int flags) {
    // `O_RDONLY` has no bit of its own, so the test is for `O_WRONLY`, and every other open counts
    // as opening.
    return fails((flags & O_WRONLY) != 0 ? creating : opening, pathOf(folder) / path)
               ? -1
               : FileSystem::open(folder, path, flags);
}

int FailingFileSystem::close(int file) {
    // Has to be read before the close, after which the descriptor no longer leads to a path.
    const Path path = pathOf(file);
    const int result = FileSystem::close(file); // Even a close that fails gives up its descriptor.
    return fails(closing, path) ? -1 : result;
}

ssize_t FailingFileSystem::read(int file, void* buffer, std::size_t size) {
    noteRead(size);
    // With a limit of 4096, a request for 10000 bytes moves 4096 at most, so the caller has to
    // loop.
    return fails(reading, pathOf(file)) ? -1 : FileSystem::read(file, buffer, std::min(size, transferLimit_));
}

ssize_t FailingFileSystem::pread(int file, void* buffer, std::size_t size, off_t offset) {
    noteRead(size);
    return fails(reading, pathOf(file)) ? -1 : FileSystem::pread(file, buffer, std::min(size, transferLimit_), offset);
}

ssize_t FailingFileSystem::write(int file, const void* bytes, std::size_t size) {
    return fails(writing, pathOf(file)) ? -1 : FileSystem::write(file, bytes, std::min(size, transferLimit_));
}

int FailingFileSystem::fsync(int file) {
    // Not passed on: no test outlives a real power cut, and a real sync is slow.
    return fails(syncing, pathOf(file)) ? -1 : 0;
}

int FailingFileSystem::fstat(int file, struct stat& status) {
    return fails(examining, pathOf(file)) ? -1 : FileSystem::fstat(file, status);
}

int FailingFileSystem::stat(int folder, const char* path, struct stat& status) {
    return fails(examining, pathOf(folder) / path) ? -1 : FileSystem::stat(folder, path, status);
}

int FailingFileSystem::linkStatus(int folder, const char* path, struct stat& status) {
    return fails(examining, pathOf(folder) / path) ? -1 : FileSystem::linkStatus(folder, path, status);
}

int FailingFileSystem::rename(const char* source, const char* target) {
    // Only the target is matched. A rule for the source's name does not catch a rename.
    return fails(renaming, target) ? -1 : FileSystem::rename(source, target);
}

int FailingFileSystem::renameNoReplace(const char* source, const char* target) {
    return fails(renaming, target) ? -1 : FileSystem::renameNoReplace(source, target);
}

int FailingFileSystem::link(int file, const char* path) {
    return fails(creating, path) ? -1 : FileSystem::link(file, path);
}

int FailingFileSystem::unlink(const char* path) {
    return fails(removing, path) ? -1 : FileSystem::unlink(path);
}

int FailingFileSystem::renameInFolder(int folder, const char* source, const char* target) {
    return fails(renaming, pathOf(folder) / target) ? -1 : FileSystem::renameInFolder(folder, source, target);
}

int FailingFileSystem::unlinkAt(int folder, const char* path) {
    return fails(removing, pathOf(folder) / path) ? -1 : FileSystem::unlinkAt(folder, path);
}

int FailingFileSystem::removeFolderAt(int folder, const char* path) {
    return fails(removing, pathOf(folder) / path) ? -1 : FileSystem::removeFolderAt(folder, path);
}

int FailingFileSystem::mkdir(const char* path) {
    return fails(creating, path) ? -1 : FileSystem::mkdir(path);
}

int FailingFileSystem::rmdir(const char* path) {
    return fails(removing, path) ? -1 : FileSystem::rmdir(path);
}

int FailingFileSystem::list(int folder, std::vector<std::string>& names) {
    return fails(listing, pathOf(folder)) ? -1 : FileSystem::list(folder, names);
}

} // namespace wrenly

#pragma once

#include "core/support/FileSystem.h"
#include "core/support/Files.h"

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace wrenly {

/// The real disk with faults on demand. It stands under the core for as long as it exists, on every thread.
class FailingFileSystem : public FileSystem {
public:
    enum Operation { opening, creating, closing, reading, writing, syncing, examining, listing, renaming, removing };

    struct Call {
        int number = 0; ///< Counts from 0.
        Operation operation = opening;
        Path path; ///< For a rename, the target. A file is written under a temporary name and then renamed.
    };

    /// Answers the `errno` value that a call fails with, or 0 to let it through.
    using Rule = std::function<int(const Call&)>;

    FailingFileSystem();
    ~FailingFileSystem() override;

    /// Each of these replaces the rule before it.
    void setRule(Rule rule);
    void fail(Operation operation, std::string pathEnding = {}, int code = EIO);
    void failWrites(int code = ENOSPC);
    /// Fails nothing, and counts the checks of files whose paths end in `pathEnding` that the calling thread makes.
    std::shared_ptr<const std::atomic<int>> countExaminingHere(std::string pathEnding);
    void heal() { setRule({}); }

    /// No read or write moves more than this many bytes.
    void limitTransfers(std::size_t bytes) { transferLimit_ = bytes; }

    int callCount() const;

    /// The most bytes that a single read has asked for. It shows what a reader was ready to hold.
    std::size_t largestRead() const;

    int open(int folder, const char* path, int flags) override;
    int close(int file) override;
    ssize_t read(int file, void* buffer, std::size_t size) override;
    ssize_t pread(int file, void* buffer, std::size_t size, off_t offset) override;
    ssize_t write(int file, const void* bytes, std::size_t size) override;
    int fsync(int file) override;
    int fstat(int file, struct stat& status) override;
    int stat(int folder, const char* path, struct stat& status) override;
    int linkStatus(int folder, const char* path, struct stat& status) override;
    int rename(const char* source, const char* target) override;
    int renameNoReplace(const char* source, const char* target) override;
    int renameInFolder(int folder, const char* source, const char* target) override;
    int link(int file, const char* path) override;
    int unlink(const char* path) override;
    int unlinkAt(int folder, const char* path) override;
    int removeFolderAt(int folder, const char* path) override;
    int mkdir(const char* path) override;
    int rmdir(const char* path) override;
    int list(int folder, std::vector<std::string>& names) override;

protected:
    /// A path that leads to an open file, even to one without a name.
    static Path handleOf(int file);

private:
    static Path pathOf(int file);
    bool fails(Operation operation, const Path& path);
    void noteRead(std::size_t size);

    mutable std::mutex mutex_;
    Rule rule_;
    int callCount_ = 0;
    std::size_t transferLimit_ = SIZE_MAX;
    std::size_t largestRead_ = 0;
};

} // namespace wrenly

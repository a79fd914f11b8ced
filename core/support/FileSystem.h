#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace wrenly {

/// The system calls behind all of the core's file access, so that a test can put a failing disk in their place.
/// Each answers as its POSIX namesake does, with -1 and `errno` for a failure. `folder` is what a relative path
/// starts from. Everything but Files.cpp uses Files.h instead.
class FileSystem {
public:
    static FileSystem& current();

    /// Null brings back the real one. No file operation may be under way.
    static void install(FileSystem* replacement);

    virtual ~FileSystem() = default;

    virtual int open(int folder, const char* path, int flags);
    virtual int close(int file);
    virtual ssize_t read(int file, void* buffer, std::size_t size);
    virtual ssize_t pread(int file, void* buffer, std::size_t size, off_t offset);
    virtual ssize_t write(int file, const void* bytes, std::size_t size);
    virtual int fsync(int file);
    virtual int fstat(int file, struct stat& status);
    virtual int stat(int folder, const char* path, struct stat& status);

    /// Like `stat`, but of a link itself rather than of what it leads to.
    virtual int linkStatus(int folder, const char* path, struct stat& status);
    virtual int rename(const char* source, const char* target);

    /// Like `rename`, but fails with EEXIST when something is at `target`. On a file system that can neither do that
    /// nor make hard links, it looks first, and another writer can slip in between.
    virtual int renameNoReplace(const char* source, const char* target);

    /// Gives an open file the name `path`.

    /// Gives an entry of the open `folder` another name in it, and fails with EEXIST when something has that name.
    virtual int renameInFolder(int folder, const char* source, const char* target);
    virtual int link(int file, const char* path);
    virtual int unlink(const char* path);
    virtual int unlinkAt(int folder, const char* path);

    /// Removes an empty folder in the open `folder`.
    virtual int removeFolderAt(int folder, const char* path);
    virtual int mkdir(const char* path);
    virtual int rmdir(const char* path);

    /// Appends every name in the open folder but "." and "..".
    virtual int list(int folder, std::vector<std::string>& names);
};

} // namespace wrenly

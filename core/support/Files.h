#pragma once

#include "core/support/Bytes.h"
#include "core/support/Date.h"
#include "core/support/ReadBudget.h"
#include "core/support/ShownError.h"

#include <filesystem>
#include <stdexcept>

namespace wrenly {

using Path = std::filesystem::path;

/// A failed file operation. `what()` is a sentence for the user that names the file and the cause.
class FileError : public ShownError {
public:
    /// `verb` completes "Couldn't …", and `code` is an `errno` value.
    FileError(std::string_view verb, const Path& path, int code);

    int code() const { return code_; }
    bool isMissing() const;

private:
    int code_;
};

struct FileStatus {
    bool isFolder = false;
    std::int64_t size = 0;
    Date modified;
    bool isFile = false; ///< A regular file: not a folder, link, pipe or the like.
    /// Which file it is: a file put in place of another has other numbers, even with the same size and time.
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    /// When the system last changed anything of the file: its bytes, its times or its name. No program can set it, not
    /// even a sync service that gives the files it copies the times of their originals.
    Date statusChanged;

    bool operator==(const FileStatus&) const = default;
};

/// An open file, closed when it goes out of scope. Every operation throws `FileError`.
class File {
public:
    /// Refuses what is not a regular file: a pipe planted in a vault must not hang its reader.
    static File openForReading(const Path& path);

    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    std::int64_t size() const;

    /// Fills `buffer`, stopping short only at the end of the file. Returns the number of bytes read.
    std::size_t read(MutableByteView buffer);

    /// Reads on until there are `limit` bytes or the file ends. Whatever size the file claims, the buffer grows only
    /// with the bytes that arrive.
    Bytes readUpTo(std::size_t limit);

    std::size_t readAt(std::int64_t offset, MutableByteView buffer) const;

    void write(ByteView bytes);
    void sync();

    /// Unlike the destructor, this reports a failure.
    void close();

private:
    friend class OpenFolder;
    friend class PendingFile;

    File(const Path& path, int flags, std::string shownPath);

    /// A relative `path` starts from the open `folder`.
    File(const Path& path, int flags, std::string shownPath, int folder);

    int descriptor_;
    std::string shownPath_; ///< What errors name: for a temporary file, its destination.
};

/// A folder held open, which saves finding it again for each of thousands of files.
class OpenFolder {
public:
    explicit OpenFolder(const Path& path);

    /// Hidden ones included, in no particular order.
    std::vector<std::string> names() const;

    std::optional<FileStatus> status(const std::string& name) const;

    /// Of the entry itself: a link is not followed.
    std::optional<FileStatus> entryStatus(const std::string& name) const;

    /// What a single read gives: nearly always the whole of a small file, and nothing after a failure. Only for
    /// contents that prove themselves complete.
    Bytes peek(const std::string& name) const;

    /// A folder in this one. A link is not followed, so this stays below the folder.
    OpenFolder subfolder(const std::string& name) const;

    /// Removes a file of this folder, or a link itself. One that is not there is no failure. Durable once the folder
    /// is synced.
    void remove(const std::string& name);

    /// Gives the entry `from`, whatever it is, the name `to`, unless something has that name. False if either is so,
    /// or `from` has gone. Durable once the folder is synced.
    bool renameUnlessTaken(const std::string& from, const std::string& to);

    /// Removes an empty folder of this folder, as `remove` does a file.
    void removeFolder(const std::string& name);

    /// Makes the folder's list of names durable.
    void sync();

private:
    explicit OpenFolder(File handle) : handle_(std::move(handle)) {}

    File handle_;
};

/// A file that appears under its name only once it is complete and durable. Until then it is a hidden file beside
/// its destination, which is removed if the object goes away first. Only its owner may read it.
class PendingFile {
public:
    /// Picks a temporary name that no other writer uses.
    explicit PendingFile(const Path& destination);
    PendingFile(Path destination, Path temporary);

    /// For plaintext, which a crash must not leave where nobody looks: the file gets even its hidden name only once it
    /// is whole. A file system that cannot do that gets the usual hidden file.
    struct Nameless {};
    PendingFile(const Path& destination, Nameless);

    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    void write(ByteView bytes);

    /// Syncs and closes the temporary file, which leaves little that can fail in `commit()`.
    void finish();

    /// Finishes if need be, renames the file over its destination and syncs the folder. If only that last step
    /// fails, the new file is in place but may not outlast a power cut.
    void commit();

    /// Commits unless something is at the destination already. Then it leaves that alone and returns false, and this
    /// file stays pending.
    bool commitUnlessTaken();

    void abandon() noexcept;

private:
    bool moveIntoPlace(bool unlessTaken);

    Path destination_;
    Path temporary_;
    std::optional<File> file_;
    bool nameless_ = false;
    bool settled_ = false;
};

/// The whole file, or none if it holds more than `limit` bytes. The file's own word on its size is not taken, so a
/// sparse or lying one costs a buffer of `limit` + 1 bytes at most.
std::optional<Bytes> readFile(const Path& path, std::size_t limit);

/// Bytes that hold a share of a read budget for as long as they live.
struct BudgetedBytes {
    ReadBudget::Share share;
    Bytes bytes;
};

/// The same, read into a buffer of the size that the file has as it is opened, but of no more than `limit` + 1 bytes,
/// under a share of `budget` for that buffer. A file that has grown meanwhile is read again under a share for the
/// limit, so that no read goes beyond the share that it holds.
std::optional<BudgetedBytes> readFile(const Path& path, std::size_t limit, ReadBudget& budget);

/// Replaces `target` so that a reader, or a restart after a power cut, finds the old bytes or the new.
void writeAtomically(const Path& target, ByteView bytes);

/// Removes a file durably. One that is not there is no failure.
void removeFile(const Path& path);

/// Gives the file at `from` the name `to` in the same folder, durably, in one step that a reader or a power cut sees
/// whole: over whatever is there, or with `replace` false only while nothing is. Returns false when something was.
bool moveFile(const Path& from, const Path& to, bool replace);

/// Makes one folder durably unless it exists, and says whether it made it. Its parent has to exist.
bool createFolder(const Path& path);

/// Makes a folder together with the parents that it lacks. Adds those that it makes to `made`, outermost first, which
/// after a failure tells what to take back.
void createFolders(const Path& path, std::vector<Path>* made = nullptr);

/// Removes an empty folder durably. One that is not there is no failure; one that holds anything is left alone, and
/// that is a failure.
void removeFolder(const Path& path);

/// The names in a folder, hidden ones included, in no particular order.
std::vector<std::string> listFolder(const Path& path);

/// None when there is nothing at `path`, or it cannot be examined.
std::optional<FileStatus> fileStatus(const Path& path);

/// The same, of a link itself rather than of what it leads to.
std::optional<FileStatus> entryStatus(const Path& path);

/// Gives the entry at `from`, whatever it is, the name `to`, unless something has that name. False if either is so,
/// or `from` has gone. Not durable until the folder is synced.
bool renameUnlessTaken(const Path& from, const Path& to);

} // namespace wrenly

/*
 * Builds file handling that throws `FileError` on top of the bare calls of `FileSystem`, mostly
 * repeating reads, writes and syncs that a signal interrupts. `File` owns one descriptor, and
 * `OpenFolder` wraps a `File` to work on names relative to it. `PendingFile` takes new contents
 * through a fixed order: write to a temporary file, sync, close, rename, sync the folder. The free
 * functions at the end combine these, and those that promise durability sync the parent folder
 * after changing a name in it.
 */
#include "core/support/Files.h"

#include "core/support/FileSystem.h"
#include "core/support/TemporaryNames.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace wrenly {
namespace {

/// Without O_NONBLOCK, opening a pipe would wait for a writer. It means nothing to a regular file.
constexpr int readFlags = O_RDONLY | O_NONBLOCK;
// With O_EXCL, creation fails with EEXIST when anything has the name, even a link that leads
// nowhere.
constexpr int createFlags = O_WRONLY | O_CREAT | O_EXCL;
// With O_TMPFILE, the path to open is that of a folder, and the new file in it has no name.
constexpr int namelessFlags = O_WRONLY | O_TMPFILE;

// Looked up for each operation rather than kept, so that an installed replacement takes effect at
// once.
FileSystem& disk() {
    return FileSystem::current();
}

// `call` may run several times, so it has to be repeatable. Closing does not go through here:
// Linux frees the descriptor even when it reports EINTR, and a second try could close someone
// else's file.
template <typename Call>
auto uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR)
        result = call();
    return result;
}

// Call it straight after the failure, while `errno` still holds the cause. `Name` is a template
// parameter so that a string becomes a `Path` only once `errno` has been copied; the conversion
// could change it.
template <typename Name>
[[noreturn]] void fail(std::string_view verb, const Name& path) {
    const int code = errno;
    throw FileError(verb, path, code);
}

/// Calls `readSome` with the number of bytes read so far, until there are `size` of them or the file ends.
template <typename ReadSome>
std::size_t readFully(std::size_t size, const std::string& path, ReadSome readSome) {
    // A read may give fewer bytes than asked without being at the end, so only a count of zero
    // ends the loop early.
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = uninterrupted([&] { return readSome(done); });
        if (count < 0)
            fail("read", path);
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

// A path such as "a/b/" has an empty file name, and its parent path is "a/b".
Path withoutFinalSlash(const Path& path) {
    return path.has_filename() ? path : path.parent_path();
}

// The parent of "notes.txt" is ".", so that it can be opened. Both "/" and "." are their own
// parents, which ends the recursion in `createFolders`.
Path parentOf(const Path& path) {
    const Path parent = withoutFinalSlash(path).parent_path();
    return parent.empty() ? "." : parent;
}

// In the same folder, so that the later rename stays within one file system, as it must.
Path hiddenNameBeside(const Path& path) {
    return parentOf(path) / temporaryNames::random();
}

Date dateOf(const timespec& time) {
    // A time stamp can hold any number of seconds. A quarter of the range keeps the conversion to
    // microseconds from overflowing, and also the difference between two such dates.
    constexpr std::int64_t limit = std::chrono::duration_cast<std::chrono::seconds>(Date::duration::max()).count() / 4;
    const std::chrono::seconds seconds(std::clamp<std::int64_t>(time.tv_sec, -limit, limit));
    return Date(seconds + std::chrono::microseconds(time.tv_nsec / 1000));
}

// Any failure gives none, whatever its cause. When links are not followed, a link is neither a
// folder nor a file.
std::optional<FileStatus> statusAt(int folder, const char* path, bool followLinks = true) {
    struct stat status {};
    if ((followLinks ? disk().stat(folder, path, status) : disk().linkStatus(folder, path, status)) != 0)
        return std::nullopt;
    return FileStatus{S_ISDIR(status.st_mode), status.st_size, dateOf(status.st_mtim), S_ISREG(status.st_mode),
                      status.st_dev,           status.st_ino,  dateOf(status.st_ctim)};
}

bool isFolder(const Path& path) {
    const auto status = fileStatus(path);
    return status && status->isFolder;
}

} // namespace

FileError::FileError(std::string_view verb, const Path& path, int code)
    : ShownError("Couldn't " + std::string(verb) + " “" + withoutFinalSlash(path).filename().string() +
                 "”: " + std::generic_category().message(code) + "."),
      code_(code) {}

bool FileError::isMissing() const {
    return code_ == ENOENT;
}

File::File(const Path& path, int flags, std::string shownPath) : File(path, flags, std::move(shownPath), AT_FDCWD) {}

File::File(const Path& path, int flags, std::string shownPath, int folder) : shownPath_(std::move(shownPath)) {
    const auto open = [&] { return disk().open(folder, path.c_str(), flags); };
    // The flags used for writing here both contain O_WRONLY, and those for reading do not. The
    // `unlink` below takes no folder, which suits the writers, as they start from the working
    // directory.
    const bool creates = (flags & O_WRONLY) != 0;
    descriptor_ = uninterrupted(open);
    // Removed rather than emptied, so that a link planted under the name leads nowhere.
    if (descriptor_ < 0 && creates && errno == EEXIST && disk().unlink(path.c_str()) == 0)
        descriptor_ = uninterrupted(open);
    if (descriptor_ < 0)
        fail(creates ? "write" : "open", shownPath_);
}

File File::openForReading(const Path& path) {
    File file(path, readFlags, path);
    file.size(); // Throws for what is not a regular file.
    return file;
}

// The source is left with -1, which its destructor does not close.
File::File(File&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), shownPath_(std::move(other.shownPath_)) {}

// The old descriptor passes to `other`, whose destructor closes it.
File& File::operator=(File&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    std::swap(shownPath_, other.shownPath_);
    return *this;
}

File::~File() {
    if (descriptor_ >= 0)
        disk().close(descriptor_);
}

std::int64_t File::size() const {
    struct stat status {};
    if (disk().fstat(descriptor_, status) != 0)
        fail("read", shownPath_);
    // Besides giving the size, this is the check on which `openForReading` relies to turn away
    // folders, pipes and devices.
    if (!S_ISREG(status.st_mode))
        throw FileError("read", shownPath_, S_ISDIR(status.st_mode) ? EISDIR : ENOTSUP);
    return status.st_size;
}

std::size_t File::read(MutableByteView buffer) {
    return readFully(buffer.size(), shownPath_, [&](std::size_t done) {
        return disk().read(descriptor_, buffer.data() + done, buffer.size() - done);
    });
}

Bytes File::readUpTo(std::size_t limit) {
    constexpr std::size_t firstPiece = 16 * 1024;
    Bytes bytes;
    try {
        while (bytes.size() < limit) {
            // Each piece but the first is as large as those before it, so the buffer is never more than a first piece
            // or twice what the file has shown that it holds, nor more than `limit`.
            const std::size_t done = bytes.size();
            // With a limit of 100,000, the buffer grows to 16,384, 32,768, 65,536 and then 100,000
            // bytes.
            const std::size_t size = done + std::min(std::max(firstPiece, done), limit - done);
            bytes.reserve(size);
            bytes.resize(size);
            const std::size_t count = read(MutableByteView(bytes).subspan(done));
            // `read` stops short only at the end of the file, so there is no need for another
            // round.
            if (done + count < size) {
                bytes.resize(done + count);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        throw FileError("read", shownPath_, EFBIG);
    }
    return bytes;
}

// Leaves the file's position alone, so the same bytes can be read again, as the budgeted
// `readFile` does.
std::size_t File::readAt(std::int64_t offset, MutableByteView buffer) const {
    return readFully(buffer.size(), shownPath_, [&](std::size_t done) {
        return disk().pread(descriptor_, buffer.data() + done, buffer.size() - done, offset + static_cast<off_t>(done));
    });
}

void File::write(ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t count = uninterrupted([&] { return disk().write(descriptor_, bytes.data(), bytes.size()); });
        if (count < 0)
            fail("write", shownPath_);
        // Without this, a disk that keeps taking nothing would hold the loop forever.
        if (count == 0)
            throw FileError("write", shownPath_, ENOSPC);
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
}

void File::sync() {
    // Some network and user-space file systems cannot sync, folders above all. There is nothing more to ask of them.
    if (uninterrupted([&] { return disk().fsync(descriptor_); }) != 0 && errno != EINVAL && errno != ENOTSUP)
        fail("write", shownPath_);
}

void File::close() {
    // The descriptor is given up before the result is known, so neither a second call nor the
    // destructor closes it again. After EINTR it is closed already, so that is no failure.
    if (descriptor_ >= 0 && disk().close(std::exchange(descriptor_, -1)) != 0 && errno != EINTR)
        fail("close", shownPath_);
}

// O_DIRECTORY makes the open fail for anything that is not a folder.
OpenFolder::OpenFolder(const Path& path) : handle_(path, O_RDONLY | O_DIRECTORY, path) {}

std::vector<std::string> OpenFolder::names() const {
    std::vector<std::string> names;
    if (disk().list(handle_.descriptor_, names) != 0)
        fail("read", handle_.shownPath_);
    return names;
}

std::optional<FileStatus> OpenFolder::status(const std::string& name) const {
    return statusAt(handle_.descriptor_, name.c_str());
}

std::optional<FileStatus> OpenFolder::entryStatus(const std::string& name) const {
    return statusAt(handle_.descriptor_, name.c_str(), false);
}

Bytes OpenFolder::peek(const std::string& name) const {
    FileSystem& system = disk();
    const int file = system.open(handle_.descriptor_, name.c_str(), readFlags);
    if (file < 0)
        return {};
    std::array<std::uint8_t, 4096> buffer;
    // Not repeated after a signal or a short read, and at most 4,096 bytes. A failure gives -1,
    // which becomes an empty result below, as it does for a folder.
    const ssize_t count = system.read(file, buffer.data(), buffer.size());
    system.close(file);
    return {buffer.begin(), buffer.begin() + std::max<ssize_t>(count, 0)};
}

OpenFolder OpenFolder::subfolder(const std::string& name) const {
    return OpenFolder(File(name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, name, handle_.descriptor_));
}

void OpenFolder::remove(const std::string& name) {
    if (disk().unlinkAt(handle_.descriptor_, name.c_str()) != 0 && errno != ENOENT)
        fail("delete", name);
}

bool OpenFolder::renameUnlessTaken(const std::string& from, const std::string& to) {
    if (disk().renameInFolder(handle_.descriptor_, from.c_str(), to.c_str()) == 0)
        return true;
    // Both a taken name and a missing source are ordinary answers. A file system without support
    // for renaming this way ends in an exception, as `renameInFolder` has no fallback.
    if (errno != EEXIST && errno != ENOENT)
        fail("write", to);
    return false;
}

void OpenFolder::removeFolder(const std::string& name) {
    if (disk().removeFolderAt(handle_.descriptor_, name.c_str()) != 0 && errno != ENOENT)
        fail("delete", name);
}

void OpenFolder::sync() {
    handle_.sync();
}

PendingFile::PendingFile(const Path& destination) : PendingFile(destination, hiddenNameBeside(destination)) {}

// Relies on the order in which the members are declared: `file_` comes last and is opened with the
// two paths already moved into place.
PendingFile::PendingFile(Path destination, Path temporary)
    : destination_(std::move(destination)), temporary_(std::move(temporary)),
      file_(File(temporary_, createFlags, destination_)) {}

PendingFile::PendingFile(const Path& destination, Nameless)
    : destination_(destination), temporary_(hiddenNameBeside(destination)) {
    try {
        file_ = File(parentOf(destination_), namelessFlags, destination_);
        nameless_ = true;
    } catch (const FileError& error) {
        // EOPNOTSUPP is how a file system without nameless files answers. Then `nameless_` stays
        // false, and the file has its hidden name from the start.
        if (error.code() != EOPNOTSUPP)
            throw;
        file_ = File(temporary_, createFlags, destination_);
    }
}

PendingFile::~PendingFile() {
    abandon();
}

void PendingFile::write(ByteView bytes) {
    // After `finish` there is no file left, and `value` throws `std::bad_optional_access`.
    file_.value().write(bytes);
}

void PendingFile::finish() {
    // Finished already, so `commit` may follow an explicit `finish`, or a commit that found the
    // name taken.
    if (!file_)
        return;
    // The bytes are made durable before the file gets any name, so a name never leads to half a
    // file after a crash.
    file_->sync();
    if (nameless_) {
        if (disk().link(file_->descriptor_, temporary_.c_str()) != 0)
            fail("write", destination_);
        file_->sync(); // For its count of links.
    }
    file_->close();
    file_.reset();
}

void PendingFile::commit() {
    moveIntoPlace(false);
}

bool PendingFile::commitUnlessTaken() {
    return moveIntoPlace(true);
}

bool PendingFile::moveIntoPlace(bool unlessTaken) {
    finish();
    // Opened first, so that as little as possible can fail once the file has been replaced.
    OpenFolder folder(parentOf(destination_));
    const char* const from = temporary_.c_str();
    if ((unlessTaken ? disk().renameNoReplace(from, destination_.c_str())
                     : disk().rename(from, destination_.c_str())) != 0) {
        // `settled_` stays false, so the temporary file remains for another try, or for the
        // destructor to remove.
        if (unlessTaken && errno == EEXIST)
            return false;
        fail("write", destination_);
    }
    // Set before the sync, which may throw: by now the temporary name is gone, and the destructor
    // has nothing to remove.
    settled_ = true;
    folder.sync();
    return true;
}

// Does nothing to the disk after a commit or an earlier call. A nameless file that was never
// finished vanishes when it is closed, and the failure to unlink its unused name is ignored.
void PendingFile::abandon() noexcept {
    file_.reset();
    if (!std::exchange(settled_, true))
        disk().unlink(temporary_.c_str());
}

std::optional<Bytes> readFile(const Path& path, std::size_t limit) {
    // The extra byte tells a file of exactly `limit` bytes, which is returned, from a longer one,
    // which is not.
    Bytes bytes = File::openForReading(path).readUpTo(limit + 1);
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

std::optional<BudgetedBytes> readFile(const Path& path, std::size_t limit, ReadBudget& budget) {
    const File file = File::openForReading(path);
    // One byte more than the file holds shows that it has grown.
    const std::size_t claimed = static_cast<std::size_t>(std::max<std::int64_t>(file.size(), 0));
    // With a limit of 1,000 and a file of 100 bytes, the first round asks for 101 and gets 100,
    // which proves the end. If the file has grown to 500, all 101 arrive, and the second round
    // asks for 1,001 from the start. There is no third, because a full buffer of `limit` + 1 bytes
    // gives none.
    for (std::size_t size = std::min(claimed, limit) + 1;; size = limit + 1) {
        // Declared inside the loop, so that the first round's buffer and share are released before
        // the second share is taken.
        BudgetedBytes read{budget.take(size), {}};
        try {
            read.bytes.resize(size);
        } catch (const std::bad_alloc&) {
            throw FileError("read", path, EFBIG);
        }
        const std::size_t count = file.readAt(0, read.bytes);
        if (count < size) {
            read.bytes.resize(count);
            return read;
        }
        if (size > limit)
            return std::nullopt;
    }
}

// If writing or committing throws before the rename, the destructor removes the temporary file and
// `target` keeps its old bytes.
void writeAtomically(const Path& target, ByteView bytes) {
    PendingFile file(target);
    file.write(bytes);
    file.commit();
}

void removeFile(const Path& path) {
    if (disk().unlink(path.c_str()) == 0)
        OpenFolder(parentOf(path)).sync();
    else if (errno != ENOENT)
        fail("delete", path);
}

bool moveFile(const Path& from, const Path& to, bool replace) {
    // Opened first, so that as little as possible can fail once the file has moved.
    OpenFolder folder(parentOf(to));
    if ((replace ? disk().rename(from.c_str(), to.c_str()) : disk().renameNoReplace(from.c_str(), to.c_str())) != 0) {
        if (!replace && errno == EEXIST)
            return false;
        fail("write", to);
    }
    // Only the folder of `to` is synced, which is enough because both names lie in it.
    folder.sync();
    return true;
}

bool createFolder(const Path& path) {
    if (disk().mkdir(path.c_str()) == 0) {
        OpenFolder(parentOf(path)).sync();
        return true;
    }
    // Trying first and looking afterwards leaves no gap in which another process could make the
    // folder unnoticed. The code is saved first because `isFolder` may overwrite `errno`. A file
    // under that name therefore gives EEXIST, while a link to a folder passes.
    if (const int code = errno; !isFolder(path))
        throw FileError("create", path, code);
    return false;
}

// Parents come first: for "a/b/c" where only "a" exists, `made` receives "a/b" and then "a/b/c". A
// folder that another process makes in the meantime is not listed, since `createFolder` returns
// false for it.
void createFolders(const Path& path, std::vector<Path>* made) {
    if (isFolder(path))
        return;
    if (const Path parent = parentOf(path); parent != path)
        createFolders(parent, made);
    if (createFolder(path) && made)
        made->push_back(path);
}

void removeFolder(const Path& path) {
    // `rmdir` refuses a folder with anything in it, and that error is thrown.
    if (disk().rmdir(path.c_str()) == 0)
        OpenFolder(parentOf(path)).sync();
    else if (errno != ENOENT)
        fail("delete", path);
}

std::vector<std::string> listFolder(const Path& path) {
    return OpenFolder(path).names();
}

std::optional<FileStatus> fileStatus(const Path& path) {
    return statusAt(AT_FDCWD, path.c_str());
}

std::optional<FileStatus> entryStatus(const Path& path) {
    return statusAt(AT_FDCWD, path.c_str(), false);
}

bool renameUnlessTaken(const Path& from, const Path& to) {
    if (disk().renameNoReplace(from.c_str(), to.c_str()) == 0)
        return true;
    // Unlike `moveFile`, this returns false for a missing source too, and leaves the sync to the
    // caller.
    if (errno != EEXIST && errno != ENOENT)
        fail("write", to);
    return false;
}

} // namespace wrenly

#pragma once

#include "core/support/Files.h"
#include "core/vault/FolderMeta.h"
#include "core/vault/NoteMeta.h"
#include "core/vault/VaultChanges.h"
#include "core/vault/VaultError.h"
#include "core/vault/VaultHeader.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace wrenly {

class AttachmentReader;
class AttachmentWriter;
struct AttachmentMeta;
struct InboxImport;

namespace InboxCrypto {
class Reader;
}
struct ItemKind;

/// An open vault: a folder of encrypted files and the key to them. To lock it is to let go of the last reference.
///
/// The folder is the only state, so any operation may run on any thread. The one exception is the memory of the inbox
/// items that failed to import, which lasts as long as this object and is guarded. Operations on one item throw
/// `VaultError` or `FileError`; listings skip what they cannot read. A write is durable when it returns, and fails if
/// the vault's folder has gone. docs/vault-format.md describes the files.
class Vault {
public:
    // Opening, keys and settings: vault/Vault.cpp

    /// Whether the folder has a header file, valid or not.
    static bool exists(const Path& at);
    static VaultHeader readHeader(const Path& at);

    /// Throws `hintTooLong` for a hint that would make the header longer than a header is read, as does a password
    /// change. A create that throws leaves none of the files and folders that it made.
    static std::shared_ptr<Vault> create(const Path& at, std::string_view password, std::string_view hint,
                                         VaultStorage storage, const KDFParams& kdf);
    static std::shared_ptr<Vault> unlock(const Path& at, std::string_view password);
    static std::shared_ptr<Vault> unlock(const Path& at, ByteView rawKey);

    const Path& url() const { return url_; }

    /// As this object last read or wrote it.
    VaultHeader header() const;
    VaultStorage storage() const { return header().resolvedStorage(); }
    SecretBytes exportKey() const { return key_; }

    /// Wraps the same vault key anew; no other file changes. Like the settings, it starts from the header on disk,
    /// so that it keeps what another machine has changed.
    void changePassword(std::string_view current, std::string_view newPassword, std::string_view hint,
                        const KDFParams& kdf);
    void setStorage(VaultStorage storage);
    void setStripMetadata(bool strip);

    // Format upgrades: vault/VaultUpgrades.cpp

    /// Brings the vault to the current format, and tells whether there was anything to do.
    bool migrateIfNeeded();

    // Notes: vault/VaultNotes.cpp

    StoredNote readNote(const Uuid& id) const;

    /// Throws `noteTooLong` for a text of more than `maxNoteLength` bytes.
    NoteRevision writeNote(const Uuid& id, std::string_view body);

    /// Whether the text passes `test`, for a search on many threads. It spares a search the hashing of every note, and
    /// the text is tested under the share of the read budget that its file took, so that what the test makes of it is
    /// counted too; `test` must read nothing itself. Throws as `readNote` does.
    bool bodyMatches(const Uuid& id, const std::function<bool(std::string_view)>& test) const;

    /// None when the text's file cannot be read. Nothing is decrypted.
    std::optional<NoteRevision> currentRevision(const Uuid& id) const;

    NoteMeta readMeta(const Uuid& id) const;
    void saveMeta(const NoteMeta& meta);
    void deleteNote(const Uuid& id);

    /// How many writes and deletions of a note's text or metadata through this object had ended, or begun, when
    /// asked. A write is counted as begun before it touches a file, and as ended once it has returned or thrown.
    std::uint64_t noteWritesEnded() const { return noteWritesEnded_; }
    std::uint64_t noteWritesBegun() const { return noteWritesBegun_; }

    /// Runs `task(i)` for every i below `count`, on whichever threads it likes, and returns once all have run.
    using ForEach = std::function<void(std::size_t count, const std::function<void(std::size_t)>& task)>;

    /// Every note that has a text, in no particular order. Lost or damaged metadata is rebuilt from the text.
    /// The records are decrypted through `forEach` if one is given, so a caller may spread them over its threads.
    std::vector<NoteMeta> loadNotes(const ForEach& forEach = {});

    /// Seals a text that could not be written, so that it can wait in memory for the vault's next unlock.
    Bytes sealNote(const Uuid& id, std::string_view body) const;
    std::string openNote(const Uuid& id, ByteView record) const;

    // Folders: vault/VaultFolders.cpp

    FolderMeta readFolder(const Uuid& id) const;
    /// Throws `nameTooLong` for a name that would make the record longer than a record is read.
    void saveFolder(const FolderMeta& folder);
    std::vector<FolderMeta> loadFolders() const;

    /// Throws `folderNotEmpty` while a note or folder on disk names it. Every note's metadata is decrypted for that,
    /// through `forEach` if one is given.
    void deleteFolder(const Uuid& id, const ForEach& forEach = {});

    // Noticing changes: vault/VaultSnapshots.cpp

    VaultSnapshot snapshot() const;
    /// Leaves out every file that the system may have changed since `since`, which a comparison then takes for new.
    /// Lists read at `since` and stamps taken later then miss no change between the two: a file rewritten meanwhile
    /// would bear the stamp of a change that the lists do not hold. The status-change time tells, which the system
    /// alone sets; a file that changed just before `since` may be left out too.
    VaultSnapshot snapshotUnchangedSince(Date since) const;
    static VaultChanges changes(const VaultSnapshot& from, const VaultSnapshot& to);

    // Attachments: attachments/VaultAttachments.cpp

    /// Is told the fraction done after each chunk. Answering false ends the operation with `CancellationError`.
    using Progress = std::function<bool(double)>;

    /// Throw `nameTooLong`, before anything is written, for a name that would make the record longer than a record is
    /// read.
    AttachmentMeta addAttachment(const Path& from, const std::optional<std::string>& name, const std::string& type,
                                 const Progress& progress = {});
    AttachmentMeta addAttachment(ByteView data, const std::string& name, const std::string& type, const Uuid& id,
                                 Date created);
    void saveAttachmentMeta(const AttachmentMeta& meta);
    AttachmentMeta attachmentMeta(const Uuid& id) const;
    std::unique_ptr<AttachmentReader> openAttachment(const Uuid& id) const;

    /// The files that hold an attachment, its record first, whether they are there or not. Nothing is read.
    std::vector<Path> attachmentFiles(const Uuid& id) const;
    std::vector<AttachmentMeta> loadAttachments() const;

    /// The bytes that attachments take up on disk.
    std::int64_t attachmentsSize() const;
    void deleteAttachment(const Uuid& id);

    /// Writes an unencrypted copy. A failure leaves `to` as it was.
    void exportAttachment(const Uuid& id, const Path& to) const;

    /// The attachments that notes link. None unless every note could be read, since one that could not may link any.
    std::optional<UuidSet> referencedAttachments() const;

    /// Deletes the older attachments that are not referenced, and returns their number.
    int collectGarbage(const UuidSet& referenced, Date createdBefore);

    // What writers cut short leave: attachments/VaultLeftovers.cpp

    /// Removes the hidden files that the program's writers leave when they are cut short, if nothing has written them
    /// since `writtenBefore`, from the vault's folder and the subfolders that it writes. Returns their number. Only
    /// names of the writers' own shapes are touched: vault files, other hidden files and other folders stay, and a file
    /// still being written is newer than that. Whatever is planted at such a name goes too: a link itself, never what
    /// it leads to, and a folder with all that it holds, following no link in it. So does a folder under the name of
    /// a note's, folder's or attachment's file, which would stop every write of it. What cannot be listed or removed
    /// is passed over.
    int removeLeftovers(Date writtenBefore);

    // Versions that a sync service set aside: attachments/VaultSetAside.cpp

    /// A conflict copy made of a note's text that a sync service had set aside, and the title of that note's text (of
    /// the version's, where the note has none any more).
    struct SetAsideCopy {
        std::string noteTitle;
        NoteMeta copy;
    };

    /// A note whose text and metadata a sync service kept from two different writings, as when one machine rewrote
    /// the text and another moved the note: its metadata gives the title of a text that it no longer has.
    struct Mistitled {
        NoteMeta stored;   ///< As it was read.
        std::string title; ///< Of the text that was read with it.
        NoteRevision text;
    };

    /// What settling the versions set aside made and found.
    struct SetAsideSettled {
        std::vector<SetAsideCopy> copies;
        std::vector<Mistitled> mistitled;
    };

    /// Settles the versions that a sync service set aside when two machines changed one item apart: the files in
    /// "notes" and "attachments" whose names begin with an item's id but are not its own, and which open under that
    /// id's label or, for an attachment's file, with the key of such a record. A note's text that differs from the
    /// note's, or whose note has no text any more, becomes a conflict copy in the note's folder, titled with `host`,
    /// and its file goes once the copy is durable; one with the note's text just goes. An attachment whose record and
    /// file do not open together in full (every chunk, and the size that the record gives), where a version of either
    /// set aside opens in full with the other, or where neither is in place and versions of both set aside open
    /// together in full, gets that pair in place, the record first, and once it is whole the versions set aside go.
    /// No other file is touched, and the other versions of metadata wait for the clean-up.
    ///
    /// Where a note has any such file, the service has chosen between two of its versions, file by file; if the
    /// note's metadata then gives another title than its text, it is mistitled (and nothing is written for it here, so
    /// that a thread which writes the note meanwhile loses nothing: see `retitle`).
    ///
    /// Files that it reads and leaves, and the item files that they depend on, are stamped in `passedOver`, and are
    /// read again only once one of those stamps changes. So are an attachment's own record and file once they open
    /// together in full, which are then not read again for what is put beside them.
    SetAsideSettled settleSetAside(std::string_view host, VaultSnapshot& passedOver);

    /// Gives a mistitled note the title of its text, unless its text or metadata has changed since they were read.
    /// Returns the metadata stored, if any. Throws what reading and writing the metadata throw.
    std::optional<NoteMeta> retitle(const Mistitled& note);

    /// Removes the versions of note metadata, folders, attachment records and attachment files that a sync service
    /// set aside, as `settleSetAside` finds them, once the item's own files open (an attachment's in full), if nothing
    /// has written them since `writtenBefore`. Returns their number.
    int removeSetAside(Date writtenBefore);

    // The inbox: attachments/VaultInbox.cpp

    static constexpr std::string_view inboxDir = "inbox";

    /// The folder that imported notes go to. Its id is the same in every vault.
    static const Uuid inboxFolderID;

    Path inboxURL() const { return url_ / inboxDir; }

    /// The private inbox keys by key id.
    std::map<Bytes, SecretBytes> inboxSecrets() const;

    /// The public key that items are to be written for. Makes a key pair if the vault has none.
    Bytes ensureInboxKey();

    /// The item files in these folders, by name.
    static std::vector<Path> inboxItems(const std::vector<Path>& folders);

    /// Turns the items of the inbox, and of the folders in `also`, into notes. An item that has failed is counted
    /// again without being read while its file stays as it was then.
    InboxImport importInbox(const std::vector<Path>& also = {});

private:
    Vault(Path url, VaultHeader header, SecretBytes key);

    /// Reads the header from disk, lets `change` edit it, and adopts it once it is written.
    void updateHeader(const std::function<void(VaultHeader&)>& change);

    void migrateVersion1();
    /// The metadata to write, for each text that opens and whose own does not.
    std::vector<NoteMeta> version1Notes() const;
    void bumpVersion(std::int64_t to, std::string_view backup);

    /// For a note whose metadata did not load: reads it again with care, and failing that rebuilds it.
    std::optional<NoteMeta> recoverMeta(const Uuid& id);

    /// Metadata for a note whose own is lost. None when its text cannot be read either.
    std::optional<NoteMeta> rebuildMeta(const Uuid& id, bool store);

    /// Stores the chunks that `fill` appends, under a new key. If it throws, nothing has changed.
    AttachmentMeta writeAttachment(AttachmentMeta meta, const std::function<void(AttachmentWriter&)>& fill);
    void replaceAttachment(const AttachmentMeta& meta, AttachmentWriter& writer);

    /// Stores the chunks that `fill` appends as the attachment of an inbox item, in `meta.key`, which is the item's
    /// `InboxCrypto::attachmentKey`; other sessions and machines may be storing the same item at the same time. Only a
    /// record or a file in that key proves an import of the item: the file is put only where nothing is, or beside
    /// such a record, and the record only where nothing is, or beside such a file in place of a damaged record. What
    /// is at either place otherwise stays as it is, and this throws `corrupted`. Returns once record and file open
    /// together, whoever wrote them. `fill` is called once at most.
    AttachmentMeta writeImportedAttachment(const AttachmentMeta& meta,
                                           const std::function<void(AttachmentWriter&)>& fill);

    /// The record of the attachment `meta.id`, if its key is `meta.key` and its file opens with it.
    std::optional<AttachmentMeta> importedAttachment(const AttachmentMeta& meta) const;

    /// Once an attachment opens, removes the hidden files that writers of its id left when they were cut short. One
    /// that is still at work elsewhere then finds its file gone, and the attachment in place.
    void removeUnfinishedCopies(const Uuid& id) const;

    /// False while the note's own text is there but cannot be read, so that there is nothing to compare with.
    bool settleSetAsideText(const Uuid& id, const Path& file, std::string_view host, std::vector<SetAsideCopy>& copies);
    /// None when the note's metadata gives its text's title, or either does not open.
    std::optional<Mistitled> mistitled(const Uuid& id) const;
    /// For an attachment whose own record and file were just found not to open together in full. False when no
    /// version set aside makes it whole.
    bool settleSetAsideAttachment(const Uuid& id, const std::vector<std::string>& names);
    /// The record of a version set aside, if it is one of this id's.
    std::optional<AttachmentMeta> setAsideRecord(const Uuid& id, const Path& file) const;
    std::optional<AttachmentMeta> recordIn(const Uuid& id, ByteView record) const;
    /// Whether a version set aside opens as a record of this attachment, which is then the user's.
    bool hasSetAsideRecord(const Uuid& id) const;
    bool opensUnder(const ItemKind& kind, const Uuid& id, const Path& file) const;
    /// Whether the attachment's own record and file open together in full.
    bool ownOpensInFull(const Uuid& id) const;

    /// Whether a note of the vault links the attachment of this id.
    using IsLinked = std::function<bool(const Uuid&)>;

    std::string importBody(InboxCrypto::Reader& item, const IsLinked& isLinked);
    /// The record that the item's attachment has, in the key that only the item and the vault key give.
    AttachmentMeta attachmentOfItem(const InboxCrypto::Reader& item) const;
    /// Adopts the item's attachment where it opens in the item's key, and otherwise stores it unless a note links an
    /// attachment of its id.
    AttachmentMeta importAttachment(InboxCrypto::Reader& item, const IsLinked& isLinked);
    /// None if another session has made the note meanwhile.
    std::optional<NoteMeta> importNote(InboxCrypto::Reader& item, const IsLinked& isLinked);

    /// For an item whose note another session has made, found with `text` or later: makes that session's work
    /// durable so that the item can go. Throws unless the attachment that the note links opens in the item's key.
    void settleImported(InboxCrypto::Reader& item, const std::optional<std::string>& text);
    void ensureInboxFolder();

    /// Whether `file` failed before and `status` shows it as it was then.
    bool hasFailed(const Path& file, const std::optional<FileStatus>& status);

    /// Remembers `file` as it was before it failed, or forgets it with none.
    void rememberFailure(const Path& file, const std::optional<FileStatus>& status);
    void forgetFailedItemsBut(const std::vector<Path>& items);

    /// Counts one write of a note from its construction to its destruction.
    class NoteWrite;

    // The files of items: vault/VaultItems.cpp

    Path itemURL(const ItemKind& kind, const Uuid& id) const;

    /// The ids that have a file of this kind, in no particular order. Empty when the subfolder cannot be listed.
    std::vector<Uuid> listFiles(const ItemKind& kind) const;

    /// Throws `corrupted` for a file longer than any of its kind.
    Bytes readRecordFile(const ItemKind& kind, const Uuid& id) const;

    /// The same, with the share of the process's read budget that the record takes. Whatever is made of the record
    /// is to be made while it is held, and without reading any other record meanwhile.
    BudgetedBytes readBudgetedRecord(const ItemKind& kind, const Uuid& id) const;
    SecretBytes readItem(const ItemKind& kind, const Uuid& id) const;

    /// Seals and stores `plain`, making the subfolder if need be. Returns the record as it lies on disk.
    Bytes writeItem(const ItemKind& kind, const Uuid& id, ByteView plain);

    /// Makes a folder such as "inbox/keys" unless it exists, and returns its whole path. Throws `FileError` if the
    /// vault is no longer where it was opened.
    Path createSubfolder(const Path& subfolder);

    const Path url_;
    const SecretBytes key_;
    std::mutex updateMutex_;         ///< Held through a whole update, so that no update undoes another.
    mutable std::mutex headerMutex_; ///< Held only to copy the header.
    VaultHeader header_;
    std::mutex failedItemsMutex_;
    std::map<Path, FileStatus> failedItems_; ///< Each inbox item that failed, as its file was before it was read.
    std::atomic<std::uint64_t> noteWritesBegun_ = 0;
    std::atomic<std::uint64_t> noteWritesEnded_ = 0;
};

} // namespace wrenly

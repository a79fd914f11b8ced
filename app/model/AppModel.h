#pragma once

#include "app/model/AutoLockMonitor.h"
#include "app/model/BiometricKeyStore.h"
#include "app/model/CancelToken.h"
#include "app/model/SidebarItem.h"
#include "app/model/VaultRegistry.h"
#include "app/platform/Scheduler.h"
#include "core/attachments/AttachmentMeta.h"
#include "core/text/FormatAction.h"
#include "core/vault/FolderTree.h"
#include "core/vault/Vault.h"

#include <QObject>
#include <QStringList>

#include <unordered_map>

class QKeyEvent;
class QMimeData;

namespace wrenly {

class Platform;

/// A note asked for from outside the window. While the vault is locked it waits for the unlock.
struct QuickCapture {
    std::optional<QString> clipboard; ///< None for an empty note.

    bool operator==(const QuickCapture&) const = default;
};

/// The state of the application, and everything that can be done to it. The windows show it and call it; they hold no
/// state of their own beyond what is on screen.
///
/// For the main thread only. Operations do not throw: a failure becomes `errorMessage()`, unless the operation takes a
/// completion to report it to. Each property has a signal, which comes once the whole model is consistent again. A
/// setter of the search or of a vault's name given what the model holds does nothing and sends nothing; the vault
/// settings are written and announced again even so, so that a switch that did not take springs back.
class AppModel : public QObject {
    Q_OBJECT

public:
    /// The model of the running program, on `Platform::current()`.
    static AppModel& shared();

    explicit AppModel(Platform& platform, QObject* parent = nullptr);
    ~AppModel() override;

    Platform& platform() const { return platform_; }

    /// A failure or a notice for the user. There is one at a time.
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    void clearErrorMessage();

    // Choosing, opening and locking a vault: AppModelVaults.cpp

    const VaultRegistry& registry() const { return registry_; }
    const std::optional<Uuid>& selectedVaultID() const { return selectedVaultID_; }
    std::optional<VaultEntry> selectedVault() const { return registry_.entry(selectedVaultID_); }
    const std::optional<QString>& hint() const { return hint_; }
    bool isCreatingVault() const { return isCreatingVault_; }
    void setCreatingVault(bool creating);

    /// Null while locked.
    const std::shared_ptr<Vault>& vault() const { return vault_; }

    /// True while a vault is being created or unlocked.
    bool isBusy() const { return isBusy_; }

    void refreshHint();
    void selectVault(const Uuid& id);
    void addExistingVault();
    void removeVault(const Uuid& id);
    void renameVault(const Uuid& id, const QString& name);
    void chooseVaultLocation(std::function<void(Path)> chosen);

    /// Creates a vault, registers it and opens it.
    void createVault(const Path& at, const QString& name, const QString& password, const QString& hint, bool shared);
    void unlock(const QString& password);
    void unlockWithTouchID();

    /// Starts a Touch ID unlock if one is possible and would not pester the user.
    void autoPromptTouchID();

    /// Saves, and forgets the key and all that was decrypted. Nothing can prevent it.
    void lock();

    const std::optional<QuickCapture>& pendingCapture() const { return pendingCapture_; }
    void quickCapture(bool fromClipboard);
    void clearPendingCapture();

    // Settings of the open vault: AppModelSettings.cpp

    bool isSharedVault() const;
    bool stripsMetadata() const;
    bool touchIDEnabled() const { return touchIDEnabled_; }

    void changePassword(const QString& current, const QString& newPassword, const QString& hint, Completion<> done);
    void setShared(bool shared);
    void setStripMetadata(bool strip);
    void enableTouchID();
    void disableTouchID();

    // Changes made on other machines: AppModelPolling.cpp

    void pollChanges();

    // The list, the search and the selection: AppModelSelection.cpp

    /// Pinned first, then newest first.
    const std::vector<NoteMeta>& notes() const { return notes_; }
    const std::vector<FolderMeta>& folders() const { return folders_; }
    const FolderTree& tree() const { return tree_; }

    /// What the tree's last change was, for a view that follows it rather than rebuilding. `number` counts the changes.
    struct TreeChange {
        std::uint64_t number = 0;
        bool whole = false; ///< Anything may have changed.
        UuidSet notes;      ///< Whose entries changed, came or went.
        /// Folders that went, with nothing in them, and the folder that held each.
        std::unordered_map<Uuid, std::optional<Uuid>> emptyFolders;
        /// Of the notes in `notes` that the tree held before the change, the folder that held each; and of those that
        /// it holds after, the folder that holds each. None stands for the top level.
        std::unordered_map<Uuid, std::optional<Uuid>> formerFolders;
        std::unordered_map<Uuid, std::optional<Uuid>> folders;
    };
    const TreeChange& lastTreeChange() const { return lastTreeChange_; }

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    bool searchContents() const { return searchContents_; }
    void setSearchContents(bool search);
    /// The texts are searched on other threads, and the matches come once that is done: until then they are those of
    /// the search before. A newer search, or the end of searching, cancels one under way.
    const UuidSet& contentMatches() const { return contentMatches_; }
    std::vector<NoteMeta> filteredNotes() const;

    const std::optional<SidebarItem>& sidebarSelection() const { return sidebarSelection_; }

    /// The open note.
    const std::optional<Uuid>& selectedID() const { return selectedID_; }
    std::optional<NoteMeta> selectedNote() const;
    std::optional<Uuid> selectedFolderID() const;

    /// Where a new note or folder goes.
    std::optional<Uuid> currentFolderID() const;

    /// What a click in the sidebar asks for. The selection stays where it is if the open note cannot be saved.
    void select(const std::optional<SidebarItem>& item);

    // Notes: AppModelNotes.cpp and AppModelSaving.cpp

    /// No id closes the open note.
    void openNote(const std::optional<Uuid>& id, const std::optional<SidebarItem>& selection = {});
    void newNote(const std::optional<Uuid>& folder, const QString& text = {});

    /// Writes the open note's edits, as a new note if another machine has changed this one. False if they are still
    /// unsaved.
    bool save();

    /// Whether quitting now would lose text: edits not yet saved, or those that a lock could not save.
    bool hasUnsavedText() const { return hasUnsavedEdits() || !sealedEdits_.empty(); }

    /// No id means the open note.
    void togglePin(const std::optional<Uuid>& id = {});
    void deleteNote(const std::optional<Uuid>& id = {});

    // The editor: AppModelEditor.cpp

    /// Why the editor's text changed.
    enum class TextChange {
        typed,  ///< The editor reported it, and so shows it already.
        edited, ///< A command changed it, which the user may undo.
        loaded, ///< It is another note's, or was read anew: no undo leads back.
    };

    const QString& editorText() const { return editorText_; }

    /// Reports that the user replaced `range` with `text`, and schedules the save.
    void editText(TextRange range, const QString& text);

    const std::optional<TextRange>& editorSelection() const { return editorSelection_; }
    void setEditorSelection(const std::optional<TextRange>& selection);
    bool showPreview() const { return showPreview_; }
    void setShowPreview(bool show);

    bool canFormat() const { return selectedID_ && !showPreview_; }
    void applyFormat(FormatAction action);

    /// Puts `text` on a line of its own after the selection, and saves.
    void insertAtCursor(const QString& text);

    /// Puts `text` in place of the selection, and saves.
    void replaceSelection(const QString& text);

    // Folders: AppModelFolders.cpp

    const UuidSet& collapsedFolders() const { return collapsedFolders_; }
    void setCollapsed(const Uuid& folder, bool collapsed, bool expandAncestors = false);

    void newFolder(const QString& name, const std::optional<Uuid>& parent);
    void renameFolder(const Uuid& id, const QString& name);
    /// The vault's own check, for notes on disk that name the folder, runs on other threads. The folder goes from the
    /// lists when that is done.
    void deleteFolder(const Uuid& id);
    void moveNote(const Uuid& id, const std::optional<Uuid>& target);
    void moveFolder(const Uuid& id, const std::optional<Uuid>& target);

    /// True if any of the payloads named something to move.
    bool handleDrop(const QStringList& payloads, const std::optional<Uuid>& target);

    // Attaching files: AppModelAttaching.cpp

    /// From 0 to 1 while files are being attached or pasted.
    const std::optional<double>& attachProgress() const { return attachProgress_; }
    CancelToken& attachCancel() const { return *attachCancel_; }

    /// Files so large that the user is asked first.
    const std::optional<std::vector<Path>>& pendingLargeAttach() const { return pendingLargeAttach_; }
    void clearPendingLargeAttach();

    void chooseAttachments();
    void attach(std::vector<Path> files);
    void startAttaching(std::vector<Path> files);

    // Attachments in the vault: AppModelAttachments.cpp

    /// Decrypts a whole attachment. It stays in memory while the note is open.
    void attachmentData(const Uuid& id, Completion<QByteArray> done);
    void exportAttachment(const AttachmentMeta& meta);
    void copyAttachment(const AttachmentMeta& meta);
    void removeMetadata(const AttachmentMeta& meta);

    // Pasting: AppModelPaste.cpp

    /// Has the paste key go to `pasteAttachments()` first in every widget that has `noteEditorProperty` set.
    void installPasteMonitor();
    static constexpr const char* noteEditorProperty = "isNoteEditor";

    /// Takes over a paste that holds files or pictures. False leaves it to the editor.
    bool pasteAttachments();

    // What other programs share: AppModelInbox.cpp

    struct SharedImage {
        QByteArray png;
        QString name;
    };
    using SharedThing = std::variant<QString, SharedImage, std::vector<Path>>;

    static std::optional<SharedThing> sharedThing(const QMimeData& pasteboard);
    static std::optional<QByteArray> pastedImageData(const QMimeData& pasteboard);

    /// The number of items that wait for the chosen vault, also while it is locked.
    int pendingInboxCount() const;

    /// Encrypts into the chosen vault's inbox. `done` learns when that is on disk, or the message shown instead.
    void saveShared(SharedThing thing, Completion<> done = {});

signals:
    void errorMessageDidChange();
    void registryDidChange();
    void selectedVaultIDDidChange();
    void hintDidChange();
    void isCreatingVaultDidChange();
    void vaultDidChange();
    void isBusyDidChange();
    void pendingCaptureDidChange();
    void vaultSettingsDidChange();
    void touchIDEnabledDidChange();
    void notesDidChange();
    void foldersDidChange();
    void treeDidChange();
    void searchTextDidChange();
    void searchContentsDidChange();
    void contentMatchesDidChange();
    void sidebarSelectionDidChange();
    void selectedIDDidChange();
    void editorTextDidChange(wrenly::AppModel::TextChange change);
    void editorSelectionDidChange();
    void showPreviewDidChange();
    void collapsedFoldersDidChange();
    void attachProgressDidChange();
    void pendingLargeAttachDidChange();
    void inboxDidChange();

    /// A shared vault has been polled: a file that could not be read before may have arrived since.
    void vaultWasPolled();

private:
    // Signals and failures: AppModel.cpp

    using Signal = void (AppModel::*)();

    /// Holds signals back until the outermost `Update` ends. Every operation and callback that changes more than one
    /// thing begins with one. Handlers may call any operation, `lock()` included, so nothing that was read from the
    /// model before an outermost `Update` ended can be relied on after it.
    class Update {
    public:
        explicit Update(AppModel& model);
        Update(const Update&) = delete;
        Update& operator=(const Update&) = delete;
        ~Update();

    private:
        AppModel& model_;
    };

    /// Sends a signal, once, when the current `Update` ends; at once if there is none.
    void announce(Signal signal);
    bool sendNextSignal();

    /// Sets a property, and announces it if that changes it.
    template <typename T>
    void assign(T& property, std::type_identity_t<T> value, Signal signal) {
        if (property == value)
            return;
        property = std::move(value);
        announce(signal);
    }

    /// A message that gives away what is in the vault needs a stand-in, which replaces it when the vault locks.
    void report(const QString& message, const std::optional<QString>& whileLocked = {});
    void reportUnlessCancelled(const std::exception_ptr& error);

    /// Runs `work`. If it throws, reports the failure after `prefix` and returns false.
    bool attempt(const QString& prefix, const std::function<void()>& work);

    /// The key of the user defaults under which the chosen vault, of which there has to be one, keeps a setting.
    QString vaultDefaultsKey(QLatin1String prefix) const;

    // AppModelVaults.cpp

    struct LoadedVault;
    using VaultProducer = std::function<std::shared_ptr<Vault>()>;

    /// False if another vault is being opened.
    bool beginOpening();
    void failOpening(const std::exception_ptr& error);

    /// Runs `produce` on another thread. `entry` then names the vault's registry entry.
    void openVault(VaultProducer produce, std::function<Uuid()> entry);

    /// From here until the lock, `selectedVaultID_` is the open vault's entry.
    void publishVault(LoadedVault loaded, const Uuid& entry);
    void chooseVault(const std::optional<Uuid>& id);
    void createCapturedNote(const QuickCapture& capture);

    // AppModelSettings.cpp

    /// Writing any part of the header also takes over what other machines have changed in it.
    void headerWasWritten();

    // AppModelPolling.cpp

    /// What a poll found in the files.
    struct PolledFiles;

    /// The first poll reads whatever differs from `seen`.
    void startPolling(VaultSnapshot seen);
    /// The first poll reads whatever has changed since the lists were read. The files are stamped on another thread.
    void startPollingFromNow();

    /// Also drops what a poll under way would have found.
    void stopPolling();

    /// Stamps the files on another thread, then merges what changed.
    void readFiles();
    void mergeChanges(PolledFiles polled);
    /// Puts in the list the conflict copies that the reading made of versions that a sync service set aside, and
    /// gives the notes that it found mistitled the titles of their texts.
    void keepSetAsideVersions(const Vault::SetAsideSettled& settled);
    void mergeNotes(const VaultChanges& changes);
    void mergeOpenNote(const VaultChanges& changes);

    // AppModelSelection.cpp

    /// Null if the note is not listed. Valid until the list changes.
    const NoteMeta* findNote(const Uuid& id) const;

    /// Adds these entries to the list, each in place of any with its id, and brings order and tree up to date.
    void putNotes(std::vector<NoteMeta> entries);
    void removeNotes(const UuidSet& ids);
    void sortNotes();
    /// Puts `notes` in list order, as a stable sort does.
    static void sortNotes(std::vector<NoteMeta>& notes);
    void rebuildTree();
    /// `tree` is built from the lists as they are.
    void setTree(FolderTree tree);

    /// After the entries `gone` have left the list and those at `came` have come into it.
    void updateTree(const std::vector<NoteMeta>& gone, const std::vector<std::size_t>& came);
    void updateContentMatches();

    /// The same, where only the texts of `rewritten` may have changed since the last search.
    void rematch(const UuidSet& rewritten);
    /// Searches the stored texts of `notes` for what the search field holds, on other threads, and then makes the
    /// matches those found and `kept`, where the note open by then counts as the editor holds its text.
    void searchStoredTexts(std::vector<Uuid> notes, UuidSet kept);
    void setSidebarSelection(const std::optional<SidebarItem>& item);

    // AppModelNotes.cpp

    /// Puts a note into the editor, as it was just read or written.
    void showNote(const Uuid& id, const QString& text, const std::optional<NoteRevision>& revision);

    /// Saves the open note, discards it if it is blank, and closes it. False, with the note still open, if it cannot
    /// be saved.
    bool leaveNote();
    void discardIfEmpty();

    /// Does not save.
    void closeNote();

    /// The note's metadata on disk, where another machine may have changed it; failing that, `entry`.
    /// A stored date has whole seconds. Where it is only `known` rounded, `known` keeps the item's place in the list.
    static Date refined(Date stored, Date known);
    NoteMeta latestMeta(const NoteMeta& entry) const;

    // AppModelSaving.cpp

    /// Edits that could not be written before their vault was locked.
    struct SealedEdits {
        Path vault;
        Uuid note;
        Bytes record;
        std::optional<NoteRevision> revision;
    };

    bool hasUnsavedEdits() const;

    /// Starts the wait for the next save anew.
    void editorTextChanged();
    void writeOpenNote(const NoteMeta& entry);
    void keepConflictCopy(const NoteMeta& edited);
    /// One notice for all the copies made of the versions that a sync service had set aside.
    void reportSetAsideCopies(const std::vector<Vault::SetAsideCopy>& copies);
    std::string hostName() const;
    void sealUnsavedEdits();
    void saveSealedEdits();

    // AppModelEditor.cpp

    /// Neither saves nor schedules a save.
    void setEditorText(QString text, TextChange change);
    void announceText(TextChange change);

    // AppModelFolders.cpp

    /// Brings the tree up to date as well, and unselects a folder that has gone.
    void setFolders(std::vector<FolderMeta> folders);
    void reloadFolders();
    /// Whether the folders listed are these, in whatever order.
    bool listsFolders(const std::vector<FolderMeta>& folders) const;

    /// Takes a deleted folder out of the lists.
    void dropFolder(const Uuid& id);
    struct FolderDeletion;
    void reloadLists(std::optional<std::vector<NoteMeta>> notes, std::vector<FolderMeta> folders);
    bool changeFolder(const Uuid& id, const QString& failure, const std::function<void(FolderMeta&)>& change);
    void reveal(const std::optional<Uuid>& folder);
    QString collapsedFoldersKey() const;
    void restoreCollapsedFolders();

    // AppModelJobs.cpp

    /// Background work whose result belongs in the note that it began in, whatever is open or locked by its end.
    struct NoteJob {
        std::shared_ptr<Vault> vault;
        Uuid note;
    };

    /// Both need an open note.
    std::shared_ptr<NoteJob> beginJob();
    std::shared_ptr<NoteJob> beginJobWithProgress();
    void endJob(const std::shared_ptr<NoteJob>& job);
    void setAttachProgress(const std::optional<double>& progress);
    bool hasJob(const Uuid& note) const;

    /// Lets jobs follow the user's text into a conflict copy.
    void moveJobs(const Uuid& from, const Uuid& to);

    /// Also true if the vault has been locked and unlocked since.
    bool isOpen(const Vault& vault) const;
    bool isOpen(const NoteJob& job) const;

    void insertLinks(const NoteJob& job, const QString& links);
    void appendToClosedNote(const NoteJob& job, const QString& text);

    /// Does nothing to a note that has been deleted.
    void editClosedNote(const NoteJob& job, const std::function<QString(const QString&)>& edit);

    /// Shows `message`, which names something in `vault`, only for as long as that vault is open.
    void reportNaming(const Vault& vault, const QString& message, const QString& nameless);

    // AppModelAttaching.cpp

    static void removeFolders(std::vector<Path>& paths);

    // AppModelAttachments.cpp

    void startExport(const Uuid& id, const Path& to);
    void relink(const NoteJob& job, const Uuid& from, const Uuid& to);
    void cleanAttachmentsIfDue();

    // AppModelInbox.cpp

    /// When an import tells of what it could not do.
    enum class InboxNotice { always, ifChanged };

    std::optional<QByteArray> storedInboxKey(const Uuid& entry) const;

    /// Keeps the open vault's public key for sharing while it is locked, and imports what waits, then calls `then`.
    void publishInboxKey(const std::function<void()>& then = {});

    /// Given the notes that an import made, which are listed by then; none if the vault was closed meanwhile.
    using ImportDone = std::function<void(const std::vector<NoteMeta>&)>;
    struct InboxRequest {
        InboxNotice when;
        ImportDone then;
    };
    struct ImportedInbox;

    /// Imports the open vault's inbox on another thread, and then calls `then` on this one. Imports run one at a
    /// time: one asked for while another is under way follows it, for all that were asked for meanwhile.
    void importInbox(InboxNotice when, ImportDone then = {});
    void startInboxImport();
    /// Tells of the import, and lists the notes that it made.
    std::vector<NoteMeta> takeImport(Outcome<std::optional<ImportedInbox>> imported, InboxNotice when);
    /// Lists `notes`, which an import made in the open vault, and the "Inbox" folder if it is not listed yet.
    void listImported(const std::vector<NoteMeta>& notes);

    Platform& platform_;

    int updateDepth_ = 0;
    std::vector<Signal> pendingSignals_;
    std::optional<TextChange> pendingTextChange_;

    std::optional<QString> errorMessage_;
    std::optional<QString> errorMessageWhileLocked_;

    VaultRegistry registry_;
    std::optional<Uuid> selectedVaultID_;
    std::optional<QString> hint_;
    bool isCreatingVault_ = false;
    std::shared_ptr<Vault> vault_;
    bool isBusy_ = false;
    bool userLeftWhileBusy_ = false;
    bool touchIDEnabled_ = false;
    std::optional<QuickCapture> pendingCapture_;
    AutoLockMonitor autoLock_{platform_};
    BiometricKeyStore keyStore_{platform_};
    Date lockedAt_ = distantPast;
    Date lastAutoPrompt_ = distantPast;

    std::unique_ptr<Timer> pollTimer_;
    VaultSnapshot lastSnapshot_; ///< Empty while a poll reads the files.
    /// When the lists began to be read from the disk, by the system's clock. Since then they have changed only with
    /// the model's own writes and the merges of polls.
    Date listsRead_;
    std::uint64_t pollNumber_ = 0; ///< Counts the starts and stops of polling.
    bool isReadingFiles_ = false;
    VaultSnapshot setAsidePassedOver_; ///< Moved to a poll while it reads the files.

    std::vector<NoteMeta> notes_;
    /// Where `findNote` last found a note: most lookups are of the open note, again and again.
    mutable std::size_t foundNote_ = 0;
    std::vector<FolderMeta> folders_;
    FolderTree tree_;
    TreeChange pendingTreeChange_; ///< Since `treeDidChange` was last sent.
    TreeChange lastTreeChange_;
    std::uint64_t treeChanges_ = 0;
    UuidSet collapsedFolders_;
    QString searchText_;
    bool searchContents_ = false;
    UuidSet contentMatches_;
    std::shared_ptr<CancelToken> contentSearch_; ///< Null while no content search is under way.
    std::optional<SidebarItem> sidebarSelection_;

    std::optional<Uuid> selectedID_;
    QString editorText_;
    std::optional<TextRange> editorSelection_;
    bool showPreview_ = false;
    std::optional<QString> savedText_; ///< The open note's text as last read or written, if that is known.
    std::optional<NoteRevision> loadedRevision_;
    std::unique_ptr<Timer> saveTask_;
    std::vector<SealedEdits> sealedEdits_;

    std::optional<double> attachProgress_;
    std::optional<std::vector<Path>> pendingLargeAttach_;
    std::shared_ptr<CancelToken> attachCancel_ = std::make_shared<CancelToken>();
    std::vector<std::shared_ptr<NoteJob>> jobs_;
    std::unordered_map<Uuid, QByteArray> attachmentCache_;
    std::unique_ptr<QObject> pasteMonitor_;
    std::optional<QString> lastInboxNotice_;
    bool isImportingInbox_ = false;
    std::vector<InboxRequest> inboxRequests_; ///< Waiting for the import under way, if any.
    struct MadeInVault {
        Path vault;
        std::vector<NoteMeta> notes;
    };
    /// Made by imports that ended while a vault was being opened, after it may have read its lists.
    std::vector<MadeInVault> madeWhileOpening_;
};

} // namespace wrenly

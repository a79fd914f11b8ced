/*
 * Takes a vault from the chosen registry entry to open lists and back to the locked screen.
 * Creating and unlocking share one path: beginOpening raises isBusy_, openVault reads everything
 * in a scheduler job, and publishVault puts the result into the model. An opening that got past
 * beginOpening ends by lowering isBusy_, either in failOpening or at the end of openVault's
 * completion. lock() undoes what publishVault set up and is also its first step, so an already
 * open vault is saved and closed before another takes its place. Quick captures that arrive while
 * locked wait in pendingCapture_ until publishVault makes a note of them.
 */
#include "app/model/AllCores.h"
#include "app/model/AppModel.h"
#include "app/model/Text.h"
#include "app/platform/Biometrics.h"
#include "app/platform/Conversions.h"
#include "app/platform/Panels.h"
#include "app/platform/Pasteboard.h"
#include "app/platform/Platform.h"
#include "app/platform/SessionMonitor.h"

#include <utility>

namespace wrenly {
namespace {

using namespace std::chrono_literals;

// Counted from lockedAt_, which lock() sets.
constexpr auto quietAfterLock = 2s;
// Counted from the last automatic prompt, whatever came of it. A prompt that the user asks for
// does not count.
constexpr auto quietAfterPrompt = 30s;

} // namespace

/// All that is read from disk before a vault is shown.
struct AppModel::LoadedVault {
    // Runs in the scheduler's job, so it works on its arguments alone and touches no member of
    // AppModel. Whatever it throws reaches openVault's completion as the error, and nothing has
    // been published by then.
    static LoadedVault load(std::shared_ptr<Vault> vault, std::string_view host) {
        vault->migrateIfNeeded();
        VaultSnapshot passedOver;
        Vault::SetAsideSettled settled = vault->settleSetAside(host, passedOver);
        // Nothing else writes this vault's notes before it is shown.
        for (const Vault::Mistitled& note : settled.mistitled) {
            // One note that cannot be retitled must not keep the whole vault shut. Other kinds of
            // exception still end the opening.
            try {
                vault->retitle(note);
            } catch (const std::runtime_error&) {
                // Listed as it is, and retitled at a later unlock or poll.
            }
        }
        // The snapshot comes first, so that the first poll finds whatever changes while the lists are being read.
        VaultSnapshot snapshot = vault->storage() == VaultStorage::shared ? vault->snapshot() : VaultSnapshot();
        // Taken before the notes are read, so a note written during the reading has a stamp no
        // earlier than this.
        const Date listed = currentDate();
        std::vector<NoteMeta> notes = vault->loadNotes(onAllCores);
        sortNotes(notes);
        std::vector<FolderMeta> folders = vault->loadFolders();
        FolderTree tree(folders, notes);
        // The values stand in the order of the fields below. The tree has to be built before this,
        // because notes and folders are moved from here.
        return {std::move(settled.copies), std::move(passedOver), std::move(snapshot), listed,
                std::move(notes),          std::move(folders),    std::move(tree),     std::move(vault)};
    }

    // Handed to reportSetAsideCopies once the vault is shown.
    std::vector<Vault::SetAsideCopy> copies;
    VaultSnapshot setAsidePassedOver;
    // Left empty unless the vault is shared.
    VaultSnapshot snapshot;
    /// By the system's clock, which stamps the files.
    Date listed;
    std::vector<NoteMeta> notes; ///< In list order.
    std::vector<FolderMeta> folders;
    FolderTree tree;
    std::shared_ptr<Vault> vault;
};

void AppModel::setCreatingVault(bool creating) {
    assign(isCreatingVault_, creating, &AppModel::isCreatingVaultDidChange);
}

// Reads the hint from the vault's header, which needs no password. The old hint goes first, so
// with no vault chosen, or a header that cannot be read, there is no hint rather than another
// vault's.
void AppModel::refreshHint() {
    hint_.reset();
    if (const auto entry = selectedVault()) {
        if (auto header = Outcome<VaultHeader>::of([&] { return Vault::readHeader(registry_.resolvedURL(*entry)); }))
            hint_ = toQString(header.value().hint);
    }
    announce(&AppModel::hintDidChange);
}

// Does not look at vault_, unlike selectVault, because publishVault needs it in the middle of an
// opening. An empty id means that no vault is left to choose.
void AppModel::chooseVault(const std::optional<Uuid>& id) {
    const Update update(*this);
    assign(selectedVaultID_, id, &AppModel::selectedVaultIDDidChange);
    refreshHint();
}

// Ignored while a vault is open, since the chosen entry has to stay that of the open vault.
void AppModel::selectVault(const Uuid& id) {
    if (vault_)
        return;
    const Update update(*this);
    clearErrorMessage();
    chooseVault(id);
}

// The folder is checked before it is registered, so a wrong choice leaves the registry as it was.
// The entry is named after the folder: one called Work is listed as "Work". If a vault is open,
// the new entry is added but not selected.
void AppModel::addExistingVault() {
    const Panels::Texts texts{"Add Vault", "Choose a folder that contains a WrenlyNotes vault."};
    platform_.panels().chooseFolder(texts, false, [this](const Path& folder) {
        if (!Vault::exists(folder)) {
            report(VaultError(VaultError::notAVault).what());
            return;
        }
        const Update update(*this);
        const Uuid id = registry_.add(folder, pathToQString(VaultRegistry::standardized(folder).filename())).id;
        announce(&AppModel::registryDidChange);
        setCreatingVault(false);
        selectVault(id);
    });
}

// May come while a vault is being opened. openVault then finds the entry gone and drops what it
// has loaded.
void AppModel::removeVault(const Uuid& id) {
    // The open vault's settings and inbox key are kept under the chosen entry, which therefore has to stay.
    if (vault_)
        return;
    const Update update(*this);
    registry_.remove(id);
    announce(&AppModel::registryDidChange);
    const auto next = registry_.current();
    chooseVault(next ? std::optional(next->id) : std::nullopt);
}

// Compared after trimming, so " Work " given to an entry called "Work" changes nothing, and a name
// of blanks is ignored.
void AppModel::renameVault(const Uuid& id, const QString& name) {
    const QString newName = trimmed(name);
    const auto entry = registry_.entry(id);
    if (newName.isEmpty() || !entry || entry->name == newName)
        return;
    registry_.rename(id, newName);
    announce(&AppModel::registryDidChange);
}

void AppModel::chooseVaultLocation(std::function<void(Path)> chosen) {
    const Panels::Texts texts{"Choose",
                              "Choose where to create the vault. A folder named after the vault is made inside it."};
    platform_.panels().chooseFolder(texts, true, std::move(chosen));
}

// The entry is added in the completion, after the vault has been created and loaded, so a failed
// creation leaves none behind.
void AppModel::createVault(const Path& at, const QString& name, const QString& password, const QString& hint,
                           bool shared) {
    const Update update(*this);
    if (!beginOpening())
        return;
    const VaultStorage storage = shared ? VaultStorage::shared : VaultStorage::local;
    openVault(
        [at, password, hint, storage] {
            return Vault::create(at, password.toStdString(), hint.toStdString(), storage, KDFParams::moderate());
        },
        [this, at, name] {
            announce(&AppModel::registryDidChange);
            return registry_.add(at, name).id;
        });
}

void AppModel::unlock(const QString& password) {
    const Update update(*this);
    const auto entry = selectedVault();
    // The entry is tested first: once beginOpening has raised isBusy_, a plain return would leave
    // it raised.
    if (!entry || !beginOpening())
        return;
    openVault([at = registry_.resolvedURL(*entry), password] { return Vault::unlock(at, password.toStdString()); },
              [id = entry->id] { return id; });
}

void AppModel::unlockWithTouchID() {
    const Update update(*this);
    const auto entry = selectedVault();
    if (!entry || !beginOpening())
        return;
    // The path and id are fixed before the prompt, so choosing another vault meanwhile does not
    // send the key there. isBusy_ stays raised during the prompt, and a failed or cancelled one
    // has to lower it through failOpening.
    const auto unlockWith = [this, at = registry_.resolvedURL(*entry), id = entry->id](Outcome<SecretBytes> key) {
        if (key)
            openVault([at, key = std::move(key.value())] { return Vault::unlock(at, key); }, [id] { return id; });
        else
            failOpening(key.error());
    };
    keyStore_.loadKey("unlock your notes", unlockWith);
}

// Prompts without being asked, so each condition that fails ends it silently. The vault has to be
// found on disk and the application has to be in front.
void AppModel::autoPromptTouchID() {
    if (vault_ || isBusy_ || isCreatingVault_ || !touchIDEnabled_ || !platform_.biometrics().isAvailable())
        return;
    const auto entry = selectedVault();
    if (!entry || !Vault::exists(registry_.resolvedURL(*entry)) || !platform_.session().isApplicationActive())
        return;
    const Date now = platform_.scheduler().now();
    // Both limits are inclusive. After a lock at 12:00:00 and an automatic prompt at 11:59:40, a
    // call at 12:00:03 is past the first limit but only 23 seconds into the second, so prompts
    // resume after 12:00:10.
    if (now - lockedAt_ <= quietAfterLock || now - lastAutoPrompt_ <= quietAfterPrompt)
        return;
    // Set before the prompt, so one that is cancelled also starts the quiet time.
    lastAutoPrompt_ = now;
    unlockWithTouchID();
}

// A caller that gets true owns isBusy_ and has to finish through openVault or failOpening. One
// that gets false must leave the state alone, because another opening is under way.
bool AppModel::beginOpening() {
    if (isBusy_)
        return false;
    // A departure noted during an earlier opening must not lock this one.
    userLeftWhileBusy_ = false;
    // The lists that this opening reads hold whatever an import wrote before it.
    madeWhileOpening_.clear();
    assign(isBusy_, true, &AppModel::isBusyDidChange);
    clearErrorMessage();
    return true;
}

// Also ends an opening that failed at the finger prompt, before any loading began.
void AppModel::failOpening(const std::exception_ptr& error) {
    const Update update(*this);
    reportUnlessCancelled(error);
    assign(isBusy_, false, &AppModel::isBusyDidChange);
}

// `produce` runs in the job and has to own all that it captures. `entry` runs in the completion,
// only after a successful load, and names the registry entry to publish under.
void AppModel::openVault(VaultProducer produce, std::function<Uuid()> entry) {
    platform_.scheduler().run<LoadedVault>(
        this, [produce = std::move(produce), host = hostName()] { return LoadedVault::load(produce(), host); },
        [this, entry = std::move(entry)](Outcome<LoadedVault> loaded) {
            if (!loaded) {
                failOpening(loaded.error());
                return;
            }
            const Update update(*this);
            // A vault that the user has removed from the list in the meantime stays locked.
            if (const Uuid id = entry(); registry_.entry(id))
                publishVault(std::move(loaded.value()), id);
            // Sleep or the screen lock found nothing to lock yet. No view sees the vault before this.
            if (userLeftWhileBusy_)
                lock();
            // Lowered last, so beginOpening refuses another opening until this vault is published,
            // or locked again.
            assign(isBusy_, false, &AppModel::isBusyDidChange);
        });
}

// lock() has to come before chooseVault: it saves the vault that was open, whose settings belong
// to the entry chosen until then.
void AppModel::publishVault(LoadedVault loaded, const Uuid& entry) {
    lock();
    chooseVault(entry);
    registry_.setLastID(entry);
    announce(&AppModel::registryDidChange);
    setCreatingVault(false);

    // Has to be set before the steps below, which use vault_, as the loop over the imported notes
    // does.
    assign(vault_, std::move(loaded.vault), &AppModel::vaultDidChange);
    // Put in list order, and their tree built, along with the loading: at 100,000 notes either would stop the window.
    notes_ = std::move(loaded.notes);
    announce(&AppModel::notesDidChange);
    folders_ = std::move(loaded.folders);
    announce(&AppModel::foldersDidChange);
    setTree(std::move(loaded.tree));
    restoreCollapsedFolders();
    // Notes imported while the lists were being read may be missing from them. The exchange
    // empties the member, and notes made in a different vault are passed over.
    for (const MadeInVault& made : std::exchange(madeWhileOpening_, {}))
        if (made.vault == vault_->url())
            listImported(made.notes);
    listsRead_ = loaded.listed;
    startPolling(std::move(loaded.snapshot));
    setAsidePassedOver_ = std::move(loaded.setAsidePassedOver);
    reportSetAsideCopies(loaded.copies);
    saveSealedEdits();
    // The clean-up comes once the import is done, because it gives up if a note is written while it runs.
    publishInboxKey([this] { cleanAttachmentsIfDue(); });
    // Copied, because clearPendingCapture empties the member before the note is made.
    if (const auto capture = pendingCapture_) {
        clearPendingCapture();
        createCapturedNote(*capture);
    }
}

// Returns early when nothing is open, so repeated requests do not move lockedAt_ and prolong the
// quiet time.
void AppModel::lock() {
    if (!vault_)
        return;
    const Update update(*this);
    lockedAt_ = platform_.scheduler().now();
    // Has to happen while vault_ is still set. Edits that cannot be saved are sealed, and
    // publishVault calls saveSealedEdits at the next opening.
    if (!save())
        sealUnsavedEdits();
    closeNote();
    platform_.panels().closeAll();

    stopPolling();
    setAsidePassedOver_.clear();
    // Drops only the model's reference. A password change still running holds its own and can
    // finish.
    assign(vault_, nullptr, &AppModel::vaultDidChange);
    notes_.clear();
    announce(&AppModel::notesDidChange);
    setFolders({});
    assign(collapsedFolders_, {}, &AppModel::collapsedFoldersDidChange);
    setSidebarSelection(std::nullopt);
    setSearchText({});
    if (const auto standIn = errorMessageWhileLocked_)
        report(*standIn);
    // Read again from disk, because a password change may have written a new hint while the vault
    // was open.
    refreshHint();
}

// The clipboard is read now, not at unlock, so a later copy does not change the note. While locked
// there is room for one capture, and a second replaces the first.
void AppModel::quickCapture(bool fromClipboard) {
    QuickCapture capture;
    if (fromClipboard) {
        capture.clipboard = platform_.pasteboard().contents().text();
        if (isBlank(*capture.clipboard)) {
            report("The clipboard has no text to make a note from.");
            return;
        }
    }
    const Update update(*this);
    if (vault_) {
        createCapturedNote(capture);
    } else {
        assign(pendingCapture_, capture, &AppModel::pendingCaptureDidChange);
        setCreatingVault(false);
    }
}

void AppModel::clearPendingCapture() {
    assign(pendingCapture_, std::nullopt, &AppModel::pendingCaptureDidChange);
}

// A capture without clipboard text starts an empty note.
void AppModel::createCapturedNote(const QuickCapture& capture) {
    newNote(std::nullopt, capture.clipboard.value_or(QString()));
}

} // namespace wrenly

/*
 * Carries shared text, pictures and files into a vault by way of its encrypted inbox, and turns
 * the inbox's items into notes once the vault is open. publishInboxKey leaves the inbox key in the
 * defaults while the vault is open, which lets saveShared write items later even when it is
 * locked. Imports run one at a time on the scheduler: requests gather in inboxRequests_, a run
 * answers the whole batch, and those that arrive meanwhile get a run of their own.
 * lastInboxNotice_ keeps repeated imports from reporting the same problem again and again.
 */
#include "app/model/AppModel.h"
#include "app/model/DefaultsKeys.h"
#include "app/model/PasteContent.h"
#include "app/model/Text.h"
#include "app/platform/Conversions.h"
#include "app/platform/Images.h"
#include "app/platform/MimeTypes.h"
#include "app/platform/Platform.h"
#include "app/platform/UserDefaults.h"
#include "core/attachments/InboxCrypto.h"
#include "core/attachments/InboxImport.h"

#include <QMimeData>
#include <QUrl>

namespace wrenly {
namespace {

// Runs on a scheduler thread, so it works only on what it is given and not on the model. If one of
// several files fails, the exception ends the loop, and those written before it stay in the inbox.
void writeItems(const AppModel::SharedThing& thing, ByteView key, const Path& vault) {
    if (!Vault::exists(vault))
        throw VaultError(VaultError::notAVault);
    const Path inbox = vault / Vault::inboxDir;
    if (const auto* text = std::get_if<QString>(&thing)) {
        InboxCrypto::write(text->toStdString(), "Shared text", key, inbox);
    } else if (const auto* image = std::get_if<AppModel::SharedImage>(&thing)) {
        InboxCrypto::write(asBytes(image->png), image->name.toStdString(), "image/png", key, inbox);
    } else {
        for (const Path& file : std::get<std::vector<Path>>(thing)) {
            const QString type = MimeTypes::forFileName(pathToQString(file.filename()));
            InboxCrypto::write(file, std::nullopt, type.toStdString(), key, inbox);
        }
    }
}

// None if the import succeeded and skipped nothing. Two skipped items give a notice that starts
// with "2 shared item(s)".
std::optional<QString> noticeOf(Outcome<InboxImport>& import) {
    if (!import)
        return "Couldn't import the inbox: " + import.errorMessage();
    if (const int skipped = import.value().skipped; skipped > 0)
        return QString::number(skipped) + " shared item(s) in the inbox couldn't be opened and were left there.";
    return std::nullopt;
}

} // namespace

/// What an import on another thread did. The outcome holds none of it where the inbox held no item.
struct AppModel::ImportedInbox {
    InboxImport import;
};

// The order decides what is taken when a pasteboard offers several forms at once: a copied file
// often brings its name or address as text too, so files come first. A picture is tried only when
// there is no file, text or link.
std::optional<AppModel::SharedThing> AppModel::sharedThing(const QMimeData& pasteboard) {
    if (auto files = PasteContent::filePaths(pasteboard); !files.empty()) {
        removeFolders(files);
        return files;
    }
    if (const auto text = PasteContent::plainText(pasteboard); text && !isBlank(*text))
        return *text;
    if (const QList<QUrl> urls = pasteboard.urls(); !urls.isEmpty())
        return urls.first().toString(QUrl::FullyEncoded);
    // The fixed name fits because pastedImageData hands back PNG whatever the source format was.
    if (const auto png = pastedImageData(pasteboard))
        return SharedImage{*png, "Image.png"};
    return std::nullopt;
}

// PNG bytes are passed on untouched. Any other picture is decoded and encoded as PNG, and the
// first format for which that works wins.
std::optional<QByteArray> AppModel::pastedImageData(const QMimeData& pasteboard) {
    if (const QByteArray png = pasteboard.data("image/png"); !png.isEmpty())
        return png;
    // Nothing converts between formats on the way here, so a picture may come in any.
    for (const QString& format : pasteboard.formats().filter("image/")) {
        if (auto png = pngData(decodeImage(pasteboard.data(format))))
            return png;
    }
    // A picture that this program copied has not been encoded yet.
    return pasteboard.formats() == QStringList{"application/x-qt-image"}
               ? pngData(pasteboard.imageData().value<QImage>())
               : std::nullopt;
}

// Reads the defaults alone, so it works for a locked vault. An entry never written reads as empty
// bytes, which count as no key.
std::optional<QByteArray> AppModel::storedInboxKey(const Uuid& entry) const {
    const QByteArray key = platform_.defaults().value(DefaultsKeys::inboxKeyPrefix + toQString(entry)).toByteArray();
    return key.isEmpty() ? std::nullopt : std::optional(key);
}

// The callback may be null. Otherwise it runs in every case: at once if no vault is open, else
// when the import has been answered.
void AppModel::publishInboxKey(const std::function<void()>& then) {
    if (!vault_ || !selectedVaultID_) {
        if (then)
            then();
        return;
    }
    // A failure here is not reported and leaves the key stored earlier in place. The import below
    // does not depend on it.
    if (auto key = Outcome<Bytes>::of([&] { return vault_->ensureInboxKey(); }))
        platform_.defaults().setValue(vaultDefaultsKey(DefaultsKeys::inboxKeyPrefix), toQByteArray(key.value()));
    importInbox(InboxNotice::always, [then](const std::vector<NoteMeta>&) {
        if (then)
            then();
    });
}

// The callback may run before this returns, if the inbox is empty or no vault is open. During an
// import the request just waits in the queue, and the end of that import starts the next.
void AppModel::importInbox(InboxNotice when, ImportDone then) {
    inboxRequests_.push_back({when, std::move(then)});
    if (!isImportingInbox_)
        startInboxImport();
}

void AppModel::startInboxImport() {
    // Empties the queue, so a request made from here on, even by one of the callbacks, belongs to
    // the next batch.
    std::vector<InboxRequest> requests = std::exchange(inboxRequests_, {});
    if (!vault_ || Vault::inboxItems({vault_->inboxURL()}).empty()) {
        // With the inbox empty the old problem is over, so the same notice counts as new if it
        // comes up again.
        lastInboxNotice_.reset();
        for (const InboxRequest& request : requests)
            if (request.then)
                request.then({});
        return;
    }
    // Reading, decrypting and writing an item of any size, and the links in every note, wait for no event.
    isImportingInbox_ = true;
    platform_.scheduler().run<std::optional<ImportedInbox>>(
        this,
        [vault = vault_]() -> std::optional<ImportedInbox> {
            if (Vault::inboxItems({vault->inboxURL()}).empty())
                return std::nullopt; // Another import took them meanwhile.
            return ImportedInbox{vault->importInbox()};
        },
        [this, vault = vault_, requests = std::move(requests)](Outcome<std::optional<ImportedInbox>> imported) {
            const Update update(*this);
            // Cleared before the callbacks run, since one of them may ask for another import. That
            // one then starts at once, which is why the flag is looked at again at the end.
            isImportingInbox_ = false;
            // One run answers several requests, so a single one that insists on a notice is enough
            // to have it shown.
            const bool always = std::ranges::any_of(
                requests, [](const InboxRequest& request) { return request.when == InboxNotice::always; });
            // A vault locked meanwhile, and opened again, still lists what was made.
            std::vector<NoteMeta> notes;
            if (isOpen(*vault))
                notes = takeImport(std::move(imported), always ? InboxNotice::always : InboxNotice::ifChanged);
            else if (isBusy_ && imported && imported.value() && !imported.value()->import.notes.empty())
                // The vault that is being opened may have read its lists before these notes were written.
                madeWhileOpening_.push_back({vault->url(), std::move(imported.value()->import.notes)});
            // Told even if the import failed or the vault is no longer open, with an empty list,
            // so that no caller is left waiting.
            for (const InboxRequest& request : requests)
                if (request.then)
                    request.then(notes);
            // Those that came while this one was under way may have items that it did not find.
            if (!isImportingInbox_ && !inboxRequests_.empty())
                startInboxImport();
        });
}

// An outcome that holds nothing means that the inbox was already empty when the import's turn
// came.
std::vector<NoteMeta> AppModel::takeImport(Outcome<std::optional<ImportedInbox>> imported, InboxNotice when) {
    if (imported && !imported.value()) {
        lastInboxNotice_.reset();
        return {};
    }
    auto import =
        imported ? Outcome<InboxImport>(std::move(imported.value()->import)) : Outcome<InboxImport>(imported.error());
    const auto notice = noticeOf(import);
    // With ifChanged, an import that skips 2 items is reported once, and the next that skips the
    // same 2 stays silent. If 3 are skipped later, the text differs and is shown.
    if (notice && (when == InboxNotice::always || notice != lastInboxNotice_))
        report(*notice);
    lastInboxNotice_ = notice;
    if (!import || import.value().notes.empty())
        return {};
    // Must precede the return, which moves the notes out.
    listImported(import.value().notes);
    return std::move(import.value().notes);
}

void AppModel::listImported(const std::vector<NoteMeta>& notes) {
    // The import may have made the "Inbox" folder, and makes no other. The folders are not read again: the user may
    // have changed them meanwhile, and rebuilding the tree of a large vault for them would keep the window waiting.
    if (std::ranges::none_of(folders_, [](const FolderMeta& folder) { return folder.id == Vault::inboxFolderID; }))
        if (auto inbox = Outcome<FolderMeta>::of([&] { return vault_->readFolder(Vault::inboxFolderID); })) {
            folders_.push_back(std::move(inbox.value()));
            setFolders(std::move(folders_));
        }
    // The folder has been added by now, so the notes find it in the tree.
    putNotes(notes);
    updateContentMatches();
}

// Counts the items on disk at the selected vault's location, which needs no key and so works while
// it is locked. Zero if no vault is selected.
int AppModel::pendingInboxCount() const {
    const auto entry = selectedVault();
    return entry ? static_cast<int>(Vault::inboxItems({registry_.resolvedURL(*entry) / Vault::inboxDir}).size()) : 0;
}

// Writes into the inbox of the selected vault, open or not. If it is still the open one
// afterwards, the items are imported right away and the last note made is shown.
void AppModel::saveShared(SharedThing thing, Completion<> done) {
    // Each way out of this method goes through here, so the caller hears of the result exactly
    // once. A failure is both reported and handed on as a ShownError with the same text.
    const auto finish = [this, done = std::move(done)](const std::optional<QString>& failure) {
        if (failure)
            report(*failure);
        if (done)
            done(failure ? std::make_exception_ptr(ShownError(failure->toStdString())) : Outcome<>());
    };
    const auto entry = selectedVault();
    if (!entry)
        return finish("Create a vault first, then share into it.");
    // Found only after publishInboxKey has stored it, which takes an open vault, hence the request
    // to unlock it once.
    const auto key = storedInboxKey(entry->id);
    if (!key)
        return finish("Unlock “" + entry->name +
                      "” once with this version, then sharing works even while it's locked.");

    platform_.scheduler().run(
        this,
        [thing = std::move(thing), key = *key, vault = registry_.resolvedURL(*entry)] {
            writeItems(thing, asBytes(key), vault);
        },
        [this, target = entry->id, finish](const Outcome<>& written) {
            const Update update(*this);
            // Announced after a failure too, as some of several files may have been written before
            // it.
            announce(&AppModel::inboxDidChange);
            if (!written)
                return finish("Couldn't save what you shared: " + written.errorMessage());
            // The item is stored, which counts as success. It waits in the inbox until that vault
            // is open and imports it.
            if (!vault_ || selectedVaultID_ != target)
                return finish(std::nullopt);
            // Puts the open note's edits on disk before the import may lead to another note being
            // opened.
            save();
            importInbox(InboxNotice::always, [this, finish](const std::vector<NoteMeta>& imported) {
                if (!imported.empty())
                    openNote(imported.back().id);
                finish(std::nullopt);
            });
        });
}

} // namespace wrenly

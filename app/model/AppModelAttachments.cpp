#include "app/model/AppModel.h"
#include "app/model/DefaultsKeys.h"
#include "app/platform/Conversions.h"
#include "app/platform/Images.h"
#include "app/platform/Panels.h"
#include "app/platform/Pasteboard.h"
#include "app/platform/Platform.h"
#include "app/platform/UserDefaults.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/PhotoMetadata.h"

namespace wrenly {
namespace {

/// Both the pause between two clean-ups and the age below which an attachment, or a file that a writer cut short
/// may have left, is spared.
constexpr std::chrono::hours cleanUpPeriod(24);

/// The name may come from a stranger, so it must not lead to another folder.
QString exportName(const AttachmentMeta& meta) {
    const QString name = toQString(meta.name).section('/', -1, -1, QString::SectionSkipEmpty).remove(QChar::Null);
    return name.isEmpty() || name == "." || name == ".." ? "Attachment" : name;
}

/// An attachment decrypted, and decoded if it is a picture.
struct Copied {
    QByteArray bytes;
    QImage image;

    static bool isText(const AttachmentMeta& meta) { return meta.type.starts_with("text/"); }

    static Copied read(const Vault& vault, const AttachmentMeta& meta) {
        const QByteArray bytes = toQByteArray(vault.openAttachment(meta.id)->readAll());
        return {bytes, isText(meta) || meta.isPDF() ? QImage() : decodeImage(bytes)};
    }

    /// Null for a kind of file that a pasteboard cannot hold.
    std::unique_ptr<QMimeData> contents(const AttachmentMeta& meta) const {
        auto contents = std::make_unique<QMimeData>();
        if (isText(meta))
            contents->setText(QString::fromUtf8(bytes));
        else if (meta.isPDF())
            contents->setData("application/pdf", bytes);
        else if (!image.isNull())
            contents->setImageData(image);
        else
            return nullptr;
        return contents;
    }
};

/// None for an attachment that cannot be stripped.
std::optional<Uuid> storeStrippedCopy(Vault& vault, const AttachmentMeta& meta) {
    if (!PhotoMetadata::canStrip(meta.type))
        return std::nullopt;
    const auto stripped = PhotoMetadata::strip(vault.openAttachment(meta.id)->readAll(), meta.type);
    if (!stripped)
        return std::nullopt;
    return vault.addAttachment(*stripped, meta.name, meta.type, Uuid::random(), currentDate()).id;
}

} // namespace

void AppModel::attachmentData(const Uuid& id, Completion<QByteArray> done) {
    const auto locked = std::make_exception_ptr(VaultError(VaultError::corrupted));
    if (const auto cached = attachmentCache_.find(id); cached != attachmentCache_.end())
        return done(cached->second);
    if (!vault_)
        return done(locked);

    platform_.scheduler().run<QByteArray>(
        this,
        [vault = vault_, id] {
            Bytes plain = vault->openAttachment(id)->readAll();
            return takeSecret(plain);
        },
        [this, id, locked, vault = vault_, note = selectedID_, done = std::move(done)](Outcome<QByteArray> bytes) {
            const bool isCurrent = vault == vault_;
            if (bytes && isCurrent && note && note == selectedID_)
                attachmentCache_[id] = bytes.value();
            done(isCurrent ? bytes : Outcome<QByteArray>(locked));
            if (bytes)
                releaseSecret(bytes.value());
        });
}

void AppModel::exportAttachment(const AttachmentMeta& meta) {
    if (!vault_)
        return;
    // The panel may stay open for any time, so it must not keep the key alive.
    const auto chosen = [model = QPointer(this), askedIn = std::weak_ptr(vault_), id = meta.id](const Path& to) {
        if (model && model->vault_ && model->vault_ == askedIn.lock())
            model->startExport(id, to);
    };
    platform_.panels().chooseDestination({"Save", "This copy is not encrypted. It stays readable wherever you put it."},
                                         exportName(meta), chosen);
}

void AppModel::startExport(const Uuid& id, const Path& to) {
    platform_.scheduler().run(
        this, [vault = vault_, id, to] { vault->exportAttachment(id, to); },
        [this, vault = vault_](const Outcome<>& outcome) {
            if (!outcome)
                reportNaming(*vault, "Export failed: " + outcome.errorMessage(), "Export failed.");
        });
}

void AppModel::copyAttachment(const AttachmentMeta& meta) {
    const QString failure = "Couldn't export: ";
    if (!vault_)
        return report(failure + VaultError(VaultError::corrupted).what());
    platform_.scheduler().run<Copied>(
        this, [vault = vault_, meta] { return Copied::read(*vault, meta); },
        [this, vault = vault_, meta, failure](Outcome<Copied> copied) {
            if (!copied)
                report(failure + copied.errorMessage());
            else if (vault == vault_)
                platform_.pasteboard().setContents(copied.value().contents(meta));
        });
}

void AppModel::removeMetadata(const AttachmentMeta& meta) {
    if (!vault_ || !selectedID_)
        return;
    platform_.scheduler().run<std::optional<Uuid>>(
        this, [vault = vault_, meta] { return storeStrippedCopy(*vault, meta); },
        [this, job = beginJob(), original = meta.id](Outcome<std::optional<Uuid>> copy) {
            const Update update(*this);
            if (!copy)
                report("Couldn't remove metadata: " + copy.errorMessage());
            else if (!copy.value())
                report("Metadata can only be removed from JPEG and PNG images.");
            else
                relink(*job, original, *copy.value());
            endJob(job);
        });
}

void AppModel::relink(const NoteJob& job, const Uuid& from, const Uuid& to) {
    const auto relinked = [&](QString text) {
        return text.replace(toQString(from), toQString(to), Qt::CaseInsensitive);
    };
    if (!isOpen(job))
        return editClosedNote(job, relinked);
    setEditorText(relinked(editorText_), TextChange::edited);
    save();
}

void AppModel::cleanAttachmentsIfDue() {
    // The clean-up sees only the links that are on disk.
    if (!vault_ || !selectedVaultID_ || hasUnsavedEdits())
        return;
    using Seconds = std::chrono::duration<double>;
    const QString key = vaultDefaultsKey(DefaultsKeys::attachmentsCleanedPrefix);
    const Date now = platform_.scheduler().now();
    const Seconds sinceEpoch = now.time_since_epoch();
    if (sinceEpoch - Seconds(platform_.defaults().value(key).toDouble()) <= cleanUpPeriod)
        return;

    platform_.defaults().setValue(key, sinceEpoch.count());
    // A link that is being moved from one note to another may have been seen in neither, so the attachments are left
    // if a note was written meanwhile: here since now, when nothing is unsaved, or anywhere after the stamps. A write
    // here that is under way now might land before the stamps, unseen by them, so it counts too. Stamping the whole
    // vault here would stop the window.
    const auto cleanUp = [vault = vault_, now, writtenBefore = vault_->noteWritesEnded()] {
        const VaultSnapshot before = vault->snapshot();
        const bool unwritten = vault->noteWritesBegun() == writtenBefore;
        if (const auto referenced = unwritten ? vault->referencedAttachments() : std::nullopt;
            referenced && vault->snapshot() == before)
            vault->collectGarbage(*referenced, now - cleanUpPeriod);
        vault->removeLeftovers(now - cleanUpPeriod);
        vault->removeSetAside(now - cleanUpPeriod);
    };
    platform_.scheduler().run(this, cleanUp, {}, Scheduler::Priority::background);
}

} // namespace wrenly

#include "core/attachments/AttachmentFormat.h"
#include "core/attachments/AttachmentReader.h"
#include "core/attachments/AttachmentRecords.h"
#include "core/attachments/AttachmentWriter.h"
#include "core/attachments/InboxCrypto.h"
#include "core/support/CancellationError.h"
#include "core/support/Json.h"
#include "core/support/TemporaryNames.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

namespace wrenly {

bool belongTogether(const AttachmentMeta& meta, const Path& file) {
    try {
        AttachmentReader reader(meta, file);
        return reader.size() == 0 ? reader.readAll().empty() : !reader.read(0, 1).empty();
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool opensInFull(const AttachmentMeta& meta, const Path& file) {
    try {
        AttachmentReader reader(meta, file);
        // A header that claims another size is not this record's file, whatever its chunks hold.
        if (reader.size() != meta.size)
            return false;
        reader.readChunks([](ByteView) {});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

AttachmentMeta decodedRecord(const SecretBytes& plain) {
    const auto fields = json::Reader::parse(plain);
    return {fields.uuid("id"),      fields.text("name"),    fields.text("type"),
            fields.integer("size"), fields.date("created"), fields.secret("key")};
}

namespace {

/// None when the id has no record, or only a damaged one, with which no file opens.
std::optional<AttachmentMeta> readableRecord(const Vault& vault, const Uuid& id) {
    try {
        return vault.attachmentMeta(id);
    } catch (const FileError& error) {
        if (!error.isMissing())
            throw; // It may hold the key of a file that another session is writing.
    } catch (const std::runtime_error&) {
        // Damaged, or not this vault's.
    }
    return std::nullopt;
}

/// A longer record would be taken for a damaged one, and its file would never open again.
Bytes sealed(const AttachmentMeta& meta, ByteView key) {
    json::Writer fields;
    fields.uuid("id", meta.id).text("name", meta.name).text("type", meta.type);
    fields.integer("size", meta.size).date("created", meta.created).bytes("key", meta.key);
    std::string plain = fields.pretty();
    const bool fits = plain.size() + recordOverhead <= items::attachmentMeta.maxSize;
    Bytes record = fits ? sealRecord(asBytes(plain), key, items::attachmentMeta.associatedData(meta.id)) : Bytes();
    wipe(plain.data(), plain.size());
    if (!fits)
        throw VaultError(VaultError::nameTooLong);
    return record;
}

/// What is at the name of a file that an import writes.
enum class Place {
    empty,
    /// A link that leads to nothing or to a folder, a pipe, a folder: nothing that this program writes, so nothing of
    /// the user's, though it takes the name.
    planted,
    taken,
};

Place placeAt(const Path& path) {
    const std::optional<FileStatus> entry = entryStatus(path);
    if (!entry)
        return Place::empty;
    if (entry->isFile)
        return Place::taken;
    const std::optional<FileStatus> target = fileStatus(path);
    return target && target->isFile ? Place::taken : Place::planted;
}

/// Moves a planted entry away to a hidden name that the daily clean-up removes. Whatever has taken its place
/// meanwhile, if that is what was moved, goes back, unless another is in place by then.
void movePlantAside(const Path& path) {
    const Path aside = path.parent_path() / temporaryNames::random();
    if (renameUnlessTaken(path, aside) && placeAt(aside) == Place::taken)
        renameUnlessTaken(aside, path);
}

/// Another session may have put its file in place and cleared this one's away as left over, which is as good as a
/// file in place.
bool commitUnlessTaken(AttachmentWriter& writer) {
    try {
        return writer.commitUnlessTaken();
    } catch (const FileError& error) {
        if (!error.isMissing())
            throw;
        return false;
    }
}

enum class RecordFound { none, planted, damaged, ofTheItem };

/// Throws `corrupted` for a record of another attachment: the user's, or one stored by an import of another item.
RecordFound recordOfImport(const Vault& vault, const AttachmentMeta& meta) {
    switch (placeAt(vault.url() / items::attachmentMeta.subfolder / items::attachmentMeta.fileName(meta.id))) {
    case Place::empty:
        return RecordFound::none;
    case Place::planted:
        return RecordFound::planted;
    case Place::taken:
        break;
    }
    const std::optional<AttachmentMeta> found = readableRecord(vault, meta.id);
    if (!found)
        return RecordFound::damaged;
    if (found->key != meta.key)
        throw VaultError(VaultError::corrupted);
    return RecordFound::ofTheItem;
}

/// An imported attachment has its item's id and date, so it can be old on arrival and have come in after the notes
/// were searched. The item is looked for first, because it goes only once the note is there.
bool isHeldByImport(const Vault& vault, const Uuid& id) {
    if (fileStatus(vault.inboxURL() / InboxCrypto::fileName(id)))
        return true;
    try {
        return AttachmentFormat::references(vault.readNote(id).body).contains(id);
    } catch (const FileError& error) {
        return !error.isMissing();
    } catch (const VaultError&) {
        return true;
    }
}

} // namespace

AttachmentMeta Vault::addAttachment(const Path& from, const std::optional<std::string>& name, const std::string& type,
                                    const Progress& progress) {
    File source = File::openForReading(from);
    const AttachmentMeta meta{Uuid::random(), name.value_or(from.filename().string()), type, source.size(),
                              currentDate()};
    return writeAttachment(meta, [&](AttachmentWriter& writer) {
        readInChunks(source, meta.size, AttachmentFormat::defaultChunkSize, [&](ByteView chunk) {
            writer.append(chunk);
            if (progress && !progress(writer.fractionDone()))
                throw CancellationError();
        });
    });
}

AttachmentMeta Vault::addAttachment(ByteView data, const std::string& name, const std::string& type, const Uuid& id,
                                    Date created) {
    return writeAttachment({id, name, type, std::ssize(data), created}, [&](AttachmentWriter& writer) {
        splitIntoChunks(data, AttachmentFormat::defaultChunkSize, [&](ByteView chunk) { writer.append(chunk); });
    });
}

AttachmentMeta Vault::writeAttachment(AttachmentMeta meta, const std::function<void(AttachmentWriter&)>& fill) {
    meta.key = crypto::randomKey();
    sealed(meta, key_); // Throws now, rather than once there is a file that no record can open.
    createSubfolder(attachmentFile.subfolder);
    AttachmentWriter writer(meta, itemURL(attachmentFile, meta.id));
    fill(writer);
    writer.finish();

    if (fileStatus(itemURL(items::attachmentMeta, meta.id)) && fileStatus(itemURL(attachmentFile, meta.id))) {
        replaceAttachment(meta, writer);
    } else {
        // The record comes last, because it is what says that the attachment exists.
        writer.commit();
        saveAttachmentMeta(meta);
    }
    return meta;
}

/// File and record only work as a pair. The small one changes first, with a copy ready to take its place again.
void Vault::replaceAttachment(const AttachmentMeta& meta, AttachmentWriter& writer) {
    const Path record = itemURL(items::attachmentMeta, meta.id);
    PendingFile oldRecord(record);
    oldRecord.write(readRecordFile(items::attachmentMeta, meta.id));
    oldRecord.finish();
    try {
        saveAttachmentMeta(meta);
        writer.commit();
    } catch (const FileError&) {
        if (!belongTogether(meta, itemURL(attachmentFile, meta.id)))
            oldRecord.commit();
        throw;
    }
}

AttachmentMeta Vault::writeImportedAttachment(const AttachmentMeta& meta,
                                              const std::function<void(AttachmentWriter&)>& fill) {
    createSubfolder(attachmentFile.subfolder);
    const Path recordPath = itemURL(items::attachmentMeta, meta.id);
    const Path filePath = itemURL(attachmentFile, meta.id);
    const RecordFound record = recordOfImport(*this, meta);
    // Sealed first, so that a name too long for a record throws before there is a file.
    const Bytes sealedRecord = record == RecordFound::ofTheItem ? Bytes() : sealed(meta, key_);
    const bool fileIsTheItems = belongTogether(meta, filePath);
    // A record that does not open may be the user's. Only a file in the item's key shows that it was an import's.
    if (record == RecordFound::damaged && !fileIsTheItems)
        throw VaultError(VaultError::corrupted);

    if (!fileIsTheItems) {
        const Place file = placeAt(filePath);
        // Without the item's record, a file that does not open may be the user's, whose record is lost.
        if (file == Place::taken && record != RecordFound::ofTheItem)
            throw VaultError(VaultError::corrupted);
        if (file == Place::planted)
            movePlantAside(filePath);
        AttachmentWriter writer(meta, filePath);
        fill(writer);
        writer.finish();
        // Another session's file of the item that is there by now is as good as this one.
        if (!commitUnlessTaken(writer) && !belongTogether(meta, filePath)) {
            if (record != RecordFound::ofTheItem)
                throw VaultError(VaultError::corrupted);
            writer.commit(); // Beside the item's record, the file there was the item's, and was damaged.
        }
    }

    if (record != RecordFound::ofTheItem) {
        PendingFile pending(recordPath);
        pending.write(sealedRecord);
        if (record == RecordFound::damaged) {
            pending.commit(); // What it replaces, if not the damaged record, is another session's of the item.
        } else {
            if (record == RecordFound::planted)
                movePlantAside(recordPath);
            if (!pending.commitUnlessTaken() && recordOfImport(*this, meta) != RecordFound::ofTheItem)
                throw VaultError(VaultError::corrupted);
        }
    }

    if (std::optional<AttachmentMeta> sound = importedAttachment(meta)) {
        // The session that put either file there may not have made it durable yet.
        OpenFolder(url_ / attachmentFile.subfolder).sync();
        removeUnfinishedCopies(meta.id);
        return *std::move(sound);
    }
    throw VaultError(VaultError::corrupted);
}

std::optional<AttachmentMeta> Vault::importedAttachment(const AttachmentMeta& meta) const {
    try {
        AttachmentMeta found = attachmentMeta(meta.id);
        if (found.key == meta.key && belongTogether(found, itemURL(attachmentFile, meta.id)))
            return found;
    } catch (const std::runtime_error&) {
        // Missing, damaged or not to be read just now
    }
    return std::nullopt;
}

void Vault::removeUnfinishedCopies(const Uuid& id) const {
    const Path folder = url_ / attachmentFile.subfolder;
    const std::string prefix = '.' + attachmentFile.fileName(id) + '.';
    try {
        for (const std::string& name : listFolder(folder)) {
            if (name.starts_with(prefix) && name.ends_with(".tmp"))
                removeFile(folder / name);
        }
    } catch (const FileError&) {
        // The attachment is sound, and a file left over only takes room.
    }
}

void Vault::saveAttachmentMeta(const AttachmentMeta& meta) {
    writeAtomically(itemURL(items::attachmentMeta, meta.id), sealed(meta, key_));
}

AttachmentMeta Vault::attachmentMeta(const Uuid& id) const {
    return decodedRecord(readItem(items::attachmentMeta, id));
}

std::unique_ptr<AttachmentReader> Vault::openAttachment(const Uuid& id) const {
    return std::make_unique<AttachmentReader>(attachmentMeta(id), itemURL(attachmentFile, id));
}

std::vector<Path> Vault::attachmentFiles(const Uuid& id) const {
    return {itemURL(items::attachmentMeta, id), itemURL(attachmentFile, id)};
}

std::vector<AttachmentMeta> Vault::loadAttachments() const {
    std::vector<AttachmentMeta> records;
    for (const Uuid& id : listFiles(items::attachmentMeta)) {
        try {
            records.push_back(attachmentMeta(id));
        } catch (const std::runtime_error&) {
            continue;
        }
    }
    return records;
}

std::int64_t Vault::attachmentsSize() const {
    const Path folder = url_ / attachmentFile.subfolder;
    try {
        std::int64_t total = 0;
        for (const std::string& name : listFolder(folder))
            total += fileStatus(folder / name).value_or(FileStatus()).size;
        return total;
    } catch (const FileError&) {
        return 0;
    }
}

void Vault::deleteAttachment(const Uuid& id) {
    removeFile(itemURL(attachmentFile, id));
    removeFile(itemURL(items::attachmentMeta, id));
}

void Vault::exportAttachment(const Uuid& id, const Path& to) const {
    const std::unique_ptr<AttachmentReader> reader = openAttachment(id);
    PendingFile copy(to, PendingFile::Nameless());
    reader->readChunks([&](ByteView chunk) { copy.write(chunk); });
    copy.commit();
}

std::optional<UuidSet> Vault::referencedAttachments() const {
    try {
        UuidSet ids;
        for (const std::string& name : listFolder(url_ / items::noteBody.subfolder)) {
            if (const std::optional<Uuid> note = items::noteBody.idOf(name))
                ids.merge(AttachmentFormat::references(readNote(*note).body));
        }
        return ids;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

int Vault::collectGarbage(const UuidSet& referenced, Date createdBefore) {
    int deleted = 0;
    for (const AttachmentMeta& meta : loadAttachments()) {
        if (referenced.contains(meta.id) || meta.created >= createdBefore || isHeldByImport(*this, meta.id))
            continue;
        try {
            deleteAttachment(meta.id);
            ++deleted;
        } catch (const FileError&) {
            continue;
        }
    }
    return deleted;
}

} // namespace wrenly

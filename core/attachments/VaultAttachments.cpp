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

AttachmentMeta decodedRecord(const SecretBytes& plain) {
    const auto fields = json::Reader::parse(plain);
    return {fields.uuid("id"),      fields.text("name"),    fields.text("type"),
            fields.integer("size"), fields.date("created"), fields.secret("key")};
}

namespace {

/// A turn that another writer spoils leaves a record on disk that the next turn can use, so two are enough for any
/// overlap without a crash or a damaged record. The rest is room.
constexpr int maxWriteAttempts = 8;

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

AttachmentMeta Vault::writeAttachmentOnce(AttachmentMeta meta, const std::function<void(AttachmentWriter&)>& fill) {
    createSubfolder(attachmentFile.subfolder);
    const Path file = itemURL(attachmentFile, meta.id);
    // A session that stopped short, or is still at work, has left its record. A file in its key completes that.
    const std::optional<AttachmentMeta> begun = readableRecord(*this, meta.id);
    meta.key = begun ? begun->key : crypto::randomKey();
    for (int attempt = 0; attempt < maxWriteAttempts; ++attempt) {
        AttachmentWriter writer(meta, file);
        fill(writer);
        writer.finish();
        // The record comes first, so that no file is in place whose key is not on disk.
        const AttachmentMeta record = claimAttachment(meta);
        try {
            // A file in place that does not open with the record was left by a crash, or by a writer whose record
            // was damaged and replaced. Any that another writer puts there meanwhile is in this record's key too.
            if (record.key == meta.key && !writer.commitUnlessTaken() && !belongTogether(record, file) &&
                readableRecord(*this, meta.id) == record)
                writer.commit();
        } catch (const FileError& error) {
            // Another writer may have put its file in place meanwhile and cleared this one away as left over.
            if (!error.isMissing())
                throw;
        }
        if (std::optional<AttachmentMeta> sound = soundAttachment(meta.id)) {
            // The writer that put it there may not have made it durable yet.
            OpenFolder(url_ / attachmentFile.subfolder).sync();
            removeUnfinishedCopies(meta.id);
            return *std::move(sound);
        }
        // Another writer's record came first, and the file has to be written again in its key.
        meta.key = record.key;
    }
    throw VaultError(VaultError::corrupted);
}

AttachmentMeta Vault::claimAttachment(const AttachmentMeta& meta) {
    if (std::optional<AttachmentMeta> found = readableRecord(*this, meta.id))
        return *std::move(found);
    PendingFile record(itemURL(items::attachmentMeta, meta.id));
    record.write(sealed(meta, key_));
    if (record.commitUnlessTaken())
        return meta;
    if (std::optional<AttachmentMeta> found = readableRecord(*this, meta.id))
        return *std::move(found); // Another writer's came first.
    // What is there opens with nothing: a damaged record, or a link that leads nowhere.
    return replaceDamagedRecord(meta);
}

AttachmentMeta Vault::replaceDamagedRecord(const AttachmentMeta& meta) {
    const Path path = itemURL(items::attachmentMeta, meta.id);
    // Of the records that writers offer under this one shared name, the first stays until the daily clean-up, and it
    // alone takes the damaged one's place. A writer that acts on an old look, after another has finished, puts back
    // what is there.
    const Path offered = path.parent_path() / temporaryNames::sharedFor(path.filename().string());
    PendingFile offer(offered);
    offer.write(sealed(meta, key_));
    offer.commitUnlessTaken();
    Bytes chosen;
    AttachmentMeta record;
    {
        // A stranger may have planted it. Its share goes before the next read, as a thread holds one at a time.
        std::optional<BudgetedBytes> offeredBytes =
            readFile(offered, items::attachmentMeta.maxSize, ReadBudget::shared());
        if (!offeredBytes)
            throw VaultError(VaultError::corrupted);
        record = decodedRecord(openRecord(offeredBytes->bytes, key_, items::attachmentMeta.associatedData(meta.id)));
        chosen = std::move(offeredBytes->bytes);
    }
    // A look of long ago may have outlived the offer, and the damaged record may be gone since.
    if (std::optional<AttachmentMeta> found = readableRecord(*this, meta.id))
        return *std::move(found);
    writeAtomically(path, chosen);
    return record;
}

std::optional<AttachmentMeta> Vault::soundAttachment(const Uuid& id) const {
    try {
        AttachmentMeta meta = attachmentMeta(id);
        return belongTogether(meta, itemURL(attachmentFile, id)) ? std::optional(std::move(meta)) : std::nullopt;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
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

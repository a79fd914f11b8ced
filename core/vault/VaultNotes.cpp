#include "core/support/Unicode.h"
#include "core/vault/Coding.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <unordered_set>
#include <utility>

namespace wrenly {
namespace {

NoteRevision revisionDigest(ByteView record) {
    return {crypto::sha256(record)};
}

NoteMeta openMeta(const Uuid& id, ByteView record, ByteView key) {
    return coding::decodeNoteMeta(json::Reader::parse(openRecord(record, key, items::noteMeta.associatedData(id))));
}

SecretBytes openText(const Uuid& id, ByteView record, ByteView key) {
    SecretBytes plain = openRecord(record, key, items::noteBody.associatedData(id));
    if (!unicode::isValidUtf8(asText(plain)))
        throw VaultError(VaultError::corrupted);
    return plain;
}

/// The notes folder, held open, and the notes that have a text in it.
struct NoteFiles {
    std::optional<OpenFolder> folder;
    std::vector<Uuid> ids;
    std::unordered_set<Uuid> listed;

    explicit NoteFiles(const Path& vault) {
        try {
            folder.emplace(vault / items::noteBody.subfolder);
            for (const std::string& name : folder->names()) {
                if (const auto id = items::noteBody.idOf(name); id && listed.insert(*id).second)
                    ids.push_back(*id);
            }
        } catch (const FileError&) {
            // A folder that cannot be listed holds no notes.
        }
    }

    /// A quick look at a note's metadata file. What does not open may just be badly read.
    Bytes metaRecord(std::size_t index) const { return folder->peek(items::noteMeta.fileName(ids[index])); }
};

} // namespace

class Vault::NoteWrite {
public:
    explicit NoteWrite(Vault& vault) : vault_(vault) { ++vault_.noteWritesBegun_; }
    ~NoteWrite() { ++vault_.noteWritesEnded_; }
    NoteWrite(const NoteWrite&) = delete;
    NoteWrite& operator=(const NoteWrite&) = delete;

private:
    Vault& vault_;
};

StoredNote Vault::readNote(const Uuid& id) const {
    const BudgetedBytes record = readBudgetedRecord(items::noteBody, id);
    return {openNote(id, record.bytes), revisionDigest(record.bytes)};
}

bool Vault::bodyMatches(const Uuid& id, const std::function<bool(std::string_view)>& test) const {
    BudgetedBytes record = readBudgetedRecord(items::noteBody, id);
    // The record goes once it is open, and its share stays for what the test makes of the text.
    const SecretBytes text = openText(id, std::exchange(record.bytes, {}), key_);
    return test(asText(text));
}

NoteRevision Vault::writeNote(const Uuid& id, std::string_view body) {
    if (body.size() > maxNoteLength)
        throw VaultError(VaultError::noteTooLong);
    // Such a text would replace a readable note with one that never opens again.
    if (!unicode::isValidUtf8(body))
        throw VaultError(VaultError::corrupted);
    const NoteWrite counted(*this);
    return revisionDigest(writeItem(items::noteBody, id, asBytes(body)));
}

std::optional<NoteRevision> Vault::currentRevision(const Uuid& id) const {
    try {
        // Of a file longer than any text, the start is digest enough: no text written has that revision.
        File file = File::openForReading(itemURL(items::noteBody, id));
        return revisionDigest(file.readUpTo(items::noteBody.maxSize + 1));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

NoteMeta Vault::readMeta(const Uuid& id) const {
    return openMeta(id, readBudgetedRecord(items::noteMeta, id).bytes, key_);
}

void Vault::saveMeta(const NoteMeta& meta) {
    const NoteWrite counted(*this);
    writeItem(items::noteMeta, meta.id, asBytes(coding::encode(meta)));
}

void Vault::deleteNote(const Uuid& id) {
    const NoteWrite counted(*this);
    removeFile(itemURL(items::noteBody, id));
    removeFile(itemURL(items::noteMeta, id));
}

std::vector<NoteMeta> Vault::loadNotes(const ForEach& forEach) {
    const NoteFiles files(url_);
    const std::size_t count = files.ids.size();
    std::vector<std::optional<NoteMeta>> opened(count);
    const auto open = [&](std::size_t index, ByteView record) {
        try {
            opened[index] = openMeta(files.ids[index], record, key_);
        } catch (const std::runtime_error&) {
            // Recovered below, one at a time, since recovery may write.
        }
    };
    if (forEach) {
        // Each task reads and opens a file of its own, so they may all run at once.
        forEach(count, [&](std::size_t index) { open(index, files.metaRecord(index)); });
    } else {
        // All reading comes before all decoding, which is markedly faster than taking turns.
        std::vector<Bytes> records(count);
        for (std::size_t index = 0; index < count; ++index)
            records[index] = files.metaRecord(index);
        for (std::size_t index = 0; index < count; ++index)
            open(index, records[index]);
    }

    std::vector<NoteMeta> notes;
    notes.reserve(count);
    for (std::size_t index = 0; index < count; ++index) {
        std::optional<NoteMeta> meta = opened[index] ? std::move(opened[index]) : recoverMeta(files.ids[index]);
        if (meta && files.listed.contains(meta->id))
            notes.push_back(std::move(*meta));
    }
    return notes;
}

std::optional<NoteMeta> Vault::recoverMeta(const Uuid& id) {
    try {
        return readMeta(id);
    } catch (const FileError& error) {
        // A file that cannot be read now may be sound, and is the only record of the pin, the folder and the dates.
        return rebuildMeta(id, error.isMissing());
    } catch (const std::runtime_error&) {
        return rebuildMeta(id, true);
    }
}

std::optional<NoteMeta> Vault::rebuildMeta(const Uuid& id, bool store) {
    std::optional<NoteMeta> meta;
    try {
        const Date now = currentDate();
        meta = NoteMeta{.id = id, .title = NoteMeta::titleFrom(readNote(id).body), .created = now, .modified = now};
        if (store)
            saveMeta(*meta);
    } catch (const std::runtime_error&) {
        // What could not be stored is still listed, and rebuilt again the next time.
    }
    return meta;
}

Bytes Vault::sealNote(const Uuid& id, std::string_view body) const {
    return sealRecord(asBytes(body), key_, items::noteBody.associatedData(id));
}

std::string Vault::openNote(const Uuid& id, ByteView record) const {
    return std::string(asText(openText(id, record, key_)));
}

} // namespace wrenly

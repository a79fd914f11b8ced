#include "core/support/Unicode.h"
#include "core/vault/Coding.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

namespace wrenly {
namespace {

NoteRevision revisionOf(ByteView record) {
    return {crypto::sha256(record)};
}

NoteMeta openMeta(const Uuid& id, ByteView record, ByteView key) {
    return coding::decodeNoteMeta(json::Reader::parse(openRecord(record, key, items::noteMeta.associatedData(id))));
}

} // namespace

StoredNote Vault::readNote(const Uuid& id) const {
    const Bytes record = readFile(itemURL(items::noteBody, id));
    return {openNote(id, record), revisionOf(record)};
}

std::string Vault::readBody(const Uuid& id) const {
    return openNote(id, readFile(itemURL(items::noteBody, id)));
}

NoteRevision Vault::writeNote(const Uuid& id, std::string_view body) {
    // Such a text would replace a readable note with one that never opens again.
    if (!unicode::isValidUtf8(body))
        throw VaultError(VaultError::corrupted);
    return revisionOf(writeItem(items::noteBody, id, asBytes(body)));
}

std::optional<NoteRevision> Vault::currentRevision(const Uuid& id) const {
    try {
        return revisionOf(readFile(itemURL(items::noteBody, id)));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

NoteMeta Vault::readMeta(const Uuid& id) const {
    return openMeta(id, readFile(itemURL(items::noteMeta, id)), key_);
}

void Vault::saveMeta(const NoteMeta& meta) {
    writeItem(items::noteMeta, meta.id, asBytes(coding::encode(meta)));
}

void Vault::deleteNote(const Uuid& id) {
    removeFile(itemURL(items::noteBody, id));
    removeFile(itemURL(items::noteMeta, id));
}

std::vector<NoteMeta> Vault::loadNotes() {
    std::vector<NoteMeta> notes;
    try {
        const OpenFolder folder(url_ / items::noteBody.subfolder);
        const UuidSet ids = items::noteBody.idsAmong(folder.names());
        notes.reserve(ids.size());
        for (const Uuid& id : ids) {
            if (auto meta = loadMeta(folder, id); meta && (meta->id == id || ids.contains(meta->id)))
                notes.push_back(std::move(*meta));
        }
    } catch (const FileError&) {
        // A folder that cannot be listed holds no notes.
    }
    return notes;
}

std::optional<NoteMeta> Vault::loadMeta(const OpenFolder& notes, const Uuid& id) {
    try {
        return openMeta(id, notes.read(items::noteMeta.fileName(id)), key_);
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
        meta = NoteMeta{.id = id, .title = NoteMeta::titleFrom(readBody(id)), .created = now, .modified = now};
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
    const SecretBytes plain = openRecord(record, key_, items::noteBody.associatedData(id));
    if (!unicode::isValidUtf8(asText(plain)))
        throw VaultError(VaultError::corrupted);
    return std::string(asText(plain));
}

} // namespace wrenly

#include "core/vault/Coding.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <algorithm>

namespace wrenly {
namespace {

/// Version 1 kept all metadata in one list. Only a list that is missing counts as empty: to upgrade past one that
/// cannot be read at the moment would lose every pin and date in it.
std::unordered_map<Uuid, NoteMeta> readNoteList(const Path& vault, ByteView key) {
    constexpr std::string_view unreadable = "The note list (index.wrn) couldn't be read.";
    std::unordered_map<Uuid, NoteMeta> list;
    try {
        const std::optional<Bytes> record = readFile(vault / "index.wrn", items::maxNoteListSize);
        if (!record)
            throw VaultError(VaultError::corrupted);
        const SecretBytes plain = openRecord(*record, key, labels::noteList);
        for (const json::Reader& fields : json::Reader::parseArray(plain)) {
            const NoteMeta meta = coding::decodeNoteMeta(fields);
            list[meta.id] = meta;
        }
    } catch (const FileError& error) {
        if (!error.isMissing())
            throw VaultError(VaultError::migrationFailed, unreadable);
    } catch (const std::runtime_error&) {
        throw VaultError(VaultError::migrationFailed, unreadable);
    }
    return list;
}

/// For the same reason, only a missing folder counts as empty.
UuidSet listBodies(const Path& vault) {
    try {
        return items::noteBody.idsAmong(listFolder(vault / items::noteBody.subfolder));
    } catch (const FileError& error) {
        if (!error.isMissing())
            throw;
        return {};
    }
}

/// None for a text that does not open, which loading passes over as well. A text that cannot be read at the moment
/// may open later, and its entry in the note list would be lost if the step went on without it.
std::optional<std::string> titleOf(const Vault& vault, const Uuid& id) {
    try {
        return NoteMeta::titleFrom(vault.readNote(id).body);
    } catch (const FileError& error) {
        if (!error.isMissing())
            throw VaultError(VaultError::migrationFailed, "Note " + id.upper() + " couldn't be decrypted.");
    } catch (const std::runtime_error&) {
    }
    return std::nullopt;
}

/// The first backup of a name is the one that stays.
void backUpHeader(const Path& vault, std::string_view name) {
    if (std::ranges::count(listFolder(vault), name) > 0)
        return;
    const std::optional<Bytes> header = readFile(vault / VaultHeader::fileName, VaultHeader::maxFileSize);
    if (!header)
        throw VaultError(VaultError::notAVault);
    writeAtomically(vault / name, *header);
}

} // namespace

bool Vault::migrateIfNeeded() {
    if (header().version >= VaultHeader::currentVersion)
        return false;
    try {
        if (header().version <= 1)
            migrateVersion1();
        if (header().version <= 2)
            bumpVersion(3, "vault.v2.json");
        bumpVersion(4, "vault.v3.json");
    } catch (const std::runtime_error& error) {
        const auto* known = dynamic_cast<const VaultError*>(&error);
        if (known && known->kind() == VaultError::migrationFailed)
            throw;
        throw VaultError(VaultError::migrationFailed, error.what());
    }
    return true;
}

std::vector<NoteMeta> Vault::version1Notes() const {
    // The version lies in the clear, so a vault of any version may say 1. Metadata that opens under the vault key was
    // written by version 2 or later, or by an earlier try of this step, and knows more than the list and the text.
    const auto hasMeta = [&](const Uuid& id) {
        try {
            readItem(items::noteMeta, id);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    };
    std::vector<NoteMeta> notes;
    for (const Uuid& id : listBodies(url_)) {
        if (hasMeta(id))
            continue; // Nor is its text read.
        if (const std::optional<std::string> title = titleOf(*this, id)) {
            const auto status = fileStatus(itemURL(items::noteBody, id));
            const Date date = status ? status->modified : currentDate();
            notes.push_back({.id = id, .title = *title, .created = date, .modified = date});
        }
    }
    // Only a note without metadata of its own needs the list. A vault whose version was lowered has none of them, and
    // any list in it may have been planted.
    if (notes.empty())
        return notes;
    const auto list = readNoteList(url_, key_);
    for (NoteMeta& note : notes) {
        if (const auto listed = list.find(note.id); listed != list.end())
            note = listed->second;
    }
    return notes;
}

void Vault::migrateVersion1() {
    const std::vector<NoteMeta> notes = version1Notes();
    backUpHeader(url_, "vault.v1.json");
    for (const NoteMeta& note : notes)
        saveMeta(note);
    updateHeader([](VaultHeader& header) {
        header.version = 2;
        header.storage = header.resolvedStorage();
    });
}

void Vault::bumpVersion(std::int64_t to, std::string_view backup) {
    updateHeader([&](VaultHeader& header) {
        if (header.version < to)
            backUpHeader(url_, backup);
        header.version = to;
    });
}

} // namespace wrenly

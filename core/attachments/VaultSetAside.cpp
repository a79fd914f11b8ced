#include "core/attachments/AttachmentRecords.h"
#include "core/support/Json.h"
#include "core/vault/ItemKind.h"
#include "core/vault/Vault.h"

#include <algorithm>

// A sync service that finds an item's file changed on two machines keeps one version under the file's name and sets the
// other aside under a name of its own making, which begins with the file's name less its extension, or with the whole
// name. The rest of that name tells nothing that a stranger could not write too: only a label or a key proves a file
// to be a version of the item.

namespace wrenly {
namespace {

/// A file that may be a version set aside, as a snapshot would stamp it.
struct SetAsideFile {
    std::string name;
    FileStamp stamp;
};

/// Stands for a file that is not there.
constexpr FileStamp noFile{{}, -1};

using SetAsideFiles = std::map<Uuid, std::vector<SetAsideFile>>;

FileStamp stampOf(const OpenFolder& folder, const std::string& name) {
    const std::optional<FileStatus> status = folder.status(name);
    return status ? FileStamp{status->modified, status->size} : noFile;
}

/// The files of `folder` whose names begin with an id and are not the files of `own` for it, by that id. Hidden files
/// are writers' own, and folders hold no version.
SetAsideFiles setAsideIn(const OpenFolder& folder, std::initializer_list<ItemKind> own) {
    SetAsideFiles found;
    for (std::string& name : folder.names()) {
        if (name.size() <= Uuid::textLength || name.starts_with('.'))
            continue;
        // Told apart from the item's own files without parsing, since nearly every name is one of those. An id in
        // capitals is the item's own too: the listings take it for one, and a volume that ignores case finds the file
        // under the name that the vault writes.
        const std::string_view start = std::string_view(name).substr(0, Uuid::textLength);
        const std::string_view rest = std::string_view(name).substr(Uuid::textLength);
        if (std::ranges::any_of(own, [&](const ItemKind& kind) { return rest == kind.extension; }))
            continue;
        const std::optional<Uuid> id = Uuid::parse(start);
        if (!id)
            continue;
        const std::optional<FileStatus> status = folder.status(name);
        if (status && !status->isFolder)
            found[*id].push_back({std::move(name), {status->modified, status->size}});
    }
    return found;
}

SetAsideFiles setAsideIn(const Path& folder, std::initializer_list<ItemKind> own) {
    try {
        return setAsideIn(OpenFolder(folder), own);
    } catch (const FileError&) {
        return {}; // A folder that cannot be listed holds no versions.
    }
}

/// What a look at some files depends on: their names in `passedOver`, and their stamps. A look that proves something
/// else of the same files keeps their stamps apart, under names that end in its `proof`; no name in a folder holds the
/// slash that such a proof begins with.
struct Look {
    std::vector<std::pair<std::string, FileStamp>> stamps;

    Look(const OpenFolder& folder, std::string_view subfolder, const std::vector<std::string>& names,
         std::string_view proof = {}) {
        for (const std::string& name : names)
            stamps.emplace_back(std::string(subfolder) + '/' + name + std::string(proof), stampOf(folder, name));
    }

    bool isIn(const VaultSnapshot& passedOver) const {
        return std::ranges::all_of(stamps, [&](const auto& entry) {
            const auto found = passedOver.find(entry.first);
            return found != passedOver.end() && found->second == entry.second;
        });
    }

    void rememberIn(VaultSnapshot& passedOver) const {
        for (const auto& [name, stamp] : stamps)
            passedOver.insert_or_assign(name, stamp);
    }
};

/// None for a file that cannot be read now, or is longer than any that the vault writes of its kind.
std::optional<BudgetedBytes> readVersion(const Path& file, std::size_t limit) {
    try {
        return readFile(file, limit, ReadBudget::shared());
    } catch (const FileError&) {
        return std::nullopt;
    }
}

/// The same id on every machine that makes a copy of these bytes, so that two that do so at once make one note, and
/// one that is cut short finds its copy the next time. Anyone can read the bytes, so the vault key goes into the id
/// too: a stranger who could name the copy would put a text of their own there first, and the version would go.
Uuid copyIDFor(ByteView vaultKey, ByteView record) {
    const crypto::Digest digest = crypto::sha256(record);
    const SecretBytes derived =
        crypto::hkdfSha256(vaultKey, digest, asBytes(std::string_view("wrenlyapp.set-aside-copy.v1")));
    Uuid id;
    std::copy_n(derived.begin(), id.bytes.size(), id.bytes.begin());
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0f) | 0x40);
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3f) | 0x80);
    return id;
}

bool opensWith(const ItemKind& kind, const Uuid& id, ByteView record, ByteView key) {
    try {
        return !openRecord(record, key, kind.associatedData(id)).empty();
    } catch (const std::runtime_error&) {
        return false;
    }
}

} // namespace

Vault::SetAsideSettled Vault::settleSetAside(std::string_view host, VaultSnapshot& passedOver) {
    SetAsideSettled settled;
    std::vector<SetAsideCopy>& copies = settled.copies;
    try {
        const std::string_view subfolder = items::noteBody.subfolder;
        const OpenFolder notes(url_ / subfolder);
        for (const auto& [id, files] : setAsideIn(notes, {items::noteBody, items::noteMeta})) {
            for (const SetAsideFile& file : files) {
                const Look look(notes, subfolder, {file.name, items::noteBody.fileName(id)});
                try {
                    if (!look.isIn(passedOver) && !settleSetAsideText(id, url_ / subfolder / file.name, host, copies))
                        look.rememberIn(passedOver);
                } catch (const FileError&) {
                    // What cannot be written now is looked at again the next time.
                }
            }
            // A mistitled note is looked at until it is retitled.
            const Look own(notes, subfolder, {items::noteBody.fileName(id), items::noteMeta.fileName(id)});
            if (own.isIn(passedOver))
                continue;
            if (std::optional<Mistitled> note = mistitled(id))
                settled.mistitled.push_back(*std::move(note));
            else
                own.rememberIn(passedOver);
        }
    } catch (const FileError&) {
        // A folder that cannot be listed holds no versions.
    }

    try {
        const std::string_view subfolder = attachmentFile.subfolder;
        const OpenFolder attachments(url_ / subfolder);
        for (const auto& [id, files] : setAsideIn(attachments, {attachmentFile, items::attachmentMeta})) {
            // Whatever is put beside an attachment that is whole waits for the clean-up, so its own pair is read in
            // full only once either of them changes, and not each time that something beside it does.
            const Look whole(attachments, subfolder, {attachmentFile.fileName(id), items::attachmentMeta.fileName(id)},
                             "/whole");
            if (whole.isIn(passedOver))
                continue;
            if (ownOpensInFull(id)) {
                whole.rememberIn(passedOver);
                continue;
            }
            std::vector<std::string> names;
            for (const SetAsideFile& file : files)
                names.push_back(file.name);
            std::vector<std::string> looked = names;
            looked.insert(looked.end(), {attachmentFile.fileName(id), items::attachmentMeta.fileName(id)});
            const Look look(attachments, subfolder, looked);
            try {
                if (!look.isIn(passedOver) && !settleSetAsideAttachment(id, names))
                    look.rememberIn(passedOver);
            } catch (const FileError&) {
                // As above.
            }
        }
    } catch (const FileError&) {
        // As above.
    }
    return settled;
}

std::optional<Vault::Mistitled> Vault::mistitled(const Uuid& id) const {
    Mistitled note;
    try {
        note.stored = readMeta(id);
    } catch (const std::runtime_error&) {
        return std::nullopt; // Listing makes metadata anew from the text.
    }
    const std::optional<BudgetedBytes> record = readVersion(itemURL(items::noteBody, id), items::noteBody.maxSize);
    if (!record || note.stored.id != id)
        return std::nullopt;
    try {
        const std::string text = openNote(id, record->bytes);
        if (note.stored.isTitledFrom(text))
            return std::nullopt;
        note.title = NoteMeta::titleFrom(text);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    note.text = {crypto::sha256(record->bytes)};
    return note;
}

std::optional<NoteMeta> Vault::retitle(const Mistitled& note) {
    const Uuid& id = note.stored.id;
    if (currentRevision(id) != note.text || readMeta(id) != note.stored)
        return std::nullopt;
    NoteMeta meta = note.stored;
    meta.title = note.title;
    saveMeta(meta);
    return meta;
}

bool Vault::settleSetAsideText(const Uuid& id, const Path& file, std::string_view host,
                               std::vector<SetAsideCopy>& copies) {
    crypto::Digest digest{};
    Uuid copyID;
    std::string noteTitle;
    {
        const std::optional<BudgetedBytes> record = readVersion(file, items::noteBody.maxSize);
        if (!record)
            return false;
        try {
            const std::string text = openNote(id, record->bytes);
            digest = crypto::sha256(asBytes(text));
            noteTitle = NoteMeta::titleFrom(text);
        } catch (const std::runtime_error&) {
            return false; // Not this note's text.
        }
        copyID = copyIDFor(key_, record->bytes);
    }
    // Each record is read under its own share, after the one before has given its back.
    bool isSame = false;
    try {
        isSame = bodyMatches(id, [&](std::string_view text) {
            noteTitle = NoteMeta::titleFrom(text);
            return crypto::sha256(asBytes(text)) == digest;
        });
    } catch (const FileError& error) {
        // The note was deleted, here or elsewhere, after the other machine had changed it: this version is all that is
        // left of it, and becomes a copy all the same. Should the note's text still be on its way, both are kept.
        if (!error.isMissing())
            return false;
    } catch (const std::runtime_error&) {
        return false;
    }

    // A copy cut short after its text is finished here, since a text without its metadata is listed with neither the
    // conflict title, nor the note's folder and pin.
    const bool isCopied =
        currentRevision(copyID) && opensUnder(items::noteMeta, copyID, itemURL(items::noteMeta, copyID));
    if (!isSame && !isCopied) {
        NoteMeta note{.id = id};
        try {
            note = readMeta(id);
        } catch (const std::runtime_error&) {
            // The copy goes to the top level, as the note does.
        }
        const std::optional<BudgetedBytes> record = readVersion(file, items::noteBody.maxSize);
        if (!record || copyIDFor(key_, record->bytes) != copyID)
            return true; // Changed meanwhile, and looked at again the next time.
        const std::string text = openNote(id, record->bytes);
        // In whole seconds, as the record keeps them, so that the copy listed is the copy stored.
        const Date created = std::chrono::floor<std::chrono::seconds>(currentDate());
        const NoteMeta copy = note.conflictCopy(copyID, text, host, created, created);
        if (!currentRevision(copy.id))
            writeNote(copy.id, text);
        saveMeta(copy);
        copies.push_back({noteTitle, copy});
    }
    removeFile(file);
    return true;
}

bool Vault::settleSetAsideAttachment(const Uuid& id, const std::vector<std::string>& names) {
    const Path folder = url_ / attachmentFile.subfolder;
    const Path ownFile = itemURL(attachmentFile, id);
    const Path ownRecord = itemURL(items::attachmentMeta, id);
    std::optional<AttachmentMeta> record;
    try {
        record = attachmentMeta(id);
    } catch (const std::runtime_error&) {
        // Missing or damaged, and perhaps set aside in one piece.
    }

    std::vector<AttachmentMeta> keys;
    std::vector<std::string> records;
    std::vector<std::string> files;
    for (const std::string& name : names) {
        if (std::optional<AttachmentMeta> found = setAsideRecord(id, folder / name)) {
            keys.push_back(*std::move(found));
            records.push_back(name);
        } else {
            files.push_back(name);
        }
    }

    // Neither in place: a record set aside goes in place first, and then, below, the file set aside that opens with it.
    for (std::size_t index = 0; !record && !fileStatus(ownRecord) && !fileStatus(ownFile) && index < records.size();
         ++index) {
        if (std::ranges::none_of(files,
                                 [&](const std::string& name) { return opensInFull(keys[index], folder / name); }))
            continue;
        const std::optional<BudgetedBytes> bytes = readVersion(folder / records[index], items::attachmentMeta.maxSize);
        if (!bytes || recordIn(id, bytes->bytes) != keys[index])
            continue;
        PendingFile put(ownRecord);
        put.write(bytes->bytes);
        if (put.commitUnlessTaken())
            record = keys[index];
    }

    bool isWhole = false;
    if (record) {
        const auto fits =
            std::ranges::find_if(files, [&](const std::string& name) { return opensInFull(*record, folder / name); });
        isWhole = fits != files.end() && moveFile(folder / *fits, ownFile, fileStatus(ownFile).has_value());
    }
    for (std::size_t index = 0; !isWhole && fileStatus(ownFile) && index < records.size(); ++index) {
        if (!opensInFull(keys[index], ownFile))
            continue;
        const std::optional<BudgetedBytes> bytes = readVersion(folder / records[index], items::attachmentMeta.maxSize);
        // The record that proved itself, and not what may have been put under its name since.
        if (!bytes || recordIn(id, bytes->bytes) != keys[index])
            continue;
        if (fileStatus(ownRecord)) {
            writeAtomically(ownRecord, bytes->bytes);
            isWhole = true;
        } else {
            PendingFile put(ownRecord);
            put.write(bytes->bytes);
            isWhole = put.commitUnlessTaken();
        }
    }
    // Only what is in place now, whole, makes the copies needless, whatever has been put there meanwhile.
    if (!isWhole || !ownOpensInFull(id))
        return false;

    if (record)
        keys.push_back(*record);
    for (const std::string& name : records)
        removeFile(folder / name);
    for (const std::string& name : files) {
        const Path path = folder / name;
        if (std::ranges::any_of(keys, [&](const AttachmentMeta& key) { return belongTogether(key, path); }))
            removeFile(path);
    }
    return true;
}

bool Vault::hasSetAsideRecord(const Uuid& id) const {
    const Path folder = url_ / attachmentFile.subfolder;
    const SetAsideFiles found = setAsideIn(folder, {attachmentFile, items::attachmentMeta});
    const auto versions = found.find(id);
    return versions != found.end() && std::ranges::any_of(versions->second, [&](const SetAsideFile& file) {
               return setAsideRecord(id, folder / file.name).has_value();
           });
}

std::optional<AttachmentMeta> Vault::setAsideRecord(const Uuid& id, const Path& file) const {
    const std::optional<BudgetedBytes> record = readVersion(file, items::attachmentMeta.maxSize);
    return record ? recordIn(id, record->bytes) : std::nullopt;
}

std::optional<AttachmentMeta> Vault::recordIn(const Uuid& id, ByteView record) const {
    try {
        return decodedRecord(openRecord(record, key_, items::attachmentMeta.associatedData(id)));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

bool Vault::ownOpensInFull(const Uuid& id) const {
    try {
        return opensInFull(attachmentMeta(id), itemURL(attachmentFile, id));
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool Vault::opensUnder(const ItemKind& kind, const Uuid& id, const Path& file) const {
    const std::optional<BudgetedBytes> record = readVersion(file, kind.maxSize);
    return record && opensWith(kind, id, record->bytes, key_);
}

int Vault::removeSetAside(Date writtenBefore) {
    int removed = 0;
    const auto remove = [&](const Path& file) {
        try {
            removeFile(file);
            ++removed;
        } catch (const FileError&) {
            // Tried again the next day.
        }
    };
    const auto isOld = [&](const SetAsideFile& file) { return file.stamp.modified < writtenBefore; };

    const Path notes = url_ / items::noteMeta.subfolder;
    for (const auto& [id, files] : setAsideIn(notes, {items::noteBody, items::noteMeta})) {
        for (const SetAsideFile& file : files) {
            if (isOld(file) && opensUnder(items::noteMeta, id, notes / file.name) &&
                opensUnder(items::noteMeta, id, itemURL(items::noteMeta, id)))
                remove(notes / file.name);
        }
    }

    const Path folders = url_ / items::folder.subfolder;
    for (const auto& [id, files] : setAsideIn(folders, {items::folder})) {
        for (const SetAsideFile& file : files) {
            if (isOld(file) && opensUnder(items::folder, id, folders / file.name) &&
                opensUnder(items::folder, id, itemURL(items::folder, id)))
                remove(folders / file.name);
        }
    }

    const Path attachments = url_ / attachmentFile.subfolder;
    for (const auto& [id, files] : setAsideIn(attachments, {attachmentFile, items::attachmentMeta})) {
        std::optional<AttachmentMeta> record;
        try {
            record = attachmentMeta(id);
        } catch (const std::runtime_error&) {
            continue;
        }
        if (!opensInFull(*record, itemURL(attachmentFile, id)))
            continue;
        // Every record first, since a file set aside proves itself only with one.
        std::vector<AttachmentMeta> keys{*record};
        std::vector<Path> found;
        for (const SetAsideFile& file : files) {
            if (std::optional<AttachmentMeta> other = setAsideRecord(id, attachments / file.name)) {
                keys.push_back(*std::move(other));
                if (isOld(file))
                    found.push_back(attachments / file.name);
            }
        }
        for (const SetAsideFile& file : files) {
            const Path path = attachments / file.name;
            if (isOld(file) && std::ranges::find(found, path) == found.end() &&
                std::ranges::any_of(keys, [&](const AttachmentMeta& key) { return belongTogether(key, path); }))
                found.push_back(path);
        }
        std::ranges::for_each(found, remove);
    }
    return removed;
}

} // namespace wrenly

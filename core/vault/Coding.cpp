/*
 * Writes the vault header and the metadata of notes and folders as JSON, and reads them back. Each
 * `encode` is paired with a decoder that uses the same keys, so a key has to change in both, and
 * stored data with the old key would no longer match. The decoders work on a Reader that the
 * caller has set up.
 */
#include "core/vault/Coding.h"

namespace wrenly::coding {
namespace {

std::string_view nameOf(VaultStorage storage) {
    return storage == VaultStorage::shared ? "shared" : "local";
}

// Compares with what `nameOf` writes, so the names are spelled in one place only. An unknown name
// is an error and does not fall back to a default.
VaultStorage storageNamed(std::string_view name) {
    for (const VaultStorage storage : {VaultStorage::local, VaultStorage::shared}) {
        if (name == nameOf(storage))
            return storage;
    }
    throw json::Error("The data couldn't be read because its “storage” is not valid.");
}

} // namespace

std::string encode(const VaultHeader& header) {
    // The inner object is filled first, since it is handed over whole under "kdf".
    json::Writer kdf;
    kdf.text("algorithm", header.kdf.algorithm)
        .integer("opsLimit", header.kdf.opsLimit)
        .integer("memLimit", header.kdf.memLimit)
        .bytes("salt", header.kdf.salt);

    json::Writer fields;
    fields.text("format", header.format)
        .integer("version", header.version)
        .object("kdf", kdf)
        .bytes("wrappedKey", header.wrappedKey)
        .bytes("keyCheck", header.keyCheck)
        .text("hint", header.hint)
        .date("created", header.created);
    // The last two fields are written only if they are set. A `stripMetadata` that is set to false
    // is still written, because the test asks whether there is a value, not what it is.
    if (header.storage)
        fields.text("storage", nameOf(*header.storage));
    if (header.stripMetadata)
        fields.boolean("stripMetadata", *header.stripMetadata);
    return fields.pretty();
}

VaultHeader decodeHeader(const json::Reader& fields) {
    const json::Reader& kdf = fields.object("kdf");
    VaultHeader header;
    header.format = fields.text("format");
    header.version = fields.integer("version");
    // These values are assigned by position, so their order matters, unlike that of the named
    // fields around them.
    header.kdf = {kdf.text("algorithm"), kdf.integer("opsLimit"), kdf.integer("memLimit"), kdf.bytes("salt")};
    header.wrappedKey = fields.bytes("wrappedKey");
    header.keyCheck = fields.bytes("keyCheck");
    header.hint = fields.text("hint");
    header.created = fields.date("created");
    // Asks for the key first, so that a header without it leaves the member unset and is encoded
    // again without it.
    if (fields.has("storage"))
        header.storage = storageNamed(fields.text("storage"));
    if (fields.has("stripMetadata"))
        header.stripMetadata = fields.boolean("stripMetadata");
    return header;
}

std::string encode(const NoteMeta& meta) {
    return json::Writer()
        .uuid("id", meta.id)
        .text("title", meta.title)
        .boolean("pinned", meta.pinned)
        .date("created", meta.created)
        .date("modified", meta.modified)
        .uuid("folder", meta.folder)
        .pretty();
}

// The folder is the one field read as optional, since a note need not be in one.
NoteMeta decodeNoteMeta(const json::Reader& fields) {
    return {
        .id = fields.uuid("id"),
        .title = fields.text("title"),
        .pinned = fields.boolean("pinned"),
        .created = fields.date("created"),
        .modified = fields.date("modified"),
        .folder = fields.optionalUuid("folder"),
    };
}

std::string encode(const FolderMeta& folder) {
    return json::Writer()
        .uuid("id", folder.id)
        .text("name", folder.name)
        .uuid("parent", folder.parent)
        .date("created", folder.created)
        .date("modified", folder.modified)
        .pretty();
}

// As with a note's folder, only the parent may be absent.
FolderMeta decodeFolder(const json::Reader& fields) {
    return {
        .id = fields.uuid("id"),
        .name = fields.text("name"),
        .parent = fields.optionalUuid("parent"),
        .created = fields.date("created"),
        .modified = fields.date("modified"),
    };
}

} // namespace wrenly::coding

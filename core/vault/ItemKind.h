#pragma once

#include "core/support/Uuid.h"
#include "core/vault/NoteMeta.h"
#include "core/vault/SealedRecord.h"

namespace wrenly {

/// A kind of sealed record of which each item has one, in a file named by the item's id.
struct ItemKind {
    std::string_view subfolder;
    std::string_view extension; ///< With its dot.
    std::string_view label;

    /// The vault writes no record of this kind that is longer, so a longer file is damaged whatever it claims to be.
    std::size_t maxSize = 0;

    std::string fileName(const Uuid& id) const;

    /// The id in a file name of this kind. None for any other name, and so for every hidden file.
    std::optional<Uuid> idOf(std::string_view fileName) const;
    UuidSet idsAmong(const std::vector<std::string>& fileNames) const;

    std::string associatedData(const Uuid& id) const;
};

namespace items {
inline constexpr std::size_t mebibyte = 1 << 20;

inline constexpr ItemKind noteBody{"notes", ".wrn", labels::noteBody, maxNoteLength + recordOverhead};

/// The first format wrote a few hundred bytes of its note list for each note, so this is room for over a hundred
/// thousand notes.
inline constexpr std::size_t maxNoteListSize = 64 * mebibyte;

/// A title is cut from a note's text, or taken over from the first format's note list, where its whole entry was no
/// longer than that list. The rest of the record, a conflict's host name included, is a few hundred bytes.
inline constexpr ItemKind noteMeta{"notes", ".meta", labels::noteMeta, maxNoteListSize + mebibyte};

/// A name that would make a longer record is refused. A one-line field holds 32,767 UTF-16 units: even with each one
/// escaped, that is under 200 KiB of JSON.
inline constexpr ItemKind folder{"folders", ".folder", labels::folder, mebibyte};

/// An attachment's name and type are those of a file, of an inbox item, whose whole header is below 16 MiB, or of the
/// last part of a pasted address, which can be longer, and is then refused.
inline constexpr ItemKind attachmentMeta{"attachments", ".attmeta", labels::attachmentMeta, 64 * mebibyte};

/// The vault seals a 32-byte inbox key, which makes 64 bytes.
inline constexpr std::size_t maxInboxKeySize = 4096;
} // namespace items

} // namespace wrenly

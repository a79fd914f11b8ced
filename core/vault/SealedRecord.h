#pragma once

#include "core/support/Secret.h"

namespace wrenly {

/// What each kind of record is bound to, so that it opens in no other place. Stored vaults depend on every letter.
/// A label that ends in a colon is followed by the id of its item.
namespace labels {
inline constexpr std::string_view vaultKey = "wrenlyapp.vault-key.v1";
inline constexpr std::string_view keyCheck = "wrenlyapp.key-check.v1";
inline constexpr std::string_view noteBody = "wrenlyapp.note.v1:";
inline constexpr std::string_view noteMeta = "wrenlyapp.meta.v1:";
inline constexpr std::string_view folder = "wrenlyapp.folder.v1:";
inline constexpr std::string_view noteList = "wrenlyapp.index.v1";
inline constexpr std::string_view attachmentMeta = "wrenlyapp.attmeta.v1:";
inline constexpr std::string_view inboxKey = "wrenlyapp.inbox-key.v1:";
} // namespace labels

inline constexpr std::string_view keyCheckText = "WrenlyNotes key check.";

/// How much longer a record is than what it holds.
inline constexpr std::size_t recordOverhead = 32;

/// The envelope of everything small in a vault. `label` is the whole associated data, with the id if there is one.
Bytes sealRecord(ByteView plain, ByteView key, std::string_view label);

/// Throws `corrupted` for what is no record at all, and `authenticationFailed` for one that does not open.
SecretBytes openRecord(ByteView record, ByteView key, std::string_view label);

} // namespace wrenly

#pragma once

#include "core/support/Json.h"
#include "core/vault/FolderMeta.h"
#include "core/vault/NoteMeta.h"
#include "core/vault/VaultHeader.h"

/// The JSON forms of the vault's records. Decoding throws `json::Error`.
namespace wrenly::coding {

std::string encode(const VaultHeader& header);
std::string encode(const NoteMeta& meta);
std::string encode(const FolderMeta& folder);

VaultHeader decodeHeader(const json::Reader& fields);
NoteMeta decodeNoteMeta(const json::Reader& fields);
FolderMeta decodeFolder(const json::Reader& fields);

} // namespace wrenly::coding

/*
 * Seals and opens records laid out as magic, nonce, then ciphertext with its tag. The label isn't
 * stored, so the opener must supply the same one.
 */
#include "core/vault/SealedRecord.h"

#include "core/support/Crypto.h"
#include "core/vault/VaultError.h"

#include <algorithm>

namespace wrenly {
namespace {

constexpr std::string_view magic = "WRN1";
constexpr crypto::Cipher cipher = crypto::Cipher::aes256Gcm;
constexpr std::size_t nonceSize = crypto::nonceSize(cipher);
constexpr std::size_t prefixSize = magic.size() + nonceSize;
// 4 bytes of magic, 12 of nonce and 16 of tag make the 32 of `recordOverhead`.
constexpr std::size_t overhead = prefixSize + crypto::tagSize;
static_assert(overhead == recordOverhead);

} // namespace

Bytes sealRecord(ByteView plain, ByteView key, std::string_view label) {
    Bytes record(plain.size() + overhead);
    std::ranges::copy(magic, record.begin());
    const MutableByteView nonce = MutableByteView(record).subspan(magic.size(), nonceSize);
    // Must precede sealing, which reads the nonce through this view into the record. GCM needs a
    // new nonce for each sealing under a key.
    crypto::fillRandom(nonce);
    crypto::seal(cipher, key, nonce, asBytes(label), plain, MutableByteView(record).subspan(prefixSize));
    return record;
}

SecretBytes openRecord(ByteView record, ByteView key, std::string_view label) {
    // The size check also keeps the subtraction below from wrapping; exactly 32 bytes is a record
    // of empty content.
    if (record.size() < overhead || !startsWith(record, magic))
        throw VaultError(VaultError::corrupted);
    SecretBytes plain(record.size() - overhead);
    const ByteView nonce = record.subspan(magic.size(), nonceSize);
    if (!crypto::open(cipher, key, nonce, asBytes(label), record.subspan(prefixSize), plain))
        throw VaultError(VaultError::authenticationFailed);
    return plain;
}

} // namespace wrenly

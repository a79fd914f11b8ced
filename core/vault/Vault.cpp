#include "core/vault/Vault.h"

#include "core/vault/Coding.h"
#include "core/vault/ItemKind.h"

#include <algorithm>
#include <ranges>

namespace wrenly {
namespace {

/// A longer header would be taken for none. Only the hint can make it so long.
/// A longer header would not be read again.
std::string encodedHeader(const VaultHeader& header) {
    std::string bytes = coding::encode(header);
    if (bytes.size() > VaultHeader::maxFileSize)
        throw VaultError(VaultError::hintTooLong);
    return bytes;
}

void writeHeader(const Path& vault, const VaultHeader& header) {
    writeAtomically(vault / VaultHeader::fileName, asBytes(encodedHeader(header)));
}

/// A write can fail at its last step, with the new file already in place. Someone who is told that the password was
/// not changed must find that the old one still works, so the old header is put back if the disk allows.
void takeBack(const Path& vault, const VaultHeader& failed, const VaultHeader& previous) {
    try {
        if (Vault::readHeader(vault) == failed)
            writeHeader(vault, previous);
    } catch (const std::runtime_error&) {
        // The caller reports the first failure.
    }
}

/// Puts the first header in place unless one is there: it would be another vault's, which replacing would lose for
/// good. A write can fail at its last step, with the header already in place, and a create that fails takes it back,
/// so that no vault is left behind whose creation was reported as failed.
void writeNewHeader(const Path& vault, const VaultHeader& header) {
    const std::string bytes = encodedHeader(header);
    const Path file = vault / VaultHeader::fileName;
    PendingFile pending(file);
    pending.write(asBytes(bytes));
    try {
        if (!pending.commitUnlessTaken())
            throw VaultError(VaultError::alreadyExists);
    } catch (const FileError&) {
        try {
            if (readFile(file, VaultHeader::maxFileSize) == toBytes(asBytes(bytes)))
                removeFile(file);
        } catch (const std::runtime_error&) {
            // The caller reports the first failure.
        }
        throw;
    }
}

/// Innermost first. A folder in which another writer has put something stays, and so do those around it.
void removeEmptyFolders(const std::vector<Path>& made) noexcept {
    for (const Path& folder : std::views::reverse(made)) {
        try {
            removeFolder(folder);
        } catch (const std::exception&) {
            // The caller reports the first failure.
        }
    }
}

/// The wrapping key passes through frames of the libraries' own, and is as good as the vault key to anyone who can read
/// the header.
Bytes wrapKey(ByteView key, std::string_view password, const KDFParams& kdf) {
    const StackWiper wiper;
    return sealRecord(key, deriveWrappingKey(password, kdf), labels::vaultKey);
}

SecretBytes unwrapKey(const VaultHeader& header, std::string_view password) {
    const StackWiper wiper;
    const SecretBytes wrappingKey = deriveWrappingKey(password, header.kdf);
    try {
        return openRecord(header.wrappedKey, wrappingKey, labels::vaultKey);
    } catch (const VaultError&) {
        throw VaultError(VaultError::wrongPassword);
    }
}

bool passesKeyCheck(const VaultHeader& header, ByteView key) {
    try {
        return asText(openRecord(header.keyCheck, key, labels::keyCheck)) == keyCheckText;
    } catch (const VaultError&) {
        return false;
    }
}

} // namespace

Vault::Vault(Path url, VaultHeader header, SecretBytes key)
    : url_(std::move(url)), key_(std::move(key)), header_(std::move(header)) {}

bool Vault::exists(const Path& at) {
    return fileStatus(at / VaultHeader::fileName).has_value();
}

VaultHeader Vault::readHeader(const Path& at) {
    VaultHeader header;
    try {
        const std::optional<Bytes> bytes = readFile(at / VaultHeader::fileName, VaultHeader::maxFileSize);
        if (!bytes)
            throw VaultError(VaultError::notAVault);
        header = coding::decodeHeader(json::Reader::parse(*bytes));
    } catch (const std::runtime_error&) {
        throw VaultError(VaultError::notAVault);
    }
    if (header.format != VaultHeader::formatName)
        throw VaultError(VaultError::notAVault);
    if (header.version > VaultHeader::currentVersion)
        throw VaultError(VaultError::unsupportedFormat);
    return header;
}

std::shared_ptr<Vault> Vault::create(const Path& at, std::string_view password, std::string_view hint,
                                     VaultStorage storage, const KDFParams& kdf) {
    if (exists(at))
        throw VaultError(VaultError::alreadyExists);
    // A refused create leaves none of the folders that it made, but only those: the folder may be the user's own.
    std::vector<Path> made;
    try {
        createFolders(at / items::noteBody.subfolder, &made);

        SecretBytes key = crypto::randomKey();
        VaultHeader header;
        header.format = VaultHeader::formatName;
        header.version = VaultHeader::currentVersion;
        header.kdf = kdf;
        header.wrappedKey = wrapKey(key, password, kdf);
        header.keyCheck = sealRecord(asBytes(keyCheckText), key, labels::keyCheck);
        header.hint = hint;
        header.created = currentDate();
        header.storage = storage;

        // Replacing a header would lose its vault for good. One may have arrived during the slow derivation, or have
        // been missed by `exists`, which takes a disk error for absence.
        if (std::ranges::count(listFolder(at), VaultHeader::fileName) > 0)
            throw VaultError(VaultError::alreadyExists);
        writeNewHeader(at, header);
        return std::shared_ptr<Vault>(new Vault(at, std::move(header), std::move(key)));
    } catch (...) {
        // A header there now is another create's, whose vault the folders belong to.
        if (!fileStatus(at / VaultHeader::fileName))
            removeEmptyFolders(made);
        throw;
    }
}

std::shared_ptr<Vault> Vault::unlock(const Path& at, std::string_view password) {
    VaultHeader header = readHeader(at);
    SecretBytes key = unwrapKey(header, password);
    if (!passesKeyCheck(header, key))
        throw VaultError(VaultError::corrupted);
    return std::shared_ptr<Vault>(new Vault(at, std::move(header), std::move(key)));
}

std::shared_ptr<Vault> Vault::unlock(const Path& at, ByteView rawKey) {
    VaultHeader header = readHeader(at);
    if (!passesKeyCheck(header, rawKey))
        throw VaultError(VaultError::wrongKey);
    return std::shared_ptr<Vault>(new Vault(at, std::move(header), toSecret(rawKey)));
}

VaultHeader Vault::header() const {
    const std::scoped_lock lock(headerMutex_);
    return header_;
}

void Vault::changePassword(std::string_view current, std::string_view newPassword, std::string_view hint,
                           const KDFParams& kdf) {
    // Both derivations come before the update, so that a setting changed meanwhile neither waits nor is undone.
    if (unwrapKey(readHeader(url_), current) != key_)
        throw VaultError(VaultError::wrongPassword);
    const Bytes wrappedKey = wrapKey(key_, newPassword, kdf);
    updateHeader([&](VaultHeader& header) {
        if (!passesKeyCheck(header, key_))
            throw VaultError(VaultError::corrupted);
        header.kdf = kdf;
        header.wrappedKey = wrappedKey;
        header.hint = hint;
    });
}

void Vault::setStorage(VaultStorage storage) {
    updateHeader([&](VaultHeader& header) { header.storage = storage; });
}

void Vault::setStripMetadata(bool strip) {
    updateHeader([&](VaultHeader& header) { header.stripMetadata = strip; });
}

void Vault::updateHeader(const std::function<void(VaultHeader&)>& change) {
    const std::scoped_lock updating(updateMutex_);
    const VaultHeader previous = readHeader(url_);
    VaultHeader changed = previous;
    change(changed);
    try {
        writeHeader(url_, changed);
    } catch (const FileError&) {
        takeBack(url_, changed, previous);
        throw;
    }
    const std::scoped_lock lock(headerMutex_);
    header_ = std::move(changed);
}

} // namespace wrenly

/*
 * Turns each kind of vault failure into the sentence that the user reads. The constructor joins
 * that sentence and the detail into the one text handed to the base class, and equality later
 * compares this text along with the kind.
 */
#include "core/vault/VaultError.h"

#include "core/vault/NoteMeta.h"

#include <string>

namespace wrenly {
namespace {

std::string messageOf(VaultError::Kind kind) {
    switch (kind) {
    case VaultError::migrationFailed:
        // Ends in a space because the detail is appended straight after it.
        return "The vault couldn't be upgraded, so it was left untouched. ";
    case VaultError::notAVault:
        return "This folder doesn't contain a WrenlyNotes vault.";
    case VaultError::alreadyExists:
        return "This folder already contains a WrenlyNotes vault.";
    case VaultError::unsupportedFormat:
        return "This vault was made by a newer version of WrenlyNotes.";
    case VaultError::wrongPassword:
        return "Wrong master password.";
    case VaultError::wrongKey:
        return "The Touch ID key doesn't open this vault. Use the master password.";
    case VaultError::authenticationFailed:
        return "A file in the vault failed its integrity check.";
    case VaultError::corrupted:
        return "A file in the vault is damaged.";
    case VaultError::keyDerivationFailed:
        return "Couldn't derive the key from the password.";
    case VaultError::derivationTooCostly:
        return "This vault's settings ask for more memory or time to check the password than WrenlyNotes allows. Its "
               "vault.json may have been changed.";
    case VaultError::folderNotEmpty:
        return "Only empty folders can be deleted. Move or delete what's inside first.";
    case VaultError::noteTooLong:
        // The division drops any remainder, so a limit of 2,500,000 bytes would be shown as 2 MB.
        return "The note is longer than the " + std::to_string(maxNoteLength / 1'000'000) + " MB that a note can hold.";
    case VaultError::hintTooLong:
        return "The hint is too long.";
    case VaultError::nameTooLong:
        return "The name is too long.";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

} // namespace

VaultError::VaultError(Kind kind, std::string_view detail) : ShownError(messageOf(kind).append(detail)), kind_(kind) {}

// Two failed migrations with different details are therefore unequal. The view makes this a
// comparison of characters, where two bare pointers would be compared by address.
bool VaultError::operator==(const VaultError& other) const {
    return kind_ == other.kind_ && std::string_view(what()) == other.what();
}

} // namespace wrenly

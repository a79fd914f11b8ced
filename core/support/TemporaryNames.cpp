/*
 * Makes temporary names and recognises them again. Both directions rest on the same suffix and
 * digit count, and both recognisers first strip the frame with `inner()`, so a change of shape
 * must reach makers and recognisers alike.
 */
#include "core/support/TemporaryNames.h"

#include "core/support/Bytes.h"
#include "core/support/Crypto.h"
#include "core/support/Uuid.h"

#include <algorithm>
#include <array>

namespace wrenly::temporaryNames {
namespace {

constexpr std::string_view suffix = ".tmp";
constexpr std::size_t randomDigits = 16;

/// What lies between the leading dot and ".tmp". None for a name of another shape.
std::optional<std::string_view> inner(std::string_view name) {
    // At least one character must lie between, so "..tmp" is refused.
    if (name.size() <= 1 + suffix.size() || !name.starts_with('.') || !name.ends_with(suffix))
        return std::nullopt;
    return name.substr(1, name.size() - 1 - suffix.size());
}

bool isLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

std::string random() {
    return '.' + Uuid::random().lower() + std::string(suffix);
}

std::string forFile(std::string_view fileName) {
    std::array<std::uint8_t, randomDigits / 2> bytes{};
    crypto::fillRandom(bytes);
    return '.' + std::string(fileName) + '.' + toHex(bytes) + std::string(suffix);
}

bool isRandom(std::string_view name) {
    const std::optional<std::string_view> id = inner(name);
    const std::optional<Uuid> parsed = id ? Uuid::parse(*id) : std::nullopt;
    // Writing the id out again refuses any other spelling that the parser may accept, such as
    // upper case.
    return parsed && parsed->lower() == *id;
}

std::optional<std::string_view> fileOf(std::string_view name) {
    std::optional<std::string_view> file = inner(name);
    if (!file)
        return std::nullopt;
    // For "notes.0123456789abcdef", 22 - 17 = 5 is the dot, and "notes" remains. Shorter texts
    // give 0 and stay whole.
    const std::size_t dot = file->size() - std::min(file->size(), randomDigits + 1);
    if (dot > 0 && (*file)[dot] == '.' && std::all_of(file->begin() + dot + 1, file->end(), isLowerHex))
        file->remove_suffix(randomDigits + 1);
    return file;
}

} // namespace wrenly::temporaryNames

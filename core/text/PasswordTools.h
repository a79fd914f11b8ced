#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Help with choosing a master password. Passwords are UTF-8.
namespace wrenly::PasswordTools {

/// In characters, as `unicode::characterCount` counts them.
inline constexpr std::size_t minimumLength = 10;

/// Leaves out what is easily confused: l, 1 and I; o, O and 0.
inline constexpr std::string_view alphabet = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";

enum class Strength { weak, fair, good, strong };

std::optional<Strength> strengthFromRawValue(int value);
std::string_view label(Strength strength);

/// Groups of characters drawn uniformly from `alphabet`, joined by hyphens.
std::string suggest(std::size_t groups, std::size_t groupLength);

/// What the password would hold if it were drawn at random from the classes of characters that it uses.
double entropyBits(std::string_view password);

Strength strength(std::string_view password);

} // namespace wrenly::PasswordTools

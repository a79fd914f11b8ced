#pragma once

#include <cstdint>
#include <optional>

// Between the key codes that the settings keep and the symbols of X and Wayland keyboards.
namespace wrenly {

std::optional<std::uint32_t> keysymForKeyCode(std::uint32_t keyCode);

/// A capital letter has the code of its small one.
std::optional<std::uint32_t> keyCodeForKeysym(std::uint32_t keysym);

/// For a character that has no code of its own, such as ü: a code that carries the symbol.
std::optional<std::uint32_t> keyCodeForOtherCharacter(std::uint32_t keysym);

} // namespace wrenly

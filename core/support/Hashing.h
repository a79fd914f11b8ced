#pragma once

#include <cstddef>
#include <functional>
#include <optional>

namespace wrenly {

/// Mixes the hash of `part` into `seed`, so that the same parts in another order hash differently.
template <typename Part>
void hashCombine(std::size_t& seed, const Part& part) {
    seed ^= std::hash<Part>()(part) + 0x9e3779b97f4a7c15U + (seed << 6U) + (seed >> 2U);
}

/// A presence marker, 0 for none and 1 for a value, followed by the value.
template <typename Part>
void hashCombine(std::size_t& seed, const std::optional<Part>& part) {
    hashCombine(seed, part ? 1 : 0);
    if (part)
        hashCombine(seed, *part);
}

} // namespace wrenly

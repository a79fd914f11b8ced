#include "core/support/Secret.h"

#include <sodium.h>

namespace wrenly {

void wipe(void* data, std::size_t size) {
    sodium_memzero(data, size);
}

} // namespace wrenly

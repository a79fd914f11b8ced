#pragma once

#include "core/support/Bytes.h"
#include "core/support/Uuid.h"

namespace wrenly {

/// What a hostile holder of the public key can make: an inbox item that is sealed correctly, whatever `headerJson`
/// says. `payload` is cut into chunks and sealed for the size that the header claims.
std::string forgeItem(ByteView recipient, const Uuid& id, std::string_view headerJson,
                      std::optional<std::string_view> payload = {});

} // namespace wrenly

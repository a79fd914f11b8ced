#pragma once

#include "app/shell/CommandLine.h"

namespace wrenly {

/// Carries out `--save` through the running instance, which it starts if there is none. Where no instance can run or
/// be reached, it writes to the inbox itself. Returns the messages for what was not saved.
QStringList saveItems(const CommandLine& command);

} // namespace wrenly

/*
 * Keeps one pointer to the platform without owning it; `current()` ends the program if none is
 * installed.
 */
#include "app/platform/Platform.h"

#include <QtGlobal>

namespace wrenly {
namespace {

Platform* installed = nullptr;

} // namespace

Platform& Platform::current() {
    if (!installed)
        qFatal("No platform is installed.");
    return *installed;
}

void Platform::install(Platform* platform) {
    installed = platform;
}

} // namespace wrenly

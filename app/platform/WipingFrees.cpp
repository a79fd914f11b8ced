#include "app/platform/WipingFrees.h"

namespace wrenly {
namespace {

// Of the program itself, so that reading it takes no allocation.
[[gnu::tls_model("initial-exec")]] thread_local bool wipesFrees = false;

} // namespace

WipingFrees::WipingFrees() : outer_(!wipesFrees) {
    wipesFrees = true;
}

WipingFrees::~WipingFrees() {
    if (outer_)
        wipesFrees = false;
}

bool WipingFrees::isActive() {
    return wipesFrees;
}

} // namespace wrenly

/*
 * Times loading all notes and taking snapshots on an open large vault, each against a floor for
 * the same vault. The checks run inside the timed work.
 */
#include "bench/Bench.h"
#include "bench/LargeVault.h"

namespace wrenly::bench {
namespace {

constexpr int rounds = 21;

const Case loadNotes("load-notes", [] {
    const auto vault = largeVault::open();
    const SecretBytes key = vault->exportKey();
    const auto load = [&] {
        if (vault->loadNotes().size() != largeVault::noteCount)
            throw std::runtime_error("Some notes were not loaded.");
    };
    compare("load-notes", rounds, timed(load), timed([&] { largeVault::loadNotesFloor(vault->url(), key); }), 1.5);
});

const Case snapshot("snapshot", [] {
    const auto vault = largeVault::open();
    // Taken before the timing, so that the first round has something to compare with.
    VaultSnapshot last = vault->snapshot();
    const auto poll = [&] {
        VaultSnapshot next = vault->snapshot();
        // Two empty snapshots would show no changes either, hence the separate test.
        if (next.empty() || !Vault::changes(last, next).isEmpty())
            throw std::runtime_error("The snapshots of an untouched vault differ.");
        last = std::move(next);
    };
    compare("snapshot", rounds, timed(poll), timed([&] { largeVault::snapshotFloor(vault->url()); }), 1.5);
});

} // namespace
} // namespace wrenly::bench

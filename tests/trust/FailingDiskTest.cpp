/*
 * Checks what a failing disk does to a vault by trying the failures one call at a time. A clean
 * run of a scenario records its file system calls; then the scenario is run afresh for each
 * recorded call and each fault that suits it. The call's number links the two, so a scenario has
 * to make the same calls in every run up to the fault.
 */
#include "tests/support/FailingFileSystem.h"
#include "tests/trust/Scenario.h"

namespace wrenly::trust {
namespace {

using Disk = FailingFileSystem;
using FailingDisk = ScenarioTest;

enum Fault { diskFull, ioError, shortWrite, deadFromThenOn };

/// The error for the call that comes `distance` calls after the one that `fault` strikes.
int errorFor(Fault fault, int distance) {
    // A short write succeeds in part, so the error comes one call later, at distance 1. Calls
    // before the struck one have a negative distance and get 0, which means no error.
    switch (fault) {
    case diskFull:
        return distance == 0 ? ENOSPC : 0;
    case ioError:
        return distance == 0 ? EIO : 0;
    case shortWrite:
        return distance == 1 ? ENOSPC : 0;
    case deadFromThenOn:
        return distance >= 0 ? EIO : 0;
    }
    return 0;
}

bool storesSomething(Disk::Operation operation) {
    return operation == Disk::creating || operation == Disk::writing || operation == Disk::syncing ||
           operation == Disk::renaming || operation == Disk::removing;
}

std::vector<Disk::Operation> callsOf(const Scenario& scenario) {
    // The trial is set up before the disk exists, here as in `tryFault`, so setup is not counted
    // and the numbers match.
    Trial trial(scenario);
    std::vector<Disk::Operation> calls;
    Disk disk;
    disk.setRule([&](const Disk::Call& call) {
        calls.push_back(call.operation);
        return 0;
    });
    EXPECT_EQ(trial.run().done, scenario.steps.size());
    return calls;
}

void tryFault(const Scenario& scenario, Fault fault, int number, Disk::Operation operation) {
    SCOPED_TRACE(testing::Message() << "fault " << fault << " at call " << number << ", operation " << operation);
    Trial trial(scenario);
    const VaultHeader before = trial.vault().header();
    Disk disk;
    disk.setRule([&](const Disk::Call& call) {
        // Set anew at each call, so that the struck call alone is cut to 5 bytes.
        disk.limitTransfers(fault == shortWrite && call.number == number ? 5 : SIZE_MAX);
        return errorFor(fault, call.number - number);
    });
    const Trial::Outcome outcome = trial.run();
    // The checks below read the disk, so the fault has to be gone first.
    disk.heal();

    // A failed read may be absorbed silently, but a failed call that stores something must be
    // reported.
    EXPECT_TRUE(outcome.reportedFailure || !storesSomething(operation));
    // A disk that stays dead also defeats any cleaning up, so leftovers are allowed there.
    if (fault != deadFromThenOn) {
        const VaultHeader stored = Vault::readHeader(trial.vault().url());
        EXPECT_EQ(trial.vault().header(), stored);
        EXPECT_TRUE(!outcome.reportedFailure || stored.wrappedKey == before.wrappedKey) << "the password did change";
        for (const auto& [path, contents] : filesUnder(trial.root()))
            EXPECT_FALSE(path.ends_with(".tmp")) << path;
    }
    // Holds the vault to the number of steps that were completed, whatever the fault.
    trial.verify(outcome.done);
}

TEST_P(FailingDisk, LosesNothingWhicheverCallFails) {
    const std::vector<Disk::Operation> calls = callsOf(GetParam());
    // Stops at the first call that shows a failure, as later ones would probably repeat it.
    for (int number = 0; number < std::ssize(calls) && !HasFailure(); ++number) {
        const Disk::Operation operation = calls[number];
        tryFault(GetParam(), ioError, number, operation);
        tryFault(GetParam(), deadFromThenOn, number, operation);
        if (storesSomething(operation))
            tryFault(GetParam(), diskFull, number, operation);
        if (operation == Disk::writing)
            tryFault(GetParam(), shortWrite, number, operation);
    }
}

INSTANTIATE_TEST_SUITE_P(, FailingDisk, testing::ValuesIn(scenarios()), scenarioName);

} // namespace
} // namespace wrenly::trust

/*
 * Replays each scenario with the power cut at call 0, then at call 1 and so on, until a run ends
 * before its cut, and checks what a restart leaves behind.
 */
#include "tests/trust/Scenario.h"
#include "tests/trust/VolatileFileSystem.h"

namespace wrenly::trust {
namespace {

using PowerCut = ScenarioTest;

TEST_P(PowerCut, LosesNothingWhicheverCallIsTheLast) {
    for (const auto names : {VolatileFileSystem::syncedNames, VolatileFileSystem::latestNames}) {
        // The last round cuts the power just after the work is done.
        bool wasCutShort = true;
        for (int number = 0; wasCutShort && !HasFailure(); ++number) {
            SCOPED_TRACE(testing::Message() << "cut at call " << number << ", names " << names);
            Trial trial(GetParam());
            VolatileFileSystem disk(trial.root());
            disk.cutPowerAt(number);
            const std::size_t done = trial.run().done;
            wasCutShort = disk.callCount() > number;
            EXPECT_TRUE(wasCutShort || done == GetParam().steps.size());
            // The restart has to come before verify, whose second attempt would otherwise still
            // get EIO from the disk.
            disk.restart(names);
            trial.verify(done);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, PowerCut, testing::ValuesIn(scenarios()), scenarioName);

} // namespace
} // namespace wrenly::trust

/*
 * Plays a scenario on its own copy of a fixture vault and checks what is left. The constructor
 * records the files under the root, and run plays the steps and counts those that succeed. Then
 * verify compares the files, reopens the vault, checks it, repeats the remaining steps and checks
 * again.
 */
#include "tests/trust/Scenario.h"

#include <algorithm>

namespace wrenly::trust {
namespace {

/// Derived once, since there are thousands of trials.
const SecretBytes& keyOf(const Path& fixture) {
    static std::map<Path, SecretBytes> keys;
    if (!keys.contains(fixture))
        keys[fixture] = Vault::unlock(fixturePath(fixture), samplePassword)->exportKey();
    return keys.at(fixture);
}

} // namespace

Trial::Trial(const Scenario& scenario) : scenario_(scenario) {
    const Path fixture = "vaults/" + scenario.fixture;
    vault_ = Vault::unlock(copyFixture(fixture, root_ / "vault"), keyOf(fixture));
    putFile(root_ / "source.bin", asText(patternBytes(150'000)));
    putFile(root_ / "export.bin", "an earlier export");
    // Taken after the two extra files are written, so that they are compared too.
    filesBefore_ = filesUnder(root());
}

Trial::Outcome Trial::run(const std::function<void()>& afterEachStep) {
    Outcome outcome;
    try {
        while (outcome.done < scenario_.steps.size() && scenario_.steps[outcome.done](*vault_)) {
            ++outcome.done;
            afterEachStep();
        }
    } catch (const std::runtime_error&) {
        // A throw in the third step leaves done at 2. Other exceptions, such as the
        // std::logic_error of VolatileFileSystem::nodeAt, pass through.
        outcome.reportedFailure = true;
    }
    return outcome;
}

void Trial::verify(std::size_t done) {
    expectOtherFilesUntouched();
    vault_ = Vault::unlock(vault_->url(), vault_->exportKey());
    scenario_.check(*vault_, done);

    SCOPED_TRACE("after the second attempt");
    // Starts with the step that was interrupted, which may have taken effect already. Its result
    // is ignored, since an import may then find nothing left to do.
    for (; done < scenario_.steps.size(); ++done)
        scenario_.steps[done](*vault_);
    expectOtherFilesUntouched();
    scenario_.check(*vault_, done);
}

void Trial::expectOtherFilesUntouched() const {
    const auto files = filesUnder(root());
    for (const auto& file : filesBefore_) {
        const std::string& path = file.first;
        if (std::ranges::any_of(scenario_.mayChange, [&](const std::string& end) { return path.ends_with(end); }))
            continue;
        EXPECT_TRUE(files.contains(path) && files.at(path) == file.second) << path << " was changed";
    }
}

} // namespace wrenly::trust

#pragma once

#include "tests/support/Fixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace wrenly::trust {

/// Something that the program does to a vault, and what has to hold wherever it is cut short.
struct Scenario {
    /// False if it did nothing and said nothing, as an import does that cannot list the inbox. A failure that
    /// reaches the user is thrown.
    using Step = std::function<bool(Vault&)>;

    std::string name;
    std::string fixture;

    /// The earlier files that it may replace or remove, by the ends of their paths.
    std::vector<std::string> mayChange;
    std::vector<Step> steps;

    /// Examines the vault after `done` of the steps have returned. Every later step may or may not have happened.
    std::function<void(Vault&, std::size_t done)> check;
};

const std::vector<Scenario>& scenarios();

/// One playing of a scenario, on a copy of its vault.
class Trial {
public:
    explicit Trial(const Scenario& scenario);

    /// Holds the vault, and the files that are attached and exported.
    const Path& root() const { return root_.path(); }
    Vault& vault() { return *vault_; }

    struct Outcome {
        std::size_t done = 0;
        bool reportedFailure = false;
    };

    /// Runs the steps until one does not succeed.
    Outcome run(const std::function<void()>& afterEachStep = [] {});

    /// Opens the vault afresh, expects nothing to be lost, and then expects a second attempt to complete the work.
    void verify(std::size_t done);

private:
    void expectOtherFilesUntouched() const;

    const Scenario& scenario_;
    TemporaryFolder root_;
    std::shared_ptr<Vault> vault_;
    std::map<std::string, std::string> filesBefore_;
};

/// A test that runs once for each scenario.
using ScenarioTest = testing::TestWithParam<Scenario>;

inline std::string scenarioName(const testing::TestParamInfo<Scenario>& info) {
    return info.param.name;
}

inline std::ostream& operator<<(std::ostream& stream, const Scenario& scenario) {
    return stream << scenario.name;
}

} // namespace wrenly::trust

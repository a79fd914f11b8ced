#include "core/support/FileSystem.h"
#include "tests/trust/Scenario.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <thread>
#include <utility>

namespace wrenly::trust {
namespace {

using Clock = std::chrono::steady_clock;
using Kill = ScenarioTest;

/// The real disk. It sends one byte when the first file is created, so that no kill is spent on deriving a key.
class AnnouncingFileSystem : public FileSystem {
public:
    explicit AnnouncingFileSystem(int pipe) : pipe_(pipe) {}

    void announce() { write(pipe_, "!", 1); }

    int open(int folder, const char* path, int flags) override {
        if ((flags & O_WRONLY) != 0 && !std::exchange(hasBegun_, true))
            announce();
        return FileSystem::open(folder, path, flags);
    }

private:
    int pipe_;
    bool hasBegun_ = false;
};

[[noreturn]] void playAsChild(Trial& trial, int pipe) noexcept {
    AnnouncingFileSystem disk(pipe);
    FileSystem::install(&disk);
    _exit(trial.run([&] { disk.announce(); }).reportedFailure ? 1 : 0);
}

struct Ending {
    std::size_t done = 0;
    Clock::duration writingTime{};
};

/// Plays the trial in another process, and kills that `delay` after it has begun to write.
Ending playInChild(Trial& trial, std::optional<Clock::duration> delay) {
    std::array<int, 2> ends{};
    const pid_t child = pipe(ends.data()) == 0 ? fork() : -1;
    if (child < 0)
        throw std::system_error(errno, std::generic_category());
    if (child == 0)
        playAsChild(trial, ends[1]);
    close(ends[1]);

    char byte = 0;
    EXPECT_EQ(read(ends[0], &byte, 1), 1);
    const Clock::time_point begun = Clock::now();
    if (delay) {
        std::this_thread::sleep_for(*delay);
        kill(child, SIGKILL);
    }
    Ending ending;
    for (; read(ends[0], &byte, 1) == 1; ++ending.done)
        ending.writingTime = Clock::now() - begun;
    close(ends[0]);

    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(status == 0 || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
    return ending;
}

/// WRENLY_KILL_ROUNDS sets the rounds for each scenario.
TEST_P(Kill, LosesNothingAtARandomMoment) {
    const char* setting = std::getenv("WRENLY_KILL_ROUNDS");
    const int rounds = setting ? std::stoi(setting) : 15;
    Trial undisturbed(GetParam());
    Clock::duration span = playInChild(undisturbed, std::nullopt).writingTime;

    std::random_device random;
    int cutShort = 0;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        Trial trial(GetParam());
        const Clock::duration delay(std::uniform_int_distribution<Clock::rep>(0, span.count())(random));
        const std::size_t done = playInChild(trial, delay).done;
        trial.verify(done);

        // The span follows the disk's speed, so that most kills, but not all, come before the end.
        const bool wasCutShort = done < GetParam().steps.size();
        cutShort += wasCutShort ? 1 : 0;
        span = wasCutShort ? span * 51 / 50 : span * 4 / 5;
    }
    std::cout << cutShort << " of " << rounds << " kills came in the middle of the work.\n";
    EXPECT_GT(cutShort, 0) << "Every kill came after the end, so none was put to the test.";
}

INSTANTIATE_TEST_SUITE_P(, Kill, testing::ValuesIn(scenarios()), scenarioName);

} // namespace
} // namespace wrenly::trust

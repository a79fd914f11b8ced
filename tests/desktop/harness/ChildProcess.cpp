/*
 * Starts a program by fork and exec, with memory files as its standard streams, so its output can
 * be read while it runs and after it ends. `isRunning` collects the exit status once and keeps it
 * in `status_`; `signal`, `wait` and `wasKilled` go through it, so they agree on whether the
 * process has ended.
 */
#include "tests/desktop/harness/ChildProcess.h"

#include "tests/desktop/harness/Waiting.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

namespace wrenly {
namespace {

constexpr int notFoundStatus = 127;
// The convention of shells: a process ended by SIGKILL, which is 9, reports 137.
constexpr int signalStatusBase = 128;

/// Unlike a pipe, it never fills up and never holds up either side.
int memoryFile(std::string_view contents = {}) {
    const int file = memfd_create("stream", MFD_CLOEXEC);
    // `pwrite` leaves the file's position at 0, where the child starts to read its input.
    if (file < 0 || pwrite(file, contents.data(), contents.size(), 0) != std::ssize(contents))
        throw std::system_error(errno, std::generic_category(), "memory file");
    // The child shares the position that `contentsOf` moves; appending puts its writes at the end
    // regardless.
    fcntl(file, F_SETFL, O_APPEND);
    return file;
}

std::string contentsOf(int file) {
    std::string contents(lseek(file, 0, SEEK_END), '\0');
    // Shrinks to what was really read, and to nothing if reading failed.
    contents.resize(std::max<ssize_t>(0, pread(file, contents.data(), contents.size(), 0)));
    return contents;
}

// The pointers borrow from `strings`, which has to outlive them. The null at the end is how exec
// finds the end of the list.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& string : strings)
        pointers.push_back(const_cast<char*>(string.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProcess::ChildProcess(const Command& command, const Environment& environment, std::string_view input)
    : name_(command.at(0)), output_(memoryFile()), errors_(memoryFile()) {
    std::vector<std::string> variables;
    for (const auto& [name, value] : environment)
        variables.emplace_back(name).append("=").append(value);
    // Built before the fork, because in the child another thread's lock on the allocator could
    // stay held for good.
    const auto argv = pointersTo(command);
    const auto envp = pointersTo(variables);
    const int inputFile = memoryFile(input);

    pid_ = fork();
    if (pid_ == 0) {
        // Covers a crash of this program, when no destructor runs. The setting survives exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Ignored signals stay ignored across exec, so the child would otherwise inherit that.
        for (const int inherited : {SIGHUP, SIGINT})
            std::signal(inherited, SIG_DFL);
        // The copies made by `dup2` stay open across exec, while the originals close.
        dup2(inputFile, STDIN_FILENO);
        dup2(output_, STDOUT_FILENO);
        dup2(errors_, STDERR_FILENO);
        execvpe(argv[0], argv.data(), envp.data());
        // Reached only if exec failed. Unlike `exit`, it skips the exit handlers copied from the
        // parent.
        _exit(notFoundStatus);
    }
    close(inputFile);
    if (pid_ < 0)
        throw std::system_error(errno, std::generic_category(), name_);
}

ChildProcess::~ChildProcess() {
    // It gets a moment to clean up: an X server that is killed leaves its socket behind.
    signal(SIGTERM);
    if (!eventually([this] { return !isRunning(); }, std::chrono::seconds(5))) {
        signal(SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(output_);
    close(errors_);
}

bool ChildProcess::isRunning() {
    // A child can be collected once, so the status is stored and `waitpid` is not asked again.
    if (int status = 0; !status_ && waitpid(pid_, &status, WNOHANG) == pid_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : signalStatusBase + WTERMSIG(status);
    return !status_;
}

void ChildProcess::signal(int number) {
    // Once the child is collected, its id may belong to another process.
    if (isRunning())
        kill(pid_, number);
}

int ChildProcess::wait() {
    waitFor("the end of " + name_, [this] { return !isRunning(); });
    return status_.value_or(-1);
}

bool ChildProcess::wasKilled() {
    return !isRunning() && status_ > signalStatusBase;
}

std::string ChildProcess::output() const {
    return contentsOf(output_);
}

std::string ChildProcess::errors() const {
    return contentsOf(errors_);
}

} // namespace wrenly

#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wrenly {

using Command = std::vector<std::string>;
using Environment = std::map<std::string, std::string>;

/// A process that ends with this object, or with this program if that crashes.
class ChildProcess {
public:
    /// The child sees `environment` and nothing else, and reads `input` on its standard input.
    ChildProcess(const Command& command, const Environment& environment, std::string_view input = {});
    ~ChildProcess();

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool isRunning();
    void signal(int number);

    /// The exit status, or 128 plus the signal that ended it. Throws if it does not end.
    int wait();

    /// Whether it has ended, and a signal was the cause.
    bool wasKilled();

    /// What it has written so far.
    std::string output() const;
    std::string errors() const;

private:
    std::string name_;
    int output_;
    int errors_;
    pid_t pid_;
    std::optional<int> status_;
};

} // namespace wrenly

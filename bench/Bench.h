#pragma once

#include "core/support/FileSystem.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Speed is a ratio to a floor: the same work done by bare library and system calls, on this machine, in this run.
namespace wrenly::bench {

/// Makes a case known by its name. Define one at namespace scope; each runs in a process of its own.
struct Case {
    Case(std::string name, std::function<void()> body);
};

/// Runs one round of some work, and returns the milliseconds that count.
using Round = std::function<double()>;

double milliseconds(const std::function<void()>& work);
double median(std::vector<double> values);

/// A round in which all of `work` counts.
Round timed(std::function<void()> work);

/// Runs both in turns, after a round of each to warm up, and reports their medians.
void compare(std::string_view name, int rounds, const Round& ours, const Round& floor, double limit);

/// Prints a line. A ratio over `limit` fails the run.
void report(std::string_view name, double oursMilliseconds, double floorMilliseconds, double limit);
void reportMemory(std::string_view name, double mebibytes, double limit);
void reportTime(std::string_view name, double milliseconds, double limit);

/// A field of the process's memory status, such as "VmRSS" or "VmHWM", in MiB. Process 0 is this one.
double memoryStatus(std::string_view field, long process = 0);

/// The real disk without the waits that make a write durable, for as long as the object exists.
class UnsyncedDisk : public FileSystem {
public:
    UnsyncedDisk() { install(this); }
    ~UnsyncedDisk() override { install(nullptr); }

    int fsync(int) override { return 0; }
};

} // namespace wrenly::bench

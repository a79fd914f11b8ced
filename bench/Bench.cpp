/*
 * Collects the benchmark cases, runs the one named on the command line and turns its results into
 * an exit status. Case objects at namespace scope fill a map before main() looks a name up in it.
 * The body that main() calls reports its values, and verdict() notes in overLimit whether one was
 * too high. The status is 0 within the limits, 1 over a limit and 2 for an unknown name.
 */
#include "bench/Bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

namespace wrenly::bench {
namespace {

bool overLimit = false;

std::map<std::string, std::function<void()>>& cases() {
    // A local static is made on first use. Cases register during static initialisation, whose
    // order across source files is not fixed, so a map at namespace scope might be used before it
    // exists.
    static std::map<std::string, std::function<void()>> all;
    return all;
}

const char* verdict(double value, double limit) {
    // A value equal to the limit passes. Once set, the flag stays set, so a later good value does
    // not hide an earlier bad one.
    overLimit |= value > limit;
    return value > limit ? "  OVER" : "";
}

} // namespace

Case::Case(std::string name, std::function<void()> body) {
    // Names have to differ: emplace() keeps the first body under a name and ignores a later one.
    cases().emplace(std::move(name), std::move(body));
}

double milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: 3 for {1, 2, 3, 4}. An empty list
    // makes at() throw.
    return values.at(values.size() / 2);
}

Round timed(std::function<void()> work) {
    return [work = std::move(work)] { return milliseconds(work); };
}

void compare(std::string_view name, int rounds, const Round& ours, const Round& floor, double limit) {
    ours();
    floor();
    std::vector<double> ourTimes;
    std::vector<double> floorTimes;
    // Taking turns lets a slow spell of the machine fall on both sides.
    for (int round = 0; round < rounds; ++round) {
        ourTimes.push_back(ours());
        floorTimes.push_back(floor());
    }
    report(name, median(ourTimes), median(floorTimes), limit);
}

void report(std::string_view name, double oursMilliseconds, double floorMilliseconds, double limit) {
    const double ratio = oursMilliseconds / floorMilliseconds;
    std::printf("%-24s ours %9.2f ms   floor %9.2f ms   ratio %5.2f   limit %5.2f%s\n", std::string(name).c_str(),
                oursMilliseconds, floorMilliseconds, ratio, limit, verdict(ratio, limit));
}

void reportMemory(std::string_view name, double mebibytes, double limit) {
    std::printf("%-24s ours %9.2f MiB %35s limit %5.1f MiB%s\n", std::string(name).c_str(), mebibytes, "", limit,
                verdict(mebibytes, limit));
}

void reportTime(std::string_view name, double milliseconds, double limit) {
    std::printf("%-24s ours %9.2f ms  %35s limit %5.1f ms%s\n", std::string(name).c_str(), milliseconds, "", limit,
                verdict(milliseconds, limit));
}

double memoryStatus(std::string_view field, long process) {
    std::ifstream status("/proc/" + (process == 0 ? "self" : std::to_string(process)) + "/status");
    for (std::string line; std::getline(status, line);) {
        // For "VmHWM:   12288 kB" the substring starts after the colon, stod() skips the blanks
        // and stops at the unit, and 12288 / 1024 gives 12 MiB. `field` should be the full name,
        // as the first line that starts with it wins.
        if (line.starts_with(field))
            return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    throw std::runtime_error("The process has no memory status.");
}

} // namespace wrenly::bench

int main(int argc, char** argv) {
    using namespace wrenly::bench;

    const std::string argument = argc == 2 ? argv[1] : "";
    if (argument == "--list") {
        for (const auto& [name, body] : cases())
            std::puts(name.c_str());
        return 0;
    }
    if (!cases().contains(argument)) {
        std::fputs("Usage: wrenly-bench CASE | --list\n", stderr);
        return 2;
    }
    cases().at(argument)();
    return overLimit ? 1 : 0;
}

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace atrium::test {

struct SoakOptions {
    /// Simulated seconds of users and faults before things are left to settle.
    double busySeconds = 200;
    /// Users draw, write notes, play, pause and seek the wall screen, run the meeting timer and snap things too;
    /// without, a seed takes the steps that it took before they did.
    bool work = true;
    /// Prints each step as it is taken.
    bool verbose = false;
};

/// What one seed did, and what was wrong once it had settled.
struct SoakOutcome {
    uint64_t seed = 0;
    /// Empty when every check held.
    std::vector<std::string> faults;
    /// The steps taken, for a failure's report.
    std::vector<std::string> steps;
    double simulatedSeconds = 0;
    /// Each error that the apps logged, once, with how often: under faults many are to be expected.
    std::map<std::string, int> errors;

    bool Passed() const { return faults.empty(); }
};

/// Three to six users of the Studio join, leave, spawn, grab, delete and save at random, draw, write notes, work the
/// wall screen and the meeting timer and snap things, through their hands, while the network delays and loses, apps
/// freeze or die and the back end fails for a while. Then the faults end and the room must settle: one master, the
/// same shapes at the same poses, lines, notes, screen, timers and snaps everywhere, nothing held, and a later visit
/// that finds the last answered save. The same seed takes the same steps.
SoakOutcome Soak(uint64_t seed, const SoakOptions& options = {});

}  // namespace atrium::test

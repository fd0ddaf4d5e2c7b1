// Soaks the Studio seed by seed: atrium-soak [--verbose] [--seconds S] [--without-work] SEED...
// Each seed prints one line, "seed 7: ok" or "seed 7: FAILED", and a failure the steps that led to it. The exit status
// is the number of failed seeds, at most 100.

#include <fmt/core.h>

#include <chrono>
#include <cstring>
#include <string>

#include "tests/soak/Soak.h"

int main(int argc, char** argv) {
    atrium::test::SoakOptions options;
    std::vector<uint64_t> seeds;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            options.verbose = true;
        } else if (std::strcmp(argv[i], "--without-work") == 0) {
            options.work = false;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options.busySeconds = std::stod(argv[++i]);
        } else {
            seeds.push_back(std::stoull(argv[i]));
        }
    }
    if (seeds.empty()) {
        fmt::print(stderr, "usage: atrium-soak [--verbose] [--seconds S] [--without-work] SEED...\n");
        return 100;
    }
    int failed = 0;
    for (uint64_t seed : seeds) {
        const auto start = std::chrono::steady_clock::now();
        const atrium::test::SoakOutcome outcome = atrium::test::Soak(seed, options);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fmt::print("seed {}: {} ({:.0f} s simulated in {:.0f} s)\n", seed, outcome.Passed() ? "ok" : "FAILED",
                   outcome.simulatedSeconds, seconds);
        if (!outcome.Passed()) {
            ++failed;
            if (!options.verbose) {
                for (const std::string& step : outcome.steps) fmt::print("  {}\n", step);
            }
            for (const std::string& fault : outcome.faults) fmt::print("  fault: {}\n", fault);
        }
        if (options.verbose || !outcome.Passed()) {
            for (const auto& [error, count] : outcome.errors) fmt::print("  logged {}x: {}\n", count, error);
        }
        std::fflush(stdout);
    }
    return std::min(failed, 100);
}

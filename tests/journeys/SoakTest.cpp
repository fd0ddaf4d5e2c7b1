#include <gtest/gtest.h>

#include "tests/soak/Soak.h"

namespace atrium::test {
namespace {

// A few seeds, shorter than `./dev soak` runs them; a failure prints its steps, and `./dev soak 1 SEED` replays it.
TEST(Soak, TheStudioSettlesAfterUsersAndFaultsAtRandom) {
    for (uint64_t seed : {2, 3}) {
        const SoakOutcome outcome = Soak(seed, {.busySeconds = 40});
        std::string steps;
        for (const std::string& step : outcome.steps) steps += step + "\n";
        EXPECT_EQ(outcome.faults, std::vector<std::string>()) << "seed " << seed << ":\n" << steps;
    }
}

}  // namespace
}  // namespace atrium::test

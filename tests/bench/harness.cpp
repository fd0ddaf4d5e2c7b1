// How fast the simulation runs three whole clients in a room: simulated seconds for each real one.

#include <chrono>

#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"

using namespace atrium;
using namespace atrium::test;

int main() {
    Simulation sim;
    for (const char* user : {"host", "user", "guest"}) sim.Enter(user, "Studio");
    sim.Run(5s);
    constexpr double kSeconds = 30;
    const auto start = std::chrono::steady_clock::now();
    sim.Run(Duration(kSeconds));
    const Duration real = std::chrono::steady_clock::now() - start;
    bench::Report("harness.speed", kSeconds / real.count(), "times");
}

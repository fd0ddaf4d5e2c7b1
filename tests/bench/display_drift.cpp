// How closely two followers' videos keep to the master's: three clients play one clip for 60 s, the followers'
// clocks 0.2% fast and slow, with a round trip of 20 ms; the figure is the largest difference after the first 5 s.

#include <cmath>

#include "tests/bench/support/Bench.h"
#include "tools/display/tests/ScreenOnClient.h"

using namespace atrium;
using namespace std::chrono_literals;

int main() {
    test::Simulation sim;
    std::vector<std::unique_ptr<display::fixture::Screen>> screens;
    const float clocks[] = {1, 1.002f, 0.998f};
    for (int i = 0; i < 3; ++i) {
        test::Client& client = test::JoinStudio(sim, std::vector<std::string>{"host", "user", "guest"}[i]);
        client.device->delay = 0.01;
        screens.push_back(std::make_unique<display::fixture::Screen>(client));
        screens.back()->clip->clockRate = clocks[i];
        sim.Run(0.5s);
    }
    screens[0]->Do([](display::DisplayFacade& screen) {
        screen.LoadMedia(display::fixture::Video(), true);
        screen.SetLoop(true);
    });
    sim.RunUntil([&] { return screens[1]->Playing() && screens[2]->Playing(); }, 10s);
    sim.Run(5s);
    float worst = 0;
    for (double run = 0; run < 60; run += sim.frameSeconds) {
        sim.Step();
        const float master = screens[0]->Time();
        for (int i = 1; i < 3; ++i) {
            float difference = std::abs(screens[i]->Time() - master);
            // Across the loop's seam the two read from either end of the clip.
            difference = std::min(difference, screens[0]->clip->duration - difference);
            worst = std::max(worst, difference);
        }
    }
    bench::Report("display.drift_ms", 1e3 * worst, "ms");
}

// One client alone in the studio with every room tool that the studio places, and one of each tool that its tool
// boxes hand out lying on the floor before it: what its frame costs, against the studio before these tools came.

#include "platform/toolkit/rig/Rig.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"

using namespace atrium;
using namespace atrium::test;

namespace {

/// The studio's frame in milliseconds, measured as below on this machine before its room tools, tool boxes, props and
/// diagnostics came, when its box held party assets alone.
constexpr double kStudioBeforeMs = 0.1337;

std::function<void()> Frame(Simulation& sim, App& app) {
    sim.clock->Advance(sim.frameSeconds);
    sim.network.Pump();
    bench::SettleHeap();
    return [&app] { app.Step(); };
}

}  // namespace

int main() {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    sim.Run(5s);
    // Each spawn point of each box hands its tool to a hand, which lets it fall.
    for (const Ref<room_tools::ToolBoxSpawn>& spawn : host.FindAll<room_tools::ToolBoxSpawn>()) {
        host.Ask([&] {
            spawn->OnGrabbedCallback(toolkit::Rig::Hand(xr::Side::Right));
            return true;
        });
        sim.Run(1s);
        host.Release();
        sim.Run(1s);
    }
    sim.Run(10s);

    App& app = host.Use();
    for (int i = 0; i < 200; ++i) Frame(sim, app)();
    const double seconds = bench::SteadyFrames(1, [&](size_t) { return bench::MedianSeconds(1, Frame(sim, app)); })[0];
    app.MakeCurrent();
    bench::Report("room.frame_ms_studio_tools", 1e3 * seconds, "ms");
    if (kStudioBeforeMs > 0) bench::Report("room.frame_growth_tools", 1e3 * seconds / kStudioBeforeMs, "times");
}

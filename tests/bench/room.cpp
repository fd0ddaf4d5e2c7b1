// One whole client in the studio with a hundred shapes, alone: what its frame costs and allocates without GL, and what
// is left on the heap by visit after visit.

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/relay/Client.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/tooling/save/SessionStore.h"

using namespace atrium;
using namespace atrium::test;

namespace {

constexpr size_t kShapes = 100;
constexpr int kFrames = 101;

void LeaveByTheWatch(Simulation& sim, Client& user) {
    const Pose head = user.At("Head").WorldPose();
    user.MoveHand(head * Pose{{0.03f, -0.05f, 0.4f}, LookRotation(kRight, -kForward)}, xr::Side::Left);
    user.Wait(0.4f);
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        user.Poke(button);
        user.Wait(0.6f);
    }
    sim.RunUntil([&] { return bool(user.Find<room_tools::WorkspaceTile>()); });
}

/// The studio's save with a hundred shapes in rows before the spot where the room is entered, made from one that was
/// taken from the list.
std::string HundredShapes(Simulation& sim) {
    Client& host = sim.Enter("host", "Studio");
    scene::Node& cube = host.At("Primitives/Container/Cube");
    host.StandBefore(cube);
    host.MoveFingertipTo(cube.Position());
    host.Press(xr::Button::Grip);
    host.Wait(0.4f);
    host.MoveHandBy({0, 0.3f, 0});
    host.Release();
    sim.Run(1s);
    host.Find<tooling::SessionStore>()->SaveSessionData(true);
    sim.Run(1s);
    const Value one = sim.LastSave("studio", "tools").At(0);
    LeaveByTheWatch(sim, host);

    Value::Array shapes;
    for (size_t i = 0; i < kShapes; ++i) {
        Value::Map shape = one.AsMap();
        shape["position"] =
            Value::Array{0.5 * double(i % 10) - 2.25, 0.8 + 0.4 * double(i / 10 % 5), 1.0 + 0.5 * double(i / 50)};
        Value::Map instance = ParseJson(shape["instanceConfig"].AsText()).AsMap();
        instance["tid"] = int64_t(1000 + i);
        shape["instanceConfig"] = WriteJson(Value(instance));
        shapes.emplace_back(std::move(shape));
    }
    return WriteJson(Value::Map{{"statusCode", 200}, {"data", std::move(shapes)}});
}

/// From the listing into the studio, where the save brings the shapes back, until they are all there.
void Visit(Simulation& sim, Client& host) {
    sim.Run(8s);  // the tiles wait a moment after a room is left
    host.PokeTile("Studio");
    sim.AwaitRoom(host);
    sim.RunUntil([&] { return host.FindAll<room_tools::PrimitiveItem>().size() == kShapes; });
}

/// Moves the clock and the network on by a frame, and gives the client's own step: the servers' work is left out.
std::function<void()> Frame(Simulation& sim, App& app) {
    sim.clock->Advance(sim.frameSeconds);
    sim.network.Pump();
    return [&app] { app.Step(); };
}

}  // namespace

int main() {
    Simulation sim;
    const std::string save = HundredShapes(sim);
    sim.intercept = [&](const net::Request& request) -> std::optional<net::Response> {
        if (!request.url.ends_with("/savestate/tools")) return {};
        return net::Response{200, save};
    };

    // The heap is weighed in the room, after the second visit and after the twentieth. What the harness keeps of the
    // log and the traffic is not the app's.
    std::vector<int64_t> heap;
    Client* host = &sim.LogIn("host");
    for (int visit = 1; visit <= 20; ++visit) {
        if (visit > 1) LeaveByTheWatch(sim, *host);
        Visit(sim, *host);
        sim.Run(2s);
        host->log.entries.clear();
        host->log.entries.shrink_to_fit();
        host->device->requests = {};
        host->device->datagrams = {};
        if (visit == 2 || visit == 20) heap.push_back(bench::LiveHeapBytes());
    }
    bench::Report("room.revisit_growth", double(heap[1]) / double(heap[0]), "times");

    // Alone in the room.
    App& app = host->Use();
    for (int i = 0; i < 200; ++i) Frame(sim, app)();
    std::vector<int64_t> allocations;
    for (int i = 0; i < kFrames; ++i) allocations.push_back(bench::CountAllocations(Frame(sim, app)));
    std::ranges::sort(allocations);
    bench::Report("room.idle_allocations", double(allocations[kFrames / 2]), "calls");
    std::vector<double> seconds;
    for (int i = 0; i < kFrames; ++i) seconds.push_back(bench::MedianSeconds(1, Frame(sim, app)));
    std::ranges::sort(seconds);
    bench::Report("room.frame_ms_1", 1e3 * seconds[kFrames / 2], "ms");
    bench::Report("room.memory_mb_1", double(bench::LiveHeapBytes()) / (1 << 20), "MB");
}

// One whole client in the studio with a hundred shapes: what its frame costs and allocates without GL, alone and among
// light bots, and what is left on the heap by visit after visit. A bot is an app with only a rig and the avatars'
// services, which joins the room's service itself and replays recorded poses through it.

#include <algorithm>

#include "foundation/api/ApiV2.h"
#include "foundation/core/encryption/AES.h"
#include "people/avatar/pose/AvatarModelObservable.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/relay/Client.h"
#include "tests/bench/support/Bench.h"
#include "tests/harness/Simulation.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/interaction/rig/BuildRig.h"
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

/// Where a bot's head and right hand are, frame by frame: a slow look round and a wave, made once and replayed.
struct Recording {
    std::vector<std::pair<Pose, Pose>> frames;

    Recording() {
        for (int frame = 0; frame < 250; ++frame) {
            const float turn = 30 * std::sin(float(frame) * 2 * kPi / 250);
            const Pose head{{0, 1.6f, 0}, Euler(0, turn, 0)};
            const Pose hand{{0.25f, 1.1f + 0.2f * std::sin(float(frame) * 2 * kPi / 50), 0.3f}, Euler(-30, turn, 0)};
            frames.emplace_back(head, hand);
        }
    }
};

void BuildBot(scene::Node& root) {
    avatar::AddAvatarServices(root);
    interaction::BuildRig(root.AddChild("Rig"));
}

/// Adds users for the bots to the site, and lets each join the studio, in rows before the host.
std::vector<Client*> AddBots(Simulation& sim, int count, int first) {
    sim.EditSite([&](Value::Map& site) {
        Value::Array users = site["users"].AsArray();
        for (int i = first; i < first + count; ++i) {
            users.emplace_back(Value::Map{{"id", fmt::format("bot{}", i)},
                                          {"nick", fmt::format("Bot {}", i)},
                                          {"role", "user"},
                                          {"pin", fmt::format("{}", 100000 + i)}});
        }
        site["users"] = std::move(users);
    });
    // All at once, so that the simulation steps them all together.
    std::vector<Client*> bots;
    std::vector<Task<>> logins;
    for (int i = first; i < first + count; ++i) {
        const std::string id = fmt::format("bot{}", i);
        Client& bot = sim.Launch(id, {.scene = "Bot", .prepare = [] { scene::RegisterScene("Bot", BuildBot); }});
        bot.Use();
        api::ApiV2::Current() = std::make_shared<api::ApiV2>();
        bots.push_back(&bot);
    }
    sim.Run(0.1s);
    for (Client* bot : bots) {
        bot->Use();
        const std::string id = bot->Profile();
        logins.push_back(api::Gateway().AuthUser(id, core::AES().EncryptString(sim.PinOf(id)), "PC", false, {}, {}));
    }
    sim.RunUntil([&] { return std::ranges::all_of(logins, [](const Task<>& login) { return login.IsDone(); }); });
    for (Client* bot : bots) {
        bot->Use();
        relay::Client& link = relay::Client::Current();
        link.settings = {.server = Setting("relayHost"), .token = api::ApiV2::Token()};
        link.Connect();
    }
    const auto all = [&](auto test) { return std::ranges::all_of(bots, [&](Client* bot) { return bot->Ask(test); }); };
    sim.RunUntil([&] { return all([] { return relay::Client::Current().IsReady(); }); });
    for (Client* bot : bots) bot->Ask([] { return relay::Client::Current().JoinRoom("studio"); });
    sim.RunUntil([&] { return all([] { return relay::Client::Current().InRoom(); }); });
    for (size_t n = 0; n < bots.size(); ++n) {
        const int i = first + int(n);
        bots[n]->At("Rig").SetPosition({0.8f * float(i % 10) - 3.6f, 0, 0.8f * float(i / 10) + 0.5f});
        bots[n]->At("Rig").SetRotation(Euler(0, 180, 0));
    }
    return bots;
}

/// Every bot shows the next frame of the recording.
void Replay(std::vector<Client*>& bots, const Recording& recording, size_t frame) {
    for (size_t i = 0; i < bots.size(); ++i) {
        const auto& [head, hand] = recording.frames[(frame + 7 * i) % recording.frames.size()];
        xr::SimulatedHeadset& headset = bots[i]->Headset();
        headset.state.head = head;
        headset.PlaceController(xr::Side::Right, hand);
    }
}

/// The host's median frame, in seconds, with the bots replaying.
double MedianFrame(Simulation& sim, App& app, std::vector<Client*>& bots, const Recording& recording, size_t& frame) {
    std::vector<double> seconds;
    for (int i = 0; i < kFrames; ++i) {
        Replay(bots, recording, frame++);
        for (Client* bot : bots) bot->Use().Step();
        seconds.push_back(bench::MedianSeconds(1, Frame(sim, app)));
    }
    std::ranges::sort(seconds);
    app.MakeCurrent();
    return seconds[kFrames / 2];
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

    // Among bots: nine, then ninety-nine.
    const Recording recording;
    size_t frame = 0;
    std::vector<Client*> bots = AddBots(sim, 9, 1);
    sim.Run(3s);
    const double ten = MedianFrame(sim, app, bots, recording, frame);
    bench::Report("room.frame_ms_10", 1e3 * ten, "ms");
    std::vector<Client*> more = AddBots(sim, 90, 10);
    bots.insert(bots.end(), more.begin(), more.end());
    sim.Run(3s);
    const double hundred = MedianFrame(sim, app, bots, recording, frame);
    // Every bot must have been seen, or the figures are for an emptier room.
    const size_t avatars = host->FindAll<avatar::AvatarModelObservable>().size();
    if (avatars != bots.size() + 1) {
        fmt::print("room.frame_growth unmeasured: the host sees {} avatars of {}\n", avatars, bots.size() + 1);
        return 1;
    }
    bench::Report("room.frame_ms_100", 1e3 * hundred, "ms");
    bench::Report("room.frame_growth", hundred / ten, "times");
    for (Client* bot : bots) {
        bot->log.entries = {};
        bot->device->requests = {};
        bot->device->datagrams = {};
    }
    host->device->datagrams = {};
    bench::Report("room.memory_mb_100", double(bench::LiveHeapBytes()) / (1 << 20), "MB");
}

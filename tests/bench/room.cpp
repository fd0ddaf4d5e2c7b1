// One whole client in the studio with a hundred shapes: what its frame costs and allocates without GL, alone and among
// light bots, what is left on the heap by visit after visit, and how many draws one eye takes with 25 users before it.
// Then a working day's room: the host with two others, a video playing, a page streamed, lines, notes, bodies at rest
// and two timers running, against the same room bare; and what a save of 300 lines takes of the main thread.
// A bot is an app with a relay client and its avatar's view alone: it joins the host's room, announces its avatar as
// a user's app does, and streams poses that the host's own avatar recorded.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "foundation/api/ApiV2.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/api/Legal.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/wire/Vocabulary.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/art/Presets.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/AvatarTransportPacket.h"
#include "people/avatar/spawn/NetworkManager.h"
#include "platform/base/Json.h"
#include "platform/base/Settings.h"
#include "platform/base/detail/SlabPool.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/physics/Body.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "tests/bench/support/Bench.h"
#include "tests/bench/support/DriverHeap.h"
#include "tests/bench/support/Lines.h"
#include "tests/harness/Simulation.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/panel/DisplayWebController.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/tool/TimerToolTemplate.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/save/SessionStore.h"

using namespace atrium;
using namespace atrium::test;

namespace {

constexpr size_t kShapes = 100;

/// The bytes that the apps hold on the heap, with the servers and the harness. Left out are what the GL driver holds,
/// which a GPU would hold in its own memory (with a software GL, a camera's first photo alone puts the room's
/// textures, programs and the photo's buffers there), and the slots that the pools of nodes, components and bodies
/// keep from rooms that were freed before.
int64_t RoomHeapBytes() {
    return bench::LiveHeapBytes() - bench::DriverHeapBytes() - base::detail::idleSlabBytes.load();
}

void ReportRoomHeap(std::string_view name) {
    fmt::print("  {}: the GL driver holds {:.0f} MB more, the pools {:.0f} MB more for no object\n", name,
               double(bench::DriverHeapBytes()) / (1 << 20), double(base::detail::idleSlabBytes.load()) / (1 << 20));
    bench::Report(name, double(RoomHeapBytes()) / (1 << 20), "MB");
}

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

/// Moves the clock and the network on by a frame, and gives the client's own step: the servers' work is left out,
/// and so is what they freed.
std::function<void()> Frame(Simulation& sim, App& app) {
    sim.clock->Advance(sim.frameSeconds);
    sim.network.Pump();
    bench::SettleHeap();
    return [&app] { app.Step(); };
}

constexpr int kTapeFrames = 250;

/// A user's avatar as the host's own made it, frame by frame, while its head looked slowly round and its right hand
/// waved: what the bots replay.
std::vector<avatar::AvatarDataModel> RecordPoses(Simulation& sim, Client& host) {
    const Ref<avatar::AvatarEntity> entity =
        host.Find<avatar::NetworkManager>()->LocalAvatar()->Get<avatar::AvatarEntity>();
    xr::SimulatedHeadset& headset = host.Headset();
    const xr::TrackingState rest = headset.state;
    std::vector<avatar::AvatarDataModel> tape;
    for (int frame = 0; frame < kTapeFrames; ++frame) {
        const float turn = 30 * std::sin(float(frame) * 2 * kPi / kTapeFrames);
        headset.state.head = {{0, 1.6f, 0}, Euler(0, turn, 0)};
        const float wave = 0.2f * std::sin(float(frame) * 2 * kPi / 50);
        headset.PlaceController(xr::Side::Right, {{0.25f, 1.1f + wave, 0.3f}, Euler(-30, turn, 0)});
        sim.Step();
        tape.push_back(entity->avatarDataModel);
    }
    headset.state = rest;
    sim.Run(1s);
    return tape;
}

/// Plays a tape into its view's stream as a user's own avatar sends its pose: a sample every 33 ms, each a delta
/// against the one before but the first and one every 20 s, gathered into a packet between two sends.
class PoseTape : public scene::Component, public relay::IObserved {
public:
    const std::vector<avatar::AvatarDataModel>* tape = nullptr;
    size_t frame = 0;
    /// Where the bot stands, facing the host.
    Pose spot;

    void WriteStream(relay::StreamWriter& stream) override {
        if (_packet.Frames.empty()) return;
        _packet.sequence = _sequence++;
        const ByteView bytes = _packet.Write();
        stream.Write(Bytes(bytes.begin(), bytes.end()));
        _packet.Dispose();
    }
    void ReadStream(relay::StreamReader&, const relay::MessageInfo&) override {}

private:
    static constexpr double kSampleSeconds = 0.03333, kFullSeconds = 20;

    void OnUpdate() override {
        if (!tape) return;
        const avatar::AvatarDataModel& recorded = (*tape)[frame++ % tape->size()];
        const relay::Client& client = relay::Client::Current();
        const double time = client.ServerTime();
        if (!client.InRoom() || (_lastSample != 0 && time <= _lastSample + kSampleSeconds)) return;
        avatar::AvatarDataModel sample = recorded;
        sample.rig = spot;
        const bool isFull = _lastFull == 0 || time > _lastFull + kFullSeconds;
        if (isFull) _lastFull = time;
        if (_packet.Frames.empty()) {
            _packet.deltaData = _previous;
            _packet.packetTime = time;
            if (_lastSample == 0) _lastSample = time;
        }
        _packet.Queue(sample, RoundToInt(float((time - _lastSample) * 1000)), !isFull);
        _previous = std::move(sample);
        _lastSample = time;
    }

    avatar::AvatarTransportPacket _packet;
    avatar::AvatarDataModel _previous;
    double _lastSample = 0, _lastFull = 0;
    uint16_t _sequence = 0;
};

/// A bot reaches the back end whenever it asks.
class Online final : public api::IConnectivity {
public:
    bool IsConnected() override { return true; }
};

/// A bot is an app with a relay client and one node: its avatar's view, whose stream the tape fills.
void BuildBot(scene::Node& root) {
    scene::Node& avatar = root.AddChild("Avatar");
    relay::View& view = avatar.Add<relay::View>();
    view.streamMode = relay::StreamMode::Unreliable;
    view.Observe(avatar.Add<PoseTape>());
}

/// Accepts the workspace's terms, as its user does when asked on the way in.
Task<> AcceptTerms(std::string workspaceId, std::string userId) {
    const std::optional<model::LegalObject> terms = co_await api::Legal::GetLegalWorkspace(workspaceId, userId);
    if (terms) {
        co_await api::Legal::SaveWorkspaceLegalState(
            {userId, terms->id, terms->version, terms->timestamp, true, workspaceId});
    }
}

/// Where the bot of that number stands: the first 25 in rows of five before the host, in its view, the others in
/// rows behind it, across the room.
Pose SpotOf(int bot) {
    const Quat facingHost = Euler(0, 180, 0);
    if (bot < 25) return {{0.8f * float(bot % 5 - 2), 0, 0.5f + 0.9f * float(bot / 5)}, facingHost};
    const int back = bot - 25;
    return {{-7 + 1.0f * float(back % 15), 0, -3.5f - 0.5f * float(back / 15)}, facingHost};
}

/// Adds users for the bots to the site, and has each log in, join the host's room and announce its avatar as a
/// user's app does: the look among its properties, the avatar's view id to the others, then its name.
std::vector<Client*> AddBots(Simulation& sim, Client& host, const std::vector<avatar::AvatarDataModel>& tape, int count,
                             int first) {
    sim.EditSite([&](Value::Map& site) {
        Value::Array users = site["users"].AsArray();
        for (int i = first; i < first + count; ++i) {
            users.emplace_back(Value::Map{{"id", fmt::format("bot{}", i)},
                                          {"nick", fmt::format("Bot {}", i)},
                                          {"role", "user"},
                                          {"pin", fmt::format("{}", 100000 + i)}});
        }
        site["users"] = std::move(users);
        for (Value& team : site["teams"].EditArray()) {
            if (team["id"] != Value("atrium")) continue;
            Value::Array& members = team.EditMap()["members"].EditArray();
            for (int i = first; i < first + count; ++i) members.emplace_back(fmt::format("bot{}", i));
        }
    });
    const relay::ClientSettings hostSettings = host.Ask([] { return relay::Client::Current().settings; });
    const std::string room = host.Ask([] { return relay::Client::Current().CurrentRoom()->Name(); });
    // All at once, so that the simulation steps them all together.
    std::vector<Client*> bots;
    std::vector<Task<>> logins;
    for (int i = first; i < first + count; ++i) {
        const std::string id = fmt::format("bot{}", i);
        Client& bot = sim.Launch(id, {.scene = "Bot", .prepare = [] {
                                          Provide<api::IConnectivity>(std::make_shared<Online>());
                                          scene::RegisterScene("Bot", BuildBot);
                                      }});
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
    const auto done = [](const std::vector<Task<>>& tasks) {
        return std::ranges::all_of(tasks, [](const Task<>& task) { return task.IsDone(); });
    };
    sim.RunUntil([&] { return done(logins); });
    std::vector<Task<>> consents;
    for (Client* bot : bots) consents.push_back(bot->Ask([&] { return AcceptTerms(room, bot->Profile()); }));
    sim.RunUntil([&] { return done(consents); });
    for (Client* bot : bots) {
        bot->Use();
        relay::Client& link = relay::Client::Current();
        link.settings = hostSettings;
        link.settings.token = api::ApiV2::Token();
        link.Me().SetName(fmt::format("Bot {}", bot->Profile().substr(3)));
        link.Connect();
    }
    const auto all = [&](auto test) { return std::ranges::all_of(bots, [&](Client* bot) { return bot->Ask(test); }); };
    sim.RunUntil([&] { return all([] { return relay::Client::Current().IsReady(); }); });
    for (Client* bot : bots) bot->Ask([&] { return relay::Client::Current().JoinRoom(room); });
    if (!sim.RunUntil([&] { return all([] { return relay::Client::Current().InRoom(); }); })) {
        for (Client* bot : bots) {
            if (bot->Ask([] { return relay::Client::Current().InRoom(); })) continue;
            bot->Use();
            fmt::print(stderr, "{}: token {}, state {}, cause {}\n", bot->Profile(), api::ApiV2::Token().size(),
                       int(relay::Client::Current().State()), int(relay::Client::Current().LastCause()));
            for (const auto& entry : bot->log.entries) fmt::print(stderr, "{}: {}\n", bot->Profile(), entry.text);
        }
        throw std::runtime_error("The bots did not all get into the room");
    }

    const std::vector<model::AvatarLook> looks = avatar::Presets();
    for (size_t n = 0; n < bots.size(); ++n) {
        const int i = first + int(n);
        Client& bot = *bots[n];
        bot.Use();
        relay::Client& link = relay::Client::Current();
        avatar::Avatar::Publish(looks[size_t(i) % looks.size()]);
        PoseTape& player = *bot.At("Avatar").Get<PoseTape>();
        player.tape = &tape;
        player.frame = 7 * size_t(i);
        player.spot = SpotOf(i - 1);
        relay::View& view = *bot.At("Avatar").Get<relay::View>();
        if (!view.AllocateId()) throw std::runtime_error("A bot got no view id");
        link.Raise(model::PhotonEvents::InstantiateVrAvatarEventCode, Value::Array{link.Me().ActorNumber(), view.Id()});
        view.Call(relay::Target::Others, model::remote_call::kPlayerName, view.Id(), link.Me().Name());
    }
    return bots;
}

/// The host's frame, in seconds, while the bots replay: what the bots do between the host's frames is not timed.
double HostFrame(Simulation& sim, App& app, const std::vector<Client*>& bots) {
    const double seconds = bench::SteadyFrames(1, [&](size_t) {
        for (Client* bot : bots) bot->Use().Step();
        return bench::MedianSeconds(1, Frame(sim, app));
    })[0];
    app.MakeCurrent();
    return seconds;
}

/// How many remote avatars the host sees, and how many of them stand where their bot put them.
std::pair<size_t, size_t> RemoteAvatars(Client& host) {
    size_t placed = 0, all = 0;
    for (const Ref<avatar::AvatarEntity>& entity : host.FindAll<avatar::AvatarEntity>()) {
        if (entity->AvatarType != avatar::AvatarTypeEnum::Remote) continue;
        ++all;
        if (entity->GetNode().Position().y > -1) ++placed;
    }
    return {all, placed};
}

/// Asks the master for a tool at a place, as a user's hand or the tool box does.
void SpawnVia(Client& client, const char* tool, Vec3 at, Value config = {}) {
    client.Ask([&] {
        relay::Client& relay = relay::Client::Current();
        tooling::ToolManager::SpawnViaMaster({.tool = tool,
                                              .position = {at.x, at.y, at.z},
                                              .senderId = uint8_t(relay.Me().ActorNumber()),
                                              .config = std::move(config)});
        return 0;
    });
}

/// The main thread's time of a forced save, the median of three.
double SaveSeconds(Client& host) {
    return bench::MedianSeconds(
        3, [&] { host.Ask([] { return tooling::SessionStore::Instance()->SaveSessionData(true), 0; }); });
}

/// Rounds of the working room's frames against the bare room's: a set number, so that every run times the same frames
/// of a room whose work goes on changing as its clock runs.
constexpr int kWorkRounds = 41;

/// The studio at work: the host and two others, the wall screen playing a video, the first stand's page streamed,
/// 300 lines, 50 notes, 20 bodies at rest and two timers running. Its frame against the bare studio's, and what it
/// keeps on the heap.
void WorkingDay() {
    using namespace std::chrono_literals;
    // The bare studio stays open in a simulation of its own while the working room is timed, and their frames take
    // turns: a slow spell of the machine then falls on both alike, rather than on one of them alone.
    auto bareSim = std::make_unique<Simulation>();
    App& bareApp = bareSim->Enter("host", "Studio").Use();
    bareSim->Run(5s);
    for (int i = 0; i < 200; ++i) Frame(*bareSim, bareApp)();

    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    App& app = host.Use();
    sim.Run(5s);
    const std::vector<avatar::AvatarDataModel> tape = RecordPoses(sim, host);
    std::vector<Client*> bots = AddBots(sim, host, tape, 2, 1);

    const auto screen = [&](const char* path) { return host.At(path).Get<display::DisplayFacade>(); };
    host.Ask([&] {
        screen("Displays/Wall Display")
            ->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        screen("Displays/Stand 1/Display")
            ->GetNode()
            .GetInChildren<display::DisplayUIController>()
            ->webController->LoadDefaultWebDisplay();
        return 0;
    });
    bench::FillWithLines(host, 300);
    for (int i = 0; i < 50; ++i)
        SpawnVia(host, drawing::ToolSticky::kTemplate,
                 {-4.5f + 0.3f * float(i % 10), 2.2f + 0.3f * float(i / 10), 4.6f});
    for (int i = 0; i < 20; ++i)
        SpawnVia(host, objects::kPhysicsBallTemplate, {-3 + 0.5f * float(i % 10), 0.2f, -2.5f - 0.5f * float(i / 10)});
    host.Ask([] {
        return relay::Views::Current().SpawnForRoom(timers::kTimerToolTemplate,
                                                    {{-5.75f, 0.74f, -0.9f}, Euler(0, -90, 0)});
    });
    sim.Run(5s);
    host.Ask([&] {
        // The clip is a minute long, and the rounds take longer: it plays on from its start.
        screen("Displays/Wall Display")->SetLoop(true);
        screen("Displays/Wall Display")->Play();
        screen("Displays/Stand 1/Display")
            ->GetNode()
            .GetInChildren<display::DisplayUIController>()
            ->webController->ToggleStream();
        for (const Ref<timers::PhotonTimerSync>& timer : scene::FindAll<timers::PhotonTimerSync>()) {
            timer->SendCommand(timers::TimerCommand::SetTime, 600);
            timer->SendCommand(timers::TimerCommand::Play, 0);
        }
        return 0;
    });
    // The bodies come to rest, and the others see it all.
    sim.Run(10s);

    const auto [notes, bodies, timers, playing, streaming] = host.Ask([&] {
        int resting = 0, running = 0;
        for (const Ref<objects::PhysicObject>& body : scene::FindAll<objects::PhysicObject>()) {
            const Ref<physics::Body> rigid = body->Rigidbody();
            resting += !rigid || rigid->IsSleeping() || rigid->IsKinematic();
        }
        for (const Ref<timers::PhotonTimerSync>& timer : scene::FindAll<timers::PhotonTimerSync>())
            running += timer->GetLocalState().State() == timers::TimerState::Running;
        const Ref<display::DisplayFacade> web = screen("Displays/Stand 1/Display");
        return std::tuple{scene::FindAll<drawing::ToolSticky>().size(), resting, running,
                          screen("Displays/Wall Display")->GetPlaybackManager()->IsPlaying(),
                          web->GetNode().GetInChildren<display::DisplayUIController>()->webController->IsStreaming()};
    });
    fmt::print(
        "  the working room: {} lines, {} notes, {} bodies at rest, {} timers running, the video {}, the page {}\n",
        host.Ask([] { return scene::FindFirst<drawing::VRDrawManager>()->LineCount(); }), notes, bodies, timers,
        playing ? "playing" : "not playing", streaming ? "streamed" : "not streamed");
    std::fflush(stdout);
    for (int i = 0; i < 200; ++i) Frame(*bareSim, bareApp)();
    // The ratio is the median of the rounds' own, the frame the lowest of the rounds, as where the machine left it
    // alone.
    const std::vector<std::vector<double>> rounds = bench::FrameRounds(2, kWorkRounds, [&](size_t which) {
        if (which == 0) return bench::MedianSeconds(1, Frame(*bareSim, bareApp));
        for (Client* bot : bots) bot->Use().Step();
        return bench::MedianSeconds(1, Frame(sim, app));
    });
    app.MakeCurrent();
    bareSim.reset();
    if (!screen("Displays/Wall Display")->GetPlaybackManager()->IsPlaying())
        throw std::runtime_error("The working room's video stopped before its frames were timed");
    std::vector<double> ratios;
    double bare = rounds[0][0], work = rounds[0][1];
    for (const std::vector<double>& round : rounds) {
        ratios.push_back(round[1] / round[0]);
        bare = std::min(bare, round[0]);
        work = std::min(work, round[1]);
    }
    std::ranges::sort(ratios);
    if (std::getenv("ATRIUM_BENCH_ROUNDS")) {
        for (const std::vector<double>& round : rounds)
            fmt::print("  {:.4f} ms bare, {:.4f} ms at work\n", 1e3 * round[0], 1e3 * round[1]);
    }
    fmt::print("  {:.2f} ms a frame at work, {:.2f} ms bare\n", 1e3 * work, 1e3 * bare);
    bench::Report("room.frame_ms_work", 1e3 * work, "ms");
    bench::Report("room.work_ratio", ratios[ratios.size() / 2], "ratio");
    host.log.entries = {};
    host.device->requests = {};
    host.device->datagrams = {};
    ReportRoomHeap("room.memory_mb_work");
    // The harness runs jobs in the save's own call: this is all of its work, the text that a worker writes too.
    fmt::print("  a save of the working room, its texts written too, takes {:.1f} ms\n", 1e3 * SaveSeconds(host));
}

/// The studio with 300 lines, its jobs on worker threads as in the app: what the master's save, which it makes now
/// and then in one frame, takes of the main thread.
void SaveOfLines() {
    using namespace std::chrono_literals;
    Simulation sim;
    Client& host = sim.Enter("host", "Studio", {.workerThreads = true});
    sim.Run(5s);
    fmt::print("  a save of the bare studio takes {:.1f} ms of the main thread\n", 1e3 * SaveSeconds(host));
    bench::FillWithLines(host, 300);
    sim.Run(2s);
    bench::Report("room.save_main_ms", 1e3 * SaveSeconds(host), "ms");
    const double copy = bench::MedianSeconds(
        3, [&] { host.Ask([] { return scene::FindFirst<drawing::VRDrawManager>()->GetLines().dataList.size(); }); });
    fmt::print("  of which the copy of the lines' records takes {:.1f} ms\n", 1e3 * copy);
    // The uploads that are still being written end before the room goes.
    sim.Run(5s);
}

/// The studio with a hundred shapes, alone, among bots and drawn.
void Crowd() {
    Simulation sim;
    // The studio holds twenty, unless its operator allows more.
    sim.EditConfig("studio", {{"numMaxUsers", 100}});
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
        if (visit == 2 || visit == 20) heap.push_back(RoomHeapBytes());
    }
    bench::Report("room.revisit_growth", double(heap[1]) / double(heap[0]), "times");

    // What the bots will replay; then the host stands still.
    const std::vector<avatar::AvatarDataModel> tape = RecordPoses(sim, *host);

    // Alone in the room.
    App& app = host->Use();
    for (int i = 0; i < 200; ++i) Frame(sim, app)();
    std::vector<int64_t> allocations;
    for (int i = 0; i < kFrames; ++i) allocations.push_back(bench::CountAllocations(Frame(sim, app)));
    std::ranges::sort(allocations);
    bench::Report("room.idle_allocations", double(allocations[kFrames / 2]), "calls");
    bench::Report("room.frame_ms_1", 1e3 * HostFrame(sim, app, {}), "ms");
    ReportRoomHeap("room.memory_mb_1");

    // Among bots: nine, then ninety-nine. Every bot must be seen where it stands, or the figures are for an emptier
    // room.
    const auto measure = [&](std::vector<Client*>& bots) {
        sim.Run(3s);
        const auto [avatars, placed] = RemoteAvatars(*host);
        if (placed != bots.size()) {
            fmt::print("room.frame_growth unmeasured: the host sees {} avatars of {} bots, {} of them placed\n",
                       avatars, bots.size(), placed);
            std::exit(1);
        }
        return HostFrame(sim, app, bots);
    };
    std::vector<Client*> bots = AddBots(sim, *host, tape, 9, 1);
    const double ten = measure(bots);
    bench::Report("room.frame_ms_10", 1e3 * ten, "ms");
    std::vector<Client*> more = AddBots(sim, *host, tape, 90, 10);
    bots.insert(bots.end(), more.begin(), more.end());
    const double hundred = measure(bots);
    bench::Report("room.frame_ms_100", 1e3 * hundred, "ms");
    bench::Report("room.frame_growth", hundred / ten, "times");

    // The bots go at once, and the host is weighed before it hears of it: with the servers and the harness, but none
    // of the bots' apps.
    for (Client* bot : bots) {
        bot->Kill();
        bot->log.entries = {};
        bot->device->requests = {};
        bot->device->datagrams = {};
    }
    host->log.entries = {};
    host->device->requests = {};
    host->device->datagrams = {};
    ReportRoomHeap("room.memory_mb_100");

    // Drawn once, as one eye sees the room with 25 of them before it.
    host->Use();
    const Ref<graphics::Camera> eye = graphics::Camera::Main();
    int inView = 0;
    for (const Ref<avatar::AvatarEntity>& entity : host->FindAll<avatar::AvatarEntity>()) {
        const Vec3 place = eye->WorldToViewport(entity->GetNode().Position() + Vec3{0, 1.5f, 0});
        if (entity->AvatarType == avatar::AvatarTypeEnum::Remote && place.z > 0 && place.x >= 0 && place.x <= 1 &&
            place.y >= 0 && place.y <= 1)
            ++inView;
    }
    host->Screenshot();
    const graphics::RenderStatistics drawn = graphics::RenderStatistics::Current();
    // What that costs again, once its programs and merged meshes are made: in software, with the picture read back.
    // Of that, what the processor spends in gathering, merging and handing over, which a headset pays for each eye.
    std::vector<double> painting, shadowPainting;
    const double drawing = bench::MedianSeconds(9, [&] {
        host->Screenshot();
        painting.push_back(graphics::RenderStatistics::Current().paintSeconds);
        shadowPainting.push_back(graphics::RenderStatistics::Current().shadowPaintSeconds);
    });
    std::ranges::sort(painting);
    std::ranges::sort(shadowPainting);
    // And without them, to tell what they cost from what the room does.
    for (const Ref<avatar::AvatarEntity>& entity : host->FindAll<avatar::AvatarEntity>()) {
        if (entity->AvatarType == avatar::AvatarTypeEnum::Remote) entity->GetNode().SetActive(false);
    }
    host->Screenshot();
    const graphics::RenderStatistics room = graphics::RenderStatistics::Current();
    fmt::print(
        "room.draws_25 {} draws ({} avatars in view; {} of them for shadows; without the avatars {}, {} for "
        "shadows)\n",
        drawn.drawCalls, inView, drawn.shadowDrawCalls, room.drawCalls, room.shadowDrawCalls);
    bench::Report("room.draw_ms_25", 1e3 * drawing, "ms");
    bench::Report("room.paint_ms_25", 1e3 * painting[painting.size() / 2], "ms");
    bench::Report("room.shadow_paint_ms_25", 1e3 * shadowPainting[shadowPainting.size() / 2], "ms");
}

}  // namespace

int main(int count, char** arguments) {
    // "work" alone measures only the working day's room. Its heap is weighed without the crowd's simulation.
    if (count < 2 || std::string_view(arguments[1]) != "work") Crowd();
    WorkingDay();
    SaveOfLines();
}

// From the start of the app to the room: the scenes in their order, the sounds, and the room's clock.

#include <gmock/gmock.h>

#include <set>

#include "foundation/api/IConnectivity.h"
#include "foundation/core/scenes/SceneLoadManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Speakers.h"
#include "platform/base/Bytes.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

/// The device's clock, an hour ahead of the world's.
class HourAhead final : public IClock {
public:
    explicit HourAhead(std::shared_ptr<VirtualClock> world) : _world(std::move(world)) {}
    // Elapsed time is the world's own, so timers stay in step with the simulation; just the time
    // of day is wrong.
    double Seconds() const override { return _world->Seconds(); }
    DateTime UtcNow() const override { return _world->UtcNow().AddSeconds(3600); }

private:
    std::shared_ptr<VirtualClock> _world;
};

/// "load:Login", "unload:Login", and so on; and the scene manager's progress reports.
struct SceneLog {
    std::vector<std::string> steps;
    std::vector<float> progress;

    // Subscribes to the current client's events, so it has to run within that client and before
    // its first scene loads, which is why the tests pass it as `prepare`. The handlers hold
    // `this`: the log must stay where it is afterwards.
    void Watch() {
        auto& events = scene::SceneEvents::Current();
        events.OnLoaded.Add([this](scene::Scene& loaded, scene::LoadMode) {
            steps.push_back("load:" + loaded.Name());
            Ref<core::SceneLoadManager> manager = core::SceneLoadManager::Instance();
            // The manager may not exist yet when a scene loads. The flag is set only once there is
            // one, and from then on keeps later loads from subscribing again, which would record
            // each value twice.
            if (manager && !std::exchange(_listening, true))
                manager->onProgressCallback.Add([this](float value) { progress.push_back(value); });
        });
        events.OnUnloaded.Add([this](const std::string& name) { steps.push_back("unload:" + name); });
    }
    // Gives the first occurrence, or -1 if the step did not happen; a comparison of two positions
    // therefore needs one of them known to be there.
    ptrdiff_t IndexOf(std::string_view step) const {
        auto found = std::ranges::find(steps, step);
        return found == steps.end() ? -1 : found - steps.begin();
    }

private:
    bool _listening = false;
};

// The device's clock is wrong on purpose, while the simulated time server gives the world's time
// and the location service an offset, so the clock on show can be right only if it uses both.
TEST(Startup, TheLobbyComesAndGoesInTurnOnceEachSoundPlaysOnceAndTheClockKeepsToTheNetwork) {
    Simulation sim;
    sim.network.ServeUdp("time.test", 123, [&](const net::Datagram&) {
        Bytes answer(40);
        // An NTP answer has 48 bytes, the last eight being the time of sending: seconds since 1900
        // in the upper 32 bits, the fraction, zero here, in the lower. 2,208,988,800 seconds lie
        // between 1900 and 1970. The bytes go out highest first.
        uint64_t stamp = uint64_t(sim.clock->UtcNow().UnixSeconds() + 2'208'988'800) << 32;
        for (int shift = 56; shift >= 0; shift -= 8) answer.push_back(uint8_t(stamp >> shift));
        return std::optional(answer);
    });
    sim.network.ServeHttp("geo.test", [](const net::Request&) {
        return net::Response{200, R"({"status":"success","country":"Austria","offset":7200,"query":"10.0.0.9"})"};
    });
    SceneLog log;
    // A clip that several sources start in one frame, as the music station's speakers do, plays once.
    std::set<std::pair<int64_t, std::string>> started;
    const auto watch = [&] {
        log.Watch();
        audio::Output::Current().OnClipStarted.Add(
            [&](audio::AudioSource&, const audio::AudioClip& clip) { started.emplace(Time::Frame(), clip.name); });
    };
    ClientOptions options{.settings = {{"ntpHost", "time.test"}, {"geolocationUrl", "http://geo.test"}},
                          .clock = std::make_shared<HourAhead>(sim.clock),
                          .prepare = watch};
    Client& user = sim.Enter("user", "Studio", options);

    ptrdiff_t lobbyLoaded = log.IndexOf("load:Login"), lobbyGone = log.IndexOf("unload:Login");
    ASSERT_GE(lobbyLoaded, 0);
    // The lobby's position is at least 0 here, so this also fails if the lobby was not unloaded at
    // all and the index is -1.
    EXPECT_GT(lobbyGone, lobbyLoaded);
    EXPECT_LT(lobbyGone, log.IndexOf("load:Studio"));
    // The lobby's load, which ends at 1 before the location's begins.
    auto lobbyLoad = std::ranges::find(log.progress, 1.f);
    ASSERT_NE(lobbyLoad, log.progress.end());
    EXPECT_TRUE(std::is_sorted(log.progress.begin(), lobbyLoad + 1));
    EXPECT_FLOAT_EQ(log.progress.back(), 1);

    std::map<std::string, int> plays;
    // Starts of one clip in the same frame have already merged in the set, so a count of 2 means
    // that it began again in a later frame.
    for (const auto& [frame, sound] : started) ++plays[sound];
    for (const auto& [sound, count] : plays) EXPECT_EQ(count, 1) << sound;

    sim.Run(1s);
    // Two hours are the service's offset of 7,200 s. At 10:15 UTC the room must show 12:15;
    // reckoned from the device's clock it would be 13:15.
    DateTime local = sim.clock->UtcNow().AddSeconds(7200);
    std::string shown = local.Format("HH") + "<alpha=#FF>:" + local.Format("mm");
    EXPECT_TRUE(user.Ask([&] {
        return std::ranges::any_of(scene::FindAll<graphics::TextRenderer>(),
                                   [&](const auto& text) { return text->text == shown; });
    })) << shown;
}

TEST(Startup, ARoomReportsItsFrameRateEveryHalfMinuteAndLeavingItSaysWhatXrWas) {
    Simulation sim;
    Client& user = sim.Enter("user", "Studio");
    // The count so far is the baseline, since reports made while entering are in the log too; the
    // next 30 s must add exactly one.
    int reports = user.log.Count("Current FPS: ");
    EXPECT_GE(reports, 1);
    sim.Run(30s);
    EXPECT_EQ(user.log.Count("Current FPS: "), reports + 1);

    user.Ask([] { return relay::Client::Current().LeaveRoom(); });
    EXPECT_TRUE(sim.RunUntil([&] { return user.log.Has("=== XR/AR state @ [XRReset] Before reload ==="); }));
}

TEST(Startup, APinOnTheCommandLineSkipsTheLobby) {
    Simulation sim;
    SceneLog log;
    // Launched and not entered, so that the PIN among the arguments is what logs the user in.
    Client& user = sim.Launch("user", {.arguments = {"-LOGIN", sim.PinOf("user")}, .prepare = [&] { log.Watch(); }});
    sim.Run(10s);
    EXPECT_TRUE(user.IsRunning());
    EXPECT_EQ(log.IndexOf("load:Login"), -1);
}

TEST(Startup, InALocationTheStickWalksUpALowStepOnlyAndTheTriggerChangesHeightWithinThreeMetres) {
    Simulation sim;
    Client& user = sim.Enter("user", "Studio");
    // The rig and the scene are used directly below, not through Ask, so this user must be made
    // the current one first; it is done again after time has passed.
    user.Use();
    scene::Node& area = *toolkit::Rig::PlayArea();
    Vec3 forward = Normalized(ProjectOnPlane(toolkit::Rig::Head()->Forward(), kUp));
    // A floor of its own, well clear of the location's furniture.
    const Vec3 start{0, 100, 0};
    scene::Node& floor = scene::Node::Create("TestFloor");
    // The box is 0.1 m thick and centred 0.05 m lower, which puts its upper face exactly at the
    // start's height.
    floor.SetPosition(start - kUp * 0.05f);
    physics::AddBoxCollider(floor, {60, 0.1f, 60});
    auto flat = [&] { return Length(ProjectOnPlane(area.Position() - start, kUp)); };

    // The step's edge is a metre before the head; a second of walking at 3 m/s goes two metres past it, or stops there.
    const std::tuple<float, float, float> steps[] = {{0.3f, 0.3f, 3}, {0.4f, 0, 1}};
    for (const auto& [height, climbed, walked] : steps) {
        user.Use();
        scene::Node& step = scene::Node::Create("TestStep");
        step.SetRotation(LookRotation(forward));
        physics::AddBoxCollider(step, {10, height, 10});
        area.SetPosition(start);
        user.Step();
        Vec3 head = toolkit::Rig::Head()->Position();
        // The step is 10 m deep and its centre 6 m ahead, so its near edge is 1 m from the head;
        // raised by half its height, it stands on the floor. A height of 0.3 m is climbed and the
        // walk goes on to 3 m, while 0.4 m stops it at the edge.
        step.SetPosition(Vec3(head.x, start.y, head.z) + forward * 6.f + kUp * (height / 2));
        user.Press(Button::Stick);
        user.Headset().state.controllers[Side::Right].stick = {0, 1};
        user.Wait(1);
        user.Headset().state.controllers[Side::Right].stick = {};
        user.LetGo(Button::Stick);
        EXPECT_NEAR(area.Position().y - start.y, climbed, 0.02f) << height;
        EXPECT_NEAR(flat(), walked, 0.15f) << height;
        user.Use();
        // Destroyed at once and followed by a step, so that this obstacle is gone before the next
        // case puts up its own.
        step.DestroyNow();
        user.Step();
    }

    // Up and down no further than three metres, and a click of the stick puts the user back on the floor.
    user.Use();
    area.SetPosition(start);
    for (float push : {1.f, -1.f}) {
        user.Press(Button::Trigger);
        user.Headset().state.controllers[Side::Right].stick = {0, push};
        user.Wait(8);
        user.Headset().state.controllers[Side::Right].stick = {};
        // Eight seconds of pushing end at the limit in either direction. Downwards that is y = 97,
        // beneath the test floor, so its collider does not hold the user up here.
        EXPECT_NEAR(area.Position().y - start.y, 3 * push, 0.02f);
        user.Click(Button::Stick);
        EXPECT_NEAR(area.Position().y, start.y, 0.02f);
        user.LetGo(Button::Trigger);
    }
}

TEST(Startup, OfflineTheLobbyComesAfterFiveSeconds) {
    struct Offline final : api::IConnectivity {
        bool IsConnected() override { return false; }
    };
    Simulation sim;
    // Both signs of being offline are given: the back end does not answer, and the connectivity
    // check says no.
    sim.network.SetDown(Simulation::kBackendHost, true);
    std::optional<double> lobbyAt;
    const double launched = sim.clock->Seconds();
    Client& user = sim.Launch(
        "user", {.prepare =
                     [&] {
                         Provide<api::IConnectivity>(std::make_shared<Offline>());
                         scene::SceneEvents::Current().OnLoaded.Add([&](scene::Scene& loaded, scene::LoadMode) {
                             // Only the first load of the lobby sets the time, so a later one
                             // could not move it. The two checks below place it between 4.9 and 6
                             // s after the launch.
                             if (loaded.Name() == "Login" && !lobbyAt) lobbyAt = sim.clock->Seconds();
                         });
                     },
                 .expectedExceptions = {"Cannot connect to destination host"}});
    sim.Run(4.9s);
    EXPECT_FALSE(lobbyAt);
    ASSERT_TRUE(sim.RunUntil([&] { return lobbyAt.has_value(); }, 10s));
    EXPECT_LT(*lobbyAt - launched, 6);
    EXPECT_TRUE(user.IsRunning());
}

TEST(Startup, AnErrorInARoomReachesTheSecondaryLogServerWithItsUserWorkspaceAndSession) {
    Simulation sim;
    std::vector<Value> records;
    sim.network.ServeUdp("10.9.9.2", 12201, [&](const net::Datagram& datagram) {
        records.push_back(ParseJson(AsText(datagram.data)));
        // An empty answer sends nothing back; the log server merely listens.
        return std::optional<Bytes>();
    });
    // No server stands at the primary address, hence the exception expected on entering. The
    // secondary must receive its records all the same.
    sim.EditSystem({{"logging", Value::Map{{"primary", Value::Map{{"host", "10.9.9.1"}, {"port", 12201}}},
                                           {"secondary", Value::Map{{"host", "10.9.9.2"}, {"port", 12201}}}}}});
    const int64_t launched = sim.clock->UtcNow().UnixSeconds();
    Client& user = sim.Enter("user", "Studio", {.expectedExceptions = {"Server not found: 10.9.9.1"}});
    // Whatever was logged on the way in is dropped, so that the single record expected below can
    // only be the error; the warning must not be sent.
    records.clear();
    user.Use();
    Log::Warning("Careful");
    Log::Error("Trouble");
    sim.Step(5);
    ASSERT_EQ(records.size(), 1u);
    const Value& record = records[0];
    EXPECT_EQ(record["short_message"].AsText(), "Trouble");
    // On the syslog scale that GELF records use, 3 stands for an error.
    EXPECT_EQ(record["level"].ToInt32(), 3);
    EXPECT_TRUE(Contains(record["full_message"].AsText(), "StartupTest.cpp"));
    EXPECT_EQ(record["_user"].AsText(), "user");
    EXPECT_EQ(record["_workspace"].AsText(), "studio");
    // The session is named by the moment that it began.
    double session = record["_sessionTimeStampUnix"].ToDouble() / 1000;
    EXPECT_GE(session, double(launched));
    EXPECT_LE(session, record["timestamp"].ToDouble());
}

TEST(Startup, TurningTheHeadWhileAimingTurnsTheLandingByAFifthUpToEighteenDegrees) {
    Simulation sim;
    Client& user = sim.Enter("user", "Studio");
    auto yaw = [&](const char* which) {
        user.Use();
        Ref<scene::Node> node = std::string_view(which) == "head" ? toolkit::Rig::Head() : toolkit::Rig::PlayArea();
        Vec3 forward = node->Forward();
        return glm::degrees(std::atan2(forward.x, forward.z));
    };
    // Wraps the difference into -180 to 180 degrees, so a turn across the seam stays small: from
    // 170 to -170 is 20, not -340.
    auto turned = [](float from, float to) { return std::remainder(to - from, 360.f); };
    // The head's turn and the landing's, in degrees. Up to 5 nothing is added, so 4 gives 0;
    // beyond that the landing follows 18 * log2(1 + (turn - 5) / 55). A turn of 30 gives about
    // 9.7, 60 gives 18 exactly, and 90 stays at that limit.
    const std::pair<float, float> cases[] = {{4, 0}, {30, 0.2f * 90 * std::log2(1 + 25.f / 55)}, {60, 18}, {90, 18}};
    for (const auto& [head, landing] : cases) {
        user.Use();
        Vec3 eye = toolkit::Rig::Head()->Position(),
             ahead = Normalized(ProjectOnPlane(toolkit::Rig::Head()->Forward(), kUp));
        Vec3 target = Vec3(eye.x, toolkit::Rig::PlayArea()->Position().y, eye.z) + ahead * 2.f;
        user.LookAt(eye + ahead * 2.f);
        // Each case starts with a plain teleport straight ahead, so that it does not begin from
        // the turned view that the case before it left.
        ASSERT_TRUE(user.TeleportTo(target)) << head;
        user.Wait(0.5f);
        float area = yaw("area"), before = yaw("head");
        user.Use();
        eye = toolkit::Rig::Head()->Position();
        target = Vec3(eye.x, toolkit::Rig::PlayArea()->Position().y, eye.z) + ahead * 2.f;
        user.PointAt(target);
        user.Press(Button::Primary);
        // Aiming must be under way before the head turns, as only a turn made while the button is
        // held counts towards the landing.
        user.Wait(0.3f);
        user.LookAt(eye + AngleAxis(head, kUp) * ahead * 2.f);
        float headTurn = turned(before, yaw("head"));
        user.Wait(1.5f);
        user.LetGo(Button::Primary);
        user.RestHand();
        user.Wait(1);
        EXPECT_NEAR(std::abs(headTurn), head, 1) << head;
        // The landing must turn the same way as the head, so the expected value takes its sign
        // from the measured turn. The line above first makes sure that the head turned as far as
        // the case says.
        EXPECT_NEAR(turned(area, yaw("area")), std::copysign(landing, headTurn), 0.5f) << head;
    }
}

}  // namespace
}  // namespace atrium::test

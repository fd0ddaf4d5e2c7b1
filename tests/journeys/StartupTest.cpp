// From the start of the app to the room: the scenes in their order, the sounds, and the room's clock.

#include <gmock/gmock.h>

#include "foundation/core/scenes/SceneLoadManager.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {
namespace {

/// The device's clock, an hour ahead of the world's.
class HourAhead final : public IClock {
public:
    explicit HourAhead(std::shared_ptr<VirtualClock> world) : _world(std::move(world)) {}
    double Seconds() const override { return _world->Seconds(); }
    DateTime UtcNow() const override { return _world->UtcNow().AddSeconds(3600); }

private:
    std::shared_ptr<VirtualClock> _world;
};

/// "load:Login", "unload:Login", and so on; and the scene manager's progress reports.
struct SceneLog {
    std::vector<std::string> steps;
    std::vector<float> progress;

    void Watch() {
        auto& events = scene::SceneEvents::Current();
        events.OnLoaded.Add([this](scene::Scene& loaded, scene::LoadMode) {
            steps.push_back("load:" + loaded.Name());
            Ref<core::SceneLoadManager> manager = core::SceneLoadManager::Instance();
            if (manager && !std::exchange(_listening, true))
                manager->onProgressCallback.Add([this](float value) { progress.push_back(value); });
        });
        events.OnUnloaded.Add([this](const std::string& name) { steps.push_back("unload:" + name); });
    }
    ptrdiff_t IndexOf(std::string_view step) const {
        auto found = std::ranges::find(steps, step);
        return found == steps.end() ? -1 : found - steps.begin();
    }

private:
    bool _listening = false;
};

TEST(Startup, TheLobbyComesAndGoesInTurnOnceEachSoundPlaysOnceAndTheClockKeepsToTheNetwork) {
    Simulation sim;
    sim.network.ServeUdp("time.test", 123, [&](const net::Datagram&) {
        Bytes answer(40);
        uint64_t stamp = uint64_t(sim.clock->UtcNow().UnixSeconds() + 2'208'988'800) << 32;
        for (int shift = 56; shift >= 0; shift -= 8) answer.push_back(uint8_t(stamp >> shift));
        return std::optional(answer);
    });
    sim.network.ServeHttp("geo.test", [](const net::Request&) {
        return net::Response{200, R"({"status":"success","country":"Austria","offset":7200,"query":"10.0.0.9"})"};
    });
    SceneLog log;
    ClientOptions options{.settings = {{"ntpHost", "time.test"}, {"geolocationUrl", "http://geo.test"}},
                          .clock = std::make_shared<HourAhead>(sim.clock),
                          .prepare = [&] { log.Watch(); }};
    Client& user = sim.Enter("user", "Studio", options);

    ptrdiff_t lobbyLoaded = log.IndexOf("load:Login"), lobbyGone = log.IndexOf("unload:Login");
    ASSERT_GE(lobbyLoaded, 0);
    EXPECT_GT(lobbyGone, lobbyLoaded);
    EXPECT_LT(lobbyGone, log.IndexOf("load:Studio"));
    // The lobby's load, which ends at 1 before the location's begins.
    auto lobbyLoad = std::ranges::find(log.progress, 1.f);
    ASSERT_NE(lobbyLoad, log.progress.end());
    EXPECT_TRUE(std::is_sorted(log.progress.begin(), lobbyLoad + 1));
    EXPECT_FLOAT_EQ(log.progress.back(), 1);

    std::map<std::string, int> plays;
    for (const std::string& sound : user.sounds) ++plays[sound];
    for (const auto& [sound, count] : plays) EXPECT_EQ(count, 1) << sound;

    sim.Run(1s);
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
    Client& user = sim.Launch("user", {.arguments = {"-LOGIN", sim.PinOf("user")}, .prepare = [&] { log.Watch(); }});
    sim.Run(10s);
    EXPECT_TRUE(user.IsRunning());
    EXPECT_EQ(log.IndexOf("load:Login"), -1);
}

}  // namespace
}  // namespace atrium::test

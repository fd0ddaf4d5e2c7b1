/*
 * Drives the app's shell from outside and checks what a user, a server or the log would notice.
 * Larger tests launch clients in a Simulation, whose network, device and clock the test controls;
 * smaller ones put a few nodes on a Stage. Time passes only through calls such as Run, Step,
 * RunUntil and Await, so code between them happens at one instant. Use makes a client's app the
 * current one for the lines that follow, and Ask runs a single piece of code inside it. Log counts
 * add up over a whole test, so repeated checks compare against a running total.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "app/lobby/pin_pad/PinInput.h"
#include "app/shell/development/OwnershipColorChanger.h"
#include "app/shell/development/VRPhysicalSlider.h"
#include "app/shell/location/OptimizeByDistance.h"
#include "app/shell/location/TutorialManager.h"
#include "app/shell/logging/LogShipper.h"
#include "app/shell/sounds/SystemSounds.h"
#include "app/shell/startup/SceneCleanup.h"
#include "app/shell/startup/XRSystem.h"
#include "app/shell/streaming/WebStreamClient.h"
#include "foundation/core/android/AndroidBridge.h"
#include "foundation/session/LocationLoading.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/Startup.h"
#include "foundation/session/Workspace.h"
#include "foundation/view/analytics/Analytics.h"
#include "foundation/view/analytics/Triggers.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "foundation/view/fader/TransitionOverlays.h"
#include "platform/base/Bytes.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/Client.h"
#include "platform/relay/Views.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/xr/IHeadset.h"
#include "platform/xr/SimulatedHeadset.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/physics/PhysicCompanions.h"
#include "world/room/Connection.h"
#include "world/tooling/session/SessionController.h"

namespace atrium::shell {
namespace {

using namespace test;
using model::SystemSoundsEnum;
using scene::Node;

TEST(SystemSounds, AllAreAudibleAndPromptsAreSpoken) {
    Stage stage;
    // Walks the enum by number, so it relies on the values running without gaps from 0 up to
    // GuestNetworkProblems. A sound added after that one is not covered until the bound is moved.
    for (int value = 0; value <= int(SystemSoundsEnum::GuestNetworkProblems); ++value) {
        float peak = std::ranges::max(SystemSound(SystemSoundsEnum(value))->Samples());
        EXPECT_TRUE(peak > 0.1f && peak <= 1) << value;
    }
    // Length stands in for speech here: a spoken prompt takes longer than a second and a half,
    // which a short chime would not.
    EXPECT_GT(SystemSound(SystemSoundsEnum::EnterPinCode)->Length(), 1.5f);
}

TEST(SystemSounds, PlayInTurnAndSurviveABadRequest) {
    Simulation sim;
    Client& user = sim.Launch("user");
    user.device->cutOff = true;
    // Announced before the requests, because one of the values below is refused with this
    // exception. The other requests must still be served.
    user.log.ExpectException("no such system sound");
    sim.Step(6);
    user.Use();
    // Four requests at one instant give two different sounds in the next 2.2 seconds. The refused
    // value holds nothing up, and the repeated 8 is not heard twice in a row.
    for (int value : {24, 8, 8, 12}) room::PlaySystemSound(SystemSoundsEnum(value));
    // The second sound has to wait for its turn: it is still missing after 1.9 seconds and there
    // by 2.2. Both bounds depend on how long the first sound lasts.
    sim.Run(1.9s);
    EXPECT_EQ(user.sounds, std::vector<std::string>{"welcome"});
    sim.Run(0.3s);
    EXPECT_EQ(user.sounds, (std::vector<std::string>{"welcome", "userEnteredSession"}));
}

TEST(Startup, StartsOverThroughThreeCleanUpPassesWithXrRestarted) {
    Simulation sim;
    Client& user = sim.Launch("user");
    sim.Step(6);
    user.Use();
    for (int round = 1; round <= 2; ++round) {
        // Holding the old pool keeps its memory in use. Without that, the new pool could be given
        // the same address and the comparison below would fail for no reason.
        const std::shared_ptr<relay::TemplatePool> templates = relay::Views::Current().templates;
        session::Startup::Current().Restart();
        // Checked with no step in between, so Restart itself has to stop the headset. The wait
        // that follows then proves a real restart and not a headset that simply kept running.
        EXPECT_FALSE(Port<xr::IHeadset>().IsRunning());
        ASSERT_TRUE(sim.RunUntil([] { return Port<xr::IHeadset>().IsRunning(); }, 5s));
        // The log is never emptied between rounds, so two lines per restart make 2 after the first
        // round and 4 after the second.
        EXPECT_EQ(user.log.Count("SceneCleanup: Scene loaded"), 2 * round);
        // The templates that the last session found are forgotten.
        EXPECT_NE(relay::Views::Current().templates, templates);
        sim.Step(6);
    }
}

TEST(SceneCleanup, EndsTheTweensStillRunningWithoutFinishingThem) {
    Stage stage;
    Node& dome = Node::Create("Dome");
    std::vector<std::string> heard;
    auto hear = [&](const char* what) { return Action<>([&heard, what] { heard.emplace_back(what); }); };
    // Linear easing makes the position predictable: 10 metres in 10 seconds puts the dome near z =
    // 1 after the first second, well past the 0.5 checked below.
    scene::TweenPosition(dome, {0, 0, 10}, 10).SetEase(scene::Ease::Linear).OnEnd(hear("moved"));
    scene::Sequence(dome).ThenWait(8).ThenCall(hear("waited"));
    stage.Run(1s);
    stage.Await(SceneCleanup::Cleanup());
    const Vec3 stopped = dome.Position();
    EXPECT_GT(stopped.z, 0.5f);
    // Twelve seconds outlast both the 10 second move and the 8 second wait. A tween that had
    // survived the clean-up would by now have moved the dome or reported its end.
    stage.Run(12s);
    EXPECT_EQ(dome.Position(), stopped);
    EXPECT_TRUE(heard.empty()) << heard.front();
    // The next session's tweens run to their end.
    scene::TweenPosition(dome, {}, 1).OnEnd(hear("back"));
    stage.Run(1.5s);
    EXPECT_EQ(heard, std::vector<std::string>{"back"});
    // An exact comparison is right here, because a tween that runs to its end lands on its target
    // and not merely close to it.
    EXPECT_EQ(dome.Position(), Vec3());
}

TEST(XRSystem, LooksForAHeadsetThreeFramesAtMostAndNoLongerOnceTheFirstSceneHasLoaded) {
    Stage stage;
    auto headset = std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile("Desktop"));
    // Frames that pass before the headset comes, whether it then runs, and how often it was looked for in vain.
    const std::tuple<int, bool, int> looks[] = {{0, true, 1}, {1, true, 2}, {3, false, 3}};
    for (const auto& [late, runs, misses] : looks) {
        // The same headset serves each row, so one left running by the row before would make this
        // row pass without InitXR doing anything.
        headset->Stop();
        Provide<xr::IHeadset>(nullptr);
        const int before = stage.log.Count("[XR] No XR loader found yet");
        XRSystem::InitXR(3);
        // InitXR takes its first look before a frame passes: with 0 frames of delay there is
        // already one miss. One frame of delay gives a second miss before the headset is found,
        // and three frames use up all three looks, so the headset that comes afterwards stays off.
        stage.Step(late);
        Provide<xr::IHeadset>(headset);
        stage.Step(4);
        EXPECT_EQ(headset->IsRunning(), runs) << late;
        EXPECT_EQ(stage.log.Count("[XR] No XR loader found yet") - before, misses) << late;
    }

    // From here on a missing headset is not waited for. The one provided a frame later must
    // therefore stay stopped, although the same delay succeeded in the second row above.
    XRSystem::AfterStartupSceneLoad();
    headset->Stop();
    Provide<xr::IHeadset>(nullptr);
    XRSystem::InitXR(3);
    stage.Step();
    Provide<xr::IHeadset>(headset);
    stage.Step(4);
    EXPECT_FALSE(headset->IsRunning());
    // Six is what the three rows have already logged, 1 + 2 + 3. The call after the scene load
    // adds no line of its own.
    EXPECT_EQ(stage.log.Count("[XR] No XR loader found yet"), 6);
    // A headset that is there is still started.
    XRSystem::InitXR(3);
    stage.Step(4);
    EXPECT_TRUE(headset->IsRunning());
}

TEST(LocationLoader, ALocationThatIsNotThereEndsTheLoad) {
    Simulation sim;
    Client& user = sim.Launch("user", {.arguments = {"-login"}});
    sim.Run(1s);
    user.Use();
    session::Workspace::Loaded().Environment = model::LocationVariantObject{.Scenes = {"LoaderCleanup"}};
    auto& loading = session::LocationLoading::Current();
    // The failed download is only reported, and the load is started regardless, so that
    // LoadLocation has to cope with the missing scene by itself.
    EXPECT_FALSE(sim.Await(loading.loader->DownloadLocationAssets()));
    loading.loader->LoadLocation();
    EXPECT_TRUE(sim.RunUntil([&] { return !loading.IsLoading; }, 5s));
    EXPECT_TRUE(user.log.Has("Failed to load location scenes"));
    // IsLoading falls on failure as well as on success. This flag is what tells the two apart, so
    // code that waits for a location needs to look at both.
    EXPECT_FALSE(loading.LocationLoadFinished);
}

TEST(LocationLoader, ANewerDownloadEndsTheOlderOneAndKeepsTheDownloadMark) {
    Simulation sim;
    Client& user = sim.Launch("user", {.arguments = {"-login"}});
    sim.Run(1s);
    user.Use();
    auto& workspace = session::Workspace::Loaded();
    workspace.LocationInfo = model::LocactionObject{.id = "nowhere"};
    workspace.Environment = model::LocationVariantObject{.Scenes = {"Nowhere"}, .AssetBundles = {"a", "b", "c"}};
    auto& loading = session::LocationLoading::Current();
    // Both downloads start before time moves, so the second always overtakes the first while it is
    // under way.
    Task<bool> older = loading.loader->DownloadLocationAssets();
    Task<bool> newer = loading.loader->DownloadLocationAssets();
    EXPECT_FALSE(sim.Await(std::move(older)));
    // The older run must not clear the mark on its way out while the newer one still needs it.
    // IsDone allows for a newer run that finished within the same Await, when the mark is rightly
    // gone.
    EXPECT_TRUE(user.Ask([] { return session::LocationLoading::Current().IsDownloading; }) || newer.IsDone());
    EXPECT_FALSE(sim.Await(std::move(newer)));
    user.Use();
    EXPECT_FALSE(loading.IsDownloading);
    // Only the run that was not overtaken gives its verdict.
    EXPECT_EQ(user.log.Count("Did not find internal scene: Nowhere"), 1);
}

TEST(LocationLoader, TheViewClearsWithAWelcomeTwoAndAHalfSecondsAfterTheRoomIsRestored) {
    Simulation sim;
    Client& user = sim.LogIn("host");
    // Only starts the join. Each stage is then waited for in order, since the overlays can be
    // checked only while the load is going on.
    user.PokeTile("Studio");
    // Black, with the workspace's picture, the loading and download marks, from before the lobby goes.
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([] { return session::LocationLoading::Current().IsLoading; }); }));
    user.Use();
    const Ref<view::TransitionOverlays> overlays = view::TransitionOverlays::Instance();
    EXPECT_EQ(overlays->activeOverlays, 89);
    EXPECT_TRUE(sim.RunUntil([&] { return user.Ask([] { return !scene::FindScene("Login"); }); }));
    user.Use();
    // The fade has to be fully opaque by the time the login scene is gone, or the user would see
    // the change of scenes.
    EXPECT_EQ(graphics::Screen::Current().fade.a, 1);
    EXPECT_TRUE(overlays->graphicsContainer->IsActive() && overlays->downloadObjects[0]->IsActive());
    EXPECT_EQ(overlays->centerGraphic->OwnMaterial().MainTexture(), overlays->primaryImageWorkspace);
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            // A master counts as restored without isThreeDItemSpawningFinished, while anyone else
            // also waits for that flag. The condition is polled as time runs, so the moment read
            // below is the first at which it was seen to hold.
            return user.Ask([] {
                const auto& restore = session::RestoreState::Current();
                return !session::LocationLoading::Current().IsLoading && restore.isSpawningFinished &&
                       (relay::Client::Current().IsMaster() || restore.isThreeDItemSpawningFinished) &&
                       relay::Client::Current().InRoom();
            });
        },
        60s));
    const double restored = sim.clock->Seconds();
    // The view must still be closed at the very moment the room is restored. Otherwise the wait
    // below would end at once and measure nothing.
    EXPECT_EQ(user.Ask([] { return view::OculusSceneFader::Instance()->Visibility(); }), 0);
    ASSERT_TRUE(
        sim.RunUntil([&] { return user.Ask([] { return view::OculusSceneFader::Instance()->Visibility() > 0; }); }));
    // The 0.15 second allowance covers the steps in which both moments are polled. The fade may
    // have just begun, since any visibility above 0 ends the wait.
    EXPECT_NEAR(sim.clock->Seconds() - restored, 2.5, 0.15);
    EXPECT_TRUE(std::ranges::count(user.sounds, "welcome") == 0);
    // The welcome follows the first glimpse of the room: none had played when the view began to
    // open, and one must come within 3 seconds.
    ASSERT_TRUE(sim.RunUntil([&] { return std::ranges::count(user.sounds, "welcome") == 1; }, 3s));
}

TEST(LocationLoader, ARoomThatLostItsSessionControllerIsLeftThirtySecondsAfterTheLoad) {
    Simulation sim;
    Client& user = sim.LogIn("host");
    // Empty until the load reports its end, so it serves both as the flag to wait for and as the
    // start of the 30 seconds.
    std::optional<double> loaded;
    user.Ask([&] {
        session::LocationLoading::Current().onLocationLoadFinished.Add([&] { loaded = sim.clock->Seconds(); });
    });
    user.PokeTile("Studio");
    // Waits for the load and the controller together, as the test does not rely on which comes
    // first. The controller must exist before it can be destroyed.
    ASSERT_TRUE(sim.RunUntil([&] { return loaded && user.Find<tooling::SessionController>(); }, 60s));
    user.Ask([&] { user.Find<tooling::SessionController>()->GetNode().DestroyNow(); });
    // The limit of 40 seconds leaves room beyond the expected 30, so a late exit fails on the
    // measured time below and not on this wait.
    ASSERT_TRUE(sim.RunUntil([&] { return !user.Ask([] { return relay::Client::Current().InRoom(); }); }, 40s));
    EXPECT_NEAR(sim.clock->Seconds() - *loaded, 30, 0.5);
    EXPECT_TRUE(user.log.Has("The location has no session controller, or no place for the user"));
    // Leaving the room is not the end of it: the user must get back to where workspaces are
    // offered, shown by a tile being there again.
    EXPECT_TRUE(sim.RunUntil([&] { return bool(user.Find<room_tools::WorkspaceTile>()); }, 30s));
}

TEST(Analytics, HitsWaitForTheNetworkAndABadOneHoldsNoneUp) {
    Simulation sim;
    std::string bodies;
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        bodies += request.body + "\n";
        return net::Response{204};
    });
    Client& user = sim.Launch("user", {.settings = {{"trackerUrl", "http://tracker.test"}}});
    user.log.ExpectException("needs a category");
    // Cut off before the first step, so that the hits of the app's own start are held back too.
    // AppStart is then among those that arrive later.
    user.device->cutOff = true;
    sim.Run(0.5s);
    // The empty category is the bad hit. It is queued ahead of the sticky one, which must still
    // get out once the network is back.
    user.Find<view::Analytics>()->SendEvent("", "action", "label");
    user.Find<view::Analytics>()->ReportSticky();
    sim.Run(1.5s);
    EXPECT_EQ(bodies, "");
    user.device->cutOff = false;
    sim.Run(1s);
    EXPECT_TRUE(Contains(bodies, "&url=%2FAppStart&action_name=AppStart"));
    EXPECT_TRUE(Contains(bodies, "&e_c=tools&e_a=sticky&cdt=2026-03-02+09%3A30%3A00&e_n=created&e_v=0&apiv=1"))
        << bodies;
}

TEST(Analytics, EachQueueLetsOneHitGoInATenthOfASecond) {
    Simulation sim;
    // The sends of each queue, by the time they arrived.
    std::map<std::string, std::vector<double>> arrivals;
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        // The action name records which state the network was in when the hit was made, so the
        // arrivals can be sorted by queue from the body alone.
        for (const char* queue : {"offline", "online"}) {
            if (Contains(request.body, std::string("e_a=") + queue)) arrivals[queue].push_back(sim.clock->Seconds());
        }
        return net::Response{204};
    });
    Client& user = sim.Launch("user", {.settings = {{"trackerUrl", "http://tracker.test"}}});
    sim.Run(0.5s);
    user.Use();
    Ref<view::Analytics> analytics = user.Find<view::Analytics>();
    // No time passes between the two bursts, so twelve hits are waiting at the same instant: four
    // made without a network and eight made with one.
    user.device->cutOff = true;
    for (int hit = 0; hit < 4; ++hit) analytics->SendEvent("burst", "offline", std::to_string(hit));
    user.device->cutOff = false;
    for (int hit = 0; hit < 8; ++hit) analytics->SendEvent("burst", "online", std::to_string(hit));
    const double queued = sim.clock->Seconds();
    sim.Run(1.5s);
    ASSERT_EQ(arrivals["offline"].size(), 4u);
    ASSERT_EQ(arrivals["online"].size(), 8u);
    for (const auto& [queue, times] : arrivals) {
        // Allows a gap to be up to 0.021 seconds short, since sends happen on frames and not
        // exactly on the tenth. Two hits of one queue in the same pass would still fail.
        for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.1 - 0.021) << queue << i;
    }
    // Both queues go in the same passes, so the burst takes as long as the longer queue.
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(arrivals["offline"][i], arrivals["online"][i], 0.01) << i;
    // Eight hits at one per tenth of a second end at 0.8 seconds. Had the two queues taken turns,
    // the twelve hits would have needed about 1.2.
    EXPECT_NEAR(arrivals["online"].back() - queued, 0.8, 0.06);

    // Disposed, it sends no more, and keeps what is queued.
    analytics->Dispose();
    analytics->SendEvent("burst", "online", "late");
    sim.Run(0.5s);
    EXPECT_EQ(arrivals["online"].size(), 8u);
    // The late hit was accepted after Dispose but no pass takes it any more, so it stays in the
    // queue.
    EXPECT_EQ(analytics->eventQueueItems.size(), 1u);
}

TEST(Analytics, HitsMadeOfflineOutliveARestartAndGoOnce) {
    Simulation sim;
    std::vector<std::string> hits;
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        if (Contains(request.body, "e_a=kept")) hits.push_back(request.body);
        return net::Response{204};
    });
    const ClientOptions options{.settings = {{"trackerUrl", "http://tracker.test"}}};
    // A pause with an immediate resume, made before the app is killed. The kill gives no chance to
    // save, so what is queued has to be on disk by then.
    auto pause = [](Client& user) {
        user.Ask([] {
            App::Current().SetPaused(true);
            App::Current().SetPaused(false);
        });
    };
    Client& first = sim.Launch("user", options);
    sim.Run(0.5s);
    first.device->cutOff = true;
    first.Ask([&] { first.Find<view::Analytics>()->SendEvent("tools", "kept", "offline"); });
    pause(first);
    first.Kill();
    sim.Run(60s);

    // Launched under the same name, so it finds the data that the first run left behind.
    Client& second = sim.Launch("user", options);
    sim.Run(1s);
    // The count is taken over both runs: the hit went out once, from the second run, because the
    // first never had a network after making it.
    ASSERT_EQ(hits.size(), 1u);
    // The time is that of the hit and not of its sending. It was made in the first second and sent
    // more than a minute later, yet still reads 09:30:00.
    EXPECT_TRUE(Contains(hits[0], "e_c=tools&e_a=kept&cdt=2026-03-02+09%3A30%3A00&e_n=offline&")) << hits[0];
    EXPECT_TRUE(second.log.Has("Loaded offline items: 1"));
    pause(second);
    // The path has to be asked for while the app is running, because it comes from the app itself,
    // which is gone after the kill.
    const std::filesystem::path file = second.Ask([] { return App::Current().DataFolder() / "analyticsStore.dat"; });
    second.Kill();
    // With nothing left to send, the pause must leave no file behind, or the next start would send
    // the same hit again.
    EXPECT_FALSE(std::filesystem::exists(file));

    // A file that is not a list of hits is said to be so, and the app goes on.
    WriteFile(file, AsBytes(R"([{"hit": "event", "category": "tools"}, {"hit": "screen", "name": "Lobby",)"));
    // The file it finds breaks off inside its second entry, so it cannot be parsed as a whole even
    // though the first entry is complete.
    Client& third = sim.Launch("user", options);
    sim.Run(1s);
    EXPECT_TRUE(third.log.Has("The offline analytics hits cannot be read"));
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_TRUE(sim.RunUntil([&] { return bool(third.Find<lobby::PinInput>()); }, 10s));
}

TEST(Analytics, TheRoomIsToldOnceAndPingedEveryTwentySeconds) {
    Simulation sim;
    std::vector<std::string> hits;
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        hits.push_back(request.body);
        return net::Response{204};
    });
    sim.Enter("host", "Studio", {.settings = {{"trackerUrl", "http://tracker.test"}}});
    auto count = [&](std::string_view part) {
        return std::ranges::count_if(hits, [&](const std::string& hit) { return Contains(hit, part); });
    };
    sim.Run(1s);
    EXPECT_EQ(count("e_c=room&e_a=room-joined"), 1) << Join(hits, "\n");
    // Pings may already have gone out by now, so the check below counts only what 40 seconds add:
    // one every 20 makes two more.
    const auto pings = count("ping=1");
    sim.Run(40s);
    EXPECT_EQ(count("ping=1"), pings + 2);
    EXPECT_EQ(count("e_a=room-joined"), 1);
}

TEST(Analytics, ButtonsSendTheirHits) {
    Simulation sim;
    std::string bodies;
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        bodies += request.body + "\n";
        return net::Response{204};
    });
    Client& user = sim.Launch("user", {.settings = {{"trackerUrl", "http://tracker.test"}}});
    sim.Run(0.5s);
    user.Use();
    Node& panel = canvas::AddCanvas(Node::Create("Panel"), "Canvas", {300, 200}).GetNode();
    auto& plain = canvas::AddButton(panel, "Plain", "Plain").GetNode().Add<view::trigger::Btn_Event>();
    plain.Category = "lobby", plain.Action = "plain";
    auto& counted = canvas::AddButton(panel, "Counted", "Counted").GetNode().Add<view::trigger::Btn_Event>();
    counted.Category = "lobby", counted.Action = "counted", counted.Value = 3;
    canvas::AddButton(panel, "Page", "Page").GetNode().Add<view::trigger::Btn_Pageview>().Url = "/Help";
    // Gives the triggers just added a moment to start before their buttons are clicked.
    sim.Run(0.1s);
    for (const char* name : {"Plain", "Counted", "Page"})
        user.At(std::string("Panel/Canvas/") + name).Get<canvas::Button>()->OnClick();
    sim.Run(1s);
    EXPECT_TRUE(Contains(bodies, "e_c=lobby&e_a=plain&")) << bodies;
    EXPECT_FALSE(Contains(bodies, "e_a=plain&e_n=&e_v"));
    // The value follows the time directly, so a name that was not set is left out and not sent as
    // an empty field.
    EXPECT_TRUE(Contains(bodies, "e_a=counted&cdt=2026-03-02+09%3A30%3A00&e_v=3&"));
    EXPECT_TRUE(Contains(bodies, "url=%2FHelp"));
}

TEST(Startup, WithoutTheMicrophonesPermissionThePadStaysAwayAndTheMessageGoesOnceGranted) {
    // Answers alike for whichever permission is asked about. The test keeps a pointer to it, so
    // changing the flag later changes what the running app is told.
    struct Denying : core::AndroidBridge {
        bool HasPermission(std::string_view) override { return granted; }
        bool granted = false;
    };
    auto system = std::make_shared<Denying>();
    Simulation sim;
    Client& user = sim.Launch("user", {.prepare = [system] { Provide<core::AndroidBridge>(system); }});
    EXPECT_TRUE(sim.RunUntil([&] { return user.Shows("Microphone permissions required."); }, 20s));
    sim.Run(1s);
    // Search::All also finds a pad that is switched off. The test needs it to exist and be hidden,
    // which is different from not being found.
    EXPECT_FALSE(user.Find<lobby::PinInput>(scene::Search::All)->isVisible);

    system->granted = true;
    // Granting alone tells the app nothing. Coming back from a pause is what makes it look again,
    // as happens when a user returns from the system's settings.
    user.Ask([] {
        App::Current().SetPaused(true);
        App::Current().SetPaused(false);
    });
    sim.Run(0.2s);
    EXPECT_FALSE(user.Shows("Microphone permissions required."));
}

TEST(Streaming, AHandedOverLoginEntersWithoutTheLobbyAndTellsTheAgent) {
    Simulation sim;
    std::vector<std::string> heard, agents;
    std::optional<double> ready;
    const double launched = sim.clock->Seconds();
    sim.network.ServeWebSocket("127.0.0.1", [&](std::shared_ptr<WebSocketPeer> agent) {
        agents.push_back(agent->url);
        // The agent's socket carries forwarded log lines as well as statuses. Anything that is not
        // a map, or that has a "log" key, is skipped, so what is heard does not depend on how much
        // the app logs.
        agent->onMessage = [&](const net::WebSocket::Message& message) {
            const Value status = ParseJson(message.data);
            if (!status.Is(Value::Kind::Map) || status.AsMap().Contains("log")) return;
            // Marks the first status only, which the list below shows to be loginReady.
            if (heard.empty()) ready = sim.clock->Seconds();
            heard.push_back(message.data);
        };
    });
    std::vector<std::string> hits;
    sim.network.ServeHttp("tracker.test", [&](const net::Request& request) {
        hits.push_back(request.body);
        return net::Response{204};
    });
    // The command line takes the workspace's id in Base64, so the plain "studio" would not do.
    const std::string workspace = ToBase64(AsBytes("studio"));
    Client& user =
        sim.Launch("host", {.arguments = {"-streamingClient", "-login", sim.PinOf("host"), "-dc", "streamed-device",
                                          "-workspace", workspace},
                            .settings = {{"streamingAgent", "true"}, {"trackerUrl", "http://tracker.test"}}});
    sim.AwaitRoom(user);
    EXPECT_TRUE(sim.RunUntil([&] { return heard.size() >= 5; }, 20s));
    // The login and the join that it hands over to each report a success.
    heard.erase(std::ranges::unique(heard).begin(), heard.end());
    // The messages are compared as text, including the space before each colon. Writing a status
    // differently fails here even if it parses to the same value.
    EXPECT_EQ(heard, (std::vector<std::string>{R"({"loginReady" :true})", R"({"loginSuccess" :true})",
                                               R"({"locationLoaded" :true})", R"({"sessionJoined" :true})",
                                               R"({"sessionConnected" :true})"}));
    EXPECT_FALSE(user.log.Has("Start Loading Lobby Scene"));
    // One address means one connection for the whole run, so changing scenes on the way from start
    // to room did not open a second socket.
    EXPECT_EQ(agents, std::vector<std::string>{"ws://127.0.0.1:7788"});
    ASSERT_TRUE(ready);
    EXPECT_GE(*ready - launched, 2.5);

    // Losing the browser's window ends the app half a second later, with the session's length told once.
    for (bool focused : {false, true, false}) user.Ask([focused] { App::Current().SetFocused(focused); });
    // At 0.4 seconds the app must still be running, and by 0.7 it must be gone, which brackets the
    // half second.
    sim.Run(0.4s);
    EXPECT_TRUE(user.IsRunning());
    EXPECT_TRUE(sim.RunUntil([&] { return !user.IsRunning(); }, 0.3s));
    // The focus was lost twice, but the app may ask to quit only once.
    EXPECT_EQ(user.log.Count("Wants to quit"), 1);
    EXPECT_EQ(std::ranges::count_if(hits, [](const std::string& hit) { return Contains(hit, "e_a=session-length"); }),
              1)
        << Join(hits, "\n");
}

TEST(Streaming, AHandedOverLoginIsWrittenDownWithoutWhatLetsSomeoneIn) {
    LoginModel login;
    // The values differ from one another and from the ids, so a failure below names exactly which
    // field was written out.
    login.roomPin = "room-1", login.userPin = "user-2", login.deviceCookie = "cookie-3";
    login.token = "token-4", login.tokenData = "data-5", login.userId = "hana", login.workspaceUuid = "studio";
    const std::string text = login.ToString();
    EXPECT_TRUE(Contains(text, "hana"));
    for (const char* secret : {"room-1", "user-2", "cookie-3", "token-4", "data-5"})
        EXPECT_FALSE(Contains(text, secret)) << secret;
}

TEST(LogShipper, ErrorsReachTheServerAndWarningsStay) {
    Simulation sim;
    std::vector<Value> records;
    sim.network.ServeUdp("10.9.9.2", 12201, [&](const net::Datagram& datagram) {
        records.push_back(ParseJson(AsText(datagram.data)));
        return std::optional(ToBytes("an answer that nobody wants"));
    });
    Client& user = sim.Launch("user");
    user.log.ExpectException("Server not found: 10.9.9.1");
    sim.Run(2s);
    Ref<LogShipper> shipper = user.Find<LogShipper>();
    // Nothing is served at this address, so the attempt fails with the exception announced above.
    // A failure must not keep the next server from being accepted.
    EXPECT_FALSE(sim.Await(shipper->SetLogServer("10.9.9.1", 12201)));
    EXPECT_TRUE(sim.Await(shipper->SetLogServer("10.9.9.2", 12201)));
    // Drops whatever arrived while the server was being set up, so the indices below start at the
    // first line logged here.
    records.clear();
    user.Use();
    Log::Warning("Careful");
    Log::Error("Ärger {}", std::string(600, 'x'));
    sim.Step(5);
    Log::Info("Still here");
    sim.Step(5);
    // Three lines were logged and two arrived. The warning came first, so it would have been the
    // first record had it been sent.
    ASSERT_EQ(records.size(), 2u);
    // The message is cut to 500 characters: "?rger " is 6, and 494 of the 600 x's fill the rest.
    // The umlaut becomes a single question mark, although it takes two bytes in UTF-8.
    EXPECT_EQ(records[0]["short_message"].AsText(), "?rger " + std::string(494, 'x'));
    EXPECT_EQ(records[0]["level"].ToInt32(), 3);
    EXPECT_TRUE(Contains(records[0]["full_message"].AsText(), "ShellTest.cpp"));
    EXPECT_TRUE(records[1]["full_message"].IsNull());

    // A socket that the system refused stays refused: the line is lost, and the next goes out on a new socket.
    user.device->refusedSends = 1;
    Log::Error("Lost");
    sim.Step(5);
    // Shows that the one refusal was used up by "Lost", so the lines that follow meet a working
    // device.
    ASSERT_EQ(user.device->refusedSends, 0);
    for (const char* line : {"Found", "Found again"}) Log::Error("{}", line);
    sim.Step(5);
    // Two earlier records and two new ones make four. The lost line is not sent again.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[2]["short_message"].AsText(), "Found");
    EXPECT_EQ(records[3]["short_message"].AsText(), "Found again");

    // A trace goes out cut to 5000 characters.
    LoggerServer({"10.9.9.2", 12201}, "Linux", "production", "v1-2", "Desk")
        .Write(0, LogLevels::Error, "Thrown", std::string(6000, 't'), {});
    sim.Step(5);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[4]["full_message"].AsText(), std::string(5000, 't'));
    // Every field is written, empty ones as null, and the sender's own stay as it was made.
    EXPECT_TRUE(records[4]["_user"].IsNull() && records[4]["_netIsMaster"].IsNull());
    EXPECT_EQ(records[4]["_device"].AsText(), "Desk");
    EXPECT_EQ(records[4]["appVersion"].AsText(), "v1-2");
    // Neither this value nor the host below is among the arguments given above, so both are set by
    // the logger itself.
    EXPECT_EQ(records[4]["_application"].AsText(), "android");
    EXPECT_EQ(records[4]["host"].AsText(), "APP");
}

TEST(LogShipper, AServerCountsAsFoundOnlyWhenItsPingComesBackWithinOneAndAHalfSeconds) {
    Simulation sim;
    // The server never answers, yet the shorter delay still counts as found. What matters is the
    // ping's return and not a reply to the datagram.
    sim.network.ServeUdp("10.9.9.2", 12201, [](const net::Datagram&) { return std::optional<Bytes>(); });
    Client& user = sim.Launch("user");
    user.log.ExpectException("Server not found: 10.9.9.2");
    sim.Run(2s);
    Ref<LogShipper> shipper = user.Find<LogShipper>();
    // Each way, and whether the ping's round trip is short enough.
    for (const auto& [delay, isFound] : {std::pair{0.74, true}, {0.76, false}}) {
        // The delay applies each way: 0.74 makes a round trip of 1.48 seconds, just inside the
        // limit, and 0.76 makes 1.52, just outside.
        user.device->delay = delay;
        const double asked = sim.clock->Seconds();
        EXPECT_EQ(sim.Await(shipper->SetLogServer("10.9.9.2", 12201)), isFound) << delay;
        // A server that is not found costs exactly the limit of 1.5 seconds, however late its ping
        // would have come back.
        EXPECT_NEAR(sim.clock->Seconds() - asked, isFound ? 2 * delay : 1.5, 0.05) << delay;
    }
}

TEST(OptimizeByDistance, HidesFarPropsOnceTheUserHasMovedAMetreAndSkipsALineErasedMidPass) {
    Stage stage;
    Node& root = Node::Create("Location");
    auto add = [&](const char* name, float z) -> Ref<graphics::Renderer> {
        return graphics::theme::AddBlock(root, name, Vec3(0.1f), {}, {0, 0, z});
    };
    // At the start the viewer is 9 metres from one prop and 10 from the other, which lie on either
    // side of the range. The wall is further still but matches no search string, so it must be
    // left alone.
    auto near = add("Prop", 9), far = add("Prop", 10), wall = add("Wall", 20);
    // Six hundred entries for one and the same line make the list so long that a pass is spread
    // over several frames. That gives the test time to erase something in the middle of it.
    std::vector<Ref<graphics::Renderer>> lines(600, add("Line", 1));
    lines.insert(lines.end(), {add("Erased", 9), add("Line", 9)});
    // Reads the test's own list at each call, so an entry erased from it further down is missing
    // from the next pass.
    Slot<OptimizeByDistance::Lines>().finished = [&] { return lines; };
    Node& viewer = Node::Create("Culling");
    viewer.Add<OptimizeByDistance>([](OptimizeByDistance& culling) { culling.SearchStrings = {"Prop"}; });
    ASSERT_TRUE(stage.RunUntil([&] { return !far->IsEnabled(); }));
    // Destroyed after the props were judged but before the pass gets to the end of the lines. The
    // list still holds its reference, which now leads nowhere.
    root.Find("Erased")->DestroyNow();
    stage.Step(3);
    EXPECT_TRUE(near->IsEnabled() && wall->IsEnabled());
    // The last line comes after the erased one, so its being hidden shows that the pass went on.
    // At 9 metres it is hidden while the prop at 9 stays, so lines have the shorter range.
    EXPECT_FALSE(lines.back()->IsEnabled());
    lines.erase(lines.end() - 2);  // as the drawing tool forgets an erased line

    // Under a metre from the last pass nothing changes; further, the pass every ten seconds sees it, and a
    // teleport at once.
    viewer.SetPosition({0, 0, 0.5f});
    // Long enough for one of the regular passes to fall due. It must leave things as they are,
    // because the viewer has moved only half a metre.
    stage.Run(10.5s);
    EXPECT_FALSE(far->IsEnabled());
    viewer.SetPosition({0, 0, 1.5f});
    // Moving starts no pass by itself. After 9 seconds the next regular one is still to come, and
    // the 1.5 seconds after that include it.
    stage.Run(9s);
    EXPECT_FALSE(far->IsEnabled());
    stage.Run(1.5s);
    EXPECT_TRUE(far->IsEnabled());
    viewer.SetPosition({0, 0, -1});
    toolkit::TeleportEvents::Current().OnPlayerTeleportEnded(viewer.WorldPose());
    // No step is taken after the event, so the pass runs inside the teleport call. From z = -1 the
    // prop is 11 metres away.
    EXPECT_FALSE(far->IsEnabled());
}

TEST(OptimizeByDistance, APropIsJudgedWhereItStandsAtThePassNotWhereItWasPicked) {
    Stage stage;
    Node& root = Node::Create("Location");
    const Ref<graphics::Renderer> prop = graphics::theme::AddBlock(root, "Prop", Vec3(0.1f), {}, {0, 0, 30});
    Node& viewer = Node::Create("Culling");
    viewer.Add<OptimizeByDistance>([](OptimizeByDistance& culling) { culling.SearchStrings = {"Prop"}; });
    ASSERT_TRUE(stage.RunUntil([&] { return !prop->IsEnabled(); }));
    // Carried to the viewer: the next pass shows it.
    prop->GetNode().SetPosition({0, 0, 2});
    // The viewer moves more than a metre, as a shorter move would be ignored. The prop is now half
    // a metre away, while its old place would be 28.5 metres off and keep it hidden.
    viewer.SetPosition({0, 0, 1.5f});
    toolkit::TeleportEvents::Current().OnPlayerTeleportEnded(viewer.WorldPose());
    EXPECT_TRUE(prop->IsEnabled());
}

TEST(DevelopmentTools, ATintKeepsEachMaterialsAlphaAndLeavesButtonsAndShadowsAlone) {
    Stage stage;
    Node& thing = Node::Create("Thing");
    auto block = [&](const char* name, Color color) -> Ref<graphics::MeshRenderer> {
        return graphics::theme::AddBlock(thing, name, Vec3(0.1f), graphics::theme::Matte(color));
    };
    Ref<graphics::MeshRenderer> glass = block("Glass", Color(1, 1, 1, 0.5f)), shadow = block("ShadowPlane_01", kWhite);
    Node& button = interaction::AddButton(thing, "Button", {.label = "Press"}).GetNode();
    // The changer sits on a child beside the blocks, so it has to look for its meshes from the
    // thing above it and not just below itself.
    auto& tint = thing.AddChild("Tint").Add<OwnershipColorChanger>();
    tint.SetClientColor();
    // Red replaces the white, but the alpha of 0.5 comes from the glass's own material. A tint
    // with an alpha of 1 would make it opaque.
    EXPECT_EQ(glass->GetPropertyBlock(0).GetColor(graphics::kMainColor), Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(shadow->GetPropertyBlock(0).Has(graphics::kMainColor));
    for (const auto& part : button.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All))
        EXPECT_FALSE(part->GetPropertyBlock(0).Has(graphics::kMainColor)) << part->GetNode().name;
    // What comes later takes the last tint when asked.
    Ref<graphics::MeshRenderer> late = block("Late", kWhite);
    // A block added after the tint is not noticed by itself. This applies the remembered colour
    // again, with the new block's own alpha of 1.
    tint.ApplyPendingColor();
    EXPECT_EQ(late->GetPropertyBlock(0).GetColor(graphics::kMainColor), Color(1, 0, 0, 1));
}

/// A model that comes when the test says.
class LateModel : public scene::Component, public objects::IThreeDItem {
public:
    bool IsInstantiated() const override { return isInstantiated; }
    Event<>& Instantiated() override { return instantiated; }
    // Both scaling events are the same object, which is harmless only as long as nothing here
    // fires it.
    Event<>& ScaleChanging() override { return scaling; }
    Event<>& ScaleChanged() override { return scaling; }
    Ref<scene::Node> SpawnedAsset() const override { return {}; }

    bool isInstantiated = false;
    Event<> instantiated, scaling;
};

TEST(DevelopmentTools, ATintAskedForBeforeTheModelIsThereComesWithIt) {
    Stage stage;
    Node& thing = Node::Create("Thing");
    auto& model = thing.Add<LateModel>();
    auto& tint = thing.AddChild("Tint").Add<OwnershipColorChanger>();
    tint.SetOwnershipColor();
    // The mesh is added after the tint was asked for, so it can get its colour only if the meshes
    // are looked up when the model arrives.
    Ref<graphics::MeshRenderer> mesh =
        graphics::theme::AddBlock(thing, "Mesh", Vec3(0.1f), graphics::theme::Matte(kWhite));
    EXPECT_FALSE(mesh->GetPropertyBlock(0).Has(graphics::kMainColor));
    // Set before the event is fired, so that a listener that asks IsInstantiated gets the new
    // answer.
    model.isInstantiated = true;
    model.instantiated();
    EXPECT_EQ(mesh->GetPropertyBlock(0).GetColor("baseColorFactor"), Color(0, 1, 0, 1));
}

TEST(DevelopmentTools, AHandMovedKnobStaysOnItsRailAndShowsItsValueHalvesToEven) {
    Stage stage;
    Node& rail = Node::Create("Rail");
    Node& knob = rail.AddChild("Knob");
    auto& text = rail.AddChild("Value").Add<graphics::TextRenderer>();
    // The fields are filled in here, before the slider first runs, so it never works without its
    // knob, range or text.
    auto& slider = rail.Add<VRPhysicalSlider>([&](VRPhysicalSlider& each) {
        each.knob = knob;
        each.minX = 0, each.maxX = 1;
        each.valueText = text;
    });
    std::vector<float> told;
    slider.OnValueChanged.Add({&slider, [&](float value) { told.push_back(value); }});
    stage.Step();
    // Where the hand puts the knob, and what the slider makes of it.
    const std::tuple<Vec3, float, const char*> moves[] = {{{0.125f, 0.1f, 0.05f}, 0.125f, "12%"},
                                                          {{0.135f, 0, 0}, 0.135f, "14%"},
                                                          {{1.5f, 0, 0}, 1, "100%"},
                                                          {{-0.5f, 0, 0}, 0, "0%"}};
    for (const auto& [to, value, shown] : moves) {
        knob.SetLocalPosition(to);
        stage.Step();
        EXPECT_NEAR(slider.value, value, 1e-4f) << shown;
        // 0.125 is exact in a float, so 12.5 is a true tie and goes to the even 12, where rounding
        // halves up would give 13. 0.135 gives 14 either way.
        EXPECT_EQ(text.text, shown);
        // The first move lifts the knob 0.1 off the rail, and the slider must put it back within
        // the same step.
        EXPECT_EQ(knob.LocalPosition().y, 0) << shown;
        EXPECT_NEAR(knob.LocalPosition().x, value, 1e-4f) << shown;
    }
    // One report for each of the four moves, each of which changes the value. The step before them
    // reports nothing.
    EXPECT_EQ(told.size(), 4u);
}

TEST(TutorialBoard, IsPagedByHandUpToItsEnds) {
    Simulation sim;
    Client& user = sim.Launch("user", {.scene = "Developer"});
    sim.Step(8);
    user.Use();
    TutorialManager& board = AddTutorialBoard(Node::Create("Corner"), {0, 0, -0.4f}, 0);
    sim.Step(5);
    EXPECT_EQ(board.previousButton->State(), interaction::ButtonState::Disabled);
    // Four screens are numbered 0 to 3. The fourth poke hits a button that is already disabled, so
    // the index stays at 3 and does not wrap round or run past the end.
    for (int expected : {1, 2, 3, 3}) {
        user.Poke(board.nextButton->GetNode());
        EXPECT_EQ(board.CurrentScreenIndex, expected);
    }
    EXPECT_EQ(board.nextButton->State(), interaction::ButtonState::Disabled);
    // Reaching the end must not lock the board: the way back, disabled on the first screen, works
    // again from the last.
    user.Poke(board.previousButton->GetNode());
    EXPECT_EQ(board.CurrentScreenIndex, 2);
}

}  // namespace
}  // namespace atrium::shell

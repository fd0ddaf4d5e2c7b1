/*
 * Tests what the app learns from its device, with a simulated headset and a fake Android bridge in
 * place of the hardware. Each test makes a `Stage`, which can set the system and the environment
 * and keeps the log, then plugs in the fakes it needs and asks the code under test. Time is moved
 * on with `Run` and `Step`, so that the timing tests can count reports.
 */
#include <gmock/gmock.h>

#include "foundation/core/DebugFlag.h"
#include "foundation/core/android/AndroidBridge.h"
#include "foundation/core/android/AndroidNativeVolumeService.h"
#include "foundation/core/android/DeepLink.h"
#include "foundation/core/device/BatteryInformation.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/diagnostics/DebugInfo.h"
#include "foundation/core/diagnostics/DebugToggler.h"
#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "foundation/core/diagnostics/XrDiagnostics.h"
#include "foundation/core/encryption/DeviceCookie.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;
using Model = DeviceModelEnum;

// The headset outlives the local pointer only because it is handed on, so use the reference no
// longer than that headset stays plugged in.
xr::SimulatedHeadset& PlugIn(xr::DeviceFacts facts) {
    auto headset = std::make_shared<xr::SimulatedHeadset>(std::move(facts));
    xr::PlugIn(headset);
    return *headset;
}

// Knows a single package, `installed`, and notes the activities instead of starting them.
struct FakeAndroid : AndroidBridge {
    std::string BuildSerial() override { return serial; }
    std::optional<Intent> GetLaunchIntentForPackage(const std::string& name) override {
        return name == "installed" ? std::optional(Intent{name}) : std::nullopt;
    }
    void StartActivity(const Intent& intent) override { started.push_back(intent); }

    std::string serial = "unknown";
    std::vector<Intent> started;
};

TEST(DeviceInfo, RecognisesDevices) {
    struct Case {
        xr::DeviceFacts facts;
        OperatingSystem system;
        Model model;
        float renderScale;
    };
    using enum OperatingSystem;
    // The first two rows mark the edge of the memory match: 15 MB above 7756 is still recognised,
    // 16 is not. In the fourth, the expected model is not the one in the headset's name.
    const Case cases[] = {
        {{.screenWidth = 4128, .screenHeight = 2208, .systemMemoryMb = 7756 + 15}, Android, Model::Meta_Quest_3, 1.2f},
        {{.screenWidth = 4128, .screenHeight = 2208, .systemMemoryMb = 7756 + 16}, Android, Model::None, 0},
        {{.systemModel = "HTC VIVE Focus 3"}, Android, Model::Vive_Focus_3, 0.8f},
        {{.headsetName = "Meta Quest 2", .systemMemoryMb = 7500, .graphicsMemoryMb = 2048},
         Windows,
         Model::Meta_Link_Quest_3,
         0},
        {{.displayId = "oculus display", .systemMemoryMb = 5800, .graphicsMemoryMb = 2048},
         Android,
         Model::Oculus_Quest_2,
         0},
        {{.displayId = "ISAR Display"}, Windows, Model::ISAR, 0},
    };
    for (const Case& each : cases) {
        Stage stage({.system = each.system});
        PlugIn(each.facts);
        // Asked before the model, so this call must recognise the device by itself; only the third
        // row is low-end.
        EXPECT_EQ(DeviceInfo::IsLowEndDevice(), each.model == Model::Vive_Focus_3) << "as the very first question";
        EXPECT_EQ(EnumName(DeviceInfo::DeviceModel()), EnumName(each.model));
        EXPECT_EQ(DeviceInfo::CurrentDevice().renderScale, each.renderScale);
    }

    // A desktop has no model and no head device's name, whichever it is asked first and however often.
    Stage stage({.system = Windows});
    PlugIn({});
    EXPECT_EQ(DeviceInfo::DeviceModel(), Model::None);
    for (int i = 0; i < 3; ++i) DeviceInfo::DeviceName();
    EXPECT_THAT(stage.log.Errors(), testing::IsEmpty());
}

TEST(DeviceInfo, KnowsAStreamingHostByItsEnvironment) {
    // No headset is plugged in here, so the environment variable alone must lead to the model and
    // the platform.
    Stage stage({.environment = {{"EC2LAUNCH_TELEMETRY", "1"}}});
    EXPECT_EQ(DeviceInfo::DeviceModel(), Model::Vagon);
    EXPECT_EQ(DeviceInfo::DevicePlatform(), PlatformEnum::CloudRendering);
    EXPECT_FALSE(DeviceInfo::IsHeadsetConnected());
}

TEST(DeviceInfo, DrivesTheDisplayAndFollowsTheBattery) {
    Stage stage({.system = OperatingSystem::Android});
    xr::SimulatedHeadset& headset = PlugIn(xr::DeviceProfile("Meta_Quest_3"));
    // A rate of 72.5 is not taken as it is: the display ends up at 90.
    DeviceInfo::SetSystemDisplayFrequency(72.5f);
    DeviceInfo::SetFoveatedRenderingLevel(FixedFoveatedRenderingLevel::High);
    EXPECT_EQ(headset.display.refreshRate, 90);
    EXPECT_EQ(headset.display.foveation, 0.75f);
    // The process's resident size moves between the two readings, by a megabyte or so.
    EXPECT_NEAR(DebugInfo::FreeMemory(), 7756 - 3800 - DebugInfo::UsedMemory(), 8);

    BatteryInformation battery;
    std::vector<float> levels;
    battery.OnLevelChanged.Add([&] { levels.push_back(battery.Level()); });
    // The first reading is reported, 0.505 is not, being only 0.005 away, and 0.512 is, being
    // 0.012 away from the last one reported.
    for (float level : {0.5f, 0.505f, 0.512f}) {
        headset.battery.level = level;
        battery.Update();
    }
    EXPECT_EQ(levels, (std::vector{0.5f, 0.512f}));

    // Without a reading of the system's, the head device's counts, and then the display's statistic.
    int stateChanges = 0;
    battery.OnStateChanged.Add([&] { ++stateChanges; });
    // A level of 0 counts as no reading, so the next source in line is asked. The state is still
    // taken from here.
    headset.battery = {0, xr::BatteryState::Charging};
    headset.headBatteryLevel = 0.4f;
    battery.Update();
    EXPECT_EQ(battery.Level(), 0.4f);
    EXPECT_TRUE(battery.Charging());
    EXPECT_EQ(battery.LastBatteryState(), BatteryStatusEnum::Charging);
    headset.headBatteryLevel = 0;
    headset.displayStatistics["batteryLevel"] = 0.3f;
    battery.Update();
    EXPECT_EQ(battery.Level(), 0.3f);
    EXPECT_EQ(stateChanges, 1);

    XrDiagnostics::LogState("[XRReset] Before reload");
    EXPECT_TRUE(stage.log.Has("=== XR/AR state @ [XRReset] Before reload ===\nManager : initialized:True"));
    EXPECT_TRUE(stage.log.Has("-- Managers (in scene) --\n  Session: (none)\n  PlaneManager: (none)"));
    EXPECT_TRUE(stage.log.Has("  Mesh: (none)\n  Input: running=True\n  Display: running=True\n"));
    EXPECT_TRUE(stage.log.Has("-- Composition layers --\n  (none)"));
}

TEST(Android, CookieComesFromTheSerialOrElseTheProfile) {
    Stage stage;
    std::string cookie = DeviceCookie::GetDeviceHash();
    EXPECT_THAT(cookie, testing::MatchesRegex("[0-9a-f]{64}"));
    auto android = std::make_shared<FakeAndroid>();
    Provide<AndroidBridge>(android);
    // The serial is still `unknown` and must give the same hash as having no bridge at all.
    EXPECT_EQ(DeviceCookie::GetDeviceHash(), cookie);
    android->serial = "abc";
    // A usable serial decides alone, so the start of its hash can be written down here.
    EXPECT_THAT(DeviceCookie::GetDeviceHash(), testing::StartsWith("ba7816bf8f01cfea"));
}

TEST(Android, DeepLinksCarryOnlyWholeExtras) {
    Stage stage;
    auto android = std::make_shared<FakeAndroid>();
    Provide<AndroidBridge>(android);
    EXPECT_FALSE(DeepLink::LaunchAnotherApk("missing"));

    auto& loader = scene::Node::Create("Link").Add<DeepLinkLoader>();
    loader.appIdentifier = "installed";
    loader.payloads = {{"room", "7"}, {"empty", ""}};
    loader.Open();
    loader.payloads.push_back({"room", "8"});
    // The key `room` is now there twice. The call must throw before it starts anything, which the
    // count of one below confirms.
    EXPECT_THROW(loader.Open(), std::invalid_argument);
    ASSERT_EQ(android->started.size(), 1u);
    EXPECT_EQ(android->started[0].extras, (DeepLink::Extras{{"room", "7"}}));
}

TEST(Android, VolumeIsOneRefreshOld) {
    Stage stage;
    auto refresh = [&] {
        stage.Run(0.3s);
        return DeviceInfo::VolumeLevel();
    };
    EXPECT_EQ(refresh(), 0);
    stage.Step(3);
    AndroidNativeVolumeService::SetSystemVolume(0.5f);
    EXPECT_EQ(DeviceInfo::VolumeLevel(), 0);
    // The first refresh after the change still gives the old volume, 1, and only the second the
    // new one. Half of 15 steps is 7.5, which comes back as 7.
    EXPECT_EQ(refresh(), 1);
    EXPECT_EQ(refresh(), 7.f / 15);
}

TEST(Diagnostics, ReportsEveryThirtySecondsAndThrottlesCleanUps) {
    Stage stage;
    scene::Node& node = scene::Node::Create("Diagnostics");
    node.Add<SystemProfiler>();
    node.Add<OptimizeMemory>();
    auto& info = node.Add<DebugInfo>();
    // Switching it off and on must not leave two reports running, or the first count would be 2.
    info.SetEnabled(false);
    info.SetEnabled(true);
    stage.Run(5.1s);
    EXPECT_EQ(stage.log.Count("Current FPS: "), 1);
    // Now at 40.1 seconds, one more report has come, thirty seconds after the first.
    stage.Run(35s);
    EXPECT_EQ(stage.log.Count("Current FPS: "), 2);
    EXPECT_NEAR(DebugInfo::Fps(), 50, 0.1);

    stage.app.OnLowMemory();
    stage.Run(5s);
    // Five seconds after the low-memory clean-up another request is dropped; passing `true` gets
    // past the wait.
    OptimizeMemory::UnloadAllUnusedAssets();
    EXPECT_EQ(stage.log.Count("Cleanup all assets"), 1);
    OptimizeMemory::UnloadAllUnusedAssets(true);
    EXPECT_EQ(stage.log.Count("Cleanup all assets"), 2);
}

TEST(Diagnostics, DebugContentStaysOnlyInADebugWorkspace) {
    for (bool debug : {false, true}) {
        // The build is a debug one in both rounds, so the workspace flag alone decides.
        Stage stage({.isDebugBuild = true});
        DebugFlag::Current().workspace = debug;
        Ref<scene::Node> content = scene::Node::Create("Content");
        content->Add<DebugToggler>([](DebugToggler& toggler) { toggler.destroyIfNotDebug = true; });
        stage.Step();
        EXPECT_EQ(bool(content), debug);
    }
}

}  // namespace

}  // namespace atrium::core

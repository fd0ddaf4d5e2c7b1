/*
 * Starts and stops the headset runtime. InitXR waits a few frames for a headset to be registered,
 * then starts it unless it already runs; StopXR is its counterpart. The isSceneLoaded flag in a
 * Slot ends the waiting once the first scene is there. XRReset awaits InitXR and then loads the
 * start-up scene, with or without a headset.
 */
#include "app/shell/startup/XRSystem.h"

#include "app/shell/startup/SceneCleanup.h"
#include "foundation/core/device/DeviceInfo.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/IHeadset.h"

namespace atrium::shell {

namespace {

bool IsDebugBuild() {
    return App::Current().Options().isDebugBuild;
}

bool IsRunning() {
    auto* headset = FindPort<xr::IHeadset>();
    return headset && headset->IsRunning();
}

struct StartState {
    bool isSceneLoaded = false;
};

}  // namespace

void XRSystem::BeforeStartupSceneLoad() {
    InitXR(3);
}

void XRSystem::AfterStartupSceneLoad() {
    Log::Info("Init XR System BeforeSceneLoad");
    Slot<StartState>().isSceneLoaded = true;
}

Task<> XRSystem::InitXR(int retries) {
    // Held by reference, so the loop sees the flag change while it waits. With no headset and the
    // flag unset, three retries log three warnings over three frames; with the flag set, the loop
    // is skipped.
    const StartState& state = Slot<StartState>();
    for (int attempt = 0; attempt < retries && !state.isSceneLoaded && !FindPort<xr::IHeadset>(); ++attempt) {
        Log::Warning("[XR] No XR loader found yet");
        co_await NextFrame();
    }
    // Looks once more, which finds a headset that appeared during the last wait.
    if (!FindPort<xr::IHeadset>() || IsRunning()) co_return;
    if (IsDebugBuild()) Log::Info("[XR] Manually init XR System");
    if (!Port<xr::IHeadset>().Start()) {
        Log::Error("Failed to manually initialize XR System");
        co_return;
    }
    co_await Frames(2);
}

void XRSystem::StopXR() {
    // Comes before the early return, so device information is disposed of even when no headset
    // runs.
    core::DeviceInfo::Dispose();
    if (!IsRunning()) return;
    if (IsDebugBuild()) Log::Info("[XR] Manually stop XR System");
    Port<xr::IHeadset>().Stop();
}

Task<> XRReset::_reset() {
    constexpr int kMsaaLevel = 4;
    co_await XRSystem::InitXR();
    if (IsRunning()) {
        Log::Info("Force MSAA level: {}", kMsaaLevel);
        graphics::RenderQuality::Current().msaa = kMsaaLevel;
    }
    scene::LoadScene(kStartupScene);
}

}  // namespace atrium::shell

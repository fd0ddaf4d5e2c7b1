/*
 * Makes the scene of a location the active one and applies its lighting again whenever another
 * scene with lighting is loaded. Enabling the component starts the first run, and `_onSceneLoaded`
 * starts further ones; both go through `_initLighting`, where a new run cancels the one before.
 * Light probes are gathered from all scene lightings into one shared list.
 */
#include "foundation/view/lighting/SetActiveScene.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/core/scenes/SceneLoadManager.h"
#include "platform/base/Log.h"
#include "platform/base/Tasks.h"
#include "platform/graphics/Lighting.h"

namespace atrium::view {

using graphics::Lighting;
using graphics::SceneLighting;

namespace {

/// Spreads the work over the time in which the location appears.
constexpr double kPauseSeconds = 0.3;

// Kept in a slot, since `MainSceneLightmapsLoaded` is static and has no component to ask.
struct MainScene {
    bool isLit = false;
};

Ref<SceneLighting> LightingOf(const scene::Scene& scene) {
    for (const Ref<scene::Node>& root : scene.Roots()) {
        if (auto lighting = root->GetInChildren<SceneLighting>()) return lighting;
    }
    return {};
}

}  // namespace

bool SetActiveScene::MainSceneLightmapsLoaded() {
    return Slot<MainScene>().isLit;
}

void SetActiveScene::OnCreate() {
    _setSceneActive();
    // Reset here and in `OnDestroy`, so that a new location doesn't inherit the answer of the last
    // one.
    Slot<MainScene>().isLit = false;
    scene::SceneEvents::Current().OnLoaded.Add(this, &SetActiveScene::_onSceneLoaded);
}

void SetActiveScene::OnDestroy() {
    Slot<MainScene>().isLit = false;
}

Task<> SetActiveScene::_initFirstTime() {
    co_await Quietly(_initLighting());
    Log::Info("Main scene lightmaps loaded");
    Slot<MainScene>().isLit = true;
}

Task<> SetActiveScene::_initLighting() {
    // The token belongs to this run alone: cancelling the old source ends an earlier run at its
    // next pause, and the fresh source leaves this one untouched.
    _cancellation.Cancel();
    _cancellation = {};
    CancelToken token = _cancellation.Token();
    co_await _setSceneActive();
    co_await Seconds(kPauseSeconds, token);
    if (Ref<SceneLighting> own = LightingOf(GetNode().GetScene())) {
        co_await Seconds(kPauseSeconds, token);
        // Tested again because the lighting can be destroyed during the pause.
        if (own) own->Apply();
    }
    co_await Seconds(kPauseSeconds, token);
    UpdateLightprobes::DoUpdate();
}

Task<> SetActiveScene::_setSceneActive() {
    scene::Scene& own = GetNode().GetScene();
    if (&scene::ActiveScene() == &own) co_return;
    // A copy, because the wait below may last many frames; the lambda takes its own copy for the
    // same reason.
    const std::string name = own.Name();
    if (!scene::FindScene(name)) co_await Until([name] { return core::SceneLoadManager::IsSceneLoaded(name); });
    scene::SetActiveScene(GetNode().GetScene());
}

void SetActiveScene::_onSceneLoaded(scene::Scene& loaded, scene::LoadMode) {
    if (&loaded == &GetNode().GetScene() || !LightingOf(loaded)) return;
    if (core::IsDebug()) Log::Info("scene {} has lightmaps", loaded.Name());
    _initLighting();
}

void UpdateLightprobes::DoUpdate() {
    std::vector<graphics::LightProbe>& probes = Lighting::Current().lightProbes;
    // Rebuilt from nothing, so repeated calls don't pile up: scenes with 3 and 5 probes give 8
    // each time.
    probes.clear();
    for (const Ref<SceneLighting>& each : scene::FindAll<SceneLighting>()) {
        probes.insert(probes.end(), each->lighting.lightProbes.begin(), each->lighting.lightProbes.end());
    }
}

void UpdateLightprobes::OnStart() {
    if (auto& loader = core::SceneLoadManager::Instance()) loader->onCompleteCallback.Add(this, [] { DoUpdate(); });
}

}  // namespace atrium::view

/*
 * Opens and unloads the scene of a bundle, or of its first dependency with scenes. An open passes
 * through _oneAtATime, loads the bundle if needed, claims the scene and lists it under the
 * address. That list is shared by the objects with the same address, and Unload keeps the bundle
 * open while it holds other scenes, unless forced.
 */
#include "world/assets/bundles/BundleScene.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/core/diagnostics/OptimizeMemory.h"

namespace atrium::assets {

using scene::Scene;

namespace {

/// After the scene came, before its callbacks; and before the open ends, so the next open waits for the scene's
/// first frames.
constexpr double kSettleSeconds = 0.1, kOpenEndSeconds = 0.15;
/// After an unload, before the next open of this object.
constexpr double kUnloadSettleSeconds = 0.5;

/// The open scenes of each address.
struct AssetBundlesUsages : std::map<std::string, std::vector<Ref<Scene>>> {};

std::vector<Ref<Scene>>& ScenesOf(const std::string& url) {
    auto& scenes = Slot<AssetBundlesUsages>()[url];
    // Scenes that are gone are dropped on each access, so an empty list means that none is open.
    std::erase_if(scenes, [](const Ref<Scene>& scene) { return !scene; });
    return scenes;
}

}  // namespace

BundleScene::BundleScene(model::UrlObject url, std::vector<model::UrlObject> dependencyUrls)
    : BundleBase(std::move(url), std::move(dependencyUrls)) {
    // Holds until the load, which replaces it by whether the bundle itself has scenes.
    IsSceneBundle = true;
}

Task<> BundleScene::LoadSceneAsync(scene::LoadMode mode, OnScene onSceneLoaded) {
    CancelToken token = CancelTokenSource.Token();
    // Held to the end of the function, its last wait included, so opens of this object never
    // overlap.
    auto permit = co_await _oneAtATime.Enter(token);
    // How the load ended is read from the token and isError below.
    if (!isLoaded || !bundle) co_await Quietly(Load());
    if (token.IsCancelled() && core::IsDebug()) Log::Info("Bundle loading cancelled.\n{}", assetUrl.url);
    token.ThrowIfCancelled();
    if (isError) co_return _fail("Bundle not available. Can't load scene");
    Ref<bundles::Bundle> scenes = _sceneBundle();
    if (!scenes) {
        co_return _fail("Bundle does not contain a scene. Maybe you need to set change settings in Zozeziv Izazar.");
    }

    std::shared_ptr<scene::SceneLoad> load = scenes->LoadScene(scenes->ScenePaths().front(), mode);
    Task<Ref<Scene>> arrival = ClaimScene(load, token);
    // Polled each frame, not awaited, so that the progress can be passed on.
    while (arrival.IsRunning()) {
        OnImportProgress(load->progress);
        co_await NextFrame();
    }
    Ref<Scene> loaded = arrival.Result();
    if (!loaded) co_return _fail("Bundle not available. Can't load scene");
    _onSceneLoaded(*loaded);
    co_await Seconds(kSettleSeconds);
    // As on the way: a cancelled open leaves no scene behind.
    if (token.IsCancelled() && loaded) scene::UnloadScene(loaded);
    token.ThrowIfCancelled();
    if (!loaded) co_return _fail("Bundle not available. Can't load scene");
    _loadedScene = loaded;
    // Listed only after the last check for cancellation, just before the callbacks.
    ScenesOf(assetUrl.url).push_back(loaded);
    OnInstantiated(loaded);
    onSceneLoaded(*loaded);
    co_await Seconds(kOpenEndSeconds - kSettleSeconds, token);
}

Task<> BundleScene::UnloadSceneAsync(Ref<Scene> scene) {
    // A scene that is not listed has been unloaded already or was opened elsewhere, so a second
    // call does nothing.
    if (std::erase(ScenesOf(assetUrl.url), scene) == 0) co_return;
    // Starts before the permit is asked for, so the unload does not wait for an open under way.
    // The permit then holds back the next open until the scene is gone and half a second has
    // passed.
    Task<bool> unloading = scene::UnloadScene(scene);
    auto permit = co_await _oneAtATime.Enter();
    co_await unloading;
    co_await Seconds(kUnloadSettleSeconds);
}

void BundleScene::Unload(bool force) {
    if (std::erase(ScenesOf(assetUrl.url), _loadedScene) > 0) scene::UnloadScene(_loadedScene);
    if (!force && !ScenesOf(assetUrl.url).empty()) return;
    BundleBase::Unload(false);
    core::OptimizeMemory::UnloadAllUnusedAssets();
}

Task<Ref<Scene>> ClaimScene(std::shared_ptr<scene::SceneLoad> load, CancelToken token) {
    // Waits without the token: a scene that arrives after a cancellation has to be unloaded here,
    // or it would stay open with no owner. Null when the load brought none.
    Ref<Scene> loaded = co_await load->done;
    if (token.IsCancelled() && loaded) scene::UnloadScene(loaded);
    token.ThrowIfCancelled();
    co_return loaded;
}

}  // namespace atrium::assets

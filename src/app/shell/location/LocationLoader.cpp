/*
 * Takes the user from the lobby into a workspace's location. A download run fetches the bundles;
 * loading then fades the view out, unloads the lobby, brings in the location's scenes and addons,
 * and fades back in once the room is restored. Progress is shared through the flags of
 * `LocationLoading`, which other code can watch. Each new download cancels the run before it, and
 * waits that hold the older token give up. If no scene can be loaded, the user leaves the room.
 */
#include "app/shell/location/LocationLoader.h"

#include <algorithm>

#include "app/lobby/LocationConfig.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "foundation/core/materials/URPMaterialRuntimeConverter.h"
#include "foundation/core/scenes/SceneLoadManager.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "platform/base/Log.h"
#include "platform/graphics/Lighting.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/point/TeleportSpot.h"
#include "platform/toolkit/point/Teleporter.h"
#include "world/assets/AssetBase.h"
#include "world/assets/bundles/AssetBundleDependencyHandler.h"
#include "world/room/Connection.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::shell {

using core::SceneLoadManager;
using session::LocationLoading;
using session::SessionManager;
using view::OculusSceneFader;

namespace {

constexpr const char* kSideScenes[] = {"AvatarEditor", "Wardrobe", "Lobby_Logic", "Lobby_Onboarding", "Store"};
constexpr double kUnloadPauseSeconds = 0.5;
/// Lets the restored tools settle before anyone sees them.
constexpr double kFadeInDelaySeconds = 2.5;
constexpr float kLoadCheckSeconds = 30;
constexpr double kStartUpPollSeconds = 0.2, kUnloadPollSeconds = 0.1, kLightmapPollSeconds = 0.05;

/// Ends with false once a newer download run has taken over.
Task<bool> AwaitStartUpLoad(CancelToken run) {
    // The token is looked at only after a pause, so when the start-up load is already done this
    // gives true even for a cancelled run.
    while (!assets::AssetBundleDependencyHandler::StartUpLoadDone()) {
        co_await Seconds(kStartUpPollSeconds);
        if (run.IsCancelled()) co_return false;
    }
    co_return true;
}

// Only the first scene of the environment counts. Without an environment or scenes the name is
// empty.
std::string FirstSceneName() {
    const auto& environment = session::Workspace::Loaded().Environment;
    return environment && !environment->Scenes.empty() ? environment->Scenes.front() : "";
}

/// A workspace names the scene, so only those that the scene loader offers count.
bool HasInternalScene() {
    const auto& offered = SceneLoadManager::Instance()->configSo->scenes;
    return std::ranges::count(offered, FirstSceneName(), &core::SceneLoadManagerConfigObject::name) &&
           scene::CanLoadScene(FirstSceneName());
}

// The same test as `HasInternalScene`, but with an error in the log: for the places where having
// no such scene means failure.
bool FindInternalScene() {
    if (!HasInternalScene()) Log::Error("Did not find internal scene: {}", FirstSceneName());
    return HasInternalScene();
}

bool IsRoomRestored() {
    const auto& restore = session::RestoreState::Current();
    // The master waits only for the spawning to finish; other clients also wait until the 3D items
    // have been spawned.
    return restore.isSpawningFinished && (relay::Client::Current().IsMaster() || restore.isThreeDItemSpawningFinished);
}

void ClearFlags() {
    // The state is shared and outlives a loader, so it is cleared both when one is created and
    // when it is destroyed.
    LocationLoading& state = LocationLoading::Current();
    state.IsLoading = state.IsDownloading = state.LocationLoadFinished = false;
    state.AssetsCached = state.AssetsLoadFinished = false;
}

}  // namespace

void LocationLoader::OnCreate() {
    ClearFlags();
    core::URPMaterialRuntimeConverter::DebugShaders() = false;
    LocationLoading::Current().loader = this;
}

void LocationLoader::OnDestroy() {
    ClearFlags();
    // Ends the polling loops that hold this token, which would otherwise go on after the loader is
    // gone.
    _cancellationTokenSource.Cancel();
    _locationBundles.reset();
    _locationAddonAssets.reset();
    _globalResourcesBundles.clear();
}

Task<bool> LocationLoader::DownloadLocationAssets() {
    _cancellationTokenSource.Cancel();
    _cancellationTokenSource = CancelSource();
    // The token is copied into the run, because the member source is replaced as soon as another
    // download starts.
    const CancelToken run = _cancellationTokenSource.Token();
    if (!co_await AwaitStartUpLoad(run)) co_return false;
    LocationLoading& state = LocationLoading::Current();
    // However the download ends, also when the one who asked stops waiting for it: the join's watchdog waits while
    // the flag stands. A run that a newer one cancelled leaves the flag to that one.
    state.IsDownloading = true;
    struct Ends {
        CancelToken run;
        ~Ends() {
            if (!run.IsCancelled()) LocationLoading::Current().IsDownloading = false;
        }
    } ends{run};
    _globalResourcesBundles.clear();
    _refreshLocationAssets();
    if (run.IsCancelled()) co_return false;
    // The sources are tried in order: the catalogue's bundles, then the environment's bundles, and
    // last a scene that the app itself contains.
    if (!_locationBundles->empty()) {
        // The token is checked again after the download, so that a run replaced in the meantime
        // does not raise the finished flags for the newer one.
        if (!co_await _downloadCatalogueLocation(run) || run.IsCancelled()) co_return false;
        co_return state.AssetsCached = state.AssetsLoadFinished = true;
    }
    co_return co_await _downloadEnvironmentBundles(run) || FindInternalScene();
}

Task<> LocationLoader::LoadLocation() {
    LocationLoading::Current().IsLoading = true;
    if (!co_await AwaitStartUpLoad(_cancellationTokenSource.Token())) co_return;
    // Started after the start-up wait, so the time logged at the end covers the fades and the load
    // but not that wait.
    _locationLoadTimer.Restart();
    // A fade that is under way would have this one skipped, and the lobby would vanish in plain view.
    co_await Until([] { return !OculusSceneFader::Instance()->IsFading(); });
    OculusSceneFader::Instance()->FadeUp({this, &LocationLoader::_loadLocation});
}

Task<> LocationLoader::_loadLocation() {
    LocationLoading& state = LocationLoading::Current();
    if (const auto& config = SessionManager::Current().SessionConfig; config && config->DebugUi)
        core::URPMaterialRuntimeConverter::DebugShaders() = true;
    state.AssetsLoadFinished = false;
    co_await _unloadLobbyScenes();
    if (core::IsDebug()) Log::Info("LocationLoader: Start location load");
    double start = Time::Real();
    // Needed when no download has run in this loader: the steps below read both lists without
    // checking them.
    if (!_locationBundles || !_locationAddonAssets) _refreshLocationAssets();
    bool loaded = false;
    // `loaded` is set before the addons start. An exception from the scenes therefore counts as a
    // failed load, while one from the addons is logged and the location is still used without
    // them.
    try {
        loaded = co_await _loadLocationScenes();
        if (loaded && core::IsDebug()) Log::Info("Location scene loaded: {}s", int(Time::Real() - start));
        if (loaded) co_await _loadLocationAddons();
        if (loaded && core::IsDebug()) Log::Info("Location addons loaded: {}s", int(Time::Real() - start));
    } catch (...) {
        Log::CurrentException();
    }
    if (!loaded) {
        Log::Error("Failed to load location scenes");
        state.IsLoading = false;
        room::Connection::LeaveRoom();
        co_return;
    }
    if (core::IsDebug()) Log::Info("LocationLoader: Total location load time: {}s", int(Time::Real() - start));
    view::UpdateLightprobes::DoUpdate();
    state.LocationLoadFinished = true;
    // Not awaited: the listeners are told and the check is set without waiting for the view to
    // clear, which may take much longer.
    _endFade();
    state.onLocationLoadFinished();
    CallAfter("checkLoad", kLoadCheckSeconds, {this, &LocationLoader::_checkLoadSuccessful});
}

Task<> LocationLoader::_unloadLobbyScenes() {
    // Keeps the lobby's teleport spots out of use while it is taken down.
    // `_refreshDestinationPoints` later registers only spots that are enabled.
    for (const auto& spot : scene::FindAll<toolkit::TeleportSpot>()) spot->SetEnabled(false);
    co_await Seconds(0.1);
    for (const char* name : kSideScenes) {
        if (Ref<scene::Scene> side = scene::FindScene(name)) scene::UnloadScene(side);
    }
    std::string lobby = model::AppConfig::Instance().lobbyScene;
    if (SceneLoadManager::IsSceneLoaded(lobby)) SceneLoadManager::Instance()->UnloadScene(lobby, true);
    // The logic and onboarding scenes may go on unloading behind the location.
    while (SceneLoadManager::IsSceneLoaded(lobby) || SceneLoadManager::IsSceneLoaded("AvatarEditor") ||
           SceneLoadManager::IsSceneLoaded("Wardrobe") || SceneLoadManager::IsSceneLoaded("Store"))
        co_await Seconds(kUnloadPollSeconds);
    // The lobby's lightmaps are cleared only after its scene has gone. The unused assets follow
    // after a pause, when the unloaded scenes no longer hold them.
    graphics::Lighting::Current().lightmaps.clear();
    co_await Seconds(kUnloadPauseSeconds);
    core::OptimizeMemory::UnloadAllUnusedAssets();
    co_await Seconds(kUnloadPauseSeconds);
}

Task<bool> LocationLoader::_loadLocationScenes() {
    if (!_locationBundles->empty()) co_return co_await _loadCatalogueScenes();
    if (!_globalResourcesBundles.empty()) {
        // The count tells whether the bundles brought a scene: with one before and two after, the
        // last in the list is taken as the location. A workspace that also names an internal scene
        // goes on to load that one below.
        const size_t before = scene::LoadedScenes().size();
        if (!co_await _loadGlobalResourcesScenes()) co_return false;
        // Bundles that brought no scene would leave the view black for good.
        if (!HasInternalScene() && scene::LoadedScenes().size() > before) {
            lobby::LocationConfig::Setup(*scene::LoadedScenes().back());
            co_return true;
        }
    }
    if (!FindInternalScene()) co_return false;
    std::string name = FirstSceneName();
    if (auto& config = SessionManager::Current().SessionConfig) config->Environment = name;
    core::OptimizeMemory::UnloadAllUnusedAssets();
    co_await Seconds(kUnloadPauseSeconds);
    Completion<> loaded;
    // The callback completes `loaded` through its own copy, which turns the loader's callback into
    // something this coroutine can await.
    SceneLoadManager::Instance()->LoadScene(name, [loaded] { loaded.Complete(); }, {}, true);
    co_await loaded.GetTask();
    if (Ref<scene::Scene> location = scene::FindScene(name)) lobby::LocationConfig::Setup(*location);
    // The callback only tells that the loader is done, so the result comes from asking whether the
    // scene is really there.
    co_return SceneLoadManager::IsSceneLoaded(name);
}

Task<> LocationLoader::_endFade() {
    // A newer download ends the wait for the lightmaps, and `IsLoading` is then left alone. After
    // that loop the token is no longer looked at.
    const CancelToken run = _cancellationTokenSource.Token();
    while (!view::SetActiveScene::MainSceneLightmapsLoaded()) {
        co_await Seconds(kLightmapPollSeconds);
        if (run.IsCancelled()) co_return;
    }
    // Loading counts as over once the lightmaps are in, before the room is restored and while the
    // view is still dark.
    LocationLoading::Current().IsLoading = false;
    co_await Until(IsRoomRestored);
    co_await Seconds(kFadeInDelaySeconds);
    if (Ref<OculusSceneFader> fader = OculusSceneFader::Instance())
        fader->FadeDown({}, [] { room::PlaySystemSound(model::SystemSoundsEnum::Welcome); });
    _locationLoadTimer.Stop();
    Log::Info("Workspace load finished: {:.2f}s", _locationLoadTimer.Seconds());
    _refreshDestinationPoints();
}

// More than once, since tools that are still being restored bring spots of their own.
Task<> LocationLoader::_refreshDestinationPoints() {
    constexpr int kPasses = 3;
    constexpr double kPassSeconds = 2;
    for (int pass = 0; pass < kPasses; ++pass) {
        // Looked up anew in each pass, as the teleporter may appear or change while tools are
        // restored. The passes begin about 0, 2 and 4 s after the start, and a spot that stays is
        // added each time, so the registry has to bear repeats.
        Ref<toolkit::Teleporter> teleporter = scene::FindFirst<toolkit::Teleporter>();
        for (const auto& spot : scene::FindAll<toolkit::TeleportSpot>()) {
            if (spot->IsEnabled()) toolkit::DestinationRegistry::Current().Add(*spot);
            spot->teleporter = teleporter;
        }
        co_await Seconds(kPassSeconds);
    }
}

// Runs 30 s after the load has finished. The location needs the session data's saver and either a
// spawn manager or a location config; if one of these is missing, a user who is still in the room
// is taken out of it.
void LocationLoader::_checkLoadSuccessful() {
    const bool hasSessionController = bool(session::RestoreState::Current().SaveSessionData);
    const bool hasPlace = scene::FindFirst<tooling::SpawnManager>() || scene::FindFirst<lobby::LocationConfig>();
    if ((hasSessionController && hasPlace) || !relay::Client::Current().InRoom()) return;
    Log::Error("The location has no session controller, or no place for the user");
    room::Connection::LeaveRoom();
}

}  // namespace atrium::shell

/*
 * Takes the app from its start-up scene to the lobby, or past it. OnCreate publishes Load and
 * Restart through Startup and starts XR; _start waits for a camera and, when offline, schedules
 * Load itself. Load runs _loadLoginScene, which cleans up, looks for an autostart and then either
 * skips the lobby or loads its scene. The shared flag Startup::isReady marks the end of that path:
 * OnLoginLoadComplete sets it for the lobby, and the shortcuts set it directly.
 */
#include "app/shell/startup/StartupController.h"

#include <algorithm>
#include <utility>

#include "app/lobby/LobbyManager.h"
#include "app/lobby/login/LoginManager.h"
#include "app/lobby/pin_pad/PinInput.h"
#include "app/shell/startup/SceneCleanup.h"
#include "app/shell/startup/XRSystem.h"
#include "foundation/api/IConnectivity.h"
#include "foundation/core/CommandLineManager.h"
#include "foundation/core/android/AndroidBridge.h"
#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "foundation/core/diagnostics/XrDiagnostics.h"
#include "foundation/core/scenes/SceneLoadManager.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Startup.h"
#include "foundation/view/analytics/Analytics.h"
#include "foundation/view/fader/OculusSceneFader.h"
#include "foundation/view/fader/TransitionOverlays.h"
#include "platform/base/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/Scenes.h"

namespace atrium::shell {

using session::Startup;
using view::OculusSceneFader;

namespace {

/// Offline, no login manager asks for the lobby; it comes by itself after this long.
constexpr float kOfflineLobbySeconds = 5;
constexpr float kPermissionCheckSeconds = 0.1f;
constexpr int kUnloadFrames = 5;

// A missing connectivity port counts as offline.
bool IsOnline() {
    auto* connectivity = FindPort<api::IConnectivity>();
    return connectivity && connectivity->IsConnected();
}

Wait UntilThereIsACamera() {
    return Until([] { return bool(graphics::Camera::Main()); });
}

}  // namespace

void StartupController::OnCreate() {
    Log::Info("[XR] StartupController");
    Startup& startup = Startup::Current();
    // Cleared before Load is published, because Load does nothing while the flag is set.
    startup.isReady = false;
    startup.Load = {this, &StartupController::Load};
    startup.Restart = &StartupController::Restart;
    // After a room the runtime was stopped: each start-up scene starts it again.
    XRSystem::InitXR();
}

void StartupController::OnDestroy() {
    Startup::Current().isReady = false;
}

// XR stops before the scene changes. The clean-up scene later loads the start-up scene, whose
// OnCreate starts XR again.
void StartupController::Restart() {
    XRSystem::StopXR();
    core::XrDiagnostics::LogState("[XRReset] Before reload");
    Log::Info("Load loader scene");
    scene::LoadScene(kCleanupScene);
}

Task<> StartupController::_start() {
    _sessionManager = &session::SessionManager::Current();
    co_await UntilThereIsACamera();
    // Load may have been called and finished during the wait for the camera, hence the test of
    // isReady.
    if (!Startup::Current().isReady && !IsOnline()) {
        CallAfter("Load", kOfflineLobbySeconds, {this, &StartupController::Load});
    }
    if (auto& analytics = view::Analytics::Instance()) analytics->SendPageView("/AppStart", "AppStart", {}, true);
}

// Drops the offline timer, then starts at most one load: _loading blocks a second call while the
// first is under way, and isReady blocks one after it has finished.
void StartupController::Load() {
    CancelCalls("Load");
    if (_loading.IsDone() && !Startup::Current().isReady) _loading = _loadLoginScene();
}

Task<> StartupController::_loadLoginScene() {
    co_await UntilThereIsACamera();
    co_await _cleanupBeforeLoad();
    co_await _findAutostart();
    // One matching option is enough. No lobby will load to lift the fade, so it is lifted here.
    if (std::ranges::any_of(skipLoginSceneLoad, core::CommandLineManager::Has)) {
        Startup::Current().isReady = true;
        OculusSceneFader::Instance()->FadeDown();
        co_return;
    }
    if (session::LoginState::Current().WorkspaceJoinInfo.IsValid()) {
        Startup::Current().isReady = true;
        co_return;
    }
    if (lobby::LobbyManager::ReturningFromWorkspace()) {
        view::TransitionOverlays::Instance()->activeOverlays = view::TransitionOverlays::kEnteringLobby;
    }
    OculusSceneFader::Instance()->DoFade(1, true);
    Log::Info("Start Loading Lobby Scene");
    // Subscribed before the load is requested, so that its completion cannot be missed.
    scene::SceneEvents::Current().OnLoaded.Add(this, &StartupController::OnLoginLoadComplete);
    core::SceneLoadManager::Instance()->LoadScene(model::AppConfig::Instance().lobbyScene);
    // Keeps _loading unfinished until OnLoginLoadComplete sets the flag. Without this wait, a
    // second Load during the scene change would start all over.
    co_await Until([] { return Startup::Current().isReady; });
}

// The order matters: the shared caches let go of their contents first, then the bundles are
// unloaded, and the sweep for unused assets comes last, when those references are gone.
Task<> StartupController::_cleanupBeforeLoad() {
    co_await SceneCleanup::Cleanup();
    co_await Frames(kUnloadFrames);
    core::OptimizeMemory::UnloadAllAssetBundles(false);
    co_await Frames(kUnloadFrames);
    core::OptimizeMemory::UnloadAllUnusedAssets();
}

Task<> StartupController::_findAutostart() {
    if (const auto& login = lobby::LoginManager::Instance()) co_await login->FindAutostart();
}

void StartupController::OnLoginLoadComplete(scene::Scene& loaded, scene::LoadMode) {
    // Other scenes may finish loading in the meantime; they leave the subscription in place.
    if (loaded.Name() != model::AppConfig::Instance().lobbyScene) return;
    scene::SceneEvents::Current().OnLoaded.RemoveAll(this);
    Log::Info("Finished Loading Lobby Scene");
    CallAfter("checkPermissions", kPermissionCheckSeconds, {this, &StartupController::_checkPermissions});
    // Online, the lobby fades in by itself.
    if (!Startup::Current().isReady && !IsOnline()) OculusSceneFader::Instance()->FadeDown();
    // Set last, because the test above needs the old value. It also releases the wait in
    // _loadLoginScene.
    Startup::Current().isReady = true;
}

// The permission may have been given while the app was paused, so it is checked again on return,
// but only while it is known to be missing.
void StartupController::OnPause(bool paused) {
    if (!paused && _checkPermission) _checkPermissions();
}

void StartupController::_checkPermissions() {
    // Stores the new state and yields the old one, so that a change can be told from a steady
    // state: missing before and given now yields true with _checkPermission false, the one case in
    // which the pad may return.
    const bool wasMissing = std::exchange(
        _checkPermission, !core::AndroidBridge::Current().HasPermission("android.permission.RECORD_AUDIO"));
    if (!_pinInput) _pinInput = scene::FindFirst<lobby::PinInput>();
    const Ref<lobby::PinInput>& pad = _pinInput;
    // Without a microphone there is no way in: the pad goes until the permission is given.
    if (pad && _checkPermission) pad->HideUI();
    // Given since the pad went: it returns to whoever has still to log in.
    if (pad && wasMissing && !_checkPermission && session::LoginState::Current().IsReady &&
        !session::LoginState::IsLoggedIn())
        pad->ShowUI();
    if (!_sessionManager) return;
    _sessionManager->SetMessage(_checkPermission ? "Microphone permissions required.\nRestart app to enable permissions"
                                                 : "");
}

}  // namespace atrium::shell

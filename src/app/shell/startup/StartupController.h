#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Scenes.h"

namespace atrium::lobby {
class PinInput;
}
namespace atrium::session {
class SessionManager;
}

namespace atrium::shell {

/// Decides what the user sees after start-up: the lobby, or at once the workspace that is to be joined.
/// The modules below reach it through `session::Startup`.
class StartupController : public scene::Component {
public:
    /// Any one of these options skips the lobby.
    std::vector<std::string> skipLoginSceneLoad{"-streamingClient", "-login"};

    void Load();
    /// Stops XR and goes through the clean-up scene to a fresh start-up scene.
    static void Restart();

private:
    void OnCreate() override;
    void OnStart() override { _start(); }
    void OnPause(bool paused) override;
    void OnDestroy() override;
    int Order() const override { return -10000; }
    Task<> _start();
    Task<> _loadLoginScene();
    Task<> _cleanupBeforeLoad();
    Task<> _findAutostart();
    void OnLoginLoadComplete(scene::Scene& loaded, scene::LoadMode mode);
    void _checkPermissions();

    Task<> _loading;
    /// While the microphone permission is missing.
    bool _checkPermission = false;
    /// The lobby's PIN pad, found by the first permission check.
    Ref<lobby::PinInput> _pinInput;
    Ref<session::SessionManager> _sessionManager;
};

}  // namespace atrium::shell

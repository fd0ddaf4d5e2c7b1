#pragma once

#include "app/lobby/states/StateHandler.h"
#include "foundation/model/config/AppConfig.h"

namespace atrium::lobby {

/// Is on in some of the lobby's states. A switch that is off always passes; one that is on fails for a state of 0
/// or one with a bit outside its mask.
class LobbyStateHandler : public StateHandler {
public:
    bool matchLoginState = false;
    /// Of `LoginStateEnum`.
    int loginState = 0;
    bool matchAppState = false;
    /// Of `AppSessionStateEnum`.
    int appState = 0;

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _evaluate();
};

/// Activates anew at each change of the lobby's state, and never deactivates by itself.
class AppStateHandler : public StateHandler {
public:
    /// Kept for the scenes that set them; the activation does not read them.
    bool matchAppBranch = false;
    model::DevelopmentBranchFlags branch = model::DevelopmentBranchFlags::Any;

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _react() { Follow(true); }
};

}  // namespace atrium::lobby

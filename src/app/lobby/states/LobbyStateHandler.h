#pragma once

#include "app/lobby/states/StateHandler.h"

namespace atrium::lobby {

/// Is on in some of the lobby's states. A mask that is left out always passes.
class LobbyStateHandler : public StateHandler {
public:
    /// Of `LoginStateEnum` and of `AppSessionStateEnum`.
    std::optional<int> loginState, appState;

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _evaluate();
};

/// Activates anew at each change of the lobby's state.
using AppStateHandler = LobbyStateHandler;

}  // namespace atrium::lobby

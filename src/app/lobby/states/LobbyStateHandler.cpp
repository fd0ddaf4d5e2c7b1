#include "app/lobby/states/LobbyStateHandler.h"

#include "app/lobby/LobbyManager.h"

namespace atrium::lobby {

void LobbyStateHandler::ListFields(Fields& fields) {
    StateHandler::ListFields(fields);
    ATRIUM_FIELDS(loginState, appState);
}

void LobbyStateHandler::OnEnable() {
    LobbyManager::Current().LobbyStateChanged.Add(this, &LobbyStateHandler::_evaluate);
    _evaluate();
}

void LobbyStateHandler::OnDisable() {
    LobbyManager::Current().LobbyStateChanged.RemoveAll(this);
}

void LobbyStateHandler::_evaluate() {
    auto passes = [](std::optional<int> mask, auto state) { return !mask || (*mask & int(state)) != 0; };
    const LobbyManager::State& lobby = LobbyManager::Current();
    Follow(passes(loginState, lobby.LoginState) && passes(appState, lobby.AppState));
}

}  // namespace atrium::lobby

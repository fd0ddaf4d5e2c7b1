/*
 * Ties parts of a scene to the lobby's state while a handler is enabled. Both handlers subscribe
 * to `LobbyStateChanged` and also act once right away, as a change raised before they were enabled
 * does not reach them. One judges the state by its masks, the other activates whatever the state
 * is.
 */
#include "app/lobby/states/LobbyStateHandler.h"

#include "app/lobby/LobbyManager.h"

namespace atrium::lobby {

void LobbyStateHandler::ListFields(Fields& fields) {
    StateHandler::ListFields(fields);
    ATRIUM_FIELDS(matchLoginState, loginState, matchAppState, appState);
}

void LobbyStateHandler::OnEnable() {
    LobbyManager::Current().LobbyStateChanged.Add(this, &LobbyStateHandler::_evaluate);
    _evaluate();
}

void LobbyStateHandler::OnDisable() {
    LobbyManager::Current().LobbyStateChanged.RemoveAll(this);
}

void AppStateHandler::ListFields(Fields& fields) {
    StateHandler::ListFields(fields);
    ATRIUM_FIELDS(matchAppBranch, branch);
}

void AppStateHandler::OnEnable() {
    LobbyManager::Current().LobbyStateChanged.Add(this, &AppStateHandler::_react);
    _react();
}

void AppStateHandler::OnDisable() {
    LobbyManager::Current().LobbyStateChanged.RemoveAll(this);
}

void LobbyStateHandler::_evaluate() {
    // With a mask of 6, state 2 passes, state 3 fails for its bit 1, and state 0 fails although it
    // has no stray bit.
    auto passes = [](bool match, int mask, auto state) {
        return !match || (int(state) != 0 && (int(state) & ~mask) == 0);
    };
    const LobbyManager::State& lobby = LobbyManager::Current();
    Follow(passes(matchLoginState, loginState, lobby.LoginState) && passes(matchAppState, appState, lobby.AppState));
}

}  // namespace atrium::lobby

/*
 * Makes the lobby's screen repeat a single item and stops it when the login state reports a joined
 * workspace.
 */
#include "app/lobby/display/LobbyDisplay.h"

#include "foundation/session/LoginState.h"

namespace atrium::lobby {

void LobbyDisplayLoader::OnCreate() {
    // Either may be missing from the node; the control is checked before each use.
    _display = Get<display::IMediaDisplay>();
    _control = Get<display::IDisplayControl>();
    if (_control) _control->SetLoopMode(model::LoopModeEnum::Single);
    // Once, whoever tied it before.
    auto& joined = session::LoginState::Current().OnJoinWorkspaceSuccess;
    joined.Remove(this, &LobbyDisplayLoader::OnJoinWorkspaceSuccess);
    joined.Add(this, &LobbyDisplayLoader::OnJoinWorkspaceSuccess);
}

void LobbyDisplayLoader::OnJoinWorkspaceSuccess() {
    if (_control) _control->SetOrRequestStopViaNetwork();
}

}  // namespace atrium::lobby

#include "app/lobby/display/LobbyDisplay.h"

#include "foundation/session/LoginState.h"

namespace atrium::lobby {

void LobbyDisplayLoader::OnCreate() {
    _display = Get<display::IMediaDisplay>();
    _control = Get<display::IDisplayControl>();
    if (_control) _control->SetLoopMode(model::LoopModeEnum::Single);
    session::LoginState::Current().OnJoinWorkspaceSuccess.Remove(this, &LobbyDisplayLoader::OnJoinWorkspaceSuccess);
}

void LobbyDisplayLoader::OnJoinWorkspaceSuccess() {
    if (_control) _control->SetOrRequestStopViaNetwork();
}

}  // namespace atrium::lobby

#pragma once

#include "tools/display/MediaDisplay.h"

namespace atrium::lobby {

/// Readies the lobby's screen: it repeats what it shows.
class LobbyDisplayLoader : public scene::Component {
public:
    Ref<display::IMediaDisplay> ConnectedDisplay() const { return _display; }
    /// Stops the screen for everyone. Joining a workspace does not call it: the lobby's screen is left as it is.
    void OnJoinWorkspaceSuccess();

private:
    void OnCreate() override;

    Ref<display::IMediaDisplay> _display;
    Ref<display::IDisplayControl> _control;
};

/// The lobby's own media setter.
class LobbyMediaSetter : public display::DisplayMediaSetter {};

}  // namespace atrium::lobby

#pragma once

#include "tools/display/MediaDisplay.h"

namespace atrium::lobby {

/// Readies the lobby's screen: it repeats what it shows, and stops once a workspace is joined.
class LobbyDisplayLoader : public scene::Component {
public:
    Ref<display::IMediaDisplay> ConnectedDisplay() const { return _display; }
    /// Stops the screen for everyone.
    void OnJoinWorkspaceSuccess();

private:
    void OnCreate() override;

    Ref<display::IMediaDisplay> _display;
    Ref<display::IDisplayControl> _control;
};

/// The lobby's own media setter.
class LobbyMediaSetter : public display::DisplayMediaSetter {};

}  // namespace atrium::lobby

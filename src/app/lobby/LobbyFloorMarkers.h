#pragma once

#include "platform/scene/Component.h"

namespace atrium::lobby {

/// Marks the floor before the tiles of the workspaces where the user's last trip began (a ring) and ended (a disc).
class LobbyFloorMarkers : public scene::Component {
public:
    void ClearMarkers();

private:
    void OnStart() override { _mark(); }
    Task<> _mark();
    void _addMarker(const std::string& workspaceId, bool isExit);
};

}  // namespace atrium::lobby

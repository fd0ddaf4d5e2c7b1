#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

/// Marks the floor before the tiles of the workspaces where the user's last trip began (a ring) and ended (a disc).
class LobbyFloorMarkers : public scene::Component {
public:
    static constexpr float DiscRadius = 0.07f, OutlineRadius = 0.1225f, RingWidth = 0.025f;
    static constexpr int Segments = 48;

    /// Of both markers; a flat teal where none is given.
    std::shared_ptr<graphics::Material> markerMaterial;

    void ClearMarkers();

private:
    void OnStart() override { _mark(); }
    Task<> _mark();
    void _addMarker(const std::string& workspaceId, bool isExit);
};

}  // namespace atrium::lobby

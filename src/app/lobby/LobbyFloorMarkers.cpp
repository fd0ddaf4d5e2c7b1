/*
 * Draws flat shapes on the lobby floor as children of its own node. A task begun on start waits
 * for LobbyLoaded, since the lobby manager settles the workspace ids and the floor height before
 * it sets that flag. Logging out removes the shapes again.
 */
#include "app/lobby/LobbyFloorMarkers.h"

#include "app/lobby/LobbyManager.h"
#include "foundation/session/LoginState.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Queries.h"

namespace atrium::lobby {

using namespace graphics;

namespace {

constexpr float kLift = 0.005f;

}  // namespace

void LobbyFloorMarkers::ClearMarkers() {
    // Destroys every child, so nothing else should be parented to this node.
    for (const Ref<scene::Node>& marker : GetNode().Children()) marker->Destroy();
}

Task<> LobbyFloorMarkers::_mark() {
    session::LoginState::Current().OnLogout.Add(this, &LobbyFloorMarkers::ClearMarkers);
    const LobbyManager::State& lobby = LobbyManager::Current();
    co_await Until([&] { return lobby.LobbyLoaded; });
    // When the exit workspace has no tile, the entry workspace gets the disc instead. When both
    // are the same, the disc alone is drawn.
    bool hasExit = LobbyManager::PlaceBeforeTile(lobby.ExitWorkspace).has_value();
    _addMarker(hasExit ? lobby.ExitWorkspace : lobby.EntryWorkspace, true);
    if (hasExit && lobby.EntryWorkspace != lobby.ExitWorkspace) _addMarker(lobby.EntryWorkspace, false);
}

void LobbyFloorMarkers::_addMarker(const std::string& workspaceId, bool isExit) {
    std::optional<Pose> place = LobbyManager::PlaceBeforeTile(workspaceId);
    if (!place) return;
    // Starts one unit above the place and reaches 3 down, so it finds a floor up to 2 below.
    // Without a hit, the place's own height is used.
    std::optional<physics::Hit> floor = physics::Raycast({place->position + kUp, -kUp}, 3);
    auto mesh =
        isExit ? shapes::Disc(DiscRadius) : shapes::Ring(OutlineRadius - RingWidth / 2, OutlineRadius + RingWidth / 2);
    if (!markerMaterial) markerMaterial = theme::Flat(theme::kTeal);
    theme::AddShape(GetNode(), isExit ? "ExitMarker" : "EntryMarker", mesh, markerMaterial)
        .GetNode()
        .SetWorldPose({(floor ? floor->point : place->position) + kUp * kLift, Euler(90, 0, 0)});
}

}  // namespace atrium::lobby

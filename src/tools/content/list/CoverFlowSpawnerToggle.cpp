/*
 * Turns a touch into a request for a list, placed by offsets from the toggle's own node and told
 * which hand touched it. One flag, shared by the touch and a delayed call, holds back further
 * lists until the pause is over.
 */
#include "tools/content/list/CoverFlowSpawnerToggle.h"

#include "tools/content/list/CoverFlowList.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::content {

namespace {

/// A second touch in this time is the same touch.
constexpr float kSpawnPause = 1;

}  // namespace

void CoverFlowSpawnerToggle::OnTouchedCallback(Ref<scene::Node> sender) {
    if (highlight) highlight->SetActive(true);
    // Checked after the highlight is lit, so a touch that spawns nothing still gets its response.
    if (_isSpawning) return;
    _isSpawning = true;
    // Counted from the spawn, not from the end of the touch: letting go doesn't shorten it.
    CallAfter("Spawned", kSpawnPause, [this] { _isSpawning = false; });
    const scene::Node& node = GetNode();
    // The offsets run along the node's own axes, so the list keeps its place beside a turned
    // toggle.
    const Vec3 position =
        node.Position() + node.Right() * horizontalOffset + node.Up() * verticalOffset + node.Forward() * forwardOffset;
    CoverFlowList::Spawn({.type = type, .source = source, .isGrabbable = isGrabbable, .isVertical = isVertical},
                         {position, node.Rotation() * Euler(rotationOffset.x, rotationOffset.y, rotationOffset.z)},
                         false, sender && interaction::ControllerManager::IsLeftHand(sender));
}

void CoverFlowSpawnerToggle::OnUntoucheddCallback(Ref<scene::Node> sender) {
    if (highlight) highlight->SetActive(false);
}

void CoverFlowSpawnerToggle::ListFields(Fields& fields) {
    ATRIUM_FIELDS(type, source, horizontalOffset, verticalOffset, forwardOffset, rotationOffset, isGrabbable,
                  isVertical, highlight);
}

}  // namespace atrium::content

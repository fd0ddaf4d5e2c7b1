/*
 * Moves its node down by the offset while the seated manager reports a seated user, and back up
 * otherwise, over half a second; without a manager the node stays put.
 */
#include "tools/room_tools/tiles/ToolLogin.h"

#include "platform/scene/Tween.h"
#include "world/interaction/rig/SeatedManager.h"

namespace atrium::room_tools {

using interaction::SeatedManager;

void ToolLogin::OnCreate() {
    _originalPosition = GetNode().Position().y;
    const Ref<SeatedManager>& seat = SeatedManager::Instance();
    if (!seat) return;
    seat->OnSeatedChanged.Add(this, &ToolLogin::_onSeatedChanged);
    _onSeatedChanged(seat->IsSeated());
}

void ToolLogin::OnDestroy() {
    if (const Ref<SeatedManager>& seat = SeatedManager::Instance()) seat->OnSeatedChanged.RemoveAll(this);
}

void ToolLogin::_onSeatedChanged(bool seated) {
    Vec3 position = GetNode().Position();
    // Measured from the height at creation, not the current one, so repeated changes, or one
    // during a tween, do not add up.
    position.y = _originalPosition - (seated ? _offset : 0);
    scene::TweenPosition(GetNode(), position, kSeconds);
}

}  // namespace atrium::room_tools

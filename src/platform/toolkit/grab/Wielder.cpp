/*
 * Starts and ends the use of the touched thing as a button is pressed and released. `_used` keeps
 * the last thing started, and `Used` checks it against the thing's own user, so a use that ended
 * elsewhere needs no notice here.
 */
#include "platform/toolkit/grab/Wielder.h"

#include "platform/toolkit/grab/Toucher.h"

namespace atrium::toolkit {

Ref<Interactable> Wielder::Used() const {
    return _used && _used->UsingHand() == &GetNode() ? _used : nullptr;
}

void Wielder::AttemptUse() {
    Ref<Interactable> thing = Require<Toucher>()->Touched();
    if (!thing || !thing->isUsable || (thing->useOnlyWhenGrabbed && !thing->IsGrabbedBy(GetNode()))) return;
    if (thing->IsUsed() && !thing->holdToUse) {
        thing->StopUsing();
    } else {
        _used = thing;
        thing->StartUsing(GetNode());
    }
}

void Wielder::ForceStopUsing() {
    if (Used()) _used->StopUsing();
}

void Wielder::OnEnable() {
    _bindings.Add(*Require<ControllerButtons>(), button, Edge::Press, {this, &Wielder::AttemptUse});
    _bindings.Add(*Require<ControllerButtons>(), button, Edge::Release, {this, &Wielder::_letGo});
}

void Wielder::OnDisable() {
    _bindings.Clear();
    ForceStopUsing();
}

void Wielder::_letGo() {
    // With `holdToUse` false the use outlasts the release, until another press.
    if (Used() && _used->holdToUse) _used->StopUsing();
}

}  // namespace atrium::toolkit

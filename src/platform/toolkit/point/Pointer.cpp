/*
 * Turns button edges into an active state and into selections, and keeps the beam traced in every
 * update. A selection takes the beam's last judged hit, describes it as a destination and raises
 * it through `Choose`, which also reaches the teleporters by way of the registry.
 */
#include "platform/toolkit/point/Pointer.h"

#include "platform/toolkit/point/Beam.h"
#include "platform/toolkit/point/TeleportSpot.h"

namespace atrium::toolkit {

void Pointer::SetActive(bool active) {
    // Only switching on requires the pointer to be enabled; switching off must still work from
    // `OnDisable`.
    if (active == _isActive || (active && !IsActiveAndEnabled())) return;
    _isActive = active;
    if (beam) beam->Toggle(active);
    OnActiveChanged(active);
}

void Pointer::Select() {
    if (!_isActive || !IsActiveAndEnabled() || !beam || !beam->IsValid() || Time::Now() < _nextSelection) return;
    _nextSelection = Time::Now() + selectionDelay;

    Destination destination = Describe(beam->DestinationHit());
    // The spot chooses first, with its own place and rotation. The pointer's listeners then hear
    // of the choice too, but with the permission withdrawn, or a teleporter would move the user a
    // second time, to the raw hit.
    if (Ref<TeleportSpot> spot = TeleportSpot::At(destination.hit); spot && allowsTeleport) {
        spot->Choose(destination);
        destination.allowsTeleport = false;  // the spot has seen to it
    }
    Choose(destination);
}

Destination Pointer::Describe(const physics::Hit& hit) const {
    return {.target = hit.collider ? &hit.collider->GetNode() : nullptr,
            .hit = hit,
            .position = hit.point,
            .distance = hit.distance,
            .side = Rig::SideOf(GetNode()),
            .allowsTeleport = allowsTeleport};
}

void Pointer::ListFields(Fields& fields) {
    DestinationSource::ListFields(fields);
    ATRIUM_FIELDS(beam, customOrigin, activationButton, holdToActivate, selectionButton, selectOnPress, selectionDelay);
}

void Pointer::OnEnable() {
    DestinationSource::OnEnable();
    // Before the start this is left to `OnStart`; a later enabling must bind again, because
    // `OnDisable` has cleared the bindings.
    if (HasStarted()) _bind();
}

void Pointer::OnStart() {
    _bind();
}

void Pointer::OnDisable() {
    _bindings.Clear();
    SetActive(false);
    DestinationSource::OnDisable();
}

void Pointer::OnUpdate() {
    if (beam) beam->Refresh();
}

void Pointer::_bind() {
    if (!beam) beam = Get<Beam>();
    if (beam) beam->Attach(*this);

    _bindings.Clear();
    Ref<ControllerButtons> buttons = GetNode().GetInParents<ControllerButtons>();
    if (!buttons) return;
    // In this order, one button can do both: the pointer is active whenever it selects.
    _bindings.Add(*buttons, activationButton, Edge::Press, {this, &Pointer::_press});
    _bindings.Add(*buttons, selectionButton, Edge::Press, {this, &Pointer::_pressSelection});
    _bindings.Add(*buttons, selectionButton, Edge::Release, {this, &Pointer::_letGoOfSelection});
    // When a press toggles, this release hands `SetActive` the state it already has, so nothing
    // changes.
    _bindings.Add(*buttons, activationButton, Edge::Release, {this, &Pointer::_letGo});
}

void Pointer::_pressSelection() {
    if (!selectOnPress) return;
    // The same press may have just switched the beam on, and its last judgement is then out of
    // date.
    if (beam && !beam->IsValid()) beam->Refresh();
    Select();
}

void Pointer::_letGoOfSelection() {
    if (!selectOnPress) Select();
}

}  // namespace atrium::toolkit

/*
 * Runs a teleport spot through its states: waiting, hovered and occupied. One `Occupation`, shared
 * by all spots of the app, says which spot the user stands on and where they landed. Choosing a
 * spot causes the teleport first and occupies it afterwards; the start of any later teleport, or
 * walking away, resets it.
 */
#include "platform/toolkit/point/TeleportSpot.h"

#include "platform/toolkit/point/Teleporter.h"

namespace atrium::toolkit {
namespace {

/// Someone who walks this far from where they landed has left the spot.
constexpr float kLeavingDistance = 1.5f;

struct Occupation {
    Ref<TeleportSpot> spot;
    Vec3 landed;
};

// The heading about the up axis in degrees: 0 along +z, 90 along +x.
float YawOf(Quat rotation) {
    Vec3 forward = rotation * kForward;
    return std::atan2(forward.x, forward.z) * kRadToDeg;
}

}  // namespace

Ref<TeleportSpot> TeleportSpot::Occupied() {
    return Slot<Occupation>().spot;
}

Ref<TeleportSpot> TeleportSpot::At(const physics::Hit& hit) {
    Ref<TeleportSpot> spot = hit.collider ? hit.collider->Get<TeleportSpot>() : nullptr;
    return spot && spot->IsActiveAndEnabled() ? spot : nullptr;
}

void TeleportSpot::Enter(Destination destination) {
    _isHovered = true;
    if (allowsTeleport && Occupied() != this) ShowHovered();
    DestinationSource::Enter(std::move(destination));
}

void TeleportSpot::Exit(Destination destination) {
    _isHovered = false;
    if (Occupied() != this) ShowWaiting();
    DestinationSource::Exit(std::move(destination));
}

void TeleportSpot::Choose(Destination destination) {
    if (!allowsTeleport) return;
    destination.target = GetNode();
    if (snapsToPoint) destination.position = (landing ? *landing : GetNode()).Position();
    destination.rotation = _rotation();
    // A registered spot is followed through the registry in the `Choose` below. Calling the
    // teleporter here as well would move the user twice.
    if (teleporter && !DestinationRegistry::Current().Contains(*this)) teleporter->Teleport(destination);
    DestinationSource::Choose(destination);

    if (!snapsToPoint) return;
    // This must come after the teleport. Its start calls `_leave` on the enabled spots, which
    // frees the one occupied before; had this spot been entered already, it would reset itself.
    Slot<Occupation>() = {this, destination.position};
    ShowOccupied();
}

void TeleportSpot::ResetSpot() {
    // Freed before `OnReset` is raised, so listeners no longer find the spot occupied.
    if (Occupied() == this) Slot<Occupation>() = {};
    SetColliderEnabled(true);
    ShowWaiting();
    OnReset();
}

void TeleportSpot::ListFields(Fields& fields) {
    DestinationSource::ListFields(fields);
    ATRIUM_FIELDS(defaultCursor, hoverCursor, lockedCursor, landing, snapsToPoint, hidesPointerCursor, isMagnetic,
                  facing);
}

void TeleportSpot::ShowHovered() {
    _show(hoverCursor ? hoverCursor : defaultCursor);
}

void TeleportSpot::ShowOccupied() {
    // With its collider off, the spot under the user's feet does not stop their beam.
    SetColliderEnabled(false);
    _show({});
}

void TeleportSpot::ShowWaiting() {
    _shownAsAllowed = allowsTeleport;
    _show(allowsTeleport ? defaultCursor : lockedCursor);
}

void TeleportSpot::SetColliderEnabled(bool enabled) {
    if (auto collider = Get<physics::Collider>()) collider->SetEnabled(enabled);
}

void TeleportSpot::OnEnable() {
    DestinationSource::OnEnable();
    TeleportEvents::Current().OnPlayerTeleportStarted.Add(this, &TeleportSpot::_leave);
    SetColliderEnabled(true);
    ShowWaiting();
}

void TeleportSpot::OnDisable() {
    if (Occupied() == this) Slot<Occupation>() = {};
    _isHovered = false;
    TeleportEvents::Current().OnPlayerTeleportStarted.Remove(this, &TeleportSpot::_leave);
    DestinationSource::OnDisable();
}

void TeleportSpot::OnUpdate() {
    if (Occupied() != this) {
        // `allowsTeleport` is a plain field that can change without notice, so it is compared here
        // in each update. A hovered spot catches up in `Exit`.
        if (_shownAsAllowed != allowsTeleport && !_isHovered) ShowWaiting();
    } else if (Ref<Node> head = Rig::Head()) {
        // Height is left out, so crouching or jumping does not count as leaving.
        if (Length(ProjectOnPlane(head->Position() - Slot<Occupation>().landed, kUp)) > kLeavingDistance) _leave();
    }
}

void TeleportSpot::_show(Ref<Node> cursor) {
    for (const Ref<Node>& each : {defaultCursor, hoverCursor, lockedCursor}) {
        // An empty `cursor` matches none of the nodes, which hides them all.
        if (each) each->SetActive(each == cursor);
    }
}

std::optional<Quat> TeleportSpot::_rotation() const {
    if (facing == Facing::Unchanged) return {};
    float yaw = YawOf((landing ? *landing : GetNode()).Rotation());
    // The head's own turn within the play area is taken off: for a spot at 90 degrees and a head
    // turned by 30, the area gets 60, and the user looks along 60 + 30 = 90.
    if (Ref<Node> head = Rig::Head(); head && facing == Facing::Head) yaw -= YawOf(head->LocalRotation());
    return Euler(0, yaw, 0);
}

void TeleportSpot::_leave() {
    if (Occupied() == this) ResetSpot();
}

}  // namespace atrium::toolkit

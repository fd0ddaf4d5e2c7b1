/*
 * Extends the toolkit's teleport spot with a buzz, a fourth ring and a memory of its use.
 * `ShowOccupied` marks the point as visited, `Exit` reports when the pointer leaves a used point,
 * and `ResetSpot` reports when it is available again. Whether it was used is read by `_looksUsed`
 * from the collider and the rings, so these must stay in step with the state of the spot.
 */
#include "world/interaction/teleport/DestinationPoint.h"

#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/rig/Controller.h"

namespace atrium::interaction {

namespace theme = graphics::theme;

namespace {

// The buzz ends by itself after 30 seconds if no `Exit` cancels it.
constexpr float kBuzzStrength = 0.1f, kBuzzSeconds = 30, kBuzzInterval = 0.02f;
constexpr float kRadius = 0.3f, kHeight = 0.02f;

// Null for a destination that names no side, in which case nothing buzzes.
Ref<toolkit::Controller> HandOf(const toolkit::Destination& destination) {
    return destination.side ? toolkit::Rig::OnHand<toolkit::Controller>(*destination.side) : nullptr;
}

bool Shows(const Ref<scene::Node>& cursor) {
    return cursor && cursor->IsActive();
}

scene::Node& AddRing(scene::Node& point, std::string name, float width, Color color) {
    // The width is taken inwards, so rings share their outer edge: a width of 0.04 covers radii
    // from 0.26 to 0.3. The quarter turn lays the ring flat.
    auto& ring = theme::AddShape(point, std::move(name), graphics::shapes::Ring(kRadius - width, kRadius),
                                 theme::Flat(color), kUp * (kHeight / 2), Euler(90, 0, 0));
    ring.castsShadows = false;
    ring.GetNode().SetActive(false);
    return ring.GetNode();
}

}  // namespace

void DestinationPoint::DoTeleport() {
    DestinationSource::Choose(
        {.target = GetNode(), .position = GetNode().Position(), .isForced = true, .side = xr::Side::Right});
    ShowOccupied();
}

void DestinationPoint::Enter(toolkit::Destination destination) {
    TeleportSpot::Enter(destination);
    Log::Info("{}", GetNode().name);
    if (auto hand = HandOf(destination)) hand->PulseFor(kBuzzStrength, kBuzzSeconds, kBuzzInterval);
}

void DestinationPoint::Exit(toolkit::Destination destination) {
    if (auto hand = HandOf(destination)) hand->CancelPulses();
    // Checked before the base class handles the exit, as the answer depends on which cursors are
    // showing.
    if (_looksUsed()) {
        Log::Info("Disable {}", GetNode().name);
        onDisable();
    }
    TeleportSpot::Exit(std::move(destination));
}

void DestinationPoint::ResetSpot() {
    if (_looksUsed()) {
        Log::Info("OnDestinationPointReset {}", GetNode().name);
        // The first reset after a use only clears the flag. A later one, if the point still looks
        // used, raises `onEnable`.
        if (!std::exchange(currentlyActive, false)) {
            Log::Info("ResetPoint {}", GetNode().name);
            onEnable();
        }
    }
    // Makes a visited point single-use. `DestinationMarkerSnapper` also passes it over from then
    // on, because it skips points that do not allow teleporting.
    if (visited && disableOnVisited) allowsTeleport = snapsToPoint = hidesPointerCursor = false;
    TeleportSpot::ResetSpot();
}

void DestinationPoint::ListFields(Fields& fields) {
    TeleportSpot::ListFields(fields);
    ATRIUM_FIELDS(activeCursorObject, disableOnVisited, visited);
}

void DestinationPoint::ShowOccupied() {
    // Tested before the base class runs. A point whose collider is already off is marked visited
    // but not active.
    if (auto collider = Get<physics::Collider>(); collider && collider->IsEnabled() && toolkit::Rig::PlayArea()) {
        currentlyActive = true;
        Log::Info("DisablePoint {}", GetNode().name);
    }
    visited = true;
    TeleportSpot::ShowOccupied();
    if (activeCursorObject) activeCursorObject->SetActive(true);
}

bool DestinationPoint::_looksUsed() const {
    Ref<physics::Collider> collider = Get<physics::Collider>();
    // The locked ring must match the setting: showing if visited points are to be disabled, hidden
    // if not. A missing cursor counts as hidden.
    return toolkit::Rig::PlayArea() && collider && !collider->IsEnabled() && !Shows(defaultCursor) &&
           !Shows(hoverCursor) && Shows(lockedCursor) == disableOnVisited;
}

DestinationPoint& AddDestinationPoint(scene::Node& parent, std::string name, Vec3 position) {
    scene::Node& node = parent.AddChild(std::move(name), position);
    // Raised by half its height, so that the box stands on the floor: it reaches from 0 to 0.02 m.
    physics::AddBoxCollider(node, {2 * kRadius, kHeight, 2 * kRadius}, kUp * (kHeight / 2)).SetTrigger();
    return node.Add<DestinationPoint>([&](DestinationPoint& point) {
        point.defaultCursor = AddRing(node, "Default", 0.04f, theme::kTeal);
        point.hoverCursor = AddRing(node, "Hover", 0.1f, theme::kBrightTeal);
        point.lockedCursor = AddRing(node, "Locked", 0.04f, theme::kSteel);
        point.activeCursorObject = AddRing(node, "Active", 0.02f, theme::kAmber);
        // Shrinks the ring to radii from 0.224 to 0.24, which fits inside the locked ring's inner
        // edge at 0.26.
        point.activeCursorObject->SetLocalScale(Vec3(0.8f));
    });
}

}  // namespace atrium::interaction

/*
 * Moves the play area to a chosen destination and covers the jump with a short fade. While enabled
 * it follows the registry's `OnChosen`; `Teleport` can also be called directly, even while it is
 * disabled. The move itself happens at once, and `OnUpdate` then just clears the view. Listeners
 * hear of the start before anything moves, and of the end once the area is in place.
 */
#include "platform/toolkit/point/Teleporter.h"

#include "platform/graphics/Screen.h"
#include "platform/physics/Queries.h"

namespace atrium::toolkit {
namespace {

/// The search for the floor starts a little above the destination.
constexpr float kProbeLift = 0.1f, kProbeLength = 10;
constexpr physics::Filter kFloors{physics::kDefaultRayLayers & ~scene::MaskOf(scene::layer::kPlayer),
                                  physics::Triggers::Ignore};

}  // namespace

bool Teleporter::Teleport(const Destination& destination) {
    Ref<Node> area = Rig::PlayArea(), head = Rig::Head();
    // All refusals come before the first event, so a start is not announced for a teleport that
    // will not happen.
    if (!area || !head || !destination.allowsTeleport || invalidTargets.Contains(destination.target)) return false;
    if (!IsFinite(destination.position) || !IsFinite(destination.rotation.value_or(Quat()))) return false;

    TeleportEvents::Current().OnPlayerTeleportStarted(area->WorldPose());
    OnTeleporting(destination);
    if (destination.rotation) area->SetRotation(*destination.rotation);
    // Measured after the rotation, because turning the area swings the head around its centre.
    // With the head 0.3 off the centre along x and a destination at x = 5, the area goes to x =
    // 4.7, and the head ends up above 5.
    Vec3 headOffset = ProjectOnPlane(head->Position() - area->Position(), kUp);
    area->SetPosition(destination.isForced ? destination.position : _landing(destination) - headOffset);

    // Set even when `blinkSeconds` is 0: the next update then ends the blink without dividing by
    // it, and `OnTeleportFadeEnded` is still raised.
    _blinkLeft = blinkSeconds;
    if (blinkSeconds > 0 && IsActiveAndEnabled()) _darken(1);
    const Vec3 landed = area->Position();
    Log::Info("Teleported to {:.3f} {:.3f} {:.3f}", landed.x, landed.y, landed.z);
    OnTeleported(destination);
    TeleportEvents::Current().OnPlayerTeleportEnded(area->WorldPose());
    // A disabled teleporter gets no updates to end its blink, and a listener may have disabled it
    // just now.
    if (!IsActiveAndEnabled()) _endBlink();
    return true;
}

void Teleporter::ForceTeleport(Vec3 position, std::optional<Quat> rotation) {
    Teleport({.position = position, .rotation = rotation, .isForced = true});
}

void Teleporter::OnEnable() {
    DestinationRegistry::Current().OnChosen.Add(this, &Teleporter::_follow);
}

void Teleporter::OnDisable() {
    DestinationRegistry::Current().OnChosen.Remove(this, &Teleporter::_follow);
    _endBlink();
}

void Teleporter::OnUpdate() {
    if (!_blinkLeft) return;
    *_blinkLeft -= Time::UnscaledDelta();
    *_blinkLeft > 0 ? _darken(*_blinkLeft / blinkSeconds) : _endBlink();
}

void Teleporter::_follow(DestinationSource& source, const Destination& destination) {
    Teleport(destination);
}

Vec3 Teleporter::_landing(const Destination& destination) const {
    if (!snapsToFloor) return destination.position;
    auto floor = physics::Raycast({destination.position + kUp * kProbeLift, -kUp}, kProbeLength, kFloors);
    return floor ? floor->point : destination.position;
}

void Teleporter::_darken(float alpha) {
    // A fade that someone else has begun is left alone.
    Color& fade = graphics::Screen::Current().fade;
    // The fade counts as this teleporter's own if it still has the alpha written last, or if it is
    // clear. With a `_darkness` of 0.4, a fade found at 0.7 belongs to someone else.
    if (fade.a != _darkness && fade.a != 0) return;
    _darkness = alpha;
    fade = kBlack.WithAlpha(alpha);
}

void Teleporter::_endBlink() {
    // Emptying it first lets one blink end once, so a later call, such as from `OnDisable`, raises
    // nothing.
    if (!std::exchange(_blinkLeft, {})) return;
    _darken(0);
    TeleportEvents::Current().OnTeleportFadeEnded();
}

}  // namespace atrium::toolkit

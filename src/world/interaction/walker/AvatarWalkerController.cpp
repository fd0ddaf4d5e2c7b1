/*
 * Turns input into a velocity for the character mover on each physics step. OnUpdate notes changes
 * of the jump key as flags, which last until OnFixedUpdate has used them. The step probes the
 * ground, picks the next state, updates the momentum for that state and starts a jump if one is
 * due. The mover then gets the input's velocity plus the momentum: the first is worked out afresh
 * each step, the second carries falls, jumps and slides from one step to the next.
 */
#include "world/interaction/walker/AvatarWalkerController.h"

#include "platform/physics/Queries.h"

namespace atrium::interaction {

using enum AvatarWalkerController::ControllerState;

namespace {

constexpr float kLeastRise = 0.001f;

}  // namespace

void AvatarWalkerController::OnCreate() {
    mover = Require<physics::CharacterMover>();
    // Setup comes last, so that an override finds the mover and the input already looked up.
    characterInput = Get<AvatarCharacterInput>();
    if (!characterInput) Log::Warning("No character input script has been attached to this gameobject");
    Setup();
}

void AvatarWalkerController::OnUpdate() {
    bool pressed = IsJumpKeyPressed();
    // Frames and physics steps do not run in pairs: a press and release between two steps still
    // leaves jumpKeyWasPressed set, so the tap is not lost.
    if (pressed == std::exchange(jumpKeyIsPressed, pressed)) return;
    (pressed ? jumpKeyWasPressed : jumpKeyWasLetGo) = true;
    if (!pressed) jumpInputIsLocked = false;
}

void AvatarWalkerController::OnFixedUpdate() {
    mover->CheckForGround();
    currentControllerState = _nextState();
    _updateMomentum();
    // Sliding allows no jump. _updateMomentum has just set the rise to 0, so the jump starts at
    // exactly jumpSpeed. OnGroundContactLost needs the previous step's savedMovementVelocity, so
    // this stays above its recalculation.
    if (currentControllerState == Grounded && (jumpKeyIsPressed || jumpKeyWasPressed) && !jumpInputIsLocked) {
        OnGroundContactLost();
        OnJumpStart();
        currentControllerState = Jumping;
    }

    savedMovementVelocity = CalculateMovementVelocity();
    savedVelocity = savedMovementVelocity + GetMomentum();
    mover->SetExtendSensorRange(IsGrounded());
    mover->SetVelocity(savedVelocity);
    jumpKeyWasPressed = jumpKeyWasLetGo = false;
    mover->ResetCeilingFlag();
}

AvatarWalkerController::ControllerState AvatarWalkerController::_nextState() {
    Vec3 up = GetNode().Up();
    if (currentControllerState == Jumping && (Time::Now() - currentJumpStartTime > jumpDuration || jumpKeyWasLetGo))
        return Rising;
    bool rises = Dot(GetMomentum(), up) > kLeastRise;
    if (currentControllerState == Jumping || (currentControllerState == Rising && rises)) {
        if (!mover->HitCeiling()) return currentControllerState;
        OnCeilingContact();
        return Falling;
    }

    ControllerState onGround = Angle(mover->GroundNormal(), up) > slopeLimit ? Sliding : Grounded;
    ControllerState next = rises ? Rising : mover->IsGrounded() ? onGround : Falling;
    if ((IsGrounded() && next == Rising) || (currentControllerState == Grounded && next == Falling))
        OnGroundContactLost();
    // Raised before _updateMomentum drops the vertical part, so listeners still get the speed of
    // the fall.
    if ((currentControllerState != Grounded && next == Grounded) ||
        (currentControllerState == Falling && next == Sliding))
        OnLand(momentum);
    return next;
}

void AvatarWalkerController::_updateMomentum() {
    Vec3 up = GetNode().Up();
    float delta = Time::FixedDelta();
    // With gravity 30 and a step of 0.02 s, the rise drops by 0.6 a step; the cases below replace
    // it.
    float rise = Dot(GetMomentum(), up) - gravity * delta;
    if (currentControllerState == Grounded ||
        (currentControllerState == Falling && !physics::Raycast({GetNode().Position(), -up}, maxFallDistance)))
        rise = 0;
    if (currentControllerState == Jumping) rise = jumpSpeed;

    float friction = currentControllerState == Grounded ? groundFriction : airFriction;
    Vec3 next = MoveTowards(ProjectOnPlane(GetMomentum(), up), Vec3(), friction * delta) + up * rise;
    if (currentControllerState == Sliding) {
        Vec3 normal = mover->GroundNormal();
        next = ProjectOnPlane(next, normal) + Normalized(ProjectOnPlane(-up, normal)) * slideGravity * delta;
    }
    SetMomentum(next);
}

void AvatarWalkerController::OnJumpStart() {
    AddMomentum(GetNode().Up() * jumpSpeed);
    currentJumpStartTime = Time::Now();
    // A tap that is over already has no release to come that would unlock it.
    jumpInputIsLocked = jumpKeyIsPressed;
    OnJump(GetMomentum());
}

void AvatarWalkerController::OnCeilingContact() {
    SetMomentum(ProjectOnPlane(GetMomentum(), GetNode().Up()));
}

/// The walking speed becomes momentum, less the share that the input still gives in the air.
void AvatarWalkerController::OnGroundContactLost() {
    // Walking at 7 with no momentum carries 7, less 7 * 0.4 = 2.8, which leaves 4.2. The input
    // adds up to 2.8 in the air, so the total stays 7 across the takeoff.
    float allowance = std::max(0.f, movementSpeed - Length(ProjectOnPlane(GetMomentum(), GetNode().Up())));
    Vec3 carried = GetMomentum() + ClampLength(savedMovementVelocity, allowance);
    SetMomentum(Normalized(carried) * std::max(0.f, Length(carried) - movementSpeed * airControl));
}

Vec3 AvatarWalkerController::CalculateMovementDirection() const {
    if (!characterInput) return {};
    const scene::Node& frame = cameraTransform ? *cameraTransform : GetNode();
    auto level = [&](Vec3 axis) { return Normalized(ProjectOnPlane(axis, GetNode().Up())); };
    Vec3 direction = level(frame.Right()) * characterInput->GetHorizontalMovementInput() +
                     level(frame.Forward()) * characterInput->GetVerticalMovementInput();
    // Two full axes give a length of about 1.41; the clamp keeps diagonals no faster than straight
    // walking.
    return ClampLength(direction, 1);
}

Vec3 AvatarWalkerController::CalculateMovementVelocity() const {
    return CalculateMovementDirection() * movementSpeed * (currentControllerState == Grounded ? 1 : airControl);
}

}  // namespace atrium::interaction

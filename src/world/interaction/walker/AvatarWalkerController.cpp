#include "world/interaction/walker/AvatarWalkerController.h"

#include "platform/physics/Queries.h"

namespace atrium::interaction {

using enum AvatarWalkerController::ControllerState;

namespace {

constexpr float kLeastRise = 0.001f;

}  // namespace

void AvatarWalkerController::OnCreate() {
    _mover = Require<physics::CharacterMover>();
    _characterInput = Get<AvatarCharacterInput>();
    if (!_characterInput) Log::Warning("No character input script has been attached to this gameobject");
}

void AvatarWalkerController::OnUpdate() {
    bool pressed = _characterInput && _characterInput->IsJumpKeyPressed();
    if (pressed == std::exchange(_jumpKeyIsPressed, pressed)) return;
    (pressed ? _jumpKeyWasPressed : _jumpKeyWasLetGo) = true;
    if (!pressed) _jumpInputIsLocked = false;
}

void AvatarWalkerController::OnFixedUpdate() {
    _mover->CheckForGround();
    _state = _nextState();
    _updateMomentum();
    if (_state == Grounded && (_jumpKeyIsPressed || _jumpKeyWasPressed) && !_jumpInputIsLocked) _jump();

    _savedMovementVelocity = _movementVelocity();
    _savedVelocity = _savedMovementVelocity + GetMomentum();
    _mover->SetExtendSensorRange(IsGrounded());
    _mover->SetVelocity(_savedVelocity);
    _jumpKeyWasPressed = _jumpKeyWasLetGo = false;
    _mover->ResetCeilingFlag();
}

AvatarWalkerController::ControllerState AvatarWalkerController::_nextState() {
    Vec3 up = GetNode().Up();
    if (_state == Jumping && (Time::Now() - _jumpStartTime > jumpDuration || _jumpKeyWasLetGo)) return Rising;
    bool rises = Dot(GetMomentum(), up) > kLeastRise;
    if (_state == Jumping || (_state == Rising && rises)) {
        if (!_mover->HitCeiling()) return _state;
        SetMomentum(ProjectOnPlane(GetMomentum(), up));
        return Falling;
    }

    ControllerState onGround = Angle(_mover->GroundNormal(), up) > slopeLimit ? Sliding : Grounded;
    ControllerState next = rises ? Rising : _mover->IsGrounded() ? onGround : Falling;
    if ((IsGrounded() && next == Rising) || (_state == Grounded && next == Falling)) _loseGround();
    if ((_state != Grounded && next == Grounded) || (_state == Falling && next == Sliding)) OnLand(_momentum);
    return next;
}

void AvatarWalkerController::_updateMomentum() {
    Vec3 up = GetNode().Up();
    float delta = Time::FixedDelta();
    float rise = Dot(GetMomentum(), up) - gravity * delta;
    if (_state == Grounded || (_state == Falling && !physics::Raycast({GetNode().Position(), -up}, maxFallDistance)))
        rise = 0;
    if (_state == Jumping) rise = jumpSpeed;

    float friction = _state == Grounded ? groundFriction : airFriction;
    Vec3 momentum = MoveTowards(ProjectOnPlane(GetMomentum(), up), Vec3(), friction * delta) + up * rise;
    if (_state == Sliding) {
        Vec3 normal = _mover->GroundNormal();
        momentum = ProjectOnPlane(momentum, normal) + Normalized(ProjectOnPlane(-up, normal)) * slideGravity * delta;
    }
    SetMomentum(momentum);
}

void AvatarWalkerController::_jump() {
    _loseGround();
    AddMomentum(GetNode().Up() * jumpSpeed);
    _jumpStartTime = Time::Now();
    // A tap that is over already has no release to come that would unlock it.
    _jumpInputIsLocked = _jumpKeyIsPressed;
    OnJump(GetMomentum());
    _state = Jumping;
}

/// The walking speed becomes momentum, less the share that the input still gives in the air.
void AvatarWalkerController::_loseGround() {
    float allowance = std::max(0.f, movementSpeed - Length(ProjectOnPlane(GetMomentum(), GetNode().Up())));
    Vec3 carried = GetMomentum() + ClampLength(_savedMovementVelocity, allowance);
    SetMomentum(Normalized(carried) * std::max(0.f, Length(carried) - movementSpeed * airControl));
}

Vec3 AvatarWalkerController::_movementVelocity() const {
    if (!_characterInput) return {};
    const scene::Node& frame = cameraTransform ? *cameraTransform : GetNode();
    auto level = [&](Vec3 axis) { return Normalized(ProjectOnPlane(axis, GetNode().Up())); };
    Vec3 direction = level(frame.Right()) * _characterInput->GetHorizontalMovementInput() +
                     level(frame.Forward()) * _characterInput->GetVerticalMovementInput();
    return ClampLength(direction, 1) * movementSpeed * (_state == Grounded ? 1 : airControl);
}

}  // namespace atrium::interaction

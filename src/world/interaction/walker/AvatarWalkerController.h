#pragma once

#include "platform/physics/CharacterMover.h"
#include "world/interaction/walker/AvatarInput.h"

namespace atrium::interaction {

/// Walks, jumps, slides and falls with the mover and the input beside it. Over a void it hovers.
class AvatarWalkerController : public scene::Component {
public:
    enum class ControllerState { Grounded, Sliding, Falling, Rising, Jumping };

    float movementSpeed = 7, airControl = 0.4f;
    /// The jump's speed is held while the key is, for at most its duration.
    float jumpSpeed = 10, jumpDuration = 0.2f;
    float airFriction = 0.5f, groundFriction = 100;
    float gravity = 30, slideGravity = 5;
    float slopeLimit = 80, maxFallDistance = 10;
    /// The momentum turns with the walker.
    bool useLocalMomentum = false;
    /// When set, input is relative to its heading.
    Ref<scene::Node> cameraTransform;

    /// With the momentum.
    Event<Vec3> OnJump, OnLand;

    Vec3 GetVelocity() const { return _savedVelocity; }
    Vec3 GetMovementVelocity() const { return _savedMovementVelocity; }
    bool IsGrounded() const { return _state == ControllerState::Grounded || IsSliding(); }
    bool IsSliding() const { return _state == ControllerState::Sliding; }
    // In the world.
    Vec3 GetMomentum() const { return useLocalMomentum ? GetNode().DirectionToWorld(_momentum) : _momentum; }
    void SetMomentum(Vec3 world) { _momentum = useLocalMomentum ? GetNode().DirectionToLocal(world) : world; }
    void AddMomentum(Vec3 world) { SetMomentum(GetMomentum() + world); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    ControllerState _nextState();
    void _updateMomentum();
    void _jump();
    void _loseGround();
    Vec3 _movementVelocity() const;

    Ref<physics::CharacterMover> _mover;
    Ref<AvatarCharacterInput> _characterInput;
    ControllerState _state = ControllerState::Falling;
    Vec3 _momentum, _savedVelocity, _savedMovementVelocity;
    double _jumpStartTime = 0;
    bool _jumpKeyIsPressed = false, _jumpKeyWasPressed = false, _jumpKeyWasLetGo = false, _jumpInputIsLocked = false;
};

}  // namespace atrium::interaction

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

    Vec3 GetVelocity() const { return savedVelocity; }
    Vec3 GetMovementVelocity() const { return savedMovementVelocity; }
    bool IsGrounded() const { return currentControllerState == ControllerState::Grounded || IsSliding(); }
    bool IsSliding() const { return currentControllerState == ControllerState::Sliding; }
    // In the world.
    Vec3 GetMomentum() const { return useLocalMomentum ? GetNode().DirectionToWorld(momentum) : momentum; }
    void SetMomentum(Vec3 world) { momentum = useLocalMomentum ? GetNode().DirectionToLocal(world) : world; }
    void AddMomentum(Vec3 world) { SetMomentum(GetMomentum() + world); }

protected:
    /// Run at creation, for a walker of another kind.
    virtual void Setup() {}
    /// From the input, relative to the camera's heading when there is one; at most 1 long.
    virtual Vec3 CalculateMovementDirection() const;
    virtual Vec3 CalculateMovementVelocity() const;
    virtual bool IsJumpKeyPressed() const { return characterInput && characterInput->IsJumpKeyPressed(); }

    ControllerState currentControllerState = ControllerState::Falling;
    /// In the walker's space when `useLocalMomentum`.
    Vec3 momentum;
    Vec3 savedVelocity, savedMovementVelocity;
    double currentJumpStartTime = 0;
    bool jumpKeyIsPressed = false, jumpKeyWasPressed = false, jumpKeyWasLetGo = false, jumpInputIsLocked = false;
    /// The mover also tells of the ceiling.
    Ref<physics::CharacterMover> mover;
    Ref<AvatarCharacterInput> characterInput;

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    ControllerState _nextState();
    void _updateMomentum();
    void OnJumpStart();
    void OnGroundContactLost();
    void OnCeilingContact();
};

}  // namespace atrium::interaction

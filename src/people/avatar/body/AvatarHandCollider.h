#pragma once

#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/BlendShapeTargets.h"
#include "people/avatar/providers/AvatarPoseProviderBase.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/point/Teleporter.h"
#include "world/interaction/IHandSide.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::avatar {

/// A small trigger on the index fingertip of the user's own avatar hand, so that what can be touched feels the finger.
/// It is off while the matching controller's trigger is pulled. Whatever it touches may ask which hand it is.
class AvatarHandCollider : public scene::Component, public interaction::IHandSide {
public:
    using Controller = interaction::XRInput::Controller;
    static constexpr float DisableThreshold = 0.2f;

    std::string triggerName = "Trigger_Hand";
    std::string triggerTag = "VRController";
    std::string triggerLayer = "Ignore Raycast";
    bool fingers = true;
    float colliderRadius = 0.008f;
    bool doHaptics = true;
    Handedness handedness = Handedness::Invalid;
    Controller hand = Controller::LHand;
    Ref<scene::Node> fingerTipJoint;
    /// Orients the trigger along the other axis.
    bool xDirection = false;

    bool isLeftHand() const { return hand == Controller::LController || hand == Controller::LHand; }
    bool isRightHand() const { return hand == Controller::RController || hand == Controller::RHand; }
    bool IsLeftHand() const override { return isLeftHand(); }
    Ref<physics::CapsuleCollider> FingerCollider() const { return _fingerCollider; }

    void OnTeleported(const toolkit::Destination&);

private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    Task<> _init();
    void _addFingerCollider();
    Vec3 _triggerRotation() const { return xDirection ? Vec3{0, 180, 0} : _defaultTriggerRotation; }

    Ref<scene::Node> _fingerTransform, _playarea;
    Ref<toolkit::Teleporter> _teleport;
    static constexpr Vec3 _defaultTriggerPosition{0.001f, -0.003f, 0.017f};
    static constexpr Vec3 _defaultTriggerRotation{0, 90, 0};
    Ref<physics::CapsuleCollider> _fingerCollider;
};

/// Makes what a controller grabs attach to the avatar hand's body rather than to the controller.
class GrabAttachPointProvider : public scene::Component {
public:
    static constexpr float RetryInterval = 0.5f, MaxWaitTime = 10.0f;

    Handedness hand = Handedness::Right;

    void HandleGrabStart(const toolkit::Interaction& interaction);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Task<> SubscribeWhenReady();

    Ref<scene::Component> _avatar;
    Ref<physics::Body> _rigidbody;
    Ref<toolkit::Grabber> _interactGrab;
    Ref<physics::Body> _controllersOwn;
};

/// The older rig's body and face sync. It carries nothing, but the face and the beard register with it, and the pose
/// stream switches it off on avatars that are played back.
class AvatarBodySyncOculus : public scene::Component,
                             public IAvatarSyncBody,
                             public IAvatarSyncBodyJoints,
                             public IAvatarSyncFaceBlendShapes {
public:
    void Init(const model::AvatarLook&, Avatar&) override {}
    std::vector<Ref<scene::Node>> BonesBody() const override { return _bonesBody; }
    std::vector<Ref<scene::Node>> BonesHandLeft() const override { return _bonesHandLeft; }
    std::vector<Ref<scene::Node>> BonesHandRight() const override { return _bonesHandRight; }
    const AvatarBlendShapeParams& BlendShapeParams() const { return _blendShapeParams; }
    void SetBlendShapeParams(AvatarBlendShapeParams params) { _blendShapeParams = std::move(params); }
    void RegisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget>) override {}
    void UnregisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget>) override {}
    bool IsInitialized() const { return _initialized; }

private:
    bool _initialized = true;
    std::vector<Ref<scene::Node>> _bonesBody, _bonesHandLeft, _bonesHandRight;
    AvatarBlendShapeParams _blendShapeParams;
};

/// Left from a test of looping poses back; it does nothing.
class LoopBack : public scene::Component {
public:
    int PacketSequence = 0;
};

}  // namespace atrium::avatar

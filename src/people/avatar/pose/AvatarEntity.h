#pragma once

#include "people/avatar/AvatarTypeEnum.h"
#include "people/avatar/drivers/AvatarPoseDrivers.h"
#include "people/avatar/providers/AvatarPoseProviderBase.h"
#include "platform/xr/TrackingState.h"

namespace atrium::avatar {

/// Takes the look of an avatar's body.
class IAvatarSyncBody {
public:
    virtual ~IAvatarSyncBody() = default;
    virtual void Init(const model::AvatarLook& look, Avatar& avatar) = 0;
};

/// Where the avatar's accessories find its joints.
class IAvatarSyncBodyJoints {
public:
    virtual ~IAvatarSyncBodyJoints() = default;
    virtual std::vector<Ref<scene::Node>> BonesBody() const = 0;
    virtual std::vector<Ref<scene::Node>> BonesHandLeft() const = 0;
    virtual std::vector<Ref<scene::Node>> BonesHandRight() const = 0;
};

/// The hand body part, hidden while neither hand is tracked.
class IAvatarHand {
public:
    virtual ~IAvatarHand() = default;
    virtual void SetHandsVisible(bool visible) = 0;
};

/// An avatar's pose pipeline. Avatars that make their own pose run providers, model and drivers each frame; the
/// others are driven by their pose stream.
class AvatarEntity : public scene::Component, public IAvatarSyncBodyJoints {
public:
    AvatarTypeEnum AvatarType = AvatarTypeEnum::Remote;

private:
    // What driving a pose reads in every frame comes first and together, beside the type.
    bool _isSetUp = false;
    bool _faceWeightsOwed = true;
    /// Whether every driver is alive and is one of those below, so that they need no look at their references.
    bool _allDriversLive = false;
    /// The live drivers of the body and of the hands, so that one with nothing to do is not even touched.
    AvatarPoseDriverBody* _bodyDriver = nullptr;
    xr::PerSide<AvatarPoseDriverHands*> _handDrivers{};
    /// The wrists as the hands' drivers last had them, only to be asked for ahead of a drive: every frame moves them.
    xr::PerSide<const scene::Node*> _wristsToAskFor{};
    std::vector<Ref<AvatarPoseDriverBase>> _poseDrivers;
    std::vector<Ref<IAvatarBlendShapeDriver>> _blendShapeDrivers;
    Ref<IAvatarHand> _avatarHand;

public:
    /// Asks the memory for what driving a pose reads of the entity and its drivers, ahead of it.
    void AskForDrive() const noexcept;
    /// The skeleton's root first, the head last.
    std::vector<Ref<scene::Node>> bodyJoints;
    /// The wrist first.
    std::vector<Ref<scene::Node>> handLeftJoints, handRightJoints;
    AvatarDataModel avatarDataModel;
    /// Where the voice comes from: below the head joint.
    Ref<scene::Node> mouthAnchor;

    /// Hands a copy of the model to every driver, then shows or hides the hands. The drivers, the face and the hands'
    /// showing may pass over what `changes` says is as the last call left it.
    void DrivePose(const AvatarDataModel& model, PoseChanges changes = {});
    void RegisterBlendShapeDriver(IAvatarBlendShapeDriver& driver);
    void UnregisterBlendShapeDriver(IAvatarBlendShapeDriver& driver);
    /// Looks for them again below the avatar, as after accessories were put on.
    void UpdateBlendShapeDrivers();
    /// The next pose gives the face weights to every blend-shape driver, even if they are as they were: a driver has
    /// switched to a mesh that has not had them.
    void OweFaceWeights() { _faceWeightsOwed = true; }

    std::vector<Ref<scene::Node>> BonesBody() const override { return bodyJoints; }
    std::vector<Ref<scene::Node>> BonesHandLeft() const override { return {}; }
    std::vector<Ref<scene::Node>> BonesHandRight() const override { return {}; }

    bool MakesItsOwnPose() const;
    Ref<AvatarPoseProviderBase> PoseProvider() const { return _poseProvider; }
    Ref<AvatarPoseProviderBase> ControllerPoseProvider(Handedness side) const;
    Ref<AvatarPoseProviderBase> HandPoseProvider(Handedness side) const;
    const std::vector<Ref<IAvatarBlendShapeProvider>>& BlendShapeProviders() const { return _blendShapeProviders; }

private:
    friend class AvatarPoseDriverBase;

    void OnStart() override { _setUp(); }
    void OnUpdate() override;
    void OnDestroy() override;
    void _setUp();
    void _updateHand(Handedness side);
    /// Finds the drivers that have come to life; a driver calls it at its creation.
    void _listDrivers();
    /// A driver calls it as it ends.
    void _forgetDriver(const AvatarPoseDriverBase& driver);

    Ref<AvatarPoseProviderBase> _poseProvider;
    xr::PerSide<Ref<AvatarPoseProviderBase>> _controllerPoseProviders, _handPoseProviders;
    Ref<IAvatarBlendShapeProvider> _faceMimicProvider;
    std::vector<Ref<IAvatarBlendShapeProvider>> _blendShapeProviders;
};

}  // namespace atrium::avatar

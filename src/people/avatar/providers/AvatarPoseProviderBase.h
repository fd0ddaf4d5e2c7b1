#pragma once

#include "people/avatar/pose/AvatarDataModel.h"
#include "people/avatar/pose/AvatarParts.h"
#include "platform/base/Task.h"
#include "platform/scene/Component.h"

namespace atrium::model {
struct AvatarLook;
}

namespace atrium::avatar {

class Avatar;

enum class Handedness { Invalid, Left, Right };

/// Writes joints of a pose each frame, from one source of tracking.
class AvatarPoseProviderBase : public scene::Component {
public:
    /// The source gave a pose in this frame.
    bool isTracked = false;

    virtual void Init(const model::AvatarLook& look, Avatar& avatar) {}
    virtual void UpdatePose(std::vector<JointPose>& joints) = 0;
    virtual bool IsTracked() const { return isTracked; }
};

class AvatarHandPoseProviderBase : public AvatarPoseProviderBase {
public:
    Handedness hand = Handedness::Right;

protected:
    bool _isLeft() const { return hand == Handedness::Left; }
};

// Left from the older headset-avatar rig: nothing creates them, and they pose nothing.
class AvatarPoseProviderOculusBase : public AvatarPoseProviderBase {
public:
    void UpdatePose(std::vector<JointPose>&) override {}

protected:
    virtual Task<> _initComponents() { co_return; }
};
class AvatarPoseProviderOculusNative : public AvatarPoseProviderOculusBase {};
class AvatarHandPoseProviderOculusNative : public AvatarPoseProviderOculusBase {
public:
    enum class HandEnum { Left, Right };
    HandEnum hand = HandEnum::Left;
};

class AvatarBlendShapeProviderBase : public scene::Component, public IAvatarBlendShapeProvider {
public:
    bool IsTracked() const override { return _isTracked; }
    void SetTracked(bool tracked) override { _isTracked = tracked; }

private:
    bool _isTracked = false;
};

/// Makes the upper body follow the head: the body takes the viewer's yaw, and the neck the viewer's orientation.
class AvatarPoseProviderTrackingHalf : public AvatarPoseProviderBase {
public:
    void UpdatePose(std::vector<JointPose>& body) override;
};

}  // namespace atrium::avatar

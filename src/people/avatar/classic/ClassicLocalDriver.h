#pragma once

#include "people/avatar/classic/ClassicAvatar.h"

namespace atrium::avatar::classic {

/// Feeds the local user's head, hands and controllers into the older avatar each frame. By it, the avatar knows that
/// it is the local one.
class ClassicLocalDriver : public scene::Component {
public:
    /// Where the head was last seen, in the play area; the rotation is the head's own.
    Vec3 centerEyePosition;
    Quat centerEyeRotation;
    float voiceAmplitude = 0;

    Ref<scene::Node> HeadTransform() const { return _headTransform; }
    /// Without a headset, the head is a node that moves in the play area.
    void SetHeadTransform(Ref<scene::Node> head, Ref<scene::Node> playArea);
    /// This frame's pose, as the avatar gets it.
    ClassicPose CurrentPose();

protected:
    /// A controller that is connected and tracked, read from the app's input layer.
    virtual ClassicControllerPose ControllerPose(xr::Side side) const;

private:
    void OnUpdate() override;

    Ref<scene::Node> _headTransform, _playAreaTransform;
    bool _hasHeadTransform = false;
};

/// For controllers that only turn: their buttons, touches and touch pad come from the headset's own input.
class ClassicLocalDriver3Dof : public ClassicLocalDriver {
protected:
    ClassicControllerPose ControllerPose(xr::Side side) const override;
};

}  // namespace atrium::avatar::classic

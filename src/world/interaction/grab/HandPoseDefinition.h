#pragma once

#include <memory>

#include "platform/base/Asset.h"
#include "platform/scene/Component.h"

namespace atrium::interaction {

/// How one finger is bent: its first joint by Euler angles, the next two about the finger's bend axis, in degrees.
struct FingerPose {
    Vec3 fingerRoot;
    float joint2 = 0, joint3 = 0;
};

/// A finger's poses as its control is left alone, approached, touched and pressed.
struct FingerPoseStates {
    FingerPose rest, proximity, touch, press;
};

/// The fingers of a hand that holds a controller, for each control; loaded by name from the resources.
struct HandPoseDefinition : Asset {
    FingerPoseStates trigger, grip, buttonA, buttonB, stickCenter, stickTopLeft, stickTopRight, stickBottomLeft,
        stickBottomRight, ringFinger, pinkyFinger;
    /// Of the wrist from the controller; the rotation in Euler degrees.
    Vec3 handPositionOffset, handRotationOffset;
};

/// Gives the hand that grabs this object a pose of its own.
class VRTK_OvrGrabPose : public scene::Component {
public:
    std::shared_ptr<const HandPoseDefinition> overrideGrabPose;
    /// The fingers keep following the controller, with the override's poses.
    bool dynamicPose = false;
};

}  // namespace atrium::interaction

#pragma once

#include "platform/scene/Component.h"

namespace atrium::interaction {

struct Tracking {
    /// "Local" is as seen from the camera's parent, "relative" from the rig.
    /// The rig writes neither flag nor the neck's offset.
    struct CameraData {
        bool IsTracking = false, IsValid = false;
        Vec3 Position, LocalPosition, RelativePosition;
        Quat Rotation, LocalRotation;
        Vec3 EulerRotation, LocalEulerRotation;
        Vec3 NeckOffset;
        Quat RelativeRotation;
    };
};

/// Records, once a frame, where the user's head and hands are.
class XRRig : public scene::Component {
public:
    static constexpr Vec3 EyeOffset{0, -0.0844234f, -0.08f};
    static Ref<XRRig>& Instance() { return Slot<Ref<XRRig>>(); }

    /// When empty, the main camera's node.
    Ref<scene::Node> cameraTransform;
    Ref<scene::Node> leftHandTransform, rightHandTransform;

    Tracking::CameraData CameraData;
    /// As seen from the rig.
    Pose LeftHandPose, RightHandPose;

    Ref<scene::Node> CameraTransform() const { return cameraTransform; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(cameraTransform, leftHandTransform, rightHandTransform); }

private:
    void OnCreate() override;
    void OnUpdate() override;
    int Order() const override { return -1000; }
    Pose _relative(const scene::Node& node) const;
};

/// Tells whoever must pause or reset that the play area jumps. The poses are the play area's.
struct LocomotionCallbacks : Object {
    LocomotionCallbacks();
    static LocomotionCallbacks& Current() { return Slot<LocomotionCallbacks>(); }

    Event<> OnTeleportFadeEnded;
    Event<Pose> OnPlayerTeleportStarted, OnPlayerTeleportEnded;
    Event<Pose> OnPlayerRotationStarted, OnPlayerRotationEnded;

    /// Drops the subscribers of all but the fade.
    void Dispose();
};

}  // namespace atrium::interaction

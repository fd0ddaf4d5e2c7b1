/*
 * Poses the upper body from the viewer's camera alone: joint 1 turns towards the camera's yaw and
 * is placed below the neck, then joint 4 takes up the rest of the head's turn. Without a rig, or
 * with fewer than five joints, the body stays as it was.
 */
#include "people/avatar/providers/AvatarPoseProviderBase.h"
#include "platform/base/Time.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::avatar {

namespace {

constexpr float kYawFollowRate = 20;

}  // namespace

void AvatarPoseProviderTrackingHalf::UpdatePose(std::vector<JointPose>& body) {
    const auto rig = interaction::XRRig::Instance();
    if (!rig || body.size() < 5) return;
    const Vec3 camera = rig->CameraData.RelativePosition;
    const Quat turn = rig->CameraData.RelativeRotation;
    const Vec3 neck = camera + turn * interaction::XRRig::EyeOffset;

    // Held to 0..1: a long frame would otherwise swing the body past the head, ever wider.
    const float yaw = ToEuler(turn).y;
    // A frame of 0.02 s covers 0.4 of the remaining turn; from 0.05 s on, all of it.
    body[1].Rotation = Normalized(Lerp(body[1].Rotation, Euler(0, yaw, 0), Clamp01(Time::Delta() * kYawFollowRate)));
    body[1].Position = neck - (body[2].Position + body[3].Position + body[4].Position);
    if (turn.x != 0 || turn.y != 0 || turn.z != 0 || turn.w != 0)
        body[4].Rotation = Inverse(body[3].Rotation * body[2].Rotation * body[1].Rotation) * body[0].Rotation * turn;
}

}  // namespace atrium::avatar

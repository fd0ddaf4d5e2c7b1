#include "people/avatar/pose/AvatarEntity.h"

#include <cmath>

#include "people/avatar/pose/AvatarParts.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/toolkit/rig/Controller.h"
#include "platform/toolkit/rig/Rig.h"
#include "platform/xr/Tracking.h"

namespace atrium::avatar {

using toolkit::Rig;

namespace {

constexpr float kYawFollowRate = 20, kRestingCurl = 0.15f, kWristRoll = 60, kClosedEyeHeight = 0.1f;
constexpr Vec3 kWristInHand{0, 0, -0.07f};
constexpr float kBlinkPauses[] = {6, 5, 8, 5, 8, 10, 6.5f};
constexpr float kShortestBlink = 0.07f, kLongestBlink = 0.17f;
constexpr float kClosedMouthHeight = 0.15f;

/// False when the hand is not tracked.
bool SampleHand(xr::Side side, const Pose& toRig, HandPose& pose) {
    const auto controller = Rig::OnHand<toolkit::Controller>(side);
    if (!controller || !controller->IsTracked()) return false;
    const auto& input = xr::Tracking::Current().Controller(side);
    pose = CurledHand(side, Lerp(kRestingCurl, 1, input.grip), input.trigger, Lerp(kRestingCurl, 1, input.grip));
    const Pose wrist{kWristInHand, Euler(0, 0, side == xr::Side::Right ? -kWristRoll : kWristRoll)};
    pose[0] = toRig * controller->GetNode().WorldPose() * wrist;
    return true;
}

/// Below the first joint, bones keep their own lengths.
void DriveJoints(const std::vector<Ref<scene::Node>>& joints, std::span<const Pose> poses) {
    joints[0]->SetLocalPosition(poses[0].position);
    for (size_t i = 0; i < poses.size(); ++i) joints[i]->SetLocalRotation(Normalized(poses[i].rotation));
}

void DriveHand(const std::vector<Ref<scene::Node>>& joints, bool tracked, const HandPose& pose) {
    if (joints[0]->IsActiveSelf() != tracked) joints[0]->SetActive(tracked);
    if (tracked) DriveJoints(joints, pose);
}

}  // namespace

void AvatarEntity::Drive(const AvatarDataModel& model) {
    _model = model;
    GetNode().SetWorldPose({model.rig.position, Normalized(model.rig.rotation)});
    DriveJoints(body, model.body);
    DriveHand(leftHand, model.handLeftTracked, model.handLeft);
    DriveHand(rightHand, model.handRightTracked, model.handRight);
    eyes->SetLocalScale({1, Lerp(1, kClosedEyeHeight, model.faceWeights[Slot(FaceSlot::eyesClosed)] / 100), 1});
    if (mouth) {
        const auto weight = [&](FaceSlot slot) { return Clamp01(model.faceWeights[Slot(slot)] / 100); };
        const float wide = 1 + 0.35f * weight(FaceSlot::lipStretcher) -
                           0.35f * std::max(weight(FaceSlot::lipPucker), weight(FaceSlot::lipFunneler));
        mouth->SetLocalScale({wide, Lerp(kClosedMouthHeight, 1, weight(FaceSlot::jawDrop)), 1});
    }
}

std::vector<AvatarPartBuilder>& PartBuilders() {
    return atrium::Slot<std::vector<AvatarPartBuilder>>();
}

void AddAvatarParts(AvatarPartBuilder builder) {
    PartBuilders().push_back(std::move(builder));
}

const std::vector<AvatarPartBuilder>& AvatarPartBuilders() {
    return PartBuilders();
}

void AvatarEntity::OnUpdate() {
    if (!isLocal || !Rig::Head()) return;
    _model.rig = GetNode().WorldPose();
    const Pose toRig = _model.rig.Inverted();
    _followHead(toRig * Rig::Head()->WorldPose());
    _model.handLeftTracked = SampleHand(xr::Side::Left, toRig, _model.handLeft);
    _model.handRightTracked = SampleHand(xr::Side::Right, toRig, _model.handRight);
    _blink();
    _askProviders();
    if (mouthAnchor) mouthAnchor->SetWorldPose(Rig::Head()->WorldPose() * Pose{kMouthInHead - kEyesInHead, {}});
}

void AvatarEntity::_askProviders() {
    for (const auto& provider : GetNode().GetAllInChildren<IAvatarBlendShapeProvider>())
        Guarded([&] { provider->UpdatePose(_model.faceWeights); });
}

void AvatarEntity::_followHead(const Pose& head) {
    _bodyYaw = LerpAngle(_bodyYaw, ToEuler(head.rotation).y, Time::Delta() * kYawFollowRate);
    const Quat facing = Euler(0, _bodyYaw, 0);
    _model.body[0] = {head * -kEyesInHead - kUp * (kJointSpacing * kHeadJoint), facing};
    _model.body[1].position = kUp * kJointSpacing;
    _model.body[kHeadJoint].rotation = Inverse(facing) * head.rotation;
}

void AvatarEntity::_blink() {
    const double now = Time::Now();
    if (now >= _blinkEnd) {
        _blinkStart = now + kBlinkPauses[_blinks++ % std::size(kBlinkPauses)];
        _blinkEnd = _blinkStart + Random::Current().Range(kShortestBlink, kLongestBlink);
    }
    _model.faceWeights[Slot(FaceSlot::eyesClosed)] =
        100 * std::sin(kPi * Clamp01(float((now - _blinkStart) / (_blinkEnd - _blinkStart))));
}

}  // namespace atrium::avatar

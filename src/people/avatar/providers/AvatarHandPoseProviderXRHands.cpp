/*
 * Turns the tracked joints of one hand into poses against their parents and writes them into the
 * avatar's joints. The tracking's update event fills a cache of 26 local poses, and UpdatePose
 * copies that cache out. The cache is sized on enable and emptied on disable; _computeLocalPoses
 * and UpdatePose both leave at once when it is empty.
 */
#include "people/avatar/providers/AvatarHandPoseProviderXRHands.h"

#include <optional>

#include "platform/xr/Tracking.h"

namespace atrium::avatar {

namespace {

// First joint and length of each finger's chain: the thumb takes joints 2 to 5, the next finger 6
// to 10. With the wrist at 0 and the palm at 1, the chains cover all 26 joints.
constexpr int kFingerBases[] = {2, 6, 11, 16, 21}, kFingerLengths[] = {4, 5, 5, 5, 5};

/// The tracking reports the palm before the wrist; the hand's layout has the wrist first.
xr::Joint TrackedJoint(int i) {
    return i == 0 ? xr::Joint::Wrist : i == 1 ? xr::Joint::Palm : xr::Joint(i);
}

Pose LocalTo(const Pose& parent, const Pose& joint) {
    const Quat inverse = Inverse(parent.rotation);
    return {inverse * (joint.position - parent.position), inverse * joint.rotation};
}

// The first joint each finger has in the older rig (2, 7, 12, 17, 22) gets its components
// reordered, mirrored by side, and then fixed turns. The others take one reordering that is the
// same for both hands.
Quat OlderRigRotation(int i, Quat r, bool isLeft) {
    const float s = isLeft ? -1 : 1;
    const Quat turned(r.w, -s * r.z, s * r.y, r.x);
    switch (i) {
        case 2: return isLeft ? Euler(90, 0, 0) * turned * Euler(0, 180, 0) : turned * Euler(90, 0, 180);
        case 7:
        case 12:
        case 17: return Euler(90, 0, 0) * turned * Euler(0, 180, 0);
        case 22: return Euler(180, 0, 0) * turned * Euler(0, 180, 0);
        default: return Quat(r.w, r.z, -r.y, -r.x);
    }
}

}  // namespace

void AvatarHandPoseProviderXRHands::OnEnable() {
    _jointLocalPoses.assign(kHandJoints, Pose{Vec3(0), Quat(0, 0, 0, 0)});
    xr::Tracking& tracking = xr::Tracking::Current();
    // Removed first, so that enabling twice in a row does not subscribe twice.
    tracking.OnUpdated.Remove(this, &AvatarHandPoseProviderXRHands::UpdatedHands);
    tracking.OnUpdated.Add(this, &AvatarHandPoseProviderXRHands::UpdatedHands);
}

void AvatarHandPoseProviderXRHands::OnDisable() {
    _jointLocalPoses.clear();
    xr::Tracking::Current().OnUpdated.Remove(this, &AvatarHandPoseProviderXRHands::UpdatedHands);
}

void AvatarHandPoseProviderXRHands::UpdatedHands() {
    const xr::HandState& state = xr::Tracking::Current().Hand(_isLeft() ? xr::Side::Left : xr::Side::Right);
    isTracked = state.isTracked;
    if (!isTracked) return;
    _rootPose = state[xr::Joint::Wrist].pose;
    _computeLocalPoses();
}

void AvatarHandPoseProviderXRHands::_computeLocalPoses() {
    const xr::HandState& state = xr::Tracking::Current().Hand(_isLeft() ? xr::Side::Left : xr::Side::Right);
    const xr::JointState& wrist = state[xr::Joint::Wrist];
    if (!state.isTracked || !wrist.isValid || _jointLocalPoses.empty()) return;
    _jointLocalPoses[0] = wrist.pose;
    if (state[xr::Joint::Palm].isValid) _jointLocalPoses[1] = LocalTo(wrist.pose, state[xr::Joint::Palm].pose);
    for (int finger = 0; finger < 5; ++finger) {
        Pose parent = wrist.pose;
        for (int i = kFingerBases[finger]; i < kFingerBases[finger] + kFingerLengths[finger]; ++i) {
            const xr::JointState& joint = state[TrackedJoint(i)];
            if (!joint.isValid) continue;
            _jointLocalPoses[i] = LocalTo(parent, joint.pose);
            parent = joint.pose;
        }
    }
}

void AvatarHandPoseProviderXRHands::UpdatePose(std::vector<JointPose>& joints) {
    if (!isTracked || _jointLocalPoses.empty()) return;
    oculusHand = joints.size() < 25;
    for (int i = 0; i < kHandJoints && size_t(i) < joints.size(); ++i) {
        const Pose& local = _jointLocalPoses[i];
        if (IsPositionedHandJoint(i)) joints[i].Position = local.position;
        if (!oculusHand) {
            joints[i].Rotation = local.rotation;
        } else if (_fingerMap[i] >= 0 && i != 0) {
            // The rotation goes to the mapped joint: 7 of the 26 lands on 3. The wrist is left to
            // the lines after the loop.
            joints[_fingerMap[i]].Rotation = OlderRigRotation(i, local.rotation, _isLeft());
        }
    }
    // Multiplied on the right, so it turns the wrist about its own axes.
    const Quat correction = !oculusHand ? Quat() : _isLeft() ? Euler(90, -90, 0) : Euler(-90, 90, 0);
    joints[0].Position = _rootPose.position;
    joints[0].Rotation = _rootPose.rotation * correction;
}

}  // namespace atrium::avatar

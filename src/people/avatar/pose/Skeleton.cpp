/*
 * Builds the node tree of an avatar's body and hands, and works out the names, parents and rest
 * poses of the hand joints by arithmetic on their indices. BuildSkeleton chains the body joints
 * and hangs the mouth on the head, then builds each hand from CurledHand's poses, with
 * ParentOfHandJoint giving the tree its shape. Each pose is relative to its parent joint.
 */
#include "people/avatar/pose/Skeleton.h"

#include <fmt/format.h>

#include "people/avatar/pose/AvatarEntity.h"

namespace atrium::avatar {

namespace {

constexpr int kThumbBase = 2, kIndexBase = 6, kFingerJoints = 5;
constexpr float kFingerCurlDegrees = 72, kThumbCurlDegrees = 35, kFingerSpacing = 0.019f;
constexpr float kFingerLengths[] = {0.075f, 0.082f, 0.076f, 0.06f};
constexpr const char* kFingerNames[] = {"thumb", "index", "middle", "ring", "pinky"};

}  // namespace

// The wrist, the palm and the first joint of each finger (2, 6, 11, 16, 21) hang on the wrist, and
// others on the joint before, as 9 on 8. The wrist gives 0, itself, so callers must treat it
// apart.
int ParentOfHandJoint(int joint) {
    const bool isBase = joint <= kThumbBase || (joint >= kIndexBase && (joint - kIndexBase) % kFingerJoints == 0);
    return isBase ? 0 : joint - 1;
}

std::string HandJointName(xr::Side side, int joint) {
    const char letter = side == xr::Side::Left ? 'l' : 'r';
    if (joint == 0) return fmt::format("hands:b_{}_wrist", letter);
    if (joint == 1) return fmt::format("hands:b_{}_palm", letter);
    // Joint 13 gives finger 1 + 7 / 5 = 2 and step 7 % 5 = 2, hence "middle2". Thumb steps start
    // at 1, the others at 0, so that step 4 is the tip for both.
    const int finger = joint < kIndexBase ? 0 : 1 + (joint - kIndexBase) / kFingerJoints;
    const int step = finger == 0 ? joint - kThumbBase + 1 : (joint - kIndexBase) % kFingerJoints;
    if (step == 4) return fmt::format("hands:b_{}_{}_ignore", letter, kFingerNames[finger]);
    return fmt::format("hands:b_{}_{}{}", letter, kFingerNames[finger], step);
}

HandPose CurledHand(xr::Side side, float thumb, float index, float others) {
    const float outwards = side == xr::Side::Right ? 1 : -1;
    HandPose hand;
    hand[1].position = {0, 0, 0.045f};
    hand[kThumbBase] = {{-0.018f * outwards, -0.006f, 0.02f}, Euler(15, -42 * outwards, 55 * outwards)};
    for (int i = kThumbBase + 1; i < kIndexBase; ++i)
        hand[i] = {{0, 0, 0.025f}, Euler(thumb * kThumbCurlDegrees, 0, 0)};
    for (int finger = 0; finger < 4; ++finger) {
        const int base = kIndexBase + finger * kFingerJoints;
        const float across = (finger - 1.5f) * outwards;
        // Each joint adds its bend to its parent's, so the angle grows along the finger.
        const Quat bend = Euler((finger == 0 ? index : others) * kFingerCurlDegrees, 0, 0);
        hand[base] = {{across * kFingerSpacing * 0.7f, 0, 0.025f}, Euler(0, across * 6, 0)};
        hand[base + 1] = {{0, 0, 0.056f}, bend};
        for (int i = 2; i < kFingerJoints; ++i) hand[base + i] = {{0, 0, kFingerLengths[finger] / 3}, bend};
    }
    return hand;
}

void BuildSkeleton(scene::Node& root, AvatarEntity& entity) {
    for (int i = 0; i < kBodyJoints; ++i) {
        // Each body joint goes below the one added last, so the entity's joint lists must be empty
        // at the start.
        scene::Node& parent = entity.bodyJoints.empty() ? root : *entity.bodyJoints.back();
        const Vec3 offset = i == kHeadJoint ? kHeadInNeck : kUp * kBodyJointHeights[i];
        entity.bodyJoints.push_back(parent.AddChild(kBodyJointNames[i], offset));
    }
    entity.mouthAnchor = entity.bodyJoints[kHeadJoint]->AddChild("MouthAnchor", kMouthInHead);
    for (xr::Side side : xr::kSides) {
        auto& joints = side == xr::Side::Left ? entity.handLeftJoints : entity.handRightJoints;
        const HandPose rest = CurledHand(side);
        for (int i = 0; i < kHandJoints; ++i) {
            // A parent's index is lower than its child's, so its node already exists.
            scene::Node& parent = i == 0 ? root : *joints[size_t(ParentOfHandJoint(i))];
            joints.push_back(parent.AddChild(HandJointName(side, i), rest[i].position, rest[i].rotation));
        }
        // Out of sight until the first tracked frame.
        joints[0]->SetLocalScale(Vec3(0));
    }
}

}  // namespace atrium::avatar

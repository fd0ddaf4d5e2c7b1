#pragma once

#include <memory>
#include <optional>

#include "platform/base/Asset.h"
#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"
#include "platform/xr/Gesture.h"

namespace atrium::interaction {

/// A finger's bend, in degrees, for a right hand.
struct FingerPose {
    /// The first joint's local Euler angles.
    Vec3 fingerRoot;
    /// The second and third joints, about their hinge.
    float joint2 = 0, joint3 = 0;
    ATRIUM_RECORD(fingerRoot, joint2, joint3)
};

/// A finger away from its control, near it, on it and pressing it.
struct FingerPoseStates {
    FingerPose rest, proximity, touch, press;
    ATRIUM_RECORD(rest, proximity, touch, press)
};

/// How each finger of a hand that holds a controller curls, by what it rests on, and where the hand sits.
struct HandPoseDefinition : Asset {
    FingerPoseStates trigger, grip, buttonA, buttonB;
    FingerPoseStates stickCenter, stickTopLeft, stickTopRight, stickBottomLeft, stickBottomRight;
    FingerPoseStates ringFinger, pinkyFinger;
    /// Relative to the tracked controller: metres and Euler degrees.
    Vec3 handPositionOffset, handRotationOffset;
    ATRIUM_RECORD(trigger, grip, buttonA, buttonB, stickCenter, stickTopLeft, stickTopRight, stickBottomLeft,
                  stickBottomRight, ringFinger, pinkyFinger, handPositionOffset, handRotationOffset)
};

/// On the root of a hand model that someone poses by hand: writes a definition from the model's joints, and poses
/// the model from it again. Joints are known by their names, in either of two naming styles.
class HandPoseCreator : public scene::Component {
public:
    enum class HandSide { Right, Left };
    enum class DefinitionsEnum {
        Trigger,
        Grip,
        ButtonA,
        ButtonB,
        StickCenter,
        StickRight,
        StickTop,
        RingFinger,
        PinkyFinger
    };
    enum class PoseEnum { Rest, Proximity, Touch, Press };

    HandSide handSide = HandSide::Right;
    DefinitionsEnum finger = DefinitionsEnum::Trigger;
    PoseEnum pose = PoseEnum::Rest;
    /// The all-fingers operations also take the hand's offset.
    bool includeWristOffsetInAll = false;
    std::shared_ptr<HandPoseDefinition> definition;

    void CaptureBindPose();
    void ResetToBindPose();
    void StorePose();
    void LoadPose();
    void StoreWristOffset();
    void LoadWristOffset();
    void StoreAllFingers();
    void LoadAllFingers();

    /// An angle above 180 becomes a negative one.
    static float Wrap(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(handSide, finger, pose, includeWristOffsetInAll); }

private:
    /// The slot that a finger is stored in; none for the two stick directions.
    FingerPoseStates* _slot(DefinitionsEnum which) const;
    bool _usesOpenXrNames() const;
    Quat _fromRight(Vec3 euler) const;
    Vec3 _toRight(Quat rotation) const;

    /// What the all-fingers operations take, in order: not the second button, nor the two stick directions, whose
    /// slots the definition lacks.
    static constexpr DefinitionsEnum _allFingers[] = {DefinitionsEnum::Trigger,    DefinitionsEnum::Grip,
                                                      DefinitionsEnum::ButtonA,    DefinitionsEnum::StickCenter,
                                                      DefinitionsEnum::RingFinger, DefinitionsEnum::PinkyFinger};

    std::vector<Quat> _bindPoseRotations;
    std::vector<Ref<scene::Node>> _joints;
};

/// A gesture of a tracked hand: a shape, and the way the hand is turned.
struct XRHandMultiPose : Asset {
    std::optional<xr::Gesture> handShape_A, handShape_B;
    /// Only its palm facing counts.
    xr::Gesture relativeOrientation;
    /// Not read.
    float clickThreshold = 0.2f;
    ATRIUM_RECORD(handShape_A, handShape_B, relativeOrientation, clickThreshold)

    /// False for a hand that is not tracked, and without a first shape. The second shape takes no part.
    bool CheckConditions(const xr::HandState& hand, const Pose& head) const;
};

ATRIUM_ENUM_NAMES(HandPoseCreator::HandSide, Right, Left)
ATRIUM_ENUM_NAMES(HandPoseCreator::DefinitionsEnum, Trigger, Grip, ButtonA, ButtonB, StickCenter, StickRight, StickTop,
                  RingFinger, PinkyFinger)
ATRIUM_ENUM_NAMES(HandPoseCreator::PoseEnum, Rest, Proximity, Touch, Press)

}  // namespace atrium::interaction

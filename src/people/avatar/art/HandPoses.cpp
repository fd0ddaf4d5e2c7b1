#include "people/avatar/art/HandPoses.h"

#include "platform/scene/Resources.h"
#include "world/interaction/poses/HandPoseDefinition.h"

namespace atrium::avatar {

using interaction::FingerPose;
using interaction::FingerPoseStates;
using interaction::HandPoseDefinition;

namespace {

/// A finger bent evenly by `degrees` at each of its three joints; for the 26-joint hands, which bend about x.
FingerPose Bent(float degrees, float spread = 0) {
    return {{degrees, spread, 0}, degrees * 0.9f, degrees * 0.7f};
}

/// The thumb: its base turned across the palm and rolled towards the fingers.
FingerPose Thumb(float across, float roll, float bend) {
    return {{15 + bend * 0.4f, -42 + across, 55 + roll}, bend, bend * 0.8f};
}

FingerPoseStates States(FingerPose rest, FingerPose touch, FingerPose press) {
    return {rest, touch, touch, press};
}

/// Fingers around a controller's handle, index on the trigger and thumb on the face.
HandPoseDefinition Holding(Vec3 wristShift, Vec3 wristTurn) {
    HandPoseDefinition d;
    d.trigger = States(Bent(22), Bent(38), Bent(66));
    d.grip = States(Bent(30), Bent(46), Bent(80));
    d.ringFinger = States(Bent(34, -3), Bent(50, -3), Bent(82, -3));
    d.pinkyFinger = States(Bent(38, -6), Bent(54, -6), Bent(84, -6));
    d.buttonA = States(Thumb(0, 0, 8), Thumb(14, -8, 22), Thumb(16, -8, 34));
    d.buttonB = States(Thumb(0, 0, 8), Thumb(24, -6, 20), Thumb(26, -6, 32));
    d.stickCenter = States(Thumb(0, 0, 8), Thumb(18, -6, 18), Thumb(18, -6, 24));
    d.stickTopLeft = States(Thumb(0, 0, 8), Thumb(26, -2, 10), Thumb(28, -2, 8));
    d.stickTopRight = States(Thumb(0, 0, 8), Thumb(8, -2, 10), Thumb(6, -2, 8));
    d.stickBottomLeft = States(Thumb(0, 0, 8), Thumb(26, -12, 30), Thumb(28, -12, 34));
    d.stickBottomRight = States(Thumb(0, 0, 8), Thumb(8, -12, 30), Thumb(6, -12, 34));
    d.handPositionOffset = wristShift;
    d.handRotationOffset = wristTurn;
    return d;
}

/// A fist around whatever the hand holds.
HandPoseDefinition Grabbing() {
    HandPoseDefinition d = Holding({0, 0, -0.07f}, {0, 0, -60});
    for (FingerPoseStates* finger : {&d.trigger, &d.grip, &d.ringFinger, &d.pinkyFinger}) {
        finger->rest = finger->press;
        finger->rest.fingerRoot.x -= 6;
    }
    d.stickCenter.rest = d.buttonA.rest = Thumb(20, -10, 36);
    return d;
}

/// The older rig's hands bend about their forward axis.
HandPoseDefinition AboutForward(HandPoseDefinition d) {
    for (FingerPoseStates* finger :
         {&d.trigger, &d.grip, &d.buttonA, &d.buttonB, &d.stickCenter, &d.stickTopLeft, &d.stickTopRight,
          &d.stickBottomLeft, &d.stickBottomRight, &d.ringFinger, &d.pinkyFinger}) {
        for (FingerPose* pose : {&finger->rest, &finger->proximity, &finger->touch, &finger->press})
            pose->fingerRoot = {0, pose->fingerRoot.y, pose->fingerRoot.x};
    }
    return d;
}

void Add(std::string name, HandPoseDefinition definition) {
    definition.name = name;
    auto shared = std::make_shared<const HandPoseDefinition>(std::move(definition));
    scene::RegisterResource<const HandPoseDefinition>(std::move(name), [shared] { return shared; });
}

}  // namespace

void RegisterHandPoses() {
    // The wrist sits 7 cm behind the middle of the fist, rolled so that the palm faces the handle.
    Add("DefaultMetaRestPose", Holding({0, 0, -0.07f}, {0, 0, -60}));
    Add("Pico4OpenXR", Holding({0, -0.004f, -0.066f}, {4, 0, -62}));
    Add("DefaultGrabPose", Grabbing());
    Add("Oculus Touch with Controller", AboutForward(Holding({}, {})));
}

}  // namespace atrium::avatar

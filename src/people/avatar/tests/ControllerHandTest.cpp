/*
 * Poses one simulated hand from controller input and compares its joints with the poses of a
 * loaded hand definition. A test builds a HeldHand, writes buttons, stick or trigger into the
 * headset's state, then calls Run, which steps the stage and lets the provider rewrite the joints
 * frame by frame. The expected rotation is picked from Rest() and turned by Root, which mirrors it
 * for the left hand. Input has to be written before Run, because that is where the provider is
 * asked for a pose.
 */
#include <gtest/gtest.h>

#include "people/avatar/Register.h"
#include "people/avatar/pose/Skeleton.h"
#include "people/avatar/providers/AvatarHandPoseProviderController.h"
#include "platform/scene/Resources.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"
#include "world/interaction/rig/XRRig.h"

namespace atrium::avatar {
namespace {

using namespace test;
using interaction::FingerPose;
using interaction::HandPoseDefinition;
using scene::Node;
using xr::Button;

/// A hand that holds a simulated controller, posed by the provider each frame.
struct HeldHand {
    // Declared first, so the stage is there before the constructor body creates nodes, and is
    // destroyed after the other members.
    Stage stage;
    std::shared_ptr<xr::SimulatedHeadset> headset = std::make_shared<xr::SimulatedHeadset>();
    Ref<AvatarHandPoseProviderController> provider;
    std::vector<JointPose> joints;
    Handedness side;

    explicit HeldHand(Handedness side) : side(side) {
        xr::PlugIn(headset);
        Register();
        Node& rig = Node::Create("Rig");
        const Ref<Node> left = rig.AddChild("LeftHand", {-0.2f, 1, 0.3f}),
                        right = rig.AddChild("RightHand", {0.2f, 1, 0.3f});
        rig.Add<interaction::XRRig>([&](interaction::XRRig& record) {
            record.leftHandTransform = left;
            record.rightHandTransform = right;
        });
        rig.Add<interaction::XRInputManager>();
        provider = Node::Create("Hand").Add<AvatarHandPoseProviderController>([&](auto& p) { p.hand = side; });
        // The joints start from CurledHand, not from the definition that the tests compare with.
        const HandPose rest = CurledHand(side == Handedness::Left ? xr::Side::Left : xr::Side::Right);
        joints.assign(rest.begin(), rest.end());
    }

    // Returns a reference into the headset's own state, so what a test writes here is what the
    // next steps read.
    xr::ControllerState& Controller() {
        return headset->state.controllers[side == Handedness::Left ? xr::Side::Left : xr::Side::Right];
    }

    // The same joints go in and come out each frame, so a pose that is blended over time goes on
    // from the last result. The default of 60 frames gives such a blend time to settle.
    void Run(int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            stage.Step();
            provider->UpdatePose(joints);
        }
    }

    /// The first joint's rotation for a pose, mirrored on the left as the provider does.
    Quat Root(const FingerPose& p) const {
        // On the left the turns about up and forward change sign and the turn about right does
        // not: a root of (10, 20, 5) gives -20 about up, 10 about right and -5 about forward.
        const float s = side == Handedness::Left ? -1 : 1;
        return AngleAxis(s * p.fingerRoot.y, kUp) * AngleAxis(p.fingerRoot.x, kRight) *
               AngleAxis(s * p.fingerRoot.z, kForward);
    }
};

// Dereferences the load at once, so the resource must be loadable. The tests call it while a
// HeldHand, whose constructor calls Register, is alive.
const HandPoseDefinition& Rest() {
    return *scene::LoadResource<const HandPoseDefinition>("DefaultMetaRestPose");
}

TEST(AvatarHandPoseProviderController, TheThumbGoesWhereItTouchesAndPresses) {
    struct Case {
        std::vector<Button> touched, pressed;
        Vec2 stick;
        // A function instead of a pose, so that the table can be built before the definition is
        // loaded.
        const FingerPose& (*pose)(const HandPoseDefinition&);
        Handedness side = Handedness::Right;
    };
    const auto touchA = [](const HandPoseDefinition& d) -> const FingerPose& { return d.buttonA.touch; };
    const auto pressA = [](const HandPoseDefinition& d) -> const FingerPose& { return d.buttonA.press; };
    const auto pressB = [](const HandPoseDefinition& d) -> const FingerPose& { return d.buttonB.press; };
    const auto rest = [](const HandPoseDefinition& d) -> const FingerPose& { return d.buttonA.rest; };
    const auto rightColumn = [](const HandPoseDefinition& d) -> const FingerPose& { return d.stickTopRight.press; };
    const auto leftColumn = [](const HandPoseDefinition& d) -> const FingerPose& { return d.stickTopLeft.press; };
    // Naming Case in the first entry fixes the type of the list; the bare braces after it convert
    // to that.
    for (const Case& c : {Case{{Button::Primary}, {}, {}, touchA},
                          {{Button::Primary}, {Button::Primary}, {}, pressA},
                          // B pressed while A is held down too: B wins.
                          {{Button::Primary, Button::Secondary}, {Button::Primary, Button::Secondary}, {}, pressB},
                          {{Button::Stick}, {}, {1, 1}, rightColumn},
                          // On the left hand, pushing the stick to the right selects the left column.
                          {{Button::Stick}, {}, {1, 1}, leftColumn, Handedness::Left},
                          {{}, {}, {}, rest}}) {
        SCOPED_TRACE(testing::Message() << "touched " << c.touched.size() << ", pressed " << c.pressed.size());
        // A new hand for each case, so no button stays down from the case before.
        HeldHand hand(c.side);
        for (Button button : c.touched) hand.Controller().touched.Set(button, true);
        for (Button button : c.pressed) hand.Controller().pressed.Set(button, true);
        hand.Controller().stick = c.stick;
        hand.Run();
        EXPECT_LT(Angle(hand.joints[2].Rotation, hand.Root(c.pose(Rest()))), 0.5f);
    }
}

TEST(AvatarHandPoseProviderController, TheIndexFingerCurlsFromTwoTenthsOfTheTrigger) {
    struct Case {
        float curl;
        const FingerPose& (*pose)(const HandPoseDefinition&);
        int frames;
    };
    const auto rest = [](const HandPoseDefinition& d) -> const FingerPose& { return d.trigger.rest; };
    const auto touch = [](const HandPoseDefinition& d) -> const FingerPose& { return d.trigger.touch; };
    // At 0.2 and above one frame is enough: 0.2 gives the rest pose and 1.0 the touch pose. Below
    // that the finger gets 60 frames to come back to rest.
    for (const Case& c : {Case{0.19f, rest, 60}, {0.2f, rest, 1}, {1.0f, touch, 1}}) {
        HeldHand hand(Handedness::Right);
        hand.Run(2);
        hand.joints[7].Rotation = Euler(80, 0, 0);  // away from every pose
        hand.Controller().triggerCurl = c.curl;
        hand.Run(c.frames);
        EXPECT_LT(Angle(hand.joints[7].Rotation, hand.Root(c.pose(Rest()))), 0.5f) << c.curl;
    }
}

TEST(AvatarHandPoseProviderController, BothHandsMirrorTheRootsAndShareTheBends) {
    HeldHand left(Handedness::Left);
    left.Run();
    HeldHand right(Handedness::Right);
    right.Run();
    // The little finger, which is spread.
    const Vec3 l = ToEuler(left.joints[22].Rotation), r = ToEuler(right.joints[22].Rotation);
    EXPECT_NEAR(l.x, r.x, 0.1f);
    EXPECT_NEAR(DeltaAngle(0, l.y), -DeltaAngle(0, r.y), 0.1f);
    // Without a real spread, two angles of zero would pass the mirror comparison above.
    EXPECT_GT(std::abs(DeltaAngle(0, r.y)), 3);
    EXPECT_LT(Angle(left.joints[23].Rotation, right.joints[23].Rotation), 0.1f);
    // The wrist follows the controller with the definition's offset.
    EXPECT_LT(Distance(right.joints[0].Position, Vec3{0.2f, 1, 0.3f}), 0.1f);
}

}  // namespace
}  // namespace atrium::avatar

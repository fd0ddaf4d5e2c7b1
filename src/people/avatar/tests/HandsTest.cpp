/*
 * Builds avatars and hands in a stage and checks what their hand components do: the fingertip
 * trigger, the pose providers, the drivers that move the joints, and the haptic pulses. Avatars
 * come from BuildAvatar, whose type argument decides between local and remote behaviour. Pose
 * tests copy the avatar's data model, change it and hand it to DrivePose, then read the joint
 * nodes. The haptics test needs no avatar: it moves two tagged fingers into a grabbable thing and
 * counts what the headset was told to vibrate.
 */
#include <gtest/gtest.h>

#include "people/avatar/body/AvatarHandCollider.h"
#include "people/avatar/body/HandHaptics.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "people/avatar/pose/Skeleton.h"
#include "platform/physics/Body.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Template.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/stage/Stage.h"
#include "world/interaction/proximity/Proximity.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::avatar {
namespace {

using namespace test;
using Controller = interaction::XRInput::Controller;
using scene::Node;

Ref<AvatarEntity> BuildAvatar(AvatarTypeEnum type) {
    return scene::Build("Avatar",
                        [type](Node& root) {
                            // The type is set in the function given to Add, so it is in place
                            // before BuildSkeleton receives the entity.
                            auto& entity = root.Add<AvatarEntity>([&](AvatarEntity& e) { e.AvatarType = type; });
                            BuildSkeleton(root, entity);
                        })
        .Get<AvatarEntity>();
}

TEST(AvatarHandCollider, TheFingertipTriggerIsOnTheSideOfTheHand) {
    struct Case {
        Controller hand;
        const char* tip;
        float centreX;
        int proximityIndex;
        bool isLeft;
    };
    // A collider set to the left controller is a left hand through and through.
    for (const Case& c : {Case{Controller::LHand, "hands:b_l_index_ignore", 0.001f, 3, true},
                          {Controller::RHand, "hands:b_r_index_ignore", -0.001f, 2, false},
                          {Controller::LController, "hands:b_l_index_ignore", 0.001f, 3, true}}) {
        Stage stage;
        const Ref<AvatarEntity> avatar = BuildAvatar(AvatarTypeEnum::Local);
        // The hand is chosen while the component is added, and two steps follow before anything is
        // read, so the collider has had its first frames.
        auto& collider = avatar->GetNode().Add<AvatarHandCollider>([&](auto& hand) { hand.hand = c.hand; });
        stage.Step(2);
        const Ref<Node> tip = avatar->GetNode().FindDeep(c.tip);
        // An assertion, as the lines below dereference the collider.
        ASSERT_TRUE(collider.FingerCollider()) << c.tip;
        // The trigger sits on a child node of its own, not on the tip, while the proximity point
        // is on the tip itself.
        EXPECT_EQ(collider.FingerCollider()->GetNode().Parent(), tip);
        EXPECT_EQ(collider.FingerCollider()->GetNode().tag, "VRController");
        EXPECT_EQ(collider.FingerCollider()->GetNode().Layer(), scene::LayerByName("Ignore Raycast"));
        EXPECT_FLOAT_EQ(collider.FingerCollider()->Center().x, c.centreX);
        EXPECT_EQ(tip->Get<interaction::ProximityPoint>()->pointIndex, c.proximityIndex);
        EXPECT_EQ(collider.isLeftHand(), c.isLeft);
        EXPECT_EQ(collider.isRightHand(), !c.isLeft);
    }
}

TEST(AvatarHandCollider, OthersAvatarsGetNoFingertipTrigger) {
    Stage stage;
    const Ref<AvatarEntity> avatar = BuildAvatar(AvatarTypeEnum::Remote);
    auto& collider = avatar->GetNode().Add<AvatarHandCollider>();
    stage.Step(2);
    EXPECT_FALSE(collider.FingerCollider());
    // Looks for the node by name as well, so a trigger node left behind without being reported
    // would be found.
    EXPECT_FALSE(avatar->GetNode().FindDeep("Trigger_Hand"));
}

TEST(AvatarEntity, OnlyAvatarsThatMakeTheirOwnPoseHaveProviders) {
    Stage stage;
    const Ref<AvatarEntity> remote = BuildAvatar(AvatarTypeEnum::Remote), local = BuildAvatar(AvatarTypeEnum::Local);
    stage.Step();
    // Joined with "or" inside EXPECT_FALSE, so the presence of either provider fails the test.
    EXPECT_FALSE(remote->PoseProvider() || remote->ControllerPoseProvider(Handedness::Left));
    // A remote avatar still has hand drivers, since its joints are moved by poses that come from
    // elsewhere.
    EXPECT_TRUE(remote->GetNode().GetInChildren<AvatarPoseDriverHands>());
    EXPECT_TRUE(local->PoseProvider() && local->ControllerPoseProvider(Handedness::Right) &&
                local->HandPoseProvider(Handedness::Left));
    EXPECT_EQ(local->BlendShapeProviders().size(), 2u);  // the eyes and the blink
}

TEST(AvatarPoseDriverHands, AnUntrackedHandVanishesOnlyFromItsOwnersView) {
    struct Case {
        AvatarTypeEnum type;
        Vec3 wrist;
        bool staysShown;
    };
    // The last two cases differ only in the wrist. A remote hand that was last placed at (0.2, 1,
    // 0.3) stays shown when tracking is lost, and one whose wrist is at zero is scaled away.
    for (const Case& c : {Case{AvatarTypeEnum::Local, {0.2f, 1, 0.3f}, false},
                          {AvatarTypeEnum::Remote, {0.2f, 1, 0.3f}, true},
                          {AvatarTypeEnum::Remote, {}, false}}) {
        Stage stage;
        const Ref<AvatarEntity> avatar = BuildAvatar(c.type);
        stage.Step();
        AvatarDataModel model = avatar->avatarDataModel;
        model.handLeftTracked = true;
        model.handLeft[0].Position = c.wrist;
        avatar->DrivePose(model);
        Node& wrist = *avatar->handLeftJoints[0];
        EXPECT_EQ(wrist.LocalScale(), Vec3(1));
        EXPECT_EQ(wrist.LocalPosition(), c.wrist);

        model.handLeftTracked = false;
        // A far position sent along with the lost tracking: the wrist must stay at c.wrist, which
        // shows that an untracked pose is not applied.
        model.handLeft[0].Position = {5, 5, 5};
        avatar->DrivePose(model);
        EXPECT_EQ(wrist.LocalScale(), Vec3(c.staysShown ? 1 : 0)) << int(c.type);
        EXPECT_EQ(wrist.LocalPosition(), c.wrist);
    }
}

TEST(AvatarPoseDriverSkeleton, AJointThatGoesEarlyIsPassedOverAndTheRestAreStillDriven) {
    // What goes: a finger joint, the neck with the head below it, the left hand's driver, and a joint of a hand that
    // was inactive while it was watched.
    enum class Gone { Finger, Neck, HandDriver, InactiveFinger };
    for (Gone gone : {Gone::Finger, Gone::Neck, Gone::HandDriver, Gone::InactiveFinger}) {
        Stage stage;
        const Ref<AvatarEntity> avatar = BuildAvatar(AvatarTypeEnum::Remote);
        // Done before the first step, so the joint is already inactive when the drivers start.
        if (gone == Gone::InactiveFinger) avatar->handLeftJoints[3]->SetActive(false);
        stage.Step();
        AvatarDataModel model = avatar->avatarDataModel;
        model.handLeftTracked = true;
        switch (gone) {
            case Gone::Finger:
            case Gone::InactiveFinger: avatar->handLeftJoints[3]->DestroyNow(); break;
            case Gone::Neck: avatar->bodyJoints[4]->DestroyNow(); break;
            // Removes the component alone. The joint nodes live on, so the expectations below can
            // still read them and find them unturned.
            case Gone::HandDriver: avatar->handLeftJoints[0]->Get<AvatarPoseDriverHands>()->DestroyNow(); break;
        }
        const Quat turned = Euler(0, 30, 0);
        model.body[2].Rotation = model.body[4].Rotation = turned;
        for (JointPose& joint : model.handLeft) joint.Rotation = turned;
        avatar->DrivePose(model);
        model.handLeft[2].Rotation = Euler(0, 40, 0);
        // Drives again with marks. The left mask has bits 2 and 3 set, which is 12, so it names
        // joint 3 even where that joint is gone; the body mask likewise names joint 4.
        avatar->DrivePose(model, {.handLeft = 1u << 2 | 1u << 3, .handRight = 0, .body = 1u << 2 | 1u << 4});

        const auto turnedTo = [](const Ref<Node>& joint, Quat rotation) {
            return Angle(joint->LocalRotation(), rotation) < 0.1f;
        };
        EXPECT_TRUE(turnedTo(avatar->bodyJoints[2], turned)) << int(gone);
        const bool handDriven = gone != Gone::HandDriver;
        // Joint 1 is not marked in the second call, so it shows the 30 degrees of the first. Joint
        // 2 is marked and must have moved on to 40.
        EXPECT_EQ(turnedTo(avatar->handLeftJoints[1], turned), handDriven) << int(gone);
        EXPECT_EQ(turnedTo(avatar->handLeftJoints[2], Euler(0, 40, 0)), handDriven) << int(gone);
    }
}

TEST(OculusHandHaptics, TheHandThatHoldsAThingFeelsNoTouchOfIt) {
    Stage stage;
    auto headset = std::make_shared<xr::SimulatedHeadset>();
    xr::PlugIn(headset);
    std::vector<xr::Side> pulses;
    headset->OnVibrated.Add([&](const auto& pulse) {
        if (pulse.amplitude > 0) pulses.push_back(pulse.side);  // a stop is not a pulse
    });
    Node::Create("Input").Add<interaction::XRInputManager>();
    Node::Create("Controllers").Add<interaction::ControllerManager>();

    Node& thing = Node::Create("Thing");
    thing.SetPosition({0, 1, 0});
    physics::AddBoxCollider(thing, Vec3(0.1f)).SetTrigger();
    physics::AddKinematicBody(thing);
    auto& grabbable = thing.Add<toolkit::Interactable>();
    thing.Add<OculusHandHaptics>();
    // The side is on the hand and the tag and trigger are on its child, so the haptics must get
    // from the finger to the hand to know which side touched.
    const auto addHand = [](const char* name, Controller side, float x) -> Node& {
        Node& hand = Node::Create(name);
        hand.SetPosition({x, 1, 0});
        hand.Add<AvatarHandCollider>().hand = side;
        Node& finger = hand.AddChild("Finger");
        finger.tag = "VRController";
        physics::AddSphereCollider(finger, 0.01f).SetTrigger();
        physics::AddKinematicBody(finger);
        return hand;
    };
    // One metre to either side is well clear of the 0.1 m box, so nothing overlaps until a test
    // moves a hand.
    Node& right = addHand("Hand", Controller::RHand, 1);
    Node& left = addHand("LeftHand", Controller::LHand, -1);
    stage.Step(3);

    // Moves the hand in and out again, with steps after each move so that physics sees both.
    // Without leaving, the next touch would not be a new contact.
    const auto touch = [&](Node& hand) {
        const Vec3 away = hand.Position();
        hand.SetPosition({0, 1, 0});
        stage.Step(3);
        hand.SetPosition(away);
        stage.Step(3);
    };
    touch(right);
    EXPECT_EQ(pulses, std::vector{xr::Side::Right});
    // The event is raised directly; no grab is simulated. The count then runs 1 after the first
    // touch, 1 while the right hand holds the thing, 2 after the left hand's touch and 3 after the
    // release.
    grabbable.OnGrabbed({.side = xr::Side::Right});
    touch(right);
    EXPECT_EQ(pulses.size(), 1u);
    // The hand that does not hold it still feels it.
    touch(left);
    EXPECT_EQ(pulses, (std::vector{xr::Side::Right, xr::Side::Left}));
    grabbable.OnReleased({.side = xr::Side::Right});
    touch(right);
    EXPECT_EQ(pulses.size(), 3u);
}

}  // namespace
}  // namespace atrium::avatar

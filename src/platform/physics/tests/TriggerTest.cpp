#include "platform/physics/tests/Support.h"

namespace atrium::physics {
namespace {

struct TriggerEvents : testing::Test {
    std::string Heard() {
        stage.Step(2);
        return inZone.Take();
    }

    Stage stage;
    Collider& zone = AddBoxCollider(NodeAt({}, "Zone"), Vec3(1)).SetTrigger();
    Witness& inZone = zone.GetNode().Add<Witness>();
    Body& hand = AddKinematicBody(NodeAt({2, 0, 0}, "Hand"));
    Collider& tip = AddSphereCollider(hand.GetNode().AddChild("Tip"), 0.004f);
};

TEST_F(TriggerEvents, ReachTheColliderAndItsBodyEvenWhenDisabled) {
    auto &onHand = hand.GetNode().Add<Witness>(), &onTip = tip.GetNode().Add<Witness>();
    onHand.SetEnabled(false);
    AddBoxCollider(NodeAt({}, "Table"), Vec3(1));
    EXPECT_EQ(Heard(), "");

    hand.GetNode().SetPosition({0.5f, 0, 0});
    EXPECT_EQ(Heard(), "+Tip");
    EXPECT_EQ(onHand.Take() + onTip.Take(), "+Zone+Zone");
    int stays = inZone.stays;
    stage.Run(1s);
    EXPECT_NEAR(inZone.stays - stays, 1 / Time::FixedDelta(), 1);

    zone.GetNode().SetPosition({-0.01f, 0, 0});
    EXPECT_EQ(Heard(), "-Tip");
    EXPECT_EQ(onHand.Take(), "-Zone");
}

TEST_F(TriggerEvents, DisablingRaisesNoExitAndEnablingEntersAnew) {
    hand.MovePosition({});
    EXPECT_EQ(Heard(), "+Tip");
    tip.SetEnabled(false);
    EXPECT_EQ(Heard(), "");
    tip.SetEnabled(true);
    EXPECT_EQ(Heard(), "+Tip");
    zone.SetEnabled(false);
    zone.SetEnabled(true);
    EXPECT_EQ(Heard(), "+Tip");
    hand.GetNode().Destroy();
    EXPECT_EQ(Heard(), "");
}

TEST_F(TriggerEvents, IgnoredPairsStayIgnoredThroughDisabling) {
    IgnoreCollision(tip, zone);
    hand.GetNode().SetActive(false);
    hand.GetNode().SetPosition({});
    hand.GetNode().SetActive(true);
    EXPECT_EQ(Heard(), "");
    EXPECT_TRUE(IsCollisionIgnored(zone, tip));
    IgnoreCollision(zone, tip, false);
    EXPECT_EQ(Heard(), "+Tip");
}

TEST_F(TriggerEvents, AColliderThatCreepsWithinItsLeafMeetsWhatCameMeanwhile) {
    // The tip moves up by less than its leaf's slack at each step, towards a cup that comes after the tip first
    // looked for what it touches, and whose bottom is 2 cm up. The tip reaches 4 mm above its middle.
    hand.GetNode().SetPosition({0.52f, 0, 0});
    EXPECT_EQ(Heard(), "");
    Collider& cup = AddBoxCollider(NodeAt({0.52f, 0.03f, 0}, "Cup"), Vec3(0.02f)).SetTrigger();
    Witness& inCup = cup.GetNode().Add<Witness>();
    const auto creepTo = [&](float height) {
        hand.GetNode().SetPosition({0.52f, height, 0});
        stage.Step(2);
        return inCup.Take();
    };
    EXPECT_EQ(creepTo(0.005f), "");
    EXPECT_EQ(creepTo(0.010f), "");
    EXPECT_EQ(creepTo(0.014f), "");
    EXPECT_EQ(creepTo(0.019f), "+Tip");
    EXPECT_EQ(creepTo(0.010f), "-Tip");
    // Off, the cup is passed over, and on again it is met.
    cup.SetEnabled(false);
    EXPECT_EQ(creepTo(0.019f), "");
    cup.SetEnabled(true);
    EXPECT_EQ(creepTo(0.020f), "+Tip");
    // Gone, it is no longer among those around the tip.
    cup.GetNode().DestroyNow();
    hand.GetNode().SetPosition({0.52f, 0.015f, 0});
    EXPECT_EQ(Heard(), "");
    // One that was far when the tip last looked around is met where it is carried.
    Collider& lid = AddBoxCollider(NodeAt({3, 0, 0}, "Lid"), Vec3(0.02f)).SetTrigger();
    Witness& onLid = lid.GetNode().Add<Witness>();
    hand.GetNode().SetPosition({0.52f, 0.016f, 0});
    EXPECT_EQ(Heard(), "");
    lid.GetNode().SetPosition({0.52f, 0.03f, 0});
    stage.Step(2);
    EXPECT_EQ(onLid.Take(), "+Tip");
}

TEST_F(TriggerEvents, ListenerMayDestroyWhatItTouchesAndLateListenersHearStays) {
    struct Shredder : scene::Component, ITriggerListener {
        void OnTriggerEnter(Collider& other) override {
            if (other.GetNode().name == "Ball") other.GetNode().DestroyNow();
        }
    };
    inZone.DestroyNow();
    zone.GetNode().Add<Shredder>();
    hand.GetNode().SetPosition({});
    Ref<Body> ball = AddBall({0, 1, 0});
    stage.Run(1s);
    EXPECT_FALSE(ball);

    auto& late = zone.GetNode().Add<Witness>();
    stage.Step(2);
    EXPECT_GT(late.stays, 0);
}

}  // namespace
}  // namespace atrium::physics

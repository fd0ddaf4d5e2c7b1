/*
 * Tests teleporting from the aim to the landing: where the user ends up, in which order the news
 * comes, what is refused, and how a spot is occupied and freed. The tests aim and press through
 * `user`, and `Feet` turns the head's place into the point on the floor that they compare.
 */
#include "platform/graphics/Screen.h"
#include "platform/toolkit/point/Beams.h"
#include "platform/toolkit/point/TeleportSpot.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/toolkit/tests/AtTheBench.h"

namespace atrium::toolkit {
namespace {

using Teleport = AtTheBench;

Vec3 Feet() {
    // Drops the head's height and puts the play area's in its place: a head at (2, 1.7, -3) over a
    // floor at 0 gives (2, 0, -3).
    return ProjectOnPlane(Rig::Head()->Position(), kUp) + kUp * Rig::PlayArea()->Position().y;
}

TEST_F(Teleport, PutsTheHeadAboveTheAimInABlink) {
    TeleportEvents::Current().OnPlayerTeleportStarted.Add([&] { events += "started "; });
    TeleportEvents::Current().OnPlayerTeleportEnded.Add([&] { events += "ended "; });
    TeleportEvents::Current().OnTeleportFadeEnded.Add([&] { events += "clear "; });
    Rig::OnHand<Pointer>(Side::Right)->OnChosen.Add([&] {
        // Notes how dark the screen is at that moment: 1 shows that the move is made behind a full
        // fade.
        events += fmt::format("chosen({}) ", graphics::Screen::Current().fade.a);
    });

    EXPECT_TRUE(user.TeleportTo({2, 0, -3}));
    EXPECT_WITHIN(Feet(), Vec3(2, 0, -3), 0.01f);
    EXPECT_EQ(events, "started ended chosen(1) clear ");
    EXPECT_EQ(graphics::Screen::Current().fade.a, 0);
    EXPECT_FALSE(Rig::OnHand<Beam>(Side::Right)->Cursor()->IsActive());
}

TEST_F(Teleport, RefusesTheVoidInvalidTargetsAndLockedSpots) {
    user.StandAt({-2, 0, -1});
    EXPECT_FALSE(user.TeleportTo({0, 0, -9}));
    The("WestSpot").Get<TeleportSpot>()->allowsTeleport = false;
    EXPECT_FALSE(user.TeleportTo(The("WestSpot").Position()));
    EXPECT_TRUE(The("WestSpot/Locked").IsActive());
    Rig::OnHand<Pointer>(Side::Right)->invalidTargets.nodes = {The("Scene/Ground")};
    EXPECT_FALSE(user.TeleportTo({2, 0, -3}));
}

TEST_F(Teleport, SpotCentresAndTurnsTheUserAndIsFreeAgainAfterwards) {
    Node& spot = The("WestSpot");
    int teleports = 0;
    Rig::PlayArea()->Get<Teleporter>()->OnTeleported.Add([&] { ++teleports; });
    user.StandAt({-2, 0, -1});
    user.LookAt(spot.Position());

    // Aimed 0.2 beside the middle, so that landing on the middle must be the spot's doing.
    user.TeleportTo(spot.Position() + Vec3(0.2f, 0, 0));
    EXPECT_EQ(teleports, 1);
    EXPECT_WITHIN(Feet(), spot.Position(), 1e-3f);
    EXPECT_LT(Angle(ProjectOnPlane(Rig::Head()->Forward(), kUp), spot.Forward()), 0.1f);
    EXPECT_EQ(TeleportSpot::Occupied(), spot.Get<TeleportSpot>());
    EXPECT_FALSE(The("WestSpot/Waiting").IsActive());

    user.TeleportTo({-3, 0, -1});
    EXPECT_FALSE(TeleportSpot::Occupied());
    EXPECT_TRUE(The("WestSpot/Waiting").IsActive());
}

TEST_F(Teleport, ToggledStraightPointerIsDrivenByAnotherSource) {
    Node& hand = *Rig::Hand(Side::Left);
    Ref<Pointer> pointer = hand.Get<Pointer>();
    // Switched off while its beam and buttons are exchanged, so that it starts again with the new
    // ones.
    pointer->SetEnabled(false);
    pointer->beam = hand.Add<StraightBeam>();
    pointer->holdToActivate = false;
    pointer->selectionButton = ButtonAlias::StickPress;
    pointer->selectOnPress = true;
    pointer->SetEnabled(true);

    user.PointAt({-1, 0, -3}, Side::Left);
    // The click is over before the next check, so the pointer has to stay on without being held.
    user.Click(Button::Primary, Side::Left);
    EXPECT_TRUE(pointer->IsActive());
    // Raised without a button being pressed. With `selectOnPress` the press alone must teleport.
    hand.Get<ControllerButtons>()->Raise(ButtonAlias::StickPress, Edge::Press);
    EXPECT_WITHIN(Feet(), Vec3(-1, 0, -3), 0.01f);
}

}  // namespace
}  // namespace atrium::toolkit

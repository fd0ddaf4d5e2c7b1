#include <functional>
#include <limits>

#include "foundation/session/RestoreState.h"
#include "platform/base/Text.h"
#include "platform/physics/Body.h"
#include "world/objects/snapping/SnapSyncPhoton.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/snapping/ThreeDSnappableObject.h"
#include "world/objects/templates/SnapTools.h"
#include "world/objects/tests/PhysicsParty.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/views/ITransformSync.h"

namespace atrium::objects::test {
namespace {

using relay::Target;

class SnapMessages : public PhysicsParty {
protected:
    int ActorOf(Guest& guest) { return guest.Use().Me().ActorNumber(); }

    struct Heard {
        int updates = 0, canvasUpdates = 0, unsnaps = 0, requests = 0, poses = 0, relations = 0;
    };
    static void Listen(SnapSyncPhoton& sync, Heard& heard) {
        sync.OnSnappingUpdate.Add([&](int, model::AxisEnum, Vec3) { ++heard.updates; });
        sync.OnCanvasSnappingUpdate.Add([&](std::string, model::AxisEnum, Vec3) { ++heard.canvasUpdates; });
        sync.OnUnsnapReceived.Add([&] { ++heard.unsnaps; });
        sync.OnPlayerRequestReceived.Add([&](int) { ++heard.requests; });
        sync.OnLatestTransformReceived.Add([&](Vec3, Quat, Vec3) { ++heard.poses; });
        sync.OnRotationAndRelativeScaleReceived.Add([&](Quat, Vec3) { ++heard.relations; });
    }

    /// A note that A spawns, once the others have it too.
    int SpawnNote() {
        const int id = Spawn(a, kSnapNoteTemplate, {0, 1, 0});
        Run(0.5s);
        return id;
    }

    /// A board, and a note that A spawns before it, both held where they stand, once the others have them.
    std::pair<int, int> SpawnBoardAndNote(Vec3 note) {
        const int board = Spawn(a, kSnapBoardTemplate, {0, 1, 2});
        const int id = Spawn(a, kSnapNoteTemplate, note);
        a.Use();
        for (const int view : {board, id}) a.At<physics::Body>(view).SetKinematic(true);
        Run(0.5s);
        return {board, id};
    }

    /// The owner's hand lets go of the note, snapped in place.
    void SnapInPlace(SnappableObject& note) const {
        note.GetNode().SetWorldPose(snappedInPlace);
        note.IsSnapped = true;
        note.TrySnapToTarget();
    }
    const Pose snappedInPlace{{0.3f, 1.2f, 0.1f}, Euler(90, 20, 0)};

    /// A note that A spawns, and what A and another hear of it.
    int SpawnNoteAndListen(Heard& onA, Guest& other, Heard& onOther) {
        const int id = SpawnNote();
        a.Use();
        Listen(a.At<SnapSyncPhoton>(id), onA);
        other.Use();
        Listen(other.At<SnapSyncPhoton>(id), onOther);
        return id;
    }

    /// A note that A spawns and holds where it stands, whose copy on B follows no stream, as one that came in while
    /// the note was carried does until it is unsnapped.
    int SpawnNoteWhoseCopyOnBFollowsNoStream() {
        const int id = SpawnNote();
        b.At<SnappableObject>(id).TransformSync->SetSyncEnabled(false);
        a.At<physics::Body>(id).SetKinematic(true);
        return id;
    }

    /// A note that A spawns and snaps where it stands, once everyone has heard of the snap.
    int SpawnSnappedNote() {
        const int id = Spawn(a, kSnapNoteTemplate, {0, 1, 0});
        a.Use();
        a.At<physics::Body>(id).SetKinematic(true);
        SnappableObject& note = a.At<SnappableObject>(id);
        note.IsSnapped = true;
        note.TrySnapToTarget();
        Run(0.5s);
        return id;
    }

    /// A note whose owner A switched its physics on, let go of in place, where it snaps: the hand's release gives a
    /// physics object back to the simulation, and the snap registers after it.
    int SnapANoteWithItsPhysicsOn() {
        const int id = SpawnNote();
        a.Use();
        PhysicObject& physic = a.At<PhysicObject>(id);
        physic.TogglePhysics();
        Run(0.2s);
        a.Use();
        EXPECT_TRUE(physic.PhysicsEnabled());
        physic.ActivatePhysics();
        a.At<physics::Body>(id).SetKinematic(false);
        SnapInPlace(a.At<SnappableObject>(id));
        return id;
    }
    /// The same note stands in each scene, where the master controls it, under the view id that scenes give it.
    static constexpr int kSceneNote = 7;
    void PlaceTheScenesNote(Vec3 at = {0, 1, 0}, std::vector<Guest*> guests = {}) {
        if (guests.empty()) guests = {&a, &b};
        for (Guest* guest : guests) {
            guest->Use();
            scene::Node& note = scene::Instantiate(scene::FindTemplate(kSnapNoteTemplate), {.pose = Pose{at, {}}});
            ASSERT_TRUE(note.Get<relay::View>()->SetId(kSceneNote));
        }
        Run(0.5s);
    }

    /// The scene's note, snapped where it stands by the master, once B has heard of the snap.
    void SnapTheScenesNote() {
        PlaceTheScenesNote();
        a.Use();
        a.At<physics::Body>(kSceneNote).SetKinematic(true);
        SnapInPlace(a.At<SnappableObject>(kSceneNote));
        Run(0.5s);
        ASSERT_TRUE(b.At<SnappableObject>(kSceneNote).IsSnapped);
    }

    bool BInRoom() { return b.Use().InRoom(); }

    /// B's link goes, until the room counts it gone.
    void CutBOff() {
        b.device->cutOff = true;
        for (int second = 0; second < 40 && BInRoom(); ++second) Run(1s);
        ASSERT_FALSE(BInRoom());
    }

    /// B comes back into the room with its scene, as the room flow brings it after a lost link; `beforeJoining`
    /// runs once B is connected again.
    void BringBBack(const std::function<void()>& beforeJoining = {}) {
        b.device->cutOff = false;
        b.Use().Connect();
        for (int tenth = 0; tenth < 100 && !b.Use().IsReady(); ++tenth) Run(0.1s);
        if (beforeJoining) beforeJoining();
        b.Use().JoinRoom("room");
        for (int tenth = 0; tenth < 100 && !BInRoom(); ++tenth) Run(0.1s);
        ASSERT_TRUE(BInRoom());
    }

    /// A hand beside the snapped note takes it up, which unsnaps it, and a moment later lets it go.
    void TakeAndLetGo(Guest& guest, SnappableObject& note) {
        scene::Node& hand = scene::Node::Create("Hand");
        hand.SetPosition({0.3f, 1.2f, 0});
        guest.Use();
        note.OnGrabbedCallback(hand);
        EXPECT_FALSE(note.IsSnapped);
        Run(0.3s);
        guest.Use();
        note.OnUngrabbedCallback(hand);
    }
};

TEST_F(SnapMessages, AModelWhoseSnappingWasSwitchedOffAsksItsOwnerNothingOnceTheRoomIsRestored) {
    b.Use();
    session::RestoreState& restore = session::RestoreState::Current();
    restore.isSpawningFinished = false;
    const int kept = Spawn(a, kSnapVaseTemplate, {0, 1, 0}), off = Spawn(a, kSnapVaseTemplate, {1, 1, 0});
    Run(0.5s);
    Heard onKept, onOff;
    a.Use();
    Listen(a.At<SnapSyncPhoton>(kept), onKept);
    Listen(a.At<SnapSyncPhoton>(off), onOff);
    b.Use();
    b.At<ThreeDSnappableObject>(off).DisableSnapping();
    restore.isSpawningFinished = true;
    restore.OnSessionRestored();
    Run(0.5s);
    EXPECT_EQ(onKept.requests, 1);
    EXPECT_EQ(onOff.requests, 0);
}

TEST_F(SnapMessages, OnlyTheOwnerOrTheMasterMovesASnapAndNamesMustBeTheSenders) {
    Heard onA, onB;
    const int id = SpawnNoteAndListen(onA, b, onB);
    const int actorOfA = ActorOf(a);

    // B neither owns the note nor is the master.
    b.Use();
    relay::View& ofB = b.At<relay::View>(id);
    ofB.Call(Target::Others, "Receive_SnappingUpdate", 5, 3, Vec3(0, 0, 0.1f));
    ofB.Call(Target::Others, "Receive_CanvasSnappingUpdate", std::string("Page | 5"), 3, Vec3{});
    ofB.Call(Target::Others, "Receive_Unsnap");
    ofB.Call(Target::Others, "Receive_LatestTransform", Vec3(1, 1, 1), Quat{1, 0, 0, 0}, Vec3(1));
    ofB.Call(Target::Others, "Receive_InitialRotationAndRelativeScale", Quat{1, 0, 0, 0}, Vec3(1));
    ofB.Call(Target::Owner, "Receive_RequestSnappingUpdate", actorOfA);
    ofB.Call(Target::Owner, "Receive_RequestLatestTransform", actorOfA);
    Run(0.3s);
    EXPECT_EQ(onA.updates + onA.canvasUpdates + onA.unsnaps + onA.poses + onA.relations + onA.requests, 0);
    EXPECT_EQ(onB.poses, 0) << "a request in another's name is not answered";

    // From the owner, an axis out of range or a number that is not finite is dropped too.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    a.Use();
    relay::View& ofA = a.At<relay::View>(id);
    ofA.Call(Target::Others, "Receive_SnappingUpdate", 5, 7, Vec3{});
    ofA.Call(Target::Others, "Receive_SnappingUpdate", 5, -1, Vec3{});
    ofA.Call(Target::Others, "Receive_SnappingUpdate", 5, 3, Vec3(nan, 0, 0));
    ofA.Call(Target::Others, "Receive_LatestTransform", Vec3(1), Quat{nan, 0, 0, 0}, Vec3(1));
    ofA.Call(Target::Others, "Receive_InitialRotationAndRelativeScale", Quat{1, 0, 0, 0}, Vec3(nan));
    Run(0.3s);
    EXPECT_EQ(onB.updates + onB.poses + onB.relations, 0);

    // What the owner may send arrives, and a requester that names itself is answered.
    a.Use();
    ofA.Call(Target::Others, "Receive_SnappingUpdate", -2, 3, Vec3(0, 0, 0.1f));
    ofA.Call(Target::Others, "Receive_Unsnap");
    b.Use();
    b.At<SnapSyncPhoton>(id).Send_RequestLatestTransformToOwner();
    b.At<SnapSyncPhoton>(id).Send_RequestSnappingUpdateToOwner();
    Run(0.3s);
    EXPECT_EQ(onB.updates, 1);
    EXPECT_EQ(onB.unsnaps, 2) << "the one sent, and the answer to the request: the note stands unsnapped";
    EXPECT_EQ(onB.poses, 1);
    EXPECT_EQ(onA.requests, 1);
}

TEST_F(SnapMessages, WhatAMasterThatWentUnheardSnappedIsTakenBackFromTheOneWhoReplacedIt) {
    constexpr int kNoteView = kSceneNote;
    PlaceTheScenesNote();
    ASSERT_TRUE(a.Use().IsMaster());

    // The others stop hearing the master, and one of them takes over; the master hears of it only once it is heard.
    a.device->cutOff = true;
    b.Use().CurrentRoom()->SetMaster(*b.Use().CurrentRoom()->FindPlayer(b.Use().Me().ActorNumber()));
    Run(0.5s);
    SnappableObject& onA = a.At<SnappableObject>(kNoteView);
    ASSERT_TRUE(onA.IsMine());
    onA.IsSnapped = true;
    onA.TrySnapToTarget();
    a.device->cutOff = false;
    Run(1s);
    EXPECT_FALSE(a.Use().IsMaster());
    EXPECT_FALSE(b.At<SnappableObject>(kNoteView).IsSnapped) << "the new master refused the snap";
    EXPECT_FALSE(a.At<SnappableObject>(kNoteView).IsSnapped);
}

TEST_F(SnapMessages, OneWhoseLinkWentWhileItsHandTookTheObjectTakesTheOwnersWordWhenItIsBack) {
    // The scene's note stands snapped where it stands.
    constexpr int kNoteView = kSceneNote;
    SnapTheScenesNote();

    // B's hand takes the note, which unsnaps it there, just as B's link goes; the hand lets it go, and the link is
    // lost.
    b.device->cutOff = true;
    SnappableObject& note = b.At<SnappableObject>(kNoteView);
    TakeAndLetGo(b, note);
    CutBOff();

    // Back in the room, as the room flow brings it, it asks how the note stands: as the owner has it.
    BringBBack();
    b.At<SnappableObject>(kNoteView).RequestUpdateFromOwner();
    Run(0.5s);
    ASSERT_TRUE(a.At<SnappableObject>(kNoteView).IsSnapped);
    EXPECT_TRUE(b.At<SnappableObject>(kNoteView).IsSnapped) << "the owner's answer was dropped";
}

TEST_F(SnapMessages, AHandHereThatLetGoBeforeTheObjectWentToAnotherTakesTheNewOwnersWordOnIt) {
    Guest& c = Join();
    const int id = SpawnSnappedNote();
    ASSERT_TRUE(b.At<SnappableObject>(id).IsSnapped);

    // B's hand takes the note, which unsnaps it there, and lets it go before it was B's; the note goes to C
    // meanwhile, as the room hands on what another held. B's unsnap reached nobody, and nobody told B otherwise.
    TakeAndLetGo(b, b.At<SnappableObject>(id));
    const int third = c.Use().Me().ActorNumber();
    a.Use();
    a.At<relay::View>(id).TransferOwnership(third);
    Run(1s);
    ASSERT_TRUE(c.At<SnappableObject>(id).IsSnapped);
    EXPECT_TRUE(b.At<SnappableObject>(id).IsSnapped);
}

TEST_F(SnapMessages, AHandHereThatLetGoWhileTheOwnerWasGoneTakesTheMastersWordOnceTheRoomCountsItGone) {
    // C's note stands where it is, unsnapped.
    Guest& c = Join();
    const int id = Spawn(c, kSnapNoteTemplate, {0, 1, 0});
    c.Use();
    c.At<physics::Body>(id).SetKinematic(true);
    Run(0.5s);

    // C's app dies unheard. B's hand takes the note, asks C for it, and lets it go snapped where it stands: C never
    // answers, and B's snap waits for a hand-over that does not come.
    c.device->cutOff = true;
    b.Use();
    b.At<PhysicObject>(id).ForceTransferOwnership();
    SnappableObject& note = b.At<SnappableObject>(id);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0.3f, 1.2f, 0});
    note.OnGrabbedCallback(hand);
    note.GetNode().SetWorldPose(snappedInPlace);
    note.IsSnapped = true;
    b.Use();
    note.OnUngrabbedCallback(hand);
    Run(0.5s);

    // The room counts C gone, and the master controls the note without a word of its ownership.
    const int master = ActorOf(a);
    const auto controller = [&] { return b.Use(), b.At<relay::View>(id).ControllerActor(); };
    for (int second = 0; second < 40 && controller() != master; ++second) Run(1s);
    ASSERT_EQ(controller(), master);
    Run(1s);
    EXPECT_FALSE(a.At<SnappableObject>(id).IsSnapped);
    EXPECT_FALSE(b.At<SnappableObject>(id).IsSnapped) << "B's copy kept a snap that nobody else has";
}

/// Whether the hand still holds the object when the room's refusal comes.
class RefusedHandOver : public SnapMessages, public testing::WithParamInterface<bool> {};

TEST_P(RefusedHandOver, AHandHereWhoseRequestTheOwnerHadNoHandOverForLeavesNoCopyOfItsOwn) {
    const bool stillHeld = GetParam();
    // B snaps its note where it stands.
    Guest& c = Join();
    const int id = Spawn(b, kSnapNoteTemplate, {0, 1, 0});
    b.Use();
    b.At<physics::Body>(id).SetKinematic(true);
    SnapInPlace(b.At<SnappableObject>(id));
    Run(0.5s);
    ASSERT_TRUE(a.At<SnappableObject>(id).IsSnapped);

    // The owner is slow to be heard. C's hand takes the note and C leaves the room at once: the owner hands the note
    // to C, and the room refuses that, since C is gone.
    b.device->delay = 0.5;
    c.Use();
    c.At<PhysicObject>(id).ForceTransferOwnership();
    c.Use().LeaveRoom(false);
    Run(0.6s);

    // A's hand takes the note, which unsnaps it there, while the owner waits for the room's word: busy handing the
    // note over, it has none for A. The hand lets go before the refusal comes, or after.
    a.Use();
    SnappableObject& note = a.At<SnappableObject>(id);
    PhysicSync& sync = a.At<PhysicSync>(id);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0.3f, 1.2f, 0});
    sync.Send_GrabStateChange(true);
    a.At<PhysicObject>(id).ForceTransferOwnership();
    note.OnGrabbedCallback(hand);
    ASSERT_FALSE(note.IsSnapped);
    Run(stillHeld ? 1.5s : 0.2s);
    a.Use();
    sync.Send_GrabStateChange(false);
    note.OnUngrabbedCallback(hand);
    Run(stillHeld ? 0.5s : 1.8s);
    b.device->delay = 0.005;
    Run(1s);

    // The hand that held on asked again and has the note, let go unsnapped; otherwise it stays the owner's, snapped.
    a.Use();
    EXPECT_EQ(note.IsMine(), stillHeld);
    for (Guest* guest : {&a, &b}) {
        EXPECT_EQ(guest->At<SnappableObject>(id).IsSnapped, !stillHeld) << guest->Use().Me().ActorNumber();
    }

    // Later its owner takes it off its snap and snaps it elsewhere.
    Guest& owner = stillHeld ? a : b;
    Guest& other = stillHeld ? b : a;
    TakeAndLetGo(owner, owner.At<SnappableObject>(id));
    owner.Use();
    SnapInPlace(owner.At<SnappableObject>(id));
    Run(0.5s);
    other.Use();
    const SnappableObject& copy = other.At<SnappableObject>(id);
    EXPECT_TRUE(copy.IsSnapped) << "the owner's snap was dropped";
    EXPECT_LT(Distance(copy.GetNode().Position(), snappedInPlace.position), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(SnapMessages, RefusedHandOver, testing::Bool());

/// Whether the room flow restores the session again once the client is back in the room, or finds it restored.
class ComingBack : public SnapMessages, public testing::WithParamInterface<bool> {};

TEST_P(ComingBack, WithItsSceneAClientFindsTheObjectAsTheOwnerLeftItMeanwhile) {
    const bool restoresAgain = GetParam();
    constexpr int kNoteView = kSceneNote;
    SnapTheScenesNote();

    // B's link goes; while B is out of the room, the owner takes the note off its snap and lets it go.
    CutBOff();
    TakeAndLetGo(a, a.At<SnappableObject>(kNoteView));
    Run(0.5s);
    ASSERT_FALSE(a.At<SnappableObject>(kNoteView).IsSnapped);

    // B comes back into the room with its scene, as the room flow brings it after a lost link.
    BringBBack([&] {
        if (restoresAgain) session::RestoreState::Current().isSpawningFinished = false;
    });
    Run(0.5s);
    if (restoresAgain) {
        b.Use();
        session::RestoreState::Current().isSpawningFinished = true;
        session::RestoreState::Current().OnSessionRestored();
        Run(0.5s);
    }
    EXPECT_FALSE(b.At<SnappableObject>(kNoteView).IsSnapped) << "its copy still stands snapped";
}

INSTANTIATE_TEST_SUITE_P(SnapMessages, ComingBack, testing::Bool());

/// Whether the owner was made master while it went unheard, as the master before it left, or was the master already.
class ReplacedUnheard : public SnapMessages, public testing::WithParamInterface<bool> {};

TEST_P(ReplacedUnheard, WhatTheNextMasterTookOverFromAMasterThatWentUnheardStandsAsTheNextMasterHasIt) {
    const bool madeMasterUnheard = GetParam();
    Guest& c = Join();
    Guest& owner = madeMasterUnheard ? b : a;
    const int id = Spawn(owner, kSnapNoteTemplate, {0, 1, 0});
    owner.Use();
    owner.At<physics::Body>(id).SetKinematic(true);
    SnapInPlace(owner.At<SnappableObject>(id));
    Run(0.5s);
    ASSERT_TRUE(c.At<SnappableObject>(id).IsSnapped);

    // C, come back without the note's state, asks the owner, whose app hangs before it answers. Where B owns the note,
    // A, the master, leaves, and the room makes B master.
    c.Use();
    SnappableObject& onC = c.At<SnappableObject>(id);
    onC.ExecuteUnsnap();
    owner.frozen = true;
    onC.RequestUpdateFromOwner();
    Run(0.3s);
    if (madeMasterUnheard) {
        a.Use().LeaveRoom(false);
        Run(0.5s);
        ASSERT_EQ(c.Use().CurrentRoom()->MasterActor(), ActorOf(b));
    }

    // C replaces the master that it does not hear, and takes over what that one owned: the note, unsnapped as C has
    // it. The owner's answer comes once it is no longer the owner, and counts for nobody.
    relay::Client& ofC = c.Use();
    ofC.CurrentRoom()->SetMaster(*ofC.CurrentRoom()->FindPlayer(ofC.Me().ActorNumber()));
    Run(0.5s);
    ASSERT_TRUE(c.At<SnappableObject>(id).IsMine());
    owner.frozen = false;
    Run(1s);
    ASSERT_FALSE(owner.At<SnappableObject>(id).IsMine());
    ASSERT_FALSE(c.At<SnappableObject>(id).IsSnapped);
    for (Guest* guest : {&a, &b}) {
        if (!guest->Use().InRoom()) continue;
        EXPECT_FALSE(guest->At<SnappableObject>(id).IsSnapped) << (guest == &owner ? "the owner replaced" : "a third")
                                                               << " kept the snap that the new master does not have";
    }
}

INSTANTIATE_TEST_SUITE_P(SnapMessages, ReplacedUnheard, testing::Bool());

TEST_F(SnapMessages, ASnapInPlaceReachesEveryoneThoughTheHandLetGoBeforeItsClientOwnedTheObject) {
    Guest& c = Join();
    Heard onA, onC;
    const int id = SpawnNoteAndListen(onA, c, onC);

    // B's hand takes the note and lets go of it, snapped where it is, while the owner is too busy to answer.
    b.Use();
    b.At<PhysicObject>(id).ForceTransferOwnership();
    a.frozen = true;
    Run(0.2s);
    SnappableObject& note = b.At<SnappableObject>(id);
    b.Use();
    ASSERT_FALSE(note.IsMine());
    note.IsSnapped = true;
    note.TrySnapToTarget();
    Run(0.2s);
    a.frozen = false;
    Run(0.5s);
    b.Use();
    ASSERT_TRUE(note.IsMine());
    EXPECT_EQ(onA.updates, 1);
    EXPECT_EQ(onC.updates, 1) << "a snap that came before the news of its sender's ownership would be dropped";
}

TEST_F(SnapMessages, AHandThatLetGoOfASnappedThingAsItsClientCameToOwnItLeavesItSnappedForEveryone) {
    Guest& c = Join();
    const int id = SpawnSnappedNote();

    // B's hand takes A's snapped note, which unsnaps it, while A is too busy to hand it over; the hand lets go of it,
    // snapped where it stands, in the frame in which it becomes B's.
    b.Use();
    b.At<PhysicObject>(id).ForceTransferOwnership();
    a.frozen = true;
    Run(0.2s);
    SnappableObject& note = b.At<SnappableObject>(id);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0.3f, 1.2f, 0});
    b.Use();
    note.OnGrabbedCallback(hand);
    ASSERT_FALSE(note.IsMine());
    ASSERT_FALSE(note.IsSnapped);
    b.At<SnapSyncPhoton>(id).OnOwnershipChanged.Add([&] {
        if (!note.IsMine() || !note.GrabbingHand) return;
        note.GetNode().SetWorldPose(snappedInPlace);
        note.IsSnapped = true;
        note.OnUngrabbedCallback(hand);
    });
    a.frozen = false;
    Run(1s);
    b.Use();
    ASSERT_TRUE(note.IsMine());
    ASSERT_TRUE(note.IsSnapped);
    EXPECT_TRUE(a.At<SnappableObject>(id).IsSnapped) << "the grab's unsnap came after the snap";
    EXPECT_TRUE(c.At<SnappableObject>(id).IsSnapped);
}

TEST_F(SnapMessages, ACopyThatFollowsNoStreamStandsWhereTheOwnerSnappedTheObjectInPlace) {
    const int id = SpawnNoteWhoseCopyOnBFollowsNoStream();
    SnapInPlace(a.At<SnappableObject>(id));
    Run(0.5s);
    b.Use();
    const SnappableObject& copy = b.At<SnappableObject>(id);
    EXPECT_TRUE(copy.IsSnapped);
    EXPECT_LT(Distance(copy.GetNode().Position(), snappedInPlace.position), 1e-4f);
    EXPECT_LT(Angle(copy.GetNode().Rotation(), snappedInPlace.rotation), 0.01f);
}

TEST_F(SnapMessages, ACopyThatFollowsNoStreamStandsWhereTheOwnersGlideEndedThoughTheSnapCameOnTheWay) {
    const int id = SpawnNoteWhoseCopyOnBFollowsNoStream();
    // A's ray found a table below the note, which glides there, and the hand lets go of it on the way.
    SnappableObject& note = a.At<SnappableObject>(id);
    const Vec3 table{0.3f, 0.8f, 0.1f};
    note.SnapToLocation(table, {0, 1, 0});
    note.IsSnapped = true;
    note.TrySnapToTarget();
    Run(1s);
    a.Use();
    const Vec3 there = note.GetNode().Position();
    ASSERT_LT(Distance(there, table), 0.01f) << "the glide is over";
    b.Use();
    const SnappableObject& copy = b.At<SnappableObject>(id);
    EXPECT_TRUE(copy.IsSnapped);
    EXPECT_LT(Distance(copy.GetNode().Position(), there), 1e-4f);
}

TEST_F(SnapMessages, AThingLetGoOfOnASnapStaysThereThoughItsPhysicsWasOn) {
    const int id = SnapANoteWithItsPhysicsOn();
    Run(1s);
    for (Guest* guest : {&a, &b}) {
        guest->Use();
        const SnappableObject& each = guest->At<SnappableObject>(id);
        EXPECT_TRUE(each.IsSnapped);
        EXPECT_LT(Distance(each.GetNode().Position(), snappedInPlace.position), 1e-3f)
            << "it must not fall off its snap";
        EXPECT_TRUE(guest->At<physics::Body>(id).IsKinematic());
    }
}

TEST_F(SnapMessages, AThingSnappedWithItsPhysicsOnIsNotKnockedOffItsSnapByWhatFallsOnIt) {
    const int id = SnapANoteWithItsPhysicsOn();
    Run(0.5s);

    // A ball falls on it.
    const int ball = SpawnBall(a, snappedInPlace.position + Vec3(0, 0.4f, 0));
    Run(0.2s);
    a.Use();
    a.At<PhysicObject>(ball).ActivatePhysics();
    a.At<physics::Body>(ball).SetKinematic(false);
    Run(2s);
    for (Guest* guest : {&a, &b}) {
        guest->Use();
        const SnappableObject& each = guest->At<SnappableObject>(id);
        EXPECT_TRUE(each.IsSnapped);
        EXPECT_LT(Distance(each.GetNode().Position(), snappedInPlace.position), 1e-3f)
            << FormatVector(each.GetNode().Position());
    }
}

TEST_F(SnapMessages, ACopySnappedOntoABoardKeepsTheOwnersPointAndTakesItsPoseThoughItComesLate) {
    const auto [board, id] = SpawnBoardAndNote({0, 1, 1});
    b.Use();
    const int boardTool = b.At<room::ToolInstance>(board).toolInstanceId;

    // B once tried a snap of its own, and its ray last hit the board elsewhere.
    b.At<SnappableObject>(id).SnapRaycast->SetLastRaycastHitPoint({-0.3f, 1.2f, 1.985f});
    // The owner's note landed on the board turned, and its pose comes after the snap, as a lost one comes again.
    a.Use();
    relay::View& ofA = a.At<relay::View>(id);
    ofA.Call(Target::Others, "Receive_SnappingUpdate", boardTool, int(model::AxisEnum::Forward), Vec3(0.1f, 0, 0));
    Run(0.3s);
    a.Use();
    const Quat turned = Euler(0, 0, 30);
    ofA.Call(Target::Others, "Receive_LatestTransform", Vec3(0.1f, 1, 1.975f), turned, Vec3(1));
    Run(0.3s);
    b.Use();
    const SnappableObject& copy = b.At<SnappableObject>(id);
    ASSERT_TRUE(copy.IsSnapped);
    EXPECT_EQ(copy.SnapTarget().Get(), &b.At<room::ToolInstance>(board).GetNode());
    EXPECT_LT(Angle(copy.GetNode().Rotation(), turned), 0.1f) << "its own pose, which lagged, was taken for the while";
    EXPECT_EQ(copy.LocalHitPoint, Vec3(0.1f, 0, 0)) << "not the point of B's own try";
}

TEST_F(SnapMessages, AnAnswerThatComesAfterTheHandHereTookTheObjectLeavesItAsTheHandLeftIt) {
    Guest& c = Join();
    const int id = SpawnSnappedNote();
    for (Guest* guest : {&b, &c}) ASSERT_TRUE(guest->At<SnappableObject>(id).IsSnapped);

    // B asks the owner how the note stands, takes it in its hand and lets it go unsnapped, while the owner is too
    // busy to answer: the owner answers the question, then hands the note over.
    b.Use();
    SnappableObject& note = b.At<SnappableObject>(id);
    note.RequestUpdateFromOwner();
    a.frozen = true;
    Run(0.1s);
    b.Use();
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0, 1, -0.1f});
    b.At<PhysicObject>(id).ForceTransferOwnership();
    note.OnGrabbedCallback(hand);
    ASSERT_FALSE(note.IsSnapped);
    Run(0.1s);
    b.Use();
    note.OnUngrabbedCallback(hand);
    Run(0.2s);
    a.frozen = false;
    Run(0.5s);
    b.Use();
    ASSERT_TRUE(note.IsMine());
    for (Guest* guest : {&a, &b, &c})
        EXPECT_FALSE(guest->At<SnappableObject>(id).IsSnapped) << "the hand let it go unsnapped";
}

TEST_F(SnapMessages, ANoteThatAHandSnapsOntoABoardBeforeItsClientOwnsItLandsThereForEveryone) {
    Guest& c = Join();
    const auto [board, id] = SpawnBoardAndNote({0, 1, 1.95f});

    // B's hand takes the note and lets it go on the board while the owner is too busy to hand it over.
    b.Use();
    SnappableObject& note = b.At<SnappableObject>(id);
    b.At<PhysicObject>(id).ForceTransferOwnership();
    a.frozen = true;
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0, 1, 1.85f});
    note.OnGrabbedCallback(hand);
    Run(0.3s);
    b.Use();
    ASSERT_TRUE(note.IsSnapped);
    ASSERT_FALSE(note.IsMine());
    note.OnUngrabbedCallback(hand);
    Run(0.2s);
    a.frozen = false;
    Run(1s);
    b.Use();
    ASSERT_TRUE(note.IsMine());
    const Vec3 snapped = note.GetNode().Position();
    EXPECT_GT(Distance(snapped, Vec3(0, 1, 1.95f)), 1e-3f) << "the owner's pose from before the hand took it";
    for (Guest* guest : {&a, &b, &c}) {
        const SnappableObject& each = guest->At<SnappableObject>(id);
        EXPECT_TRUE(each.IsSnapped);
        EXPECT_EQ(each.SnapTarget().Get(), &guest->At<room::ToolInstance>(board).GetNode());
        EXPECT_LT(Distance(each.GetNode().Position(), snapped), 1e-3f) << "where the point that B tells puts it";
    }
}

/// Whether the room hands the note over to the one whose hand let go of it before the controller's answer comes, or
/// after.
class HandOverAfterANewMaster : public SnapMessages, public testing::WithParamInterface<bool> {};

TEST_P(HandOverAfterANewMaster, AHandThatLetGoOnABoardAfterTheMasterChangedLeavesTheNoteAlikeForAll) {
    const bool handedOverFirst = GetParam();
    Guest& c = Join();
    const int actorOfB = ActorOf(b), actorOfC = ActorOf(c);
    const int board = Spawn(a, kSnapBoardTemplate, {0, 1, 2});
    a.Use();
    a.At<physics::Body>(board).SetKinematic(true);
    PlaceTheScenesNote({0, 1, 1.95f}, {&a, &b, &c});
    a.Use();
    a.At<physics::Body>(kSceneNote).SetKinematic(true);

    // C's hand takes the scene's note before the board, whose ray finds it; B takes over as master meanwhile, which
    // controls the note from then on and answers C that it is unsnapped. The hand's ray finds the board again.
    c.Use();
    SnappableObject& note = c.At<SnappableObject>(kSceneNote);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0, 1, 1.85f});
    note.OnGrabbedCallback(hand);
    relay::Client& ofB = b.Use();
    ofB.CurrentRoom()->SetMaster(*ofB.CurrentRoom()->FindPlayer(ofB.Me().ActorNumber()));
    Run(0.5s);
    c.Use();
    ASSERT_EQ(c.At<relay::View>(kSceneNote).ControllerActor(), actorOfB);
    ASSERT_TRUE(note.IsSnapped);

    // The hand lets go on the board, and a moment later the room hands the note to C: before B, slow to be heard,
    // answers what C asks then, or after.
    if (handedOverFirst) b.device->delay = 0.5;
    note.OnUngrabbedCallback(hand);
    Run(0.3s);
    b.Use();
    b.At<relay::View>(kSceneNote).TransferOwnership(actorOfC);
    Run(1s);
    b.device->delay = 0.005;
    Run(0.5s);
    c.Use();
    ASSERT_TRUE(note.IsMine());
    EXPECT_EQ(note.IsSnapped, handedOverFirst) << "the snap goes out only from the one who controls the note";
    for (Guest* guest : {&a, &b}) {
        EXPECT_EQ(guest->At<SnappableObject>(kSceneNote).IsSnapped, handedOverFirst)
            << "C's snap stood for C alone, for " << guest->Use().Me().ActorNumber();
    }
}

INSTANTIATE_TEST_SUITE_P(SnapMessages, HandOverAfterANewMaster, testing::Bool());

/// When the room hands the note over to the one whose hand let go of it snapped in place: never, before the
/// controller's answer comes, or after.
enum class HandOver { Never, BeforeTheAnswer, AfterTheAnswer };
class InPlaceAfterANewMaster : public SnapMessages, public testing::WithParamInterface<HandOver> {};

TEST_P(InPlaceAfterANewMaster, AHandThatLetGoInPlaceAfterTheMasterChangedLeavesTheNoteAlikeForAll) {
    const HandOver handOver = GetParam();
    Guest& c = Join();
    const int actorOfB = ActorOf(b), actorOfC = ActorOf(c);
    PlaceTheScenesNote({0, 1, 0}, {&a, &b, &c});
    a.Use();
    a.At<physics::Body>(kSceneNote).SetKinematic(true);

    // C's hand takes the scene's note, far from any surface; B takes over as master meanwhile, which controls the
    // note from then on.
    c.Use();
    SnappableObject& note = c.At<SnappableObject>(kSceneNote);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0.3f, 1.2f, 0});
    note.OnGrabbedCallback(hand);
    relay::Client& ofB = b.Use();
    ofB.CurrentRoom()->SetMaster(*ofB.CurrentRoom()->FindPlayer(ofB.Me().ActorNumber()));
    Run(0.5s);
    c.Use();
    ASSERT_EQ(c.At<relay::View>(kSceneNote).ControllerActor(), actorOfB);
    ASSERT_FALSE(note.IsSnapped);

    // The hand lets go of it snapped where it stands, and the room hands the note to C a moment later, if at all.
    if (handOver == HandOver::BeforeTheAnswer) b.device->delay = 0.5;
    note.GetNode().SetWorldPose(snappedInPlace);
    note.IsSnapped = true;
    note.OnUngrabbedCallback(hand);
    Run(0.3s);
    b.Use();
    if (handOver != HandOver::Never) b.At<relay::View>(kSceneNote).TransferOwnership(actorOfC);
    Run(1s);
    b.device->delay = 0.005;
    Run(0.5s);
    c.Use();
    ASSERT_EQ(note.IsMine(), handOver != HandOver::Never);
    const bool snapped = handOver == HandOver::BeforeTheAnswer;
    EXPECT_EQ(note.IsSnapped, snapped) << "the snap goes out only from the one who controls the note";
    for (Guest* guest : {&a, &b}) {
        EXPECT_EQ(guest->At<SnappableObject>(kSceneNote).IsSnapped, snapped)
            << "C's snap stood for C alone, for " << guest->Use().Me().ActorNumber();
    }
}

INSTANTIATE_TEST_SUITE_P(SnapMessages, InPlaceAfterANewMaster,
                         testing::Values(HandOver::Never, HandOver::BeforeTheAnswer, HandOver::AfterTheAnswer));

TEST_F(SnapMessages, AQuestionWhileTheOwnersHandHoldsTheObjectOverASurfaceIsAnsweredAsTheRoomHasIt) {
    const auto [board, id] = SpawnBoardAndNote({0, 1, 1.95f});

    // A's hand takes its note before the board, whose ray finds the board: the note glides onto it, the hand still
    // holding on, as B asks how the note stands.
    a.Use();
    SnappableObject& note = a.At<SnappableObject>(id);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0, 1, 1.85f});
    note.OnGrabbedCallback(hand);
    Run(0.3s);
    a.Use();
    ASSERT_TRUE(note.IsSnapped);
    b.Use();
    b.At<SnappableObject>(id).RequestUpdateFromOwner();
    Run(0.3s);

    // The hand draws it away from the board again, and lets go of it there.
    a.Use();
    hand.SetPosition({0, 1, 1.3f});
    Run(0.3s);
    a.Use();
    ASSERT_FALSE(note.IsSnapped);
    note.OnUngrabbedCallback(hand);
    Run(0.5s);
    EXPECT_FALSE(b.At<SnappableObject>(id).IsSnapped) << "B kept the snap of a glide that the hand took back";
}

TEST_F(SnapMessages, ANewcomerWhoseHandTookTheObjectOverASurfaceAsItCameInFollowsItOnceLetGoUnsnapped) {
    b.Use();
    session::RestoreState& restore = session::RestoreState::Current();
    restore.isSpawningFinished = false;
    const auto [board, id] = SpawnBoardAndNote({0, 1, 1.95f});

    // B's hand takes A's note before the board, and it glides onto it as B's room is restored: B learns how the note
    // stands and its pose while the hand still holds it.
    b.Use();
    SnappableObject& note = b.At<SnappableObject>(id);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0, 1, 1.85f});
    note.OnGrabbedCallback(hand);
    Run(0.3s);
    b.Use();
    ASSERT_TRUE(note.IsSnapped);
    restore.isSpawningFinished = true;
    restore.OnSessionRestored();
    Run(0.5s);

    // The hand draws it away from the board again and lets go of it; its owner moves it on.
    b.Use();
    hand.SetPosition({0, 1, 1.3f});
    Run(0.3s);
    b.Use();
    ASSERT_FALSE(note.IsSnapped);
    note.OnUngrabbedCallback(hand);
    Run(0.2s);
    a.Use();
    a.At<SnappableObject>(id).GetNode().SetPosition({1, 1, 0});
    Run(1s);
    b.Use();
    EXPECT_LT(Distance(note.GetNode().Position(), Vec3(1, 1, 0)), 0.01f) << "B's copy follows no stream";
}

TEST_F(SnapMessages, AnUnsnapFromTheOneWhomAHandHereOnceTookTheObjectFromCountsOnceItWasThisClients) {
    Guest& c = Join();
    const int id = SpawnNote();

    // B's hand takes A's note and snaps it where it stands; the note becomes B's.
    b.Use();
    SnappableObject& note = b.At<SnappableObject>(id);
    scene::Node& hand = scene::Node::Create("Hand");
    hand.SetPosition({0, 1, -0.1f});
    b.At<PhysicObject>(id).ForceTransferOwnership();
    note.OnGrabbedCallback(hand);
    note.OnUngrabbedCallback(hand);
    b.At<physics::Body>(id).SetKinematic(true);
    note.IsSnapped = true;
    note.TrySnapToTarget();
    Run(0.5s);
    b.Use();
    ASSERT_TRUE(note.IsMine());
    for (Guest* guest : {&a, &c}) ASSERT_TRUE(guest->At<SnappableObject>(id).IsSnapped);

    // Later A takes it back and lets it go unsnapped.
    a.Use();
    SnappableObject& ofA = a.At<SnappableObject>(id);
    scene::Node& handOfA = scene::Node::Create("Hand");
    handOfA.SetPosition({0, 1, -0.1f});
    a.At<PhysicObject>(id).ForceTransferOwnership();
    ofA.OnGrabbedCallback(handOfA);
    Run(0.3s);
    a.Use();
    ofA.OnUngrabbedCallback(handOfA);
    Run(0.5s);
    a.Use();
    ASSERT_TRUE(ofA.IsMine());
    for (Guest* guest : {&a, &b, &c})
        EXPECT_FALSE(guest->At<SnappableObject>(id).IsSnapped) << guest->Use().Me().ActorNumber();
}

TEST_F(SnapMessages, AQuestionThatItsAddresseeLeftUnansweredIsAskedOfTheNextOwner) {
    Guest& c = Join();
    const int id = SpawnSnappedNote();
    ASSERT_TRUE(b.At<SnappableObject>(id).IsSnapped);

    // C, which came back without the note's state, asks its owner, who is no longer heard; the new master takes the
    // note over before anybody hears that the owner went.
    c.Use();
    SnappableObject& onC = c.At<SnappableObject>(id);
    onC.ExecuteUnsnap();
    a.device->cutOff = true;
    onC.RequestUpdateFromOwner();
    Run(0.3s);
    relay::Client& ofB = b.Use();
    ofB.CurrentRoom()->SetMaster(*ofB.CurrentRoom()->FindPlayer(ofB.Me().ActorNumber()));
    Run(0.3s);
    b.Use();
    b.At<relay::View>(id).TransferOwnership(ofB.Me().ActorNumber());
    Run(0.5s);
    EXPECT_TRUE(c.At<SnappableObject>(id).IsSnapped) << "the new owner answers";
}

TEST_F(SnapMessages, AQuestionForThePoseThatAMasterWhoWentUnheardLeftUnansweredIsAskedOfTheNextMaster) {
    Guest& c = Join();
    for (Guest* guest : {&a, &b, &c}) {
        guest->Use();
        scene::Node& note = scene::Instantiate(scene::FindTemplate(kSnapNoteTemplate), {.pose = Pose{{0, 1, 0}, {}}});
        ASSERT_TRUE(note.Get<relay::View>()->SetId(kSceneNote));
    }
    Run(0.5s);
    Heard onC;
    c.Use();
    Listen(c.At<SnapSyncPhoton>(kSceneNote), onC);

    // C asks the master, which controls the scene's note, for its pose; the master is no longer heard, and B takes
    // over before it answers.
    a.device->cutOff = true;
    c.Use();
    c.At<SnapSyncPhoton>(kSceneNote).Send_RequestLatestTransformToOwner();
    Run(0.3s);
    relay::Client& ofB = b.Use();
    ofB.CurrentRoom()->SetMaster(*ofB.CurrentRoom()->FindPlayer(ofB.Me().ActorNumber()));
    Run(0.5s);
    a.device->cutOff = false;
    Run(1s);
    EXPECT_FALSE(a.Use().IsMaster());
    EXPECT_GE(onC.poses, 1) << "the new master answers";
}

TEST_F(SnapMessages, OnlyTheOneWhoControlsTheObjectTellsItsPoseAndAQuestionToAnotherGoesToTheNewOwner) {
    Guest& c = Join();
    Heard onA, onC;
    const int id = SpawnNoteAndListen(onA, c, onC);
    const int actorOfA = ActorOf(a), actorOfC = ActorOf(c);

    // While A is too busy to answer, B takes the note, and C asks A where it stands: A hands the note to B first, and
    // answers nothing after, which it would from its own copy, where B's pose may not have come yet. C asks B.
    b.Use();
    b.At<PhysicObject>(id).ForceTransferOwnership();
    a.frozen = true;
    Run(0.2s);
    c.Use();
    c.At<SnapSyncPhoton>(id).Send_RequestLatestTransformToOwner();
    Run(0.2s);
    a.frozen = false;
    Run(0.5s);
    b.Use();
    ASSERT_TRUE(b.At<SnappableObject>(id).IsMine());
    EXPECT_EQ(onC.poses, 1) << "B's answer only";

    // A question that reaches A once the note is B's, as one sent before its sender heard of the hand-over, goes
    // unanswered.
    c.Use();
    c.At<relay::View>(id).Call(relay::Actor{actorOfA}, "Receive_RequestLatestTransform", actorOfC);
    Run(0.5s);
    EXPECT_EQ(onC.poses, 1);
}

}  // namespace
}  // namespace atrium::objects::test

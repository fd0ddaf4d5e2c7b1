/*
 * Plays the shared objects of a room between two or more apps: poses, bodies, animators, parents,
 * tool identities, slider values, ownership and toggles. Guest `a` creates the room and is its
 * master; `b` is there from the start, and later guests show what a latecomer is given. Typically
 * a test acts on one app, lets time pass with `Run` and reads the outcome on another. `At` and
 * `NodeAt` switch the current app as a side effect, which matters to any `Current()`, registry or
 * scene call that follows.
 */
#include <cmath>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Scenes.h"
#include "world/room/location/AssetToggleState.h"
#include "world/room/location/PhotonViewGroupSetter.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/sync/PhotonSyncFloatObservable.h"
#include "world/room/tests/Party.h"
#include "world/room/tools/ToolInstance.h"
#include "world/room/tools/ToolRegistry.h"
#include "world/room/views/PhotonAnimatorView.h"
#include "world/room/views/PhotonRigidbodyView.h"
#include "world/room/views/PhotonTransformView.h"
#include "world/room/views/RigidInterpolation.h"

namespace atrium::room {
namespace {

using namespace std::chrono_literals;

using relay::Pack;
using scene::Node;

/// Shows its detail only while its parent leaves it a size at which it can be seen.
struct Detail : scene::Component, IDisableOnResize {
    bool shown = true;
    void Disable() override { shown = false; }
    void Enable() override { shown = true; }
};

/// Counts the first poses that its view is sent.
struct Greetings : scene::Component {
    int count = 0;
    void OnCreate() override {
        // The pose itself is ignored; only the arrival of the call counts.
        Require<relay::View>()->Bind(model::remote_call::kTransformInit, this, [this](Vec3, Quat, Vec3) { ++count; });
    }
};

class SharedObjects : public test::Party {
protected:
    void Furnish() override {
        const auto tool = [](Node& node) {
            AddTransformView(node);
            node.Add<ToolInstance>();
        };
        // `tool` is captured by value, because the template is used long after `Furnish` has
        // returned.
        scene::RegisterTemplate("Note", [=](Node& node) {
            tool(node);
            node.Add<Greetings>();
            node.Add<Detail>();
            node.Add<VRParentContainer>();
            node.Add<PhotonViewGroupSetter>();
        });
        scene::RegisterTemplate("Board", [=](Node& node) {
            tool(node);
            // A note that is attached to the board lands under `Surface`, two levels down, and not
            // under the root that carries the view.
            node.Add<Parentable>().targetObject = node.AddChild("Frame").AddChild("Surface", {0, 1, 0});
        });
        scene::RegisterTemplate("Slider", [](Node& node) {
            // With `Request`, the owner's `OnRequestOwnership` is raised; a view set to `TakeOver`
            // would change hands without it.
            node.Add<relay::View>().ownership = relay::Ownership::Request;
            node.Add<PhotonSyncFloatObservable>();
        });
        scene::RegisterTemplate("Ball", [](Node& node) {
            node.Add<relay::View>();
            physics::AddSphereCollider(node, 0.1f);
            // Without gravity the ball moves only by the velocity that a test gives it, so its
            // expected place is easy to work out.
            node.Add<physics::Body>().useGravity = false;
            node.Add<PhotonRigidbodyView>();
        });
        scene::RegisterTemplate("Puppet", [](Node& node) {
            node.Add<relay::View>();
            Node& body = node.AddChild("Body");
            // "Wave" starts at weight 0, so a 0.75 seen on another client must have travelled
            // there.
            body.Add<scene::Animator>().layers = {{.name = "Base", .weight = 1}, {.name = "Wave", .weight = 0}};
            auto& motion = body.Add<PhotonAnimatorView>();
            motion.SetParameterSynchronized("Speed", PhotonAnimatorView::SynchronizeType::Continuous);
            motion.SetParameterSynchronized("Jump", PhotonAnimatorView::SynchronizeType::Continuous);
            motion.SetLayerSynchronized(1, PhotonAnimatorView::SynchronizeType::Continuous);
        });
        scene::RegisterTemplate("Curtain", [](Node& node) {
            node.Add<relay::View>();
            node.Add<AssetToggleState>().toggleObjects = {node.AddChild("Cloth")};
        });
    }
    int SpawnTool(const std::string& name, Vec3 position = {}) { return Spawn(a, name, position, Pack(0)); }

    // Initialised in this order, `a` becomes actor 1 and `b` actor 2. The base is complete by then
    // and the object already counts as a `SharedObjects`, so `Join` calls the `Furnish` above; an
    // override in a class derived further would not run yet.
    Guest& a = Join();
    Guest& b = Join();
};

TEST(ScrewInterp, WhatTurnsAboutAPivotStaysOnItsCircle) {
    const Vec3 pivot{40, 0, -7};
    // The path leads from one unit ahead of the pivot to one unit right of it, with a rise of 1.
    // Halfway, the point must be at 45 degrees, still one unit from the axis and 0.5 up; a
    // straight blend would cut the corner at about 0.71 units.
    const Pose from{pivot + kForward, {}}, to{pivot + kRight + kUp, Euler(0, 90, 0)};
    for (float t : {0.f, 0.5f, 1.f}) {
        const Pose pose = RigidInterpolation::ScrewInterp(from, to, t);
        EXPECT_LT(Distance(pose.position, pivot + Euler(0, 90 * t, 0) * kForward + kUp * t), 1e-4f) << t;
    }
    // For a shift of 2 with a turn of only 0.2 degrees, the pivot would lie about 573 units away
    // and the arc would bulge by about 0.0009. The exact comparison therefore asks for the plain
    // midpoint.
    EXPECT_EQ(RigidInterpolation::ScrewInterp({}, {{2, 0, 0}, Euler(0, 0.2f, 0)}, 0.5f).position, kRight);
}

TEST_F(SharedObjects, AMoveIsFollowedSmoothlyAndThenCostsNoWrites) {
    const int note = SpawnTool("Note");
    a.NodeAt(note).SetPosition({2, 0, 0});
    int framesOnTheWay = 0;
    for (int frame = 0; frame < 50; ++frame) {
        Run(0.02s);
        // Counts frames with x between 0.05 and 1.95, neither at the start nor at the goal. A jump
        // would give none.
        framesOnTheWay += std::abs(b.NodeAt(note).Position().x - 1) < 0.95f;
    }
    EXPECT_GE(framesOnTheWay, 5);
    EXPECT_NEAR(b.NodeAt(note).Position().x, 2, 0.001f);

    // Taken once the note has arrived, so that a pose written again at rest would show as a higher
    // count.
    const uint32_t moves = b.NodeAt(note).MoveCount();
    Run(1s);
    EXPECT_EQ(b.NodeAt(note).MoveCount(), moves);

    // Its view wrote nothing at rest; a move after that is sent again, a turn alone too.
    a.NodeAt(note).SetPosition({3, 0, 0});
    Run(1s);
    EXPECT_NEAR(b.NodeAt(note).Position().x, 3, 0.001f);
    a.NodeAt(note).SetRotation(Euler(0, 90, 0));
    Run(1s);
    EXPECT_LT(Angle(b.NodeAt(note).Rotation(), Euler(0, 90, 0)), 0.5f);
}

TEST_F(SharedObjects, AnAnimatorsMarkedParametersAndLayersFollowItsOwnerAndALatecomerGetsThem) {
    const int puppet = Spawn(a, "Puppet");
    scene::Animator& mine = a.At<scene::Animator>(puppet);
    mine.SetFloat("Speed", 2.5f);
    mine.SetFloat("Unmarked", 7);
    mine.layers[1].weight = 0.75f;
    Run(0.5s);
    scene::Animator& theirs = b.At<scene::Animator>(puppet);
    EXPECT_EQ(theirs.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(theirs.GetFloat("Unmarked"), 0) << "only what is marked travels";
    EXPECT_EQ(theirs.layers[1].weight, 0.75f);
    // The speed does not change after c joins, so c must be given the 2.5 without a new change by
    // the owner.
    Guest& c = Join();
    Run(1s);
    EXPECT_EQ(c.At<scene::Animator>(puppet).GetFloat("Speed"), 2.5f);

    // A follower's own change does not travel; the owner's next one overrides it.
    theirs.SetFloat("Speed", 9);
    Run(0.5s);
    EXPECT_EQ(a.At<scene::Animator>(puppet).GetFloat("Speed"), 2.5f);
    a.At<scene::Animator>(puppet).SetFloat("Speed", 1);
    Run(0.5s);
    EXPECT_EQ(b.At<scene::Animator>(puppet).GetFloat("Speed"), 1);
}

TEST_F(SharedObjects, ANewcomerTakesThePoseOfTheOwnerAndNotOfOneWhoOwnedItWhenItCame) {
    const int note = SpawnTool("Note");
    b.At<relay::View>(note).RequestOwnership();
    b.NodeAt(note).SetPosition(kUp);
    Run(0.5s);
    // Slow to hear that the note was taken from it, b still greets the newcomer with where it left the note.
    b.device->delay = 1;
    Guest& c = Join();
    // The takeover is timed to come shortly before b's late greeting, and b learns of it only
    // after sending that.
    Run(2.8s);
    a.At<relay::View>(note).RequestOwnership();
    a.NodeAt(note).SetPosition(2.f * kUp);
    Run(3s);
    // The right height is 2, where a put the note; b's greeting carries 1.
    for (Guest* guest : {&a, &b, &c}) EXPECT_NEAR(guest->NodeAt(note).Position().y, 2, 0.001f);
}

TEST_F(SharedObjects, APoseKeptInTheRoomsBufferGreetsANewcomerAtOnceUntilItIsTakenAway) {
    const int note = SpawnTool("Note");
    a.NodeAt(note).SetPosition(kUp);
    Run(1s);
    a.At<PhotonTransformView>(note).SendInitBuffered();
    Run(0.2s);
    Guest& c = Join();
    Run(1s);
    // One second is less than the usual 2.5 s before a greeting, so this pose can only have come
    // from the buffer.
    EXPECT_EQ(c.At<Greetings>(note).count, 1);

    a.At<PhotonTransformView>(note).SendInitBuffered(false);
    Run(0.2s);
    Guest& d = Join();
    Run(1s);
    EXPECT_EQ(d.At<Greetings>(note).count, 0);
    Run(2s);
    EXPECT_EQ(d.At<Greetings>(note).count, 1) << "greeted after 2.5 s as any newcomer";
}

TEST_F(SharedObjects, ABodyFollowsItsOwners) {
    const int ball = Spawn(a, "Ball");
    a.At<physics::Body>(ball).SetVelocity(kRight);
    Run(1s);
    // The owner's ball has covered about 1 unit by now. The follower may trail behind, so half of
    // that is enough until the ball stops.
    EXPECT_GT(b.NodeAt(ball).Position().x, 0.5f);
    a.At<physics::Body>(ball).SetVelocity({});
    Run(1s);
    EXPECT_NEAR(b.NodeAt(ball).Position().x, 1, 0.05f);
}

TEST_F(SharedObjects, OnlyABodysControllerSaysWhereItStarts) {
    const int ball = Spawn(a, "Ball");
    Guest& c = Join();
    Run(2s);
    // b does not control the ball, so neither a nor c may accept the start at (9, 9, 9) that it
    // announces.
    b.At<relay::View>(ball).Call(relay::Target::Others, model::remote_call::kRigidBodyInit, Vec3{9, 9, 9}, Quat(),
                                 Vec3(1));
    float farthest = 0;
    // Measured in each frame, since a ball that jumped away and was pulled back by the controller
    // would look right at the end.
    for (int frame = 0; frame < 25; ++frame) {
        Run(0.02s);
        for (Guest* guest : {&a, &c}) farthest = std::max(farthest, Length(guest->NodeAt(ball).Position()));
    }
    EXPECT_LT(farthest, 0.01f);
}

TEST_F(SharedObjects, ANoteRidesOnItsBoardForEveryoneAndForLatecomers) {
    const int board = SpawnTool("Board"), note = SpawnTool("Note", {0.5f, 1, 0});
    a.At<VRParentContainer>(note).AddParent(a.NodeAt(board));
    Run(0.2s);
    // The note at (0.5, 1, 0) sits 0.5 to the right of the surface at (0, 1, 0). With the board 3
    // further along z, it has to be at (0.5, 1, 3) for everyone.
    a.NodeAt(board).SetPosition({0, 0, 3});
    Guest& c = Join();
    Run(3s);

    const int id = a.At<ToolInstance>(note).toolInstanceId;
    for (Guest* guest : {&a, &b, &c}) {
        const Node& node = guest->NodeAt(note);
        EXPECT_EQ(node.name, fmt::format("Note || {}", id));
        EXPECT_EQ(ToolRegistry::FindToolInstance(id), &node);
        EXPECT_EQ(node.Parent()->name, "Surface");
        EXPECT_LT(Distance(node.Position(), {0.5f, 1, 3}), 0.01f);
    }
    // b spawned neither object and did not attach the note, yet its detach has to reach the
    // others, c included.
    b.At<VRParentContainer>(note).RemoveParent();
    Run(0.3s);
    EXPECT_FALSE(c.NodeAt(note).Parent());
    EXPECT_TRUE(c.At<PhotonTransformView>(note).IsEnabled());
}

TEST_F(SharedObjects, ANoteHidesItsDetailWhileItsBoardMakesItTiny) {
    const int board = SpawnTool("Board"), note = SpawnTool("Note", {0.5f, 1, 0});
    Run(0.2s);
    a.At<VRParentContainer>(note).AddParent(a.NodeAt(board));
    Run(0.2s);
    // The steps cross the limit in both directions, starting from a visible note. They place it
    // somewhere between 0.005 and 0.5, and halving the size must not hide anything.
    for (auto [scale, shown] : {std::pair{0.005f, false}, {1.f, true}, {0.5f, true}, {0.001f, false}}) {
        a.NodeAt(board).SetLocalScale(Vec3(scale));
        Run(0.1s);
        EXPECT_EQ(a.At<Detail>(note).shown, shown) << scale;
    }
}

TEST_F(SharedObjects, ALatecomerGetsTheIdentitiesAfterASecond) {
    const int board = SpawnTool("Board");
    const std::string named = fmt::format("Board || {}", a.At<ToolInstance>(board).toolInstanceId);
    Guest& c = Join();
    // `Join` has already run 0.2 s since c asked to enter, so this check falls at about 0.8 s and
    // the next at about 1.2 s, on either side of the second.
    Run(0.6s);
    EXPECT_NE(c.NodeAt(board).name, named) << "the newcomer is let load first";
    Run(0.4s);
    EXPECT_EQ(c.NodeAt(board).name, named);
}

TEST_F(SharedObjects, ANoteStaysOnADrawnLineThatEachClientFindsByItsId) {
    // Lines are no views: each client keeps its own, and finds it by the id that they share.
    struct Line : scene::Component, IParentable {
        Node& GetParentObject() override { return GetNode(); }
        bool IsDrawnLine() const override { return true; }
    };
    constexpr int kLineId = 7;
    for (Guest* guest : {&a, &b}) {
        guest->Use();
        Node& line = Node::Create(fmt::format("VRLine_{}", kLineId));
        line.SetPosition({1, 1, 0});
        line.Add<Line>();
        auto& container = line.Add<VRParentContainer>();
        container.myChildType = model::VRParentObjectType::Line;
        container.myChildId = kLineId;
        // Registered in the app made current above, so each client's lookup returns its own line.
        // An id other than 7 gives an empty reference.
        ParentLookups::Current().byType[model::VRParentObjectType::Line] = [line = Ref(&line)](int id) {
            return id == kLineId ? line : Ref<Node>();
        };
    }
    const int note = SpawnTool("Note", {1.2f, 1, 0});
    a.Use();
    a.At<VRParentContainer>(note).AddParent(scene::FindNode("VRLine_7"));
    Run(0.5s);
    b.Use();
    const Ref<Node> line = scene::FindNode("VRLine_7");
    // Only b's line is moved, from y = 1 to y = 3. b's note, 0.2 to the right of the line, can
    // reach (1.2, 3, 0) only as a child of b's own line.
    line->SetPosition({1, 3, 0});
    EXPECT_EQ(b.NodeAt(note).Parent(), line);
    EXPECT_LT(Distance(b.NodeAt(note).Position(), {1.2f, 3, 0}), 0.01f);
}

TEST_F(SharedObjects, AnArrayUpdateAttachesUpToItsShortestColumn) {
    const int board = SpawnTool("Board"), note = SpawnTool("Note");
    // The path names `Frame` and not the board's usual `Surface`, so the outcome shows that the
    // order's path was followed.
    const ParentOrder order{.childId = a.At<VRParentContainer>(note).ChildId(),
                            .parentId = a.At<ToolInstance>(board).toolInstanceId,
                            .parentPath = "/Board/Frame",
                            .isParent = true,
                            .localScale = Vec3(1)};
    // The first order holds only defaults, with child id 0, and must not keep the second from
    // being carried out. The last argument is b's actor number.
    a.At<VRParentSyncPhoton>(note).Send_ArrayParentUpdate({{}, order}, 2);
    const Value none = Value::Array();
    // A raw event with two entries in its first column and none in the other eight. The shortest
    // column has length 0, so no row may be read from it.
    a.Use().Raise(152, Pack(std::vector{1, 2}, none, none, none, none, none, none, none, none, 2000, 2));
    Run(1s);
    EXPECT_EQ(b.NodeAt(note).Parent()->name, "Frame");
}

TEST_F(SharedObjects, OnlyTheMasterOrTheSpawnDataNamesATool) {
    const int note = Spawn(a, "Note", {}, Pack(0, 0, 0, 0, R"({"tid":5,"tt":7})"));
    // The spawn data gives only `tid` and `tt`; the other fields come out with their defaults.
    EXPECT_EQ(b.At<ToolInstance>(note).GetConfig(), R"({"tid":5,"nid":0,"tt":7,"cdt":0,"ct":"","own":""})");

    Guest& c = Join();
    // With the master frozen, nobody entitled to it can name the next tool, so an id seen on c
    // could only come from b's call.
    a.frozen = true;
    const int forged = Spawn(b, "Note", {}, Pack(0));
    b.At<relay::View>(forged).Call(relay::Target::Others, model::remote_call::kToolIdentity, R"({"tid":6})");
    Run(0.3s);
    EXPECT_FALSE(c.At<ToolInstance>(forged).HasId());
}

TEST_F(SharedObjects, ANewToolTakesNoIdThatARestoredOneHoldsAndOnlyTheHolderGivesItUp) {
    a.Use();
    Node &fresh = Node::Create("Fresh"), &restored = Node::Create("Restored"), &stray = Node::Create("Stray");
    auto& old = restored.Add<ToolInstance>();
    // A saved id that happens to be the engine's id of the next tool's node.
    old.toolInstanceId = fresh.Id();
    ToolRegistry::RegisterToolInstance(old);
    auto& made = fresh.Add<ToolInstance>();
    ToolRegistry::RegisterToolInstance(made);
    // The id of its own node is taken, so the fresh tool must get another one, and both tools must
    // stay findable.
    EXPECT_NE(made.toolInstanceId, old.toolInstanceId);
    EXPECT_EQ(ToolRegistry::FindToolInstance(old.toolInstanceId), &restored);
    EXPECT_EQ(ToolRegistry::FindToolInstance(made.toolInstanceId), &fresh);

    auto& copy = stray.Add<ToolInstance>();
    copy.toolInstanceId = old.toolInstanceId;
    // `copy` has the same id but was never registered, so taking it out must leave `restored` in
    // its place.
    ToolRegistry::UnregisterToolInstance(copy);
    EXPECT_EQ(ToolRegistry::FindToolInstance(old.toolInstanceId), &restored);
    restored.DestroyNow();
    // `fresh.Id()` is the id that `restored` held. It leads nowhere now, as `fresh` itself is
    // registered under a different one.
    EXPECT_FALSE(ToolRegistry::FindToolInstance(fresh.Id()));
}

TEST_F(SharedObjects, ABurstOfValuesSendsItsLastAndMalformedOnesAreDropped) {
    const int slider = Spawn(a, "Slider");
    std::vector<float> received;
    b.At<ISyncFloat>(slider).OnValueReceived.Add([&](float value) { received.push_back(value); });
    // b does not own the slider, so its 9 ends at the `IsMine` test in `Send_Value`.
    b.At<ISyncFloat>(slider).Send_Value(9);
    // Nor is a value believed from one who does not control the slider.
    Guest& c = Join();
    c.Use().Raise(model::PhotonEvents::SendUpdate, Pack(slider, 7.f));
    // The values come 0.2 s apart, less than the half second of quiet, so each cancels the wait of
    // the one before. Only 3 is sent, during the last `Run`.
    for (float value : {1.f, 2.f, 3.f}) {
        a.At<ISyncFloat>(slider).Send_Value(value);
        Run(0.2s);
    }
    // No data at all, no value, text in place of a number, and a value that is not a number. All
    // come from the slider's controller, so only their content can be the reason to drop them.
    for (const Value::Array& data : {Pack(), Pack(slider), Pack(slider, "1"), Value::Array{slider, NAN}}) {
        a.Use().Raise(model::PhotonEvents::SendUpdate, data);
    }
    Run(1s);
    EXPECT_EQ(received, std::vector{3.f});
}

TEST_F(SharedObjects, AnOwnershipRequestLapsesOrEndsWithTheTransfer) {
    const int slider = Spawn(a, "Slider");
    int requests = 0;
    a.At<ISyncFloat>(slider).OnRequestOwnership.Add([&] { ++requests; });
    // The request at 0 s goes out, the next four are swallowed, and a second goes out once five
    // seconds have passed. The subscriber only counts and hands nothing over, so no transfer ends
    // a request early.
    for (int second = 0; second < 7; ++second) {
        b.At<ISyncFloat>(slider).RequestOwnership();
        Run(1s);
    }
    EXPECT_EQ(requests, 2);

    // Handed to someone else, the slider ends the request: it may ask the new owner at once.
    Guest& c = Join();
    const int newOwner = c.Use().Me().ActorNumber();
    a.At<relay::View>(slider).TransferOwnership(newOwner);
    Run(0.3s);
    for (Guest* guest : {&a, &c}) EXPECT_TRUE(guest->At<relay::View>(slider).HasOwner());
    int asked = 0;
    c.At<ISyncFloat>(slider).OnRequestOwnership.Add([&] { ++asked; });
    // b's last request is less than five seconds old, so without the reset in
    // `OnOwnershipTransfered` this one would be swallowed.
    b.At<ISyncFloat>(slider).RequestOwnership();
    Run(0.3s);
    EXPECT_EQ(asked, 1);
}

TEST_F(SharedObjects, ARefusedTransferEndsTheRequest) {
    // A fixed object that the room holds: a quick transfer to anyone but the master is refused.
    const int dial = Spawn(a, "Slider");
    // The mode is a field of each client's own view, so it is set on both.
    for (Guest* guest : {&a, &b}) guest->At<relay::View>(dial).ownership = relay::Ownership::Fixed;
    a.At<relay::View>(dial).TransferOwnership(relay::kRoomActor);
    Run(0.3s);
    // As the room holds the dial, `RequestOwnership` takes the quick way in spite of `Fixed`. The
    // second attempt follows after 0.3 s, well within the lapse time, so its log line shows that
    // the refusal closed the first.
    for (int ask = 1; ask <= 2; ++ask) {
        b.At<ISyncFloat>(dial).RequestOwnership();
        Run(0.3s);
        EXPECT_EQ(b.log.Count("Quick ownership transfer"), ask);
    }
    EXPECT_EQ(b.At<relay::View>(dial).OwnerActor(), relay::kRoomActor);
    EXPECT_FALSE(b.At<relay::View>(dial).HasOwner());
}

TEST_F(SharedObjects, ALatecomerGetsTheToggles) {
    const int curtain = Spawn(a, "Curtain");
    b.At<AssetToggleState>(curtain).Hide();
    // The lists have nine entries while the curtain toggles a single object. They must not upset
    // the state that a holds and that c is given.
    b.At<relay::View>(curtain).Call(relay::Target::Others, model::remote_call::kAssetToggleState, false,
                                    std::vector(9, false), std::vector(9, 1.f));
    Guest& c = Join();
    Run(0.3s);
    for (Guest* guest : {&a, &b, &c}) EXPECT_FALSE(guest->NodeAt(curtain).Find("Cloth")->IsActive());
}

TEST_F(SharedObjects, AnIndividualGroupKeepsMovesFromTheOthers) {
    const int note = Spawn(b, "Note");
    b.At<PhotonViewGroupSetter>(note).SetSyncIndividual();
    // b is actor 2, and its individual group has the same number.
    EXPECT_EQ(b.At<relay::View>(note).group, 2);
    b.NodeAt(note).SetPosition(kUp);
    Run(0.5s);
    // a does not get the moves of that group, so its note stays at the origin, where it was
    // spawned.
    EXPECT_EQ(a.NodeAt(note).Position(), Vec3());
}

}  // namespace
}  // namespace atrium::room

/*
 * Checks components, nodes, scenes, tweens, resources and the animator by driving a `Stage` frame
 * by frame. Hooks and callbacks write words into a shared diary, and a test compares the text with
 * the order it expects; taking the text also empties it, so each check covers what happened since
 * the last. `Probe` stands in for an ordinary component, with a reaction that lets a test
 * interfere from inside a hook. The tests on moves count notifications instead, and there the
 * moments at which a position is read are part of what is tested.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "platform/scene/Animator.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "tests/stage/Stage.h"

namespace atrium::scene {
namespace {

using namespace test;
using testing::ElementsAre;

struct Diary {
    /// What was written since the last call.
    static std::string Take() { return std::exchange(Slot<Diary>().text, {}); }
    // The space goes in front of a word and only when there is text, so the result compares with a
    // plain string without trimming.
    static void Write(const std::string& word) { Slot<Diary>().text += (Slot<Diary>().text.empty() ? "" : " ") + word; }
    std::string text;
};

class Probe : public Component {
public:
    std::string name;
    int order = 0;
    float level = 0;
    Ref<Node> friendNode;
    std::function<void(std::string_view)> react;

    // The animator test drives `level` by its name and the copying test follows `friendNode`, so
    // both have to be listed.
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(name, level, friendNode); }
    // The word is taken by value because it must outlive the wait; a reference could dangle by the
    // time the task resumes.
    Task<> Note(double seconds, std::string word) {
        co_await Seconds(seconds);
        Diary::Write(word);
    }

private:
    void OnCreate() override { _note("create"); }
    void OnEnable() override { _note("enable"); }
    void OnStart() override { _note("start"); }
    void OnFixedUpdate() override { _note("fixed"); }
    void OnUpdate() override { _note("update"); }
    void OnLateUpdate() override { _note("late"); }
    void OnEndOfFrame() override { _note("end"); }
    void OnDisable() override { _note("disable"); }
    void OnDestroy() override { _note("destroy"); }
    // Any level other than 0 refuses, which gives `MayRefuseToQuit` its switch.
    bool OnQuitRequest() override { return level == 0; }
    int Order() const override { return order; }

    void _note(const char* hook) {
        // A probe without a name stays out of the diary but still reacts, so helpers do not
        // clutter the expected text.
        if (!name.empty()) Diary::Write(name + "." + hook);
        if (react) react(hook);
    }
};

Probe& AddProbe(Node& node, std::string name = {}, int order = 0) {
    // Name and order are set in the callback given to `Add`, so that the create hook can already
    // write the name.
    return node.Add<Probe>([&](Probe& probe) {
        probe.name = name;
        probe.order = order;
    });
}

TEST(Component, HooksRunInOrder) {
    Stage stage;
    Node& root = Build("Root", [](Node& root) {
        AddProbe(root, "a");
        AddProbe(root.AddChild("Child"), "b", -1);
        Node& asleep = root.AddChild("Asleep");
        asleep.SetActive(false);
        AddProbe(asleep, "never");
    });
    // The child comes first because its order, -1, is below the root's 0. The probe on the
    // inactive node is not even created.
    EXPECT_EQ(Diary::Take(), "b.create b.enable a.create a.enable");

    // Switched off before the first frame, so this probe has no start and no frame hooks.
    root.Find("Child")->Get<Probe>()->SetEnabled(false);
    // Takes effect at the end of the frame, which is why the root's probe still goes through a
    // whole one.
    root.Destroy();
    Ref<Probe> probe = root.Get<Probe>();
    stage.Step();
    // The destroy hooks follow the tree, root first, and not the order that ruled creation. The
    // child was disabled earlier and so notes only its destruction.
    EXPECT_EQ(Diary::Take(), "b.disable a.start a.fixed a.update a.late a.end a.disable a.destroy b.destroy");
    EXPECT_THROW(probe->IsEnabled(), MissingReference);
}

TEST(Component, AThrowOrADestructionInAHookCostsNobodyElse) {
    Stage stage;
    stage.log.ExpectException("is not set (in Probe of Faulty)");
    Probe& faulty = AddProbe(Node::Create("Faulty"));
    faulty.react = [&](std::string_view hook) {
        // `friendNode` is not set, so using it throws in the middle of the hook.
        if (hook == "update") faulty.friendNode->SetActive(true);
    };
    Ref<Node> parent = Node::Create("Parent");
    AddProbe(parent->AddChild("Child")).react = [&](std::string_view hook) {
        if (hook == "update") parent->Children()[0]->DestroyNow();
        // Destruction within destruction: the child's probe is already dying and no longer counts
        // as created, so the parent's tree yields no component to retire and is buried at once.
        // The function running here lives in that probe, whose memory lasts until the frame is
        // cleaned up.
        if (hook == "destroy") parent->DestroyNow();
    };
    AddProbe(Node::Create("Last"), "last");
    stage.Step();
    EXPECT_FALSE(parent);
    // The last probe gets the rest of its frame although one before it threw and another took its
    // own tree down.
    EXPECT_THAT(Diary::Take(), testing::EndsWith("last.update last.late last.end"));
    EXPECT_EQ(stage.log.Errors().size(), 1u);
}

/// Notes in the diary when it is asked ahead, and when its update runs.
struct Asker : Component {
    std::string name;
    // Asked for in the constructor, because the list entry copies the flag when the component is
    // enlisted.
    Asker() { AskAhead(); }
    void OnAskAhead(int step) const noexcept override { Diary::Write(fmt::format("{}.ask{}", name, step)); }
    void OnUpdate() override { Diary::Write(name + ".update"); }
};

TEST(Component, OneThatAsksAheadIsAskedBeforeItsHookAndNeverOnceItHasLeft) {
    Stage stage;
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h",
                                            "i", "j", "k", "l", "m", "n", "o", "p"};
    std::vector<Ref<Node>> nodes;
    for (const std::string& name : names) {
        nodes.push_back(Node::Create(name));
        nodes.back()->Add<Asker>([&](Asker& asker) { asker.name = name; });
    }
    const auto words = [] {
        std::vector<std::string> words;
        std::istringstream diary(Diary::Take());
        for (std::string word; diary >> word;) words.push_back(word);
        return words;
    };
    // Gives the number of words when the word is missing, so a missing one compares as later than
    // any other.
    const auto at = [](const std::vector<std::string>& words, const std::string& word) {
        return std::ranges::find(words, word) - words.begin();
    };
    stage.Step();
    // Drops the notes of the frame in which they start, to look at an ordinary one.
    Diary::Take();
    stage.Step();
    std::vector<std::string> frame = words();
    // Each is asked step after step, the last before its hook; those far enough down the list at every step.
    int asked = 0, askedAtEachStep = 0;
    for (const std::string& name : names) {
        const ptrdiff_t update = at(frame, name + ".update");
        ASSERT_LT(update, ptrdiff_t(frame.size())) << name;
        // Below any position, so that an ask at the very front of the frame passes too.
        ptrdiff_t before = -1;
        int steps = 0;
        for (int step = Component::kAskSteps - 1; step >= 0; --step) {
            const ptrdiff_t ask = at(frame, fmt::format("{}.ask{}", name, step));
            // Those near the head of the list have nobody far enough in front of them to ask on
            // their behalf.
            if (ask == ptrdiff_t(frame.size())) continue;
            EXPECT_LT(before, ask) << name << step;
            EXPECT_LT(ask, update) << name << step;
            before = ask;
            ++steps;
        }
        asked += steps > 0;
        askedAtEachStep += steps == Component::kAskSteps;
    }
    // Loose bounds that do not tie the test to the stride. With a stride of 3 and nothing else in
    // the list, 13 of the 16 are asked at least once.
    EXPECT_GE(asked, 8);
    EXPECT_GE(askedAtEachStep, 4);

    // One that leaves in the hook of another is not asked from then on.
    AddProbe(*nodes[0], "killer", -1).react = [&](std::string_view hook) {
        if (hook == "update") nodes.back()->DestroyNow();
    };
    stage.Step();
    frame = words();
    // The search starts at the killer's update, since an ask before that moment would be in order.
    const auto gone = frame.begin() + at(frame, "killer.update");
    EXPECT_TRUE(std::find_if(gone, frame.end(), [](const std::string& word) { return word.starts_with("p.ask"); }) ==
                    frame.end() &&
                std::ranges::count(frame, "p.update") == 0);
    // Now the last one alive, it is still asked: the blank place behind it does not disturb the
    // others.
    EXPECT_LT(at(frame, "o.ask0"), at(frame, "o.update"));
}

struct Pauser : Component {
    int updates = 0;
    void OnUpdate() override { ++updates; }
    using Component::WantUpdates;
};

TEST(Component, OneThatDoesWithoutUpdatesForAWhileGetsThemAgainOnlyWhileEnabled) {
    Stage stage;
    auto& pauser = Node::Create("Pauser").Add<Pauser>();
    pauser.WantUpdates(false);  // before it has started
    stage.Step(2);
    EXPECT_EQ(pauser.updates, 0);
    // It has started and is enabled, so it joins the list at once and gets both of the next
    // updates.
    pauser.WantUpdates(true);
    stage.Step(2);
    EXPECT_EQ(pauser.updates, 2);
    pauser.WantUpdates(false);
    pauser.SetEnabled(false);
    pauser.SetEnabled(true);  // coming on again does not bring the hook back
    stage.Step();
    EXPECT_EQ(pauser.updates, 2);
    pauser.SetEnabled(false);
    // Wanted again while disabled: nothing runs until it is enabled, and then the update comes
    // back by itself.
    pauser.WantUpdates(true);
    stage.Step();
    EXPECT_EQ(pauser.updates, 2);
    pauser.SetEnabled(true);
    stage.Step();
    EXPECT_EQ(pauser.updates, 3);
}

TEST(Component, MayRefuseToQuit) {
    Stage stage;
    Probe& probe = AddProbe(Node::Create("Probe"));
    // A refusal settles one request only; the second call to `Quit` asks again and goes through at
    // level 0.
    for (float objection : {1, 0}) {
        probe.level = objection;
        stage.app.Quit();
        stage.Step();
        EXPECT_EQ(stage.app.HasQuit(), objection == 0);
    }
}

TEST(Component, DeactivationEndsRoutinesButNotTasksOrTimedCalls) {
    Stage stage;
    Probe& probe = AddProbe(Node::Create("Probe"));
    // `Run` ties the note to the probe's activity, while the same note called directly goes on as
    // a task.
    probe.Run(probe.Note(1, "routine"));
    probe.Note(1, "task");
    for (float seconds : {0.f, 2.f}) probe.CallAfter("stacks", seconds, [] { Diary::Write("call"); });
    // The first beat falls at 1.5 s and the next ones a second apart, at 2.5 s and 3.5 s; the last
    // of these is cancelled.
    probe.CallEvery("beat", 1.5f, 1, [] { Diary::Write("beat"); });
    probe.GetNode().SetActive(false);
    stage.Run(3s);
    probe.CancelCalls("beat");
    stage.Run(3s);
    // In time: call at 0 s, task at 1 s, beat at 1.5 s, call at 2 s, beat at 2.5 s. The routine
    // ended with the deactivation and is missing.
    EXPECT_EQ(Diary::Take(), "call task beat call beat");
}

TEST(Node, KeepsItsWorldPoseUnderAnyParent) {
    Stage stage;
    Node& parent = Node::Create("Parent");
    Node& child = Node::Create("Child");
    const Pose pose{{1, 2, 3}, Euler(10, 20, 30)};
    // A uniform scale, a mirroring one and an uneven one; under each the child must keep position,
    // rotation and a world scale of 1.
    for (Vec3 scale : {Vec3(2), Vec3(-1, 1, 1), Vec3(1, 3, 0.5f)}) {
        parent.SetWorldPose({{5, 0, 0}, Euler(0, 90, 0)});
        parent.SetLocalScale(scale);
        child.SetWorldPose(pose);
        child.SetParent(parent);
        EXPECT_LT(Distance(child.Position(), pose.position), 1e-5f);
        EXPECT_LT(Angle(child.Rotation(), pose.rotation), 1e-3f);
        EXPECT_LT(Distance(child.LossyScale(), Vec3(1)), 1e-5f);
        child.SetParent(nullptr);
    }

    child.SetParent(parent);
    child.ClearChanged();
    // A scale of 0 cannot be inverted, so no local position yields the world position asked for.
    // What matters is that the result stays finite.
    parent.SetLocalScale(Vec3(0));
    child.SetPosition({1, 1, 1});
    EXPECT_TRUE(child.HasChanged() && IsFinite(child.LocalPosition()));

    // The child is below the parent here, so this would close a loop. The call is refused, as is
    // the position that is not a number, and the log holds two errors.
    parent.SetParent(child);
    parent.SetPosition({NAN, 0, 0});
    EXPECT_EQ(stage.log.Errors().size(), 2u);
    EXPECT_TRUE(!parent.Parent() && IsFinite(parent.Position()));
}

/// Takes note of moves as the physics does: a move it has heard of stays news until it reads where its node went.
struct MoveWatcher : Component {
    int moves = 0;
    void OnCreate() override { WatchMoves(); }
    // Does not read the node's place, as that would make the next move news again and spoil the
    // count.
    void OnMoved() noexcept override { ++moves; }
    void Watch(bool watches) { watches ? WatchMoves() : StopWatchingMoves(); }
    /// Reads its place, as a watcher does once it acts on the news, and says how many moves it has heard of.
    int Heard() {
        (void)GetNode().Position();
        return moves;
    }
};

TEST(Node, EveryMoveReachesAllBelowHoweverTheTreeWasReadOrReparented) {
    Stage stage;
    Node& top = Node::Create("Top");
    Node& middle = top.AddChild("Middle", {1, 0, 0});
    Node& bottom = middle.AddChild("Bottom", {1, 0, 0});
    Node& leaf = bottom.AddChild("Leaf", {0, 1, 0});
    Node& other = Node::Create("Other");
    other.SetWorldPose({{0, 0, 5}, Euler(0, 90, 0)});
    auto& watcher = middle.AddChild("Sensor").Add<MoveWatcher>();  // off the path of the nodes that are checked
    const auto expectAt = [&](Node& node, Vec3 local) {
        // Measured against the parent and not against fixed numbers, so the check holds wherever
        // the tree has been moved.
        EXPECT_LT(Distance(node.Position(), node.Parent()->PointToWorld(local)), 1e-5f) << node.name;
    };

    // A move after the world was read partway down, and one while nothing was read since.
    leaf.ClearChanged();
    const uint32_t before = leaf.MoveCount();
    top.SetPosition({0, 2, 0});
    EXPECT_LT(Distance(middle.Position(), {1, 2, 0}), 1e-5f);
    EXPECT_EQ(watcher.Heard(), 1);
    top.SetPosition({0, 3, 0});
    EXPECT_EQ(watcher.Heard(), 2);
    middle.SetLocalPosition({2, 0, 0});
    expectAt(bottom, {1, 0, 0});
    expectAt(leaf, {0, 1, 0});
    // Two moves of the top and one of the middle, counted in full although the leaf was not read
    // in between.
    EXPECT_EQ(leaf.MoveCount(), before + 3);
    EXPECT_EQ(watcher.Heard(), 3);
    EXPECT_TRUE(leaf.HasChanged());

    // Re-parenting, with the world pose kept or the local one, to a root or under another node; then moving again.
    for (Keep keep : {Keep::World, Keep::Local}) {
        for (Node* parent : {(Node*)nullptr, &other, &top}) {
            SCOPED_TRACE(testing::Message()
                         << (keep == Keep::World ? "world " : "local ") << (parent ? parent->name : "root"));
            EXPECT_LT(Distance(leaf.Position(), bottom.PointToWorld({0, 1, 0})), 1e-5f);
            const Vec3 kept = bottom.Position();
            const uint32_t moves = leaf.MoveCount();
            bottom.SetParent(parent, keep);
            if (keep == Keep::World) EXPECT_LT(Distance(bottom.Position(), kept), 1e-5f);
            // Changing the parent counts as a single move, even when the world pose is kept.
            EXPECT_EQ(leaf.MoveCount(), moves + 1);
            bottom.SetLocalPosition(bottom.LocalPosition() + Vec3(0, 0, 1));
            expectAt(leaf, {0, 1, 0});
            // Reads the sensor's place, so that a turn of the top in the next step is news to it.
            watcher.Heard();
            if (parent) parent->SetLocalRotation(parent->LocalRotation() * Euler(0, 30, 0));
            expectAt(leaf, {0, 1, 0});
            // Back under the middle for the next round, with the shift of its local position left
            // in.
            bottom.SetParent(middle, Keep::Local);
        }
    }
    // The top is the parent once for each of the two ways of keeping the pose; the other
    // re-parentings do not move the middle.
    EXPECT_EQ(watcher.Heard(), 3 + 2);  // and when the top turned
    leaf.ClearChanged();
    EXPECT_FALSE(leaf.HasChanged());
}

/// An arm with a watcher on it, and one on its hand, both of which have read where they are.
struct WatchedArm : testing::Test {
    // The body runs after the members are built, so both watchers have read their place and start
    // with no news.
    WatchedArm() { EXPECT_EQ(near.Heard() + far.Heard(), 0); }

    // Declared first because members are built in this order and the nodes below need the stage.
    Stage stage;
    Node& top = Node::Create("Top");
    Node& arm = top.AddChild("Arm", {1, 0, 0});
    MoveWatcher& near = arm.Add<MoveWatcher>();
    MoveWatcher& far = arm.AddChild("Hand", {1, 0, 0}).Add<MoveWatcher>();
};

TEST_F(WatchedArm, AWatcherHearsOfAMoveOnceUntilItReadsWhereItWent) {
    // Moves of the top and of the arm before either reads: one piece of news each.
    top.SetPosition({0, 1, 0});
    arm.SetLocalPosition({2, 0, 0});
    top.SetPosition({0, 2, 0});
    EXPECT_EQ(near.moves, 1);
    EXPECT_EQ(far.moves, 1);
    // The near one reads; the far one has not, and is not told again.
    EXPECT_EQ(near.Heard(), 1);
    top.SetPosition({0, 3, 0});
    EXPECT_EQ(near.moves, 2);
    EXPECT_EQ(far.moves, 1);
    // The top at (0, 3, 0), the arm's 2 and the hand's 1 along x: the far one is up to date
    // although it was told just once.
    EXPECT_LT(Distance(far.GetNode().Position(), {3, 3, 0}), 1e-5f);

    // A move that a watcher makes itself and takes no note of: the others hear of it, and all of the next one.
    EXPECT_EQ(near.Heard() + far.Heard(), 3);
    arm.SetWorldPoseUnheeded({{5, 0, 0}, {}});
    // The sum grows by two here and by two more at the next move, with no call to `Heard` in
    // between.
    EXPECT_EQ(near.moves + far.moves, 5);
    top.SetPosition({0, 4, 0});
    EXPECT_EQ(near.moves + far.moves, 7);
    // Under a top at y = 3 the arm's place (5, 0, 0) became a local (5, -3, 0). With the top at 4
    // that gives (5, 1, 0), and the hand adds 1 along x.
    EXPECT_LT(Distance(far.GetNode().Position(), {6, 1, 0}), 1e-5f);  // the arm kept its place under the top

    // A watcher that comes later hears of the next move although those above have heard of one already.
    top.SetPosition({0, 5, 0});
    auto& late = far.GetNode().AddChild("Finger").Add<MoveWatcher>();
    top.SetPosition({0, 6, 0});
    EXPECT_EQ(late.moves, 1);
    top.DestroyNow();
    stage.Step();
}

TEST_F(WatchedArm, AWatcherThatStopsHearsNoMoreAndOneThatStartsAgainHearsTheNext) {
    far.Watch(false);
    top.SetPosition({0, 1, 0});
    EXPECT_EQ(near.Heard(), 1);
    EXPECT_EQ(far.moves, 0);
    near.Watch(false);
    top.SetPosition({0, 2, 0});
    // Just the one move that the near watcher heard before it stopped.
    EXPECT_EQ(near.moves + far.moves, 1);
    EXPECT_LT(Distance(far.GetNode().Position(), {2, 2, 0}), 1e-5f);  // what nobody watches still follows
    // A move made while nobody watches; the far one starts after it and must not count it.
    top.SetPosition({0, 3, 0});
    far.Watch(true);
    top.SetPosition({0, 4, 0});
    EXPECT_EQ(far.Heard(), 1);
    EXPECT_EQ(near.moves, 1);
    EXPECT_LT(Distance(far.GetNode().Position(), {2, 4, 0}), 1e-5f);
    top.DestroyNow();
    stage.Step();
}

TEST(Node, AMoveReachesWhatWasReadAfterChildrenComeAndGo) {
    Stage stage;
    Node& top = Node::Create("Top");
    std::vector<Node*> kids;
    for (int i = 0; i < 4; ++i) kids.push_back(&top.AddChild("Kid", {float(i), 0, 0}));
    for (Node* kid : kids) EXPECT_EQ(kid->Parent(), &top) << kid->Position().x;  // each read, so each told of a move
    // One child leaves by destruction and one by re-parenting, both from the middle of the list,
    // so those that remain must still be reached.
    kids[1]->DestroyNow();
    kids[2]->SetParent(nullptr, Keep::Local);
    stage.Step();
    // Unread below a read node, until a watcher comes.
    auto& watcher = kids[3]->AddChild("Late").AddChild("Later").Add<MoveWatcher>();
    top.SetPosition({0, 5, 0});
    EXPECT_LT(Distance(kids[0]->Position(), {0, 5, 0}), 1e-5f);
    EXPECT_LT(Distance(kids[3]->Position(), {3, 5, 0}), 1e-5f);
    // A root by now, it no longer follows the top and stays at its old local position.
    EXPECT_LT(Distance(kids[2]->Position(), {2, 0, 0}), 1e-5f);
    EXPECT_EQ(watcher.Heard(), 1);
    kids[2]->SetParent(top, Keep::Local);
    // Keeping the local pose places it at (2, 0, 0) under a top at y = 5.
    EXPECT_LT(Distance(kids[2]->Position(), {2, 5, 0}), 1e-5f);
    top.SetPosition({0, 0, 0});
    EXPECT_LT(Distance(kids[2]->Position(), {2, 0, 0}), 1e-5f);
    EXPECT_EQ(watcher.moves, 2);
    top.DestroyNow();
    stage.Step();
}

TEST(Node, CopiesPointIntoThemselves) {
    Stage stage;
    Node &outside = Node::Create("Outside"), &source = Node::Create("Source"), &inner = source.AddChild("Inner");
    AddProbe(source).friendNode = inner;
    AddProbe(inner).friendNode = outside;
    inner.SetActive(false);

    // The copy is put inside its own source, so copying must not run into the copy itself; the
    // tree size of 2 below shows that it does not.
    Node& copy = Instantiate(source, {.parent = source});
    EXPECT_EQ(copy.Path(), "Source/Source(Clone)");
    EXPECT_EQ(copy.Tree().size(), 2u);
    EXPECT_EQ(copy.Get<Probe>()->friendNode, copy.Find("Inner"));
    // A reference to a node outside the copied tree still points at the original.
    EXPECT_EQ(copy.Find("Inner")->Get<Probe>()->friendNode, &outside);
    // The plain search passes over the two probes on inactive nodes, and `Search::All` finds all
    // four.
    EXPECT_EQ(FindAll<Probe>().size(), 2u);
    EXPECT_EQ(FindAll<Probe>(Search::All).size(), 4u);
}

TEST(Scenes, LoadInOrderHoldBeforeActivationAndAgreeOnIds) {
    std::vector<int32_t> authored, made;
    // Two runs with different seeds, to compare the ids that each hands out.
    for (uint64_t seed : {1, 2}) {
        Stage stage({.seed = seed});
        RegisterScene("Hall", [](Node& root) { root.AddChild("Floor"); }, 0);
        RegisterScene("Annex", [](Node& root) { root.AddChild("Shed"); });
        Ref<Node> kept = Node::Create("Kept"), lost = Node::Create("Lost");
        KeepAcrossLoads(*kept);

        auto hall = LoadScene(0), annex = LoadScene("Annex", LoadMode::Additive);
        hall->allowActivation = false;
        stage.Run(1s);
        // Held back, the first load stops at 0.9, and the second waits behind it. Until activation
        // the old nodes live on.
        EXPECT_TRUE(hall->progress == 0.9f && annex->done.IsRunning() && lost);
        hall->allowActivation = true;
        stage.Await(annex->done);
        // The replacing load takes away what was not marked to be kept, and the additive one joins
        // it.
        EXPECT_TRUE(kept && !lost && FindNode("Shed"));
        EXPECT_EQ(ActiveScene().Name(), "Hall");
        authored.push_back(FindNode("Floor")->Id());
        made.push_back(kept->Id());

        Ref<Node> floor = FindNode("Floor");
        stage.Await(LoadScene("Hall")->done);
        // Loading the same scene again builds a new floor and removes the added scene.
        EXPECT_TRUE(!floor && FindNode("Floor") && !FindNode("Shed"));
        EXPECT_FALSE(stage.Await(LoadScene("Nowhere")->done));
    }
    // Nodes built by a scene have the same ids whatever the seed, while those made at run time
    // differ.
    EXPECT_EQ(authored[0], authored[1]);
    EXPECT_NE(made[0], made[1]);
}

TEST(Tween, TheNewestWinsAndKillingCanComplete) {
    Stage stage;
    Node& node = Node::Create("Node");
    auto note = [](const char* word) { return [word] { Diary::Write(word); }; };
    TweenScale(node, Vec3(9), 5).OnEnd(note("replaced"));
    // Takes the place of the tween above on the same property. With a length of 0 it still fires
    // all three callbacks.
    TweenScale(node, Vec3(2), 0).OnStart(note("start")).OnStep(note("step")).OnEnd(note("end"));
    // Longer than the 5 s of the replaced tween, which would have shown itself by now.
    stage.Run(6s);
    EXPECT_EQ(node.LocalScale(), Vec3(2));

    TweenPosition(node, kUp, 5).OnEnd(note("completed"));
    // Killed before it has had a single step, it still lands on its goal and fires `OnEnd`.
    KillTweens(node, true);
    EXPECT_EQ(node.Position(), kUp);
    EXPECT_FALSE(IsTweening(node));
    EXPECT_EQ(Diary::Take(), "start step end completed");
}

TEST(Tween, SequencesPlayTheirStepsAndLoop) {
    Stage stage;
    Ref<Probe> probe = AddProbe(Node::Create("Probe"));
    int calls = 0;
    Sequence(probe)
        .ThenWait(1)
        .Then(Tween(probe, &Probe::level, 4, 1).SetEase(Ease::Linear))
        .ThenCall([&] { ++calls; })
        .SetLoops(2, LoopMode::Yoyo);
    std::vector<int> levels;
    for (int i = 0; i < 9; ++i) {
        stage.Run(0.5s);
        levels.push_back(RoundToInt(probe->level));
    }
    // Samples every half second: a second of waiting, a rise through 2 to 4, the same way back,
    // then the wait in reverse. The sequence is over at 4 s.
    EXPECT_THAT(levels, ElementsAre(0, 0, 2, 4, 2, 0, 0, 0, 0));
    // The call sits at the turning point and is not made again on the way back.
    EXPECT_EQ(calls, 1);
}

TEST(Resource, OneWithAWorkersPartIsMadeOnceForWhoeverAsksAndHowever) {
    Stage stage;
    // Shared with the registered function, which may outlive this scope.
    auto works = std::make_shared<int>(0);
    RegisterResourceOnWorker<std::string, int>(
        "Pictures/Drawn", [works] { return ++*works; },
        [](int part) { return std::make_shared<std::string>(std::to_string(part)); });

    // The path differs in case from the registered one and still finds it.
    Task<std::shared_ptr<std::string>> first = LoadResourceAsync<std::string>("pictures/drawn");
    EXPECT_FALSE(first.IsDone());
    const std::shared_ptr<std::string> made = stage.Await(std::move(first));
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, "1");
    EXPECT_EQ(stage.Await(LoadResourceAsync<std::string>("Pictures/Drawn")), made);
    // The blocking way returns the very same object, so the worker's part has run once in all.
    EXPECT_EQ(LoadResource<std::string>("Pictures/Drawn"), made);
    EXPECT_EQ(*works, 1);
    EXPECT_EQ(stage.Await(LoadResourceAsync<std::string>("Pictures/None")), nullptr);
}

TEST(Animator, FollowsTriggersWeightsAndOverrides) {
    Stage stage;
    Node& node = Node::Create("Node");
    Probe& probe = AddProbe(node);
    // One second long, a straight line from 0 to `to`, written to `level`; halfway through it
    // stands at half the goal.
    auto rising = [](float to) {
        return AnimationClip{
            "Rise", 1, false, {{"", AnimationClip::Track::Channel::Field, Curve::Linear(0, 0, 1, to), "level"}}};
    };
    auto& animator = node.Add<Animator>();
    animator.clips = {rising(2)};
    // `Idle` goes to `Open` on the trigger. The way back names no trigger and is taken once the
    // clip has played out.
    animator.layers = {
        {.states = {{"Idle"}, {"Open", "Rise"}}, .transitions = {{"Idle", "Open", "open"}, {"Open", "Idle"}}}};

    for (float goal : {2, 6}) {
        animator.SetTrigger("open");
        stage.Run(0.5s);
        EXPECT_NEAR(probe.level, goal / 2, 1e-3f);
        stage.Run(1s);
        EXPECT_EQ(animator.CurrentState(), "Idle");
        // Comes after the checks of the first round, so the second round rises to 6 and reads 3 at
        // its half.
        animator.OverrideClip("Rise", rising(6));
    }
    animator.layers[0].weight = 0;
    animator.Play("Open");
    stage.Run(0.5s);
    // At weight 0 the layer plays without writing, so the value left by the second round stays
    // untouched.
    EXPECT_EQ(probe.level, 6);
}

}  // namespace
}  // namespace atrium::scene

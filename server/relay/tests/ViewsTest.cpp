// Remote calls, spawned objects, ownership and streams.

#include "platform/scene/Scenes.h"
#include "server/relay/tests/RelayFixture.h"

namespace atrium::test {
namespace {

int IdOf(const Ref<scene::Node>& node) {
    return node->Get<View>()->Id();
}

// Keeps the order in which All() yields the views. The tests compare with ElementsAre, so they
// check that order as well as the ids.
std::vector<int> IdsAt(Person& person) {
    std::vector<int> ids;
    for (const Ref<View>& view : person.GetViews().All()) ids.push_back(view->Id());
    return ids;
}

// Actor numbers follow the order of entering: ada is 1 and the master, bob 2, cy 3. The scene view
// goes to cy first so that Target::Owner and Target::Master name different people. Bob makes every
// call, which keeps the caller apart from both of them.
TEST_P(RelayContract, CallsReachTheirTargets) {
    std::array people{&Enter("ada"), &Enter("bob"), &Enter("cy")};
    people[0]->Find(kSceneView)->view->TransferOwnership(3);
    Settle();
    struct Case {
        Address to;
        std::string atOnce, inTheEnd;
    };
    const Case cases[] = {
        {Target::All, "-2-", "123"},    {Target::Others, "---", "1-3"}, {Target::AllViaServer, "---", "123"},
        {Target::Master, "---", "1--"}, {Target::Owner, "---", "--3"},  {Actor{3}, "---", "--3"},
        {Actor{2}, "-2-", "-2-"},
    };
    // Builds one character per person: the actor's digit if that person heard the call exactly
    // once, otherwise a dash. When only ada and cy heard it the result is "1-3". A call delivered
    // twice makes the list two long and so shows as a dash too.
    auto whoHeard = [&] {
        std::string who;
        for (Person* each : people)
            who += each->Find(kSceneView)->heard == std::vector<std::string>{"hi from 2"} ? '1' + who.size() : '-';
        return who;
    };
    for (const Case& each : cases) {
        // The first check comes before any time passes, so it sees only what ran inside Call
        // itself. Target::All and bob's own actor number run on his side at once, while
        // AllViaServer makes even the caller wait for the round trip.
        people[1]->Find(kSceneView)->view->Call(each.to, "Say", "hi");
        EXPECT_EQ(whoHeard(), each.atOnce);
        Settle();
        EXPECT_EQ(whoHeard(), each.inTheEnd);
        // Without this the next case would find two entries, and whoHeard would show dashes for
        // people who did hear it.
        for (Person* person : people) person->Find(kSceneView)->heard.clear();
    }
}

// What the room holds for a newcomer has to be replayed in the order it was made: the object, then
// its buffered call, then the cached event. Pausing bob at the moment he joins puts that whole
// backlog on hold, so the test can look at him before and after it is handled.
TEST_P(RelayContract, ANewcomerWhoPausesGetsEverythingInOrder) {
    Person& ada = Enter("ada");
    int box = IdOf(ada.GetViews().SpawnForRoom("Box", {{1, 2, 3}}, {"red", 5}));
    Ref<View> view = ada.Find(box)->view;
    view->Call(Target::OthersBuffered, "Say", "stale");
    // Takes back only what was buffered under that name so far. The sealed call made next uses the
    // same name and must still reach bob.
    view->RemoveBufferedCalls("Say");
    view->CallSealed(Target::AllBuffered, "Say", "secret");
    ada->Raise(1, {}, {.caching = Caching::ForTheRoom});
    Settle();
    EXPECT_THAT(ada.Find(box)->heard, ElementsAre("secret from 1"));

    Person& bob = Add("bob");
    // The pause begins inside the join event itself, before the room's backlog is handled. Pausing
    // after Outcome would leave time for the box to appear.
    RelayEvents::Current().OnJoinedRoom.Add([&] { bob->SetDispatching(false); });
    size_t heardBeforeTheEvent = 0;
    // Event 1 was raised after the buffered call, so when it reaches bob the box must already
    // exist and have heard that one call. The count is taken here because a check after Settle
    // could not tell which came first.
    RelayEvents::Current().OnEvent.Add([&](const RoomEvent& event) {
        if (event.code == 1) heardBeforeTheEvent = bob.Find(box)->heard.size();
    });
    Connect(bob)->JoinRoom("Studio");
    Outcome(bob);
    bob->Raise(2, {});
    // Bob's event arriving at ada shows that he is in the room and can still send while his own
    // incoming events are held. Only then does the missing box on the next line mean anything.
    ASSERT_TRUE(RunUntil([&] { return !ada.events.empty(); }));
    EXPECT_FALSE(bob.Find(box));

    bob->SetDispatching(true);
    Settle();
    // A box takes two consecutive ids, one for each of its views. The creation data must reach the
    // second view as well as the first.
    EXPECT_EQ(bob.Find(box + 1)->dataAtCreation, (Value::Array{"red", 5}));
    EXPECT_EQ(bob.Find(box)->GetNode().Position(), Vec3(1, 2, 3));
    EXPECT_THAT(bob.Find(box)->heard, ElementsAre("secret from 1"));
    EXPECT_EQ(heardBeforeTheEvent, 1u);
}

// Covers three fates: what a player spawned disappears with that player, what was spawned for the
// room stays, and what was destroyed is not given to newcomers. Ada is the master here, so bob's
// attempt to spawn for the room yields nothing, as does a template name that cannot be found.
TEST_P(RelayContract, ObjectsGoWithTheirMakerAndTheRoomsStay) {
    Person &ada = Enter("ada"), &bob = Enter("bob");
    EXPECT_FALSE(bob.GetViews().SpawnForRoom("Box", {}));
    EXPECT_FALSE(ada.GetViews().Spawn("../Nothing", {}));
    ada.GetViews().SpawnForRoom("Box", {});
    ada.GetViews().SpawnForRoom("Box", {});
    ada.GetViews().Spawn("Box", {});
    // Ada now owns a room object. Her leaving must hand it back to the room instead of taking it
    // away with her own box.
    ada.Find(1000)->view->TransferOwnership(1);
    Settle();
    // 7 is the scene's view. The two room boxes take 1000 to 1003, and ada's own box takes 10001
    // and 10002, a separate range.
    EXPECT_THAT(IdsAt(bob), ElementsAre(7, 1000, 1001, 1002, 1003, 10001, 10002));
    EXPECT_FALSE(bob.GetViews().Destroy(*bob.Find(1002)->view));
    // Hangs the room's box under ada's box on bob's side only. When ada leaves, her box is
    // destroyed there, and the room's box must survive the loss of its parent.
    bob.Find(1000)->GetNode().SetParent(bob.Find(10002)->GetNode());

    // Destroying 1002, the first view of its box, takes 1003 along. Destroying 1001, the second
    // view of the other box, leaves 1000 alive. That is why 1000 alone remains below.
    for (int id : {kSceneView, 1001, 1002}) ada.GetViews().Destroy(*ada.Find(id)->view);
    ada->LeaveRoom();
    Outcome(ada);
    Settle();
    EXPECT_THAT(IdsAt(ada), IsEmpty());
    EXPECT_THAT(IdsAt(bob), ElementsAre(1000));
    EXPECT_TRUE(bob.Find(1000)->view->IsMine());
    EXPECT_EQ(bob.Find(1000)->view->OwnerActor(), kRoomActor);
    // A newcomer must learn of the destroyed scene view and the destroyed part of the box too, not
    // just of whole objects that are gone.
    EXPECT_THAT(IdsAt(Enter("cy")), ElementsAre(1000));
    EXPECT_EQ(scene::FindAll<Probe>().size(), 1u);
}

// Goes through the starting rule, Request and TakeOver in turn on the scene view. Each step builds
// on the owner the last one left behind, so the steps cannot be reordered.
TEST_P(RelayContract, OwnershipFollowsItsRule) {
    std::array people{&Enter("ada"), &Enter("bob"), &Enter("cy")};
    auto viewAt = [&](int actor) { return people[actor - 1]->Find(kSceneView)->view; };
    // Every copy must agree on the owner, and each person must have received exactly this one
    // piece of news since the last check.
    auto expect = [&](int owner, const std::string& news) {
        Settle();
        for (int actor : {1, 2, 3}) {
            EXPECT_EQ(viewAt(actor)->OwnerActor(), owner);
            EXPECT_THAT(people[actor - 1]->TakeNews(), ElementsAre(news));
        }
    };
    // The rule is a plain field of each copy of the view, so it is set for all three people.
    auto setRule = [&](Ownership rule) {
        for (int actor : {1, 2, 3}) viewAt(actor)->ownership = rule;
    };

    viewAt(2)->TransferOwnership(2);
    // Bob's own copy changes at once, before the server has answered. The check after it shows the
    // claim being undone when it is refused.
    EXPECT_TRUE(viewAt(2)->IsMine());
    expect(kRoomActor, "denied to bob");
    viewAt(1)->TransferOwnership(2);
    expect(2, "taken from the room");

    setRule(Ownership::Request);
    // Under Request, asking moves nothing. Everyone hears of the wish, and the view changes hands
    // only when its owner, bob, transfers it.
    viewAt(3)->RequestOwnership();
    expect(2, "asked by cy");
    viewAt(3)->TransferOwnership(3);
    expect(2, "denied to cy");
    viewAt(2)->TransferOwnership(3);
    expect(3, "taken from bob");

    setRule(Ownership::TakeOver);
    viewAt(1)->RequestOwnership();
    viewAt(2)->RequestOwnership();
    Settle();
    // Two requests race and either may win. What counts is that every copy, and that of a
    // newcomer, names the same winner.
    int winner = viewAt(3)->OwnerActor();
    EXPECT_NE(winner, 3);
    for (int actor : {1, 2}) EXPECT_EQ(viewAt(actor)->OwnerActor(), winner);
    EXPECT_EQ(Enter("dee").Find(kSceneView)->view->OwnerActor(), winner);
}

TEST_P(RelayContract, AStreamFlowsFromItsControllerAlsoToNewcomers) {
    Person &ada = Enter("ada"), &bob = Enter("bob");
    // Bob does not control the view, so his 9 must be overwritten by ada's 1 and must not travel
    // to her.
    bob.Find(kSceneView)->level = 9;
    ada.Find(kSceneView)->level = 1;
    EXPECT_TRUE(RunUntil([&] { return bob.Find(kSceneView)->level == 1; }));
    // Ada's level has stopped changing by now, so cy can get it only if the current value is also
    // sent to someone who comes late.
    Person& cy = Enter("cy");
    EXPECT_TRUE(RunUntil([&] { return cy.Find(kSceneView)->level == 1; }));

    ada.Find(kSceneView)->view->TransferOwnership(2);
    Settle();
    bob.Find(kSceneView)->level = 2;
    EXPECT_TRUE(RunUntil([&] { return ada.Find(kSceneView)->level == 2 && cy.Find(kSceneView)->level == 2; }));
}

TEST_F(RelayInMemory, StreamsKeepTheirRateAndFallSilentAtRest) {
    Ref<Probe> writer = Enter("ada").Find(kSceneView);
    // Drops the writes made while ada was entering. The 100 expected over 4 seconds then mean 25
    // writes a second, even with nobody else in the room.
    writer->writes = 0;
    Run(4s);
    EXPECT_NEAR(writer->writes, 100, 1);

    Person& bob = Enter("bob");
    Ref<Probe> reader = bob.Find(kSceneView);
    // Half of the traffic is lost, yet after each change the reader must end on the exact last
    // value. A single unrepeated update at the end of a change would often miss.
    bob.device->loss = 0.5;
    for (float level = 1; level < 9; ++level) {
        writer->level = level;
        Run(2s);
        EXPECT_EQ(reader->level, level);
    }
    // The level has been at rest since the last round, so the reader should get nothing more in
    // this mode. In the reliable mode set below, updates keep coming at 25 a second although the
    // value stays the same.
    reader->reads = 0;
    Run(1s);
    EXPECT_EQ(reader->reads, 0);
    bob.device->loss = 0;
    writer->view->streamMode = StreamMode::Reliable;
    Run(4s);
    EXPECT_NEAR(reader->reads, 100, 3);
}

TEST_F(RelayInMemory, CallsAreCheckedAndWaitForTheirObject) {
    struct Pair {
        uint8_t a, b;
    };
    Person &ada = Enter("ada"), &bob = Enter("bob");
    std::vector<int> sums;
    for (Person* each : {&ada, &bob}) {
        Ref<Probe> probe = each->Find(kSceneView);
        // Throws for any length but two bytes. The malformed Pair sent below relies on that to be
        // dropped on arrival.
        auto read = [](ByteView bytes) {
            return bytes.size() == 2 ? Pair{bytes[0], bytes[1]} : throw ValueError("not a pair");
        };
        EXPECT_TRUE(RegisterCustomType<Pair>(65, [](const Pair& pair) { return Bytes{pair.a, pair.b}; }, read));
        // A disabled probe must still take calls: the one valid call below has to land on it.
        probe->SetEnabled(false);
        probe->view->Bind("Add", probe.Get(),
                          [&](Pair pair, float more) { sums.push_back(pair.a + pair.b + int(more)); });
    }
    Ref<View> view = ada.Find(kSceneView)->view;
    // Five calls that bob must drop: an argument missing, an int where a float is due, a NaN, a
    // Pair of one byte, and an unknown name. Only the sixth fits and gives 1 + 2 + 3 = 6. Both
    // people add to the same list, so the single entry also shows that ada did not run it herself.
    view->Call(Target::Others, "Add", Pair{1, 2});
    view->Call(Target::Others, "Add", Pair{1, 2}, 3);
    view->Call(Target::Others, "Add", Pair{1, 2}, NAN);
    view->Call(Target::Others, "Add", Value::Custom{65, {1}}, 3.f);
    view->Call(Target::Others, "Unknown");
    view->Call(Target::Others, "Add", Pair{1, 2}, 3.f);
    Settle();
    EXPECT_THAT(sums, ElementsAre(6));
    EXPECT_EQ(bob.log.Count("Dropped the call"), 5);

    // Replaces the template for bob alone, with a box that starts inactive. It keeps two views, so
    // that its ids match those of ada's box.
    bob.GetViews().templates->cache["Box"] = {"Box", [](scene::Node& root) {
                                                  root.SetActive(false);
                                                  root.Add<View>();
                                                  root.Add<Probe>();
                                                  root.AddChild("Lid").Add<View>();
                                              }};
    int box = IdOf(ada.GetViews().Spawn("Box", {}));
    // The call arrives while bob's box is still inactive. It must be kept and then run once the
    // box is activated.
    ada.Find(box)->view->Call(Target::Others, "Say", "wake up");
    Settle();
    bob.Find(box)->GetNode().SetActive(true);
    Run(0.1s);
    EXPECT_THAT(bob.Find(box)->heard, ElementsAre("wake up from 1"));
}

TEST_F(RelayInMemory, ACallThatOnlyGoesOutIsWrittenAsItsValueWouldBe) {
    // The two ways of writing arguments must agree byte for byte, because the receiver reads them
    // the same way whichever was used.
    auto same = [](const auto&... arguments) {
        wire::Writer packed, inPlace;
        packed.Write(Value(Pack(arguments...)));
        inPlace.WriteArguments(arguments...);
        return packed.bytes == inPlace.bytes;
    };
    EXPECT_TRUE(same());
    EXPECT_TRUE(same(std::vector<int>{1, -2, 300}, std::vector<Vec3>{{1, 2, 3}}, std::vector<bool>{true, false}, 20));
    // An empty list has no element to tell its type from, so the type written must come from the
    // vector itself.
    EXPECT_TRUE(same(std::vector<int>{}, std::vector<std::string>{}, std::string("hi"), std::vector<std::string>{"a"}));
    // The shifted value is -1099511627776, which does not fit in 32 bits and so needs the wide
    // integer form.
    EXPECT_TRUE(same(true, uint8_t(7), int64_t(-1) << 40, 0.5f, 2.5, Quat{1, 0, 0, 0}, Bytes{1, 2}, Vec3{4, 5, 6}));

    Person &ada = Enter("ada"), &bob = Enter("bob");
    std::vector<std::string> heard;
    for (auto [person, name] : {std::pair{&ada, "ada"}, {&bob, "bob"}}) {
        Ref<Probe> probe = person->Find(kSceneView);
        probe->view->Bind("Points", probe.Get(),
                          [&heard, name](std::vector<int> ids, std::vector<Vec3> points, std::vector<bool> last) {
                              heard.push_back(fmt::format("{} {}{} {} {}{}", name, ids.front(), ids.back(),
                                                          points.back().z, int(last.front()), int(last.back())));
                          });
    }
    Ref<View> view = ada.Find(kSceneView)->view;
    const std::vector<int> ids{5, 6};
    const std::vector<Vec3> points{{0, 0, 1}, {0, 0, 2}};
    view->Call(Target::Others, "Points", ids, points, std::vector<bool>{false, true});
    EXPECT_THAT(heard, IsEmpty());
    Settle();
    // Reads as first id 5, last id 6, z of the last point 2, then the flags false and true.
    EXPECT_THAT(heard, ElementsAre("bob 56 2 01"));
    heard.clear();
    view = ada.Find(kSceneView)->view;  // ada's app again
    view->Call(Target::All, "Points", ids, points, std::vector<bool>{true, true});
    Settle();
    EXPECT_THAT(heard, ElementsAre("ada 56 2 11", "bob 56 2 11"));
}

// Nobody connects here. Target::Others finds no one, and the three remaining targets all fall back
// to the local person, which makes three calls heard.
TEST_F(RelayInMemory, AViewOutsideARoomIsLocal) {
    Ref<Probe> probe = Add("ada").Find(kSceneView);
    Run(0.1s);
    for (Target target : {Target::Others, Target::AllViaServer, Target::Master, Target::Owner})
        probe->view->Call(target, "Say", "hi");
    EXPECT_TRUE(probe->view->IsMine());
    EXPECT_EQ(probe->heard.size(), 3u);
}

// Control passes from the master, while the room owns the view, to an owner, and back to a master
// when that owner leaves.
TEST_F(RelayInMemory, WhoControlsAViewFollowsItsOwnerTheMasterAndWhoLeaves) {
    std::array people{&Enter("ada"), &Enter("bob"), &Enter("cy")};
    // Everyone asks before and after every change, so that what a view remembers of the last answer is put to the
    // test.
    auto expect = [&](int controller, std::vector<Person*> askers) {
        for (Person* each : askers) {
            const Ref<View> view = each->Find(kSceneView)->view;
            const int me = (*each)->Me().ActorNumber();
            EXPECT_EQ(view->ControllerActor(), controller) << "asked by " << me;
            EXPECT_EQ(view->IsMine(), me == controller) << "asked by " << me;
        }
    };
    const std::vector<Person*> everyone(people.begin(), people.end());
    expect(1, everyone);
    people[0]->Find(kSceneView)->view->TransferOwnership(2);
    Settle();
    expect(2, everyone);
    (*people[1])->CurrentRoom()->SetMaster(*(*people[1])->CurrentRoom()->FindPlayer(3));
    Settle();
    // Making cy the master changes nothing yet, since an owner who is present comes before the
    // master.
    expect(2, everyone);
    // The room takes the view back from its owner, and the new master controls it.
    (*people[1])->LeaveRoom();
    Settle();
    expect(3, {people[0], people[2]});
}

// While paused, ada does not learn that bob has become master, so she goes on acting as one. What
// she did in that time must be undone once she catches up.
TEST_F(RelayInMemory, AMasterWhoIsOneNoLongerEndsUpWithTheSameObjects) {
    Person &ada = Enter("ada"), &bob = Enter("bob");
    ada.GetViews().SpawnForRoom("Box", {}, {"old"});
    Settle();
    ada->SetDispatching(false);
    bob->CurrentRoom()->SetMaster(bob->Me());
    Settle();
    bob.GetViews().SpawnForRoom("Box", {}, {"bob's"});
    // Numbered on from 1001, her first box claims the ids of bob's, 1002 and 1003, and her second
    // takes ids that bob has never seen. Both have to go, and the 1000 she destroyed has to come
    // back.
    ada.GetViews().SpawnForRoom("Box", {}, {"ada's"});
    ada.GetViews().SpawnForRoom("Box", {}, {"ada's"});
    ada.GetViews().Destroy(*ada.Find(1000)->view);
    ada->SetDispatching(true);
    Settle();
    for (Person* each : {&ada, &bob}) {
        // Asserts rather than expects, because the next line dereferences the view with id 1002.
        ASSERT_THAT(IdsAt(*each), ElementsAre(7, 1000, 1001, 1002, 1003));
        EXPECT_EQ(each->Find(1002)->dataAtCreation, Value::Array{"bob's"});
    }
}

}  // namespace
}  // namespace atrium::test

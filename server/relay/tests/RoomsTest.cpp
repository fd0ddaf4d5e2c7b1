// Logging in, rooms, players, properties and events.

#include "server/relay/tests/RelayFixture.h"

namespace atrium::test {
namespace {

// Empties `events`, so each call gives the codes that came since the one before.
std::vector<int> TakeCodes(Person& person) {
    std::vector<int> codes;
    for (const RoomEvent& event : std::exchange(person.events, {})) codes.push_back(event.code);
    return codes;
}

/// Hands out the links of the transport before it, and notes whether the client closed each and saw it end.
class WatchedTransport final : public ITransport {
public:
    // Shared by the link and the list, so a test can read it after the client has let go of the
    // link.
    struct Watch {
        bool closed = false, ended = false;
    };

    // Takes the transport that is in place at this moment, so it has to be built before it is
    // provided itself.
    WatchedTransport() : _inner(Slot<atrium::detail::PortSlot<ITransport>>().port) {}

    std::shared_ptr<Link> Connect(const std::string& server, Protocol protocol, double keepAliveSeconds) override {
        return std::make_shared<Watched>(_inner->Connect(server, protocol, keepAliveSeconds),
                                         watches.emplace_back(std::make_shared<Watch>()));
    }

    std::vector<std::shared_ptr<Watch>> watches;

private:
    struct Watched final : Link {
        Watched(std::shared_ptr<Link> inner, std::shared_ptr<Watch> watch)
            : inner(std::move(inner)), watch(std::move(watch)) {}
        void Send(ByteView packet, Delivery delivery) override { inner->Send(packet, delivery); }
        void Close() override {
            watch->closed = true;
            inner->Close();
        }
        size_t Backlog() const override { return inner->Backlog(); }
        std::optional<Packet> Poll() override { return inner->Poll(); }
        std::optional<Ending> GetEnding() const override {
            std::optional<Ending> ending = inner->GetEnding();
            // Set only when the client asks for the ending, so `ended` shows that the client
            // stayed with the link until it was over, and did not just close and forget it.
            watch->ended |= ending.has_value();
            return ending;
        }

        std::shared_ptr<Link> inner;
        std::shared_ptr<Watch> watch;
    };

    std::shared_ptr<ITransport> _inner;
};

// Makes two pings, one awaited and one cancelled before any step. Each opens a link of its own,
// hence the two watches.
TEST_F(RelayInMemory, APingClosesItsLinkInGoodOrderAlsoWhenItIsGivenUp) {
    Person& bob = Add("bob");
    bob.app.MakeCurrent();
    auto transport = std::make_shared<WatchedTransport>();
    Provide<ITransport>(transport);
    Task<std::optional<int>> answered = bob->MeasurePing();
    ASSERT_TRUE(RunUntil([&] { return answered.IsDone(); }));
    EXPECT_TRUE(answered.Result());
    bob->MeasurePing().Cancel();
    // Leaves the cancelled ping time to close its link and see it end.
    Run(1s);
    ASSERT_EQ(transport->watches.size(), 2u);
    for (const auto& watch : transport->watches) EXPECT_TRUE(watch->closed && watch->ended);
}

TEST_P(RelayContract, OnlyAdmittedUsersGetIn) {
    // `Doorman` does not know this name, so the login itself fails and the client ends up
    // disconnected.
    EXPECT_THAT(Outcome(Connect(Add("mallory"))), ElementsAre("InvalidAuthentication"));

    Person& bob = Add("bob");
    // There is nothing to go back to before a first connect.
    EXPECT_FALSE(bob->Reconnect());
    bob->Probe();
    ASSERT_TRUE(RunUntil([&] { return bob->State() == ClientState::ConnectedToNameServer; }));
    // A ping has to work in this state too, before Bob has connected in full.
    Task<std::optional<int>> ping = bob->MeasurePing();
    RunUntil([&] { return ping.IsDone(); });
    EXPECT_TRUE(ping.Result());

    // `Doorman` refuses Bob this room. The failure must leave him connected, as he creates
    // "Studio" next over the same connection.
    Connect(bob)->CreateRoom("Vault");
    EXPECT_THAT(Outcome(bob), ElementsAre("failed 32752"));
    bob->CreateRoom("Studio");
    EXPECT_THAT(Outcome(bob), ElementsAre("created", "joined"));
    EXPECT_GT(bob->ServerTime(), 100);
    EXPECT_TRUE(Enter("ada")->Me().IsHost());
    // Host and master are separate: Bob is master because he made the room, Ada is host because
    // `Doorman` says so.
    EXPECT_EQ(doorman.LastReport(), "Studio: bob(master) ada(host)");
}

TEST_P(RelayContract, RacesToCreateAndToJoinHaveExactWinners) {
    std::vector<Person*> people;
    for (const char* name : {"ada", "bob", "cy", "dee"}) people.push_back(&Connect(Add(name)));
    auto race = [&](auto attempt) {
        // Takes out those who won the race before, so only people without a room compete.
        std::erase_if(people, [](Person* person) { return (*person)->InRoom(); });
        // All attempts are made before anyone waits for an answer; otherwise there would be no
        // race.
        for (Person* person : people) attempt(*person);
        // Sorted, so it does not matter who wins. Only the first news counts: the winner of the
        // first race has "created" and then "joined".
        std::multiset<std::string> outcomes;
        for (Person* person : people) outcomes.insert(Outcome(*person).at(0));
        return outcomes;
    };

    EXPECT_THAT(race([](Person& each) { each->CreateRoom("Studio", {.visible = false, .maxPlayers = 2}); }),
                ElementsAre("created", "failed 32764", "failed 32764", "failed 32764"));
    // The room holds two and its creator is inside, so three people compete for one place: one
    // joins and two find it full.
    EXPECT_THAT(race([](Person& each) { each->JoinRoom("Studio"); }),
                ElementsAre("failed 32765", "failed 32765", "joined"));
}

TEST_P(RelayContract, TheLobbyListsWhatIsVisibleInOnesOwnVersion) {
    // Only "env" is listed, so "secret" must not show up in the lobby.
    options = {.open = true, .properties = {{"env", "Staging"}, {"secret", 1}}, .listedProperties = {"env"}};
    Person& ada = Enter("ada");
    Person& bob = Connect(Add("bob"));
    std::vector<RoomListing> list;
    // Goes to Bob's events: the condition that ended `Connect` was the last to use `->`, which
    // left his app current.
    RelayEvents::Current().OnRoomList.Add([&](const auto& rooms) { list = rooms; });
    bob->JoinLobby();
    ASSERT_TRUE(RunUntil([&] { return list.size() == 1; }));
    EXPECT_EQ(list[0].properties, (Properties{{"env", "Staging"}}));

    ada->CurrentRoom()->SetOpen(false);
    ada->CurrentRoom()->SetVisible(false);
    ASSERT_TRUE(RunUntil([&] { return list.empty(); }));
    // The room still exists but is closed, so knowing its name does not help. The failed join must
    // not cost Bob his place in the lobby.
    bob->JoinRoom("Studio");
    EXPECT_THAT(Outcome(bob), ElementsAre("failed 32764"));
    EXPECT_TRUE(bob->InLobby());

    Person& cy = Add("cy");
    // In another app version the room does not exist at all, so Cy's join fails with a different
    // code from Bob's.
    cy->settings.appVersion = "1:solo";
    Connect(cy)->JoinRoom("Studio");
    EXPECT_THAT(Outcome(cy), ElementsAre("failed 32758"));
}

TEST_P(RelayContract, PlayersLeaveInTwoStepsAndTheMasterPassesOn) {
    options.playerTtlMilliseconds = 200;
    Person &ada = Enter("ada"), &bob = Enter("bob"), &cy = Enter("cy");
    ada->LeaveRoom();
    EXPECT_THAT(Outcome(ada), ElementsAre("left"));
    // Waits out the 200 ms for which Ada's place is kept. She is first "away" and then "removed",
    // and the master's role has passed on before either.
    ASSERT_TRUE(RunUntil([&] { return cy->CurrentRoom()->PlayerCount() == 2; }));
    EXPECT_THAT(cy.TakeNews(), ElementsAre("master #2 'bob'", "away #1 'ada'", "removed #1 'ada'"));

    // Bob is still master here, so Cy's kick must do nothing. Cy then takes over the role, which a
    // member may do, and the same kick works further down.
    cy->CurrentRoom()->Kick(*cy->CurrentRoom()->Master());
    cy->CurrentRoom()->SetMaster(cy->Me());
    Settle();
    EXPECT_TRUE(cy->IsMaster());
    EXPECT_TRUE(bob->InRoom()) << "only the master kicks";
    ForgetNews();
    cy->CurrentRoom()->Kick(*cy->CurrentRoom()->FindPlayer(2));
    ASSERT_TRUE(RunUntil([&] { return bob->State() == ClientState::Disconnected; }));
    EXPECT_THAT(bob.TakeNews(), ElementsAre("DisconnectByServerLogic"));
    // Numbers are not used again: 1 to 3 went to Ada, Bob and Cy, so Ada returns as 4.
    EXPECT_EQ(Enter("ada")->Me().ActorNumber(), 4);
}

TEST_P(RelayContract, PropertiesEchoAndTravelWithTheJoin) {
    Person& ada = Enter("ada");
    Person& bob = Add("bob");
    // Set before there is a connection, so it has to travel with the join.
    bob->Me().SetProperty("cfg", "tall");
    Connect(bob)->JoinRoom("Studio");
    // Set while the join is still unanswered; it must not get lost in between.
    bob->Me().SetProperty("late", true);
    Outcome(bob);
    Settle();
    ForgetNews();
    Ref<Player> seen = ada->CurrentRoom()->FindPlayer(2);
    EXPECT_EQ(seen->GetProperties(), (Properties{{"cfg", "tall"}, {"late", true}}));

    // Setting null does not remove the key: Ada sees "cfg" with a null value afterwards.
    bob->Me().SetProperty("cfg", nullptr);
    bob->CurrentRoom()->SetProperty("SMCL", uint8_t(2));
    Settle();
    // The one who sets a property hears of it too, so both have the same news in the same order.
    for (Person* each : {&ada, &bob}) EXPECT_THAT(each->TakeNews(), ElementsAre("bob set cfg", "room set SMCL"));
    EXPECT_EQ(seen->GetProperties(), (Properties{{"cfg", nullptr}, {"late", true}}));
    EXPECT_EQ(Enter("cy")->CurrentRoom()->Property("SMCL"), Value(uint8_t(2)));
}

// Ada, Bob and Cy are actors 1, 2 and 3, with Ada as master. Code 1 goes to the master, so back to
// Ada; 2 to Bob, as there is no actor 9; 3 to Cy, who alone listens to that group; 4 to everyone
// including the sender; 5 and 6 to the others.
TEST_P(RelayContract, EventsReachTheirReceiversAndNewcomers) {
    Person &ada = Enter("ada"), &bob = Enter("bob"), &cy = Enter("cy");
    cy->CurrentRoom()->SetListening(3, true);
    Settle();
    ada->Raise(1, {}, {Receivers::Master});
    ada->Raise(2, {}, {Receivers::Listed, {2, 9}});
    ada->Raise(3, {}, {.group = 3});
    ada->Raise(4, {}, {.receivers = Receivers::All, .caching = Caching::ForTheRoom});
    ada->Raise(5, {}, {.caching = Caching::WhileSenderStays});
    for (int data : {1, 2}) ada->Raise(6, data, {.caching = Caching::ForTheRoom});
    // Removes from the cache just the event whose data is 1. Bob and Cy had both by then and count
    // 6 twice; Dee gets only the one with data 2.
    ada->RemoveCachedEvents(6, 1);
    Settle();
    EXPECT_THAT(TakeCodes(ada), ElementsAre(1, 4));
    EXPECT_THAT(TakeCodes(bob), ElementsAre(2, 4, 5, 6, 6));
    EXPECT_THAT(TakeCodes(cy), ElementsAre(3, 4, 5, 6, 6));
    EXPECT_THAT(TakeCodes(Enter("dee")), ElementsAre(4, 5, 6));

    // Code 5 was cached while its sender stays and goes with Ada. Codes 4 and 6 belong to the room
    // and still name actor 1 as their sender after she has left.
    ada->LeaveRoom(false);
    Outcome(ada);
    Person& newcomer = Enter("dee");
    EXPECT_EQ(newcomer.events.back().data, Value(2));
    EXPECT_EQ(newcomer.events.back().info.senderActor, 1);
    EXPECT_THAT(TakeCodes(newcomer), ElementsAre(4, 6));
}

TEST_P(RelayContract, ValuesKeepTheirTypesUpToSixteenMegabytes) {
    Person &ada = Enter("ada"), &bob = Enter("bob");
    Value mixed = Value::Array{nullptr,
                               true,
                               uint8_t(200),
                               INT32_MIN,
                               INT64_MAX,
                               0.1f,
                               0.1,
                               "é",
                               Vec2(1, 2),
                               Vec3(1, 2, 3),
                               Euler(10, 20, 30),
                               Value::Custom{65, {1, 2}},
                               Value::Map{{"k", Value::Array{}}},
                               ToWire(std::vector{1, -2})};
    Bytes large(16 << 20);
    // The pattern repeats only after 256 strides, or 255,232 bytes, which is no power of two, so
    // blocks put together in the wrong order would show.
    for (size_t i = 0; i < large.size(); i += 997) large[i] = uint8_t(i);

    // One megabyte over the limit is refused on the sender's side: `Raise` returns false, and Bob
    // counts only two events below.
    EXPECT_FALSE(ada->Raise(1, Bytes(17 << 20)));
    ada->Raise(1, large);
    ada->Raise(2, mixed);
    Settle();
    ASSERT_EQ(bob.events.size(), 2u);
    // A plain truth check, as `EXPECT_EQ` would try to print both large values on failure.
    EXPECT_TRUE(bob.events[0].data == Value(large));
    EXPECT_EQ(bob.events[1].data, mixed);
    // Item 13 is the vector of integers, which has to arrive as an array that still knows the kind
    // of its items.
    EXPECT_EQ(bob.events[1].data.At(13).ItemKind(), Value::Kind::Int32);
}

TEST_P(RelayContract, ALinkThatNobodyTendsEndsAndCanBeMadeAgain) {
    Person& ada = Enter("ada");
    Person& bob = Add("bob");
    // A short keep-alive matters because this test also runs on real sockets, where the wait is
    // real time.
    bob->settings.keepAliveSeconds = 2;
    Connect(bob)->JoinRoom("Studio");
    Outcome(bob);
    Settle();
    // Bob's app is no longer stepped, so his link goes untended until the server gives him up and
    // Ada is alone.
    bob.isFrozen = true;
    ASSERT_TRUE(RunUntil([&] { return ada->CurrentRoom()->PlayerCount() == 1; }));
    bob.isFrozen = false;
    // Only once he is stepped again can Bob's client notice the loss, which it must report as its
    // own timeout.
    ASSERT_TRUE(RunUntil([&] { return !bob->IsConnected(); }));
    EXPECT_THAT(bob.TakeNews(), ElementsAre("ClientTimeout"));
    EXPECT_TRUE(bob->Reconnect());
    EXPECT_TRUE(RunUntil([&] { return bob->IsReady(); }));
}

TEST_P(RelayContract, AServerThatIsNotThereFailsTheConnect) {
    Person& ada = Add("ada");
    ada->settings.server = "127.0.0.1:1";
    // Starting to connect still succeeds, as `Connect` expects; the failure comes afterwards as
    // news.
    EXPECT_THAT(Outcome(Connect(ada)), ElementsAre("ExceptionOnConnect"));
}

TEST_F(RelayInMemory, ALinkOutlastsAPauseButNotALongOutage) {
    // A place is kept for 120 s and an empty room for 30 s; the waits below are measured against
    // these.
    options = {.maxPlayers = 2, .playerTtlMilliseconds = 120'000, .emptyRoomTtlMilliseconds = 30'000};
    Person &ada = Enter("ada"), &bob = Enter("bob");
    bob.isFrozen = true;
    // The app stands still for 170 s but its device stays on the network, and the link must
    // survive.
    Run(170s);
    bob.isFrozen = false;
    Run(1s);
    // The event is sent while Bob is cut off for 5 s, so it has to be sent again once he is back.
    bob.device->cutOff = true;
    ada->Raise(1, {});
    Run(5s);
    bob.device->cutOff = false;
    Settle();
    EXPECT_THAT(TakeCodes(bob), ElementsAre(1));

    bob.device->cutOff = true;
    // This outage is too long for the link, though far shorter than the 120 s for which Bob's
    // place is kept.
    Run(11s);
    bob.device->cutOff = false;
    EXPECT_THAT(bob.TakeNews(), ElementsAre("ServerTimeout"));
    Person& cy = Connect(Add("cy"));
    cy->JoinRoom("Studio");
    // Ada and the absent Bob fill the room of two, so Cy finds no place.
    EXPECT_THAT(Outcome(cy), ElementsAre("failed 32765")) << "Bob's place is kept";
    Connect(bob)->JoinRoom("Studio");
    Run(1s);
    // Bob's return ends his old place and gives him a new number, 3 instead of 2.
    EXPECT_THAT(ada.TakeNews(), ElementsAre("away #2 'bob'", "removed #2 'bob'", "entered #3 'bob'"));

    ada->Disconnect();
    bob->Disconnect();
    // One second short of the 30, the room is still reported, without occupants; two seconds later
    // it is gone.
    Run(29s);
    EXPECT_EQ(doorman.LastReport(), "Studio:");
    Run(2s);
    EXPECT_EQ(doorman.LastReport(), "");
}

TEST_F(RelayInMemory, ABadNetworkKeepsOrderAndTime) {
    Person& ada = Enter("ada");
    Person& bob = Add("bob");
    *bob.device = {.address = bob.device->address, .delay = 0.06, .jitter = 0.03, .loss = 0.1};
    // The bad network is in place before Bob connects, so login and join have to get through it as
    // well.
    Connect(bob)->JoinRoom("Studio");
    Outcome(bob);

    double last = bob->ServerTime();
    for (int i = 0; i < 500; ++i) {
        // Even numbers go reliably with code 0 and odd ones unreliably with code 1, 250 of each.
        bob->Raise(uint8_t(i % 2), i, {.delivery = i % 2 ? Delivery::Unreliable : Delivery::Reliable});
        // Measured rather than taken as 10 ms, because `Run` moves the clock by whole steps.
        double before = virtualClock->Seconds();
        Run(10ms);
        double now = bob->ServerTime();
        // Bob's idea of server time must run evenly, within 2 ms a step, however much the packets
        // jitter.
        ASSERT_NEAR(now - last, virtualClock->Seconds() - before, 0.002);
        last = now;
    }
    EXPECT_NEAR(bob->ServerTime(), ada->ServerTime(), 0.01);
    EXPECT_EQ(ada->RoundTripTime(), 10);

    Settle();
    // Order must hold across both kinds of delivery; gaps are allowed.
    EXPECT_TRUE(std::ranges::is_sorted(ada.events, {}, [](const RoomEvent& each) { return each.data.AsInt32(); }));
    EXPECT_EQ(std::ranges::count(ada.events, 0, &RoomEvent::code), 250);
    // Some unreliable events must be missing, which shows that the loss took effect and that they
    // were not sent again.
    EXPECT_LT(ada.events.size(), 500u);
    EXPECT_NEAR(ada.events.back().info.sendTime, last, 0.1);
}

}  // namespace
}  // namespace atrium::test

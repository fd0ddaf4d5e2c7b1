/*
 * Puts a relay and several client apps under a test's control, either in memory or on real
 * sockets. `Start` chooses the relay and the clock and has to come before `Add`, which fits each
 * person out to match. Waiting goes through `RunUntil`, which moves time on and steps the apps by
 * turns until a condition holds. Handlers turn what each client raises into short texts, its news,
 * which tests compare and clear.
 */
#include "server/relay/tests/RelayFixture.h"

#include <thread>

#include "platform/relay/Login.h"
#include "platform/scene/Resources.h"

namespace atrium::test {
namespace {

// Reserved for `Settle`: an event with this code is counted and never reaches `events`, so tests
// must not raise it.
constexpr uint8_t kMark = 255;
// One step of the virtual clock, about 14 ms, and so the finest grain of waiting in memory.
constexpr double kFrameSeconds = 1.0 / 72;

void AddProbe(scene::Node& node) {
    // The view is added before the probe, whose `OnCreate` looks it up.
    node.Add<View>().Observe(node.Add<Probe>());
}

std::string Keys(const Properties& properties) {
    std::string keys;
    for (const auto& [key, value] : properties) keys += " " + key;
    return keys;
}

}  // namespace

std::optional<server::RelayLogin> Doorman::FindLogin(const std::string& tokenId) {
    for (const char* name : {"ada", "bob", "cy", "dee"}) {
        if (TokenId(LoginKey(name)) == tokenId) return server::RelayLogin{name, LoginKey(name)};
    }
    return {};
}

server::Access Doorman::Admit(const std::string& tokenId, const std::string& roomName) {
    // Expects a token that `FindLogin` knows, as the result is dereferenced unchecked. Ada is
    // tested first, so she hosts in "Vault" as well.
    if (FindLogin(tokenId)->userId == "ada") return server::Access::Host;
    return roomName == "Vault" ? server::Access::Refused : server::Access::Member;
}

void Doorman::OnRoomsChanged(const std::vector<server::RoomReport>& rooms) {
    // `RelayServer` runs the relay on its own thread, so a report can arrive while the test reads
    // the last one.
    std::scoped_lock lock(_mutex);
    _report.clear();
    for (const server::RoomReport& room : rooms) {
        _report += room.name + ":";
        for (const auto& each : room.occupants)
            _report += " " + each.userId + (each.isHost ? "(host)" : "") + (each.isMaster ? "(master)" : "");
    }
}

std::string Doorman::LastReport() const {
    std::scoped_lock lock(_mutex);
    return _report;
}

void Probe::OnCreate() {
    view = View::Of(*this);
    dataAtCreation = view->SpawnData();
}

// As late as a component may bind.
void Probe::OnStart() {
    view->Bind("Say", this, &Probe::_say);
}

void Probe::WriteStream(StreamWriter& stream) {
    ++writes;
    stream.Write(level);
}

void Probe::ReadStream(StreamReader& stream, const MessageInfo& info) {
    ++reads;
    level = stream.Read<float>();
}

void Probe::_say(const std::string& text, const MessageInfo& info) {
    heard.push_back(fmt::format("{} from {}", text, info.senderActor));
}

// The handlers keep `this`, so a person must stay where it was built. `app` is declared last and
// so is destroyed first, while the members that its handlers write to still exist.
Person::Person(const std::string& name, std::shared_ptr<IClock> clock)
    : app({.clock = std::move(clock), .inlineJobs = true, .printLog = false}) {
    log.Watch(name);
    auto note = [this](std::string text) { _news.push_back(std::move(text)); };
    RelayEvents& on = RelayEvents::Current();
    on.OnDisconnected.Add([=](DisconnectCause cause) { note(EnumName(cause)); });
    on.OnCreatedRoom.Add([=] { note("created"); });
    on.OnJoinedRoom.Add([=] { note("joined"); });
    on.OnJoinFailed.Add([=](int code, const std::string&) { note(fmt::format("failed {}", code)); });
    on.OnLeftRoom.Add([=] { note("left"); });
    on.OnPlayerEntered.Add([=](Player& who) { note("entered " + who.ToString()); });
    // The same event tells of a player who may still come back and of one who is gone;
    // `IsInactive` makes it "away" or "removed".
    on.OnPlayerLeft.Add([=](Player& who) { note((who.IsInactive() ? "away " : "removed ") + who.ToString()); });
    on.OnMasterSwitched.Add([=](Player& who) { note("master " + who.ToString()); });
    on.OnRoomPropertiesChanged.Add([=](const Properties& changes) { note("room set" + Keys(changes)); });
    on.OnPlayerPropertiesChanged.Add(
        [=](Player& who, const Properties& changes) { note(who.Name() + " set" + Keys(changes)); });
    on.OnOwnershipRequested.Add([=](View&, Player& who) { note("asked by " + who.Name()); });
    on.OnOwnershipTransferred.Add(
        [=](View&, Ref<Player> from) { note("taken from " + (from ? from->Name() : "the room")); });
    on.OnOwnershipFailed.Add([=](View&, Player& who) { note("denied to " + who.Name()); });
    on.OnEvent.Add(
        [this](const RoomEvent& event) { event.code == kMark ? void(++marksSeen) : events.push_back(event); });
}

// The app stays current afterwards, so a following call to some `Current()` concerns the person
// last reached through `->`.
Client* Person::operator->() {
    app.MakeCurrent();
    return &Client::Current();
}

Views& Person::GetViews() {
    app.MakeCurrent();
    return Views::Current();
}

Ref<Probe> Person::Find(int viewId) {
    Ref<View> view = GetViews().Find(viewId);
    return view ? view->Get<Probe>() : nullptr;
}

void RelayFixture::Start(Carrier carrier, server::RelayLimits limits) {
    _carrier = carrier;
    if (carrier == Carrier::Memory) {
        _clock = virtualClock;
        network.ServeRelay("relay", inMemory.emplace(doorman, limits));
    } else {
        _clock = std::make_shared<SystemClock>();
        _server.emplace(doorman, server::RelayServerOptions{
                                     .certificate = _tls.certificate, .privateKey = _tls.key, .limits = limits});
    }
}

Person& RelayFixture::Add(const std::string& name) {
    // A deque leaves its elements in place when it grows at the end, so the references handed out
    // stay valid.
    Person& person = _people.emplace_back(name, _clock);
    person->settings = {.server = "relay:1", .appVersion = "1", .token = name};
    person->Me().SetName(name);
    if (_server) {
        Provide(MakeSystemTransport(_tls.certificate));
        person->settings.server = fmt::format("localhost:{}", _server->Port());
        // Converts by name, so each carrier but `Memory` needs a protocol that is called the same;
        // `value()` throws when there is none.
        person->settings.protocol = ParseEnum<Protocol>(EnumName(_carrier)).value();
    } else {
        person.device = &network.Attach();
    }

    scene::RegisterTemplate("Box", [](scene::Node& root) {
        AddProbe(root);
        AddProbe(root.AddChild("Lid"));
    });
    scene::Build("Fixture", [](scene::Node& root) {
        AddProbe(root);
        root.Get<View>()->sceneId = kSceneView;
    });
    return person;
}

Person& RelayFixture::Connect(Person& person) {
    EXPECT_TRUE(person->Connect());
    // A failed connect ends the wait too and is not reported here, so that tests can look at
    // refusals.
    EXPECT_TRUE(RunUntil([&] { return person->IsReady() || !person->IsConnected(); }));
    return person;
}

// Tries to join first and creates the room only when it is missing, so `options` count just for
// the first to enter. Everyone's news is dropped at the end, not only the newcomer's.
Person& RelayFixture::Enter(const std::string& name) {
    Person& person = Connect(Add(name));
    person->JoinRoom("Studio");
    if (Outcome(person) == std::vector{fmt::format("failed {}", kRoomMissing)}) {
        person->CreateRoom("Studio", options);
        Outcome(person);
    }
    EXPECT_TRUE(person->InRoom());
    Settle();
    ForgetNews();
    return person;
}

// Returns all news since it was last taken, so older news has to be cleared first if it would get
// in the way.
std::vector<std::string> RelayFixture::Outcome(Person& person) {
    EXPECT_TRUE(RunUntil([&] { return person->IsReady() || person->State() == ClientState::Disconnected; }));
    return person.TakeNews();
}

void RelayFixture::_step() {
    // Sleeping gives the server's thread real time to work; in memory nothing moves until the
    // clock is advanced.
    _server ? std::this_thread::sleep_for(2ms) : virtualClock->Advance(kFrameSeconds);
    for (Person& person : _people) {
        if (!person.isFrozen) person.app.Step();
    }
}

bool RelayFixture::RunUntil(const std::function<bool()>& condition, Duration limit) {
    // The condition is tested before the deadline, so one that already holds costs no step, and
    // one that the last step fulfils still counts.
    for (double end = _clock->Seconds() + limit.count(); !condition(); _step()) {
        if (_clock->Seconds() >= end) return false;
    }
    return true;
}

void RelayFixture::Run(Duration duration) {
    // Runs to the limit, as the condition never holds. In memory it overshoots to a whole step: 10
    // ms become about 14.
    RunUntil([] { return false; }, duration);
}

void RelayFixture::Settle() {
    // Each sends itself a mark. When the first is back, the server has had all it sent; when the second is, it has
    // had all that the server passed on.
    for (int round = 0; round < 2; ++round) {
        std::vector<Person*> waiting;
        for (Person& person : _people) {
            person.marksSeen = 0;
            // These people would not see their own mark come back, and waiting for them would use
            // up the limit.
            if (!person->InRoom() || !person->IsDispatching() || person.isFrozen) continue;
            person->Raise(kMark, {}, {Receivers::Listed, {person->Me().ActorNumber()}});
            person->Flush();
            waiting.push_back(&person);
        }
        // Whoever loses the room during the wait counts as done, since no mark can reach them any
        // more.
        auto isThrough = [](Person* person) { return person->marksSeen > 0 || !(*person)->InRoom(); };
        // A failed `ASSERT_TRUE` leaves only `Settle`; the test that called it goes on.
        ASSERT_TRUE(RunUntil([&] { return std::ranges::all_of(waiting, isThrough); }));
    }
}

void RelayFixture::ForgetNews() {
    for (Person& person : _people) person.TakeNews();
}

INSTANTIATE_TEST_SUITE_P(On, RelayContract,
                         testing::Values(Carrier::Memory, Carrier::Udp, Carrier::WebSocket, Carrier::SecureWebSocket),
                         [](const auto& each) { return EnumName(each.param); });

}  // namespace atrium::test

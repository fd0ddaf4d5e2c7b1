// Clients that break the rules: they go, and the room goes on.

#include "platform/relay/Login.h"
#include "platform/relay/wire/Messages.h"
#include "server/relay/tests/RelayFixture.h"

namespace atrium::test {
namespace {

/// Speaks the protocol by hand, straight to a relay.
class Intruder final : public Connection {
public:
    // Accepts a new connection, proves knowledge of the token and asks to join "Studio". The nonce
    // is read right after `Accept`, so the relay must have sent its challenge by then. The outcome
    // is not checked.
    static std::shared_ptr<Intruder> Enter(server::Relay& relay, const std::string& token,
                                           std::optional<RoomOptions> creation = {}) {
        auto self = std::make_shared<Intruder>();
        self->_relay = &relay;
        self->_id = relay.Accept(self, 0);
        Bytes key = LoginKey(token);
        self->Say(wire::Login{.appVersion = "1",
                              .tokenId = TokenId(key),
                              .proof = LoginProof(key, self->Last<wire::Challenge>()->nonce)});
        self->Say(wire::Join{"Studio", std::move(creation)});
        return self;
    }

    void Say(const auto& message) { SayRaw(wire::Encode(message)); }
    // Sends the message as a packet of one block and updates the relay at once, so that answers
    // are in `packets` when this returns.
    void SayRaw(ByteView message) {
        wire::Writer packet;
        packet.WriteBlock(message);
        _relay->Receive(_id, packet.bytes, Delivery::Reliable, 0);
        _relay->Update(0);
    }

    // Decodes all packets again on each call. The latest match wins, and the result is empty when
    // no such message came, so a caller that dereferences it at once counts on its being there.
    template <class Message>
    std::optional<Message> Last() const {
        std::optional<Message> last;
        for (const Bytes& packet : packets) {
            for (ByteView message : wire::SplitPacket(packet)) {
                wire::Reader reader(message);
                if (wire::ReadOp(reader) == Message::kOp) last = reader.Rest<Message>();
            }
        }
        return last;
    }

    std::vector<Bytes> packets;
    bool isClosed = false;
    // What `Backlog` tells the relay; a test raises it to play a client that has stopped reading.
    size_t unread = 0;

private:
    void Send(ByteView packet, Delivery) override { packets.emplace_back(packet.begin(), packet.end()); }
    void Close() override { isClosed = true; }
    size_t Backlog() const override { return unread; }

    server::Relay* _relay = nullptr;
    server::Relay::PeerId _id = 0;
};

// Starts each test with tight limits and with Ada alone in "Studio". The order of the members
// matters: the relay needs `doorman`, and `ada` needs the relay.
class Abuse : public testing::Test {
protected:
    Stage stage;
    Doorman doorman;
    server::Relay relay{doorman,
                        {.messages = {10, 1000}, .backlogBytes = 100'000, .cacheBytes = 10'000, .propertyBytes = 1000}};
    std::shared_ptr<Intruder> ada = Intruder::Enter(relay, "ada", RoomOptions());
};

// Plays each offence with a fresh Bob in the same room. He must be closed, his reason logged
// exactly once, and the report must show Ada alone again.
TEST_F(Abuse, OffendersAreDroppedWithALogLine) {
    Bytes deep{uint8_t(wire::Op::ForgetEvents), 1, 1};
    // Each round opens one more array inside the last, a hundred levels in all.
    for (int i = 0; i < 100; ++i) deep.insert(deep.end(), {uint8_t(Value::Kind::Array), 0, 1});
    Bytes endless{uint8_t(wire::Op::Destroy), 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    // One of these fits under the cache limit of 10,000 bytes, but two carry 12,000 bytes of data,
    // so the second overfills it.
    wire::Event cached{.route = {.caching = Caching::ForTheRoom}, .data = Bytes(6000)};

    const std::pair<const char*, std::function<void(Intruder&)>> offences[] = {
        {"unknown or out of place", [](Intruder& bob) { bob.SayRaw(Bytes{200}); }},
        {"nested too deeply", [&](Intruder& bob) { bob.SayRaw(deep); }},
        {"too many items", [&](Intruder& bob) { bob.SayRaw(endless); }},
        {"seal is broken", [](Intruder& bob) { bob.SayRaw(wire::Seal(wire::Encode(wire::Event{}), Bytes(32))); }},
        {"not its own", [](Intruder& bob) { bob.Say(wire::Spawn{.views = {kViewsPerActor + 1}}); }},
        {"too many properties", [](Intruder& bob) { bob.Say(wire::RoomProperties{{{"k", Bytes(2000)}}}); }},
        {"overfills", [&](Intruder& bob) { bob.Say(cached), bob.Say(cached); }},
        {"floods",
         [](Intruder& bob) {
             for (int i = 0; i < 1000; ++i) bob.Say(wire::Ping{});
         }},
        {"does not read", [&](Intruder& bob) { bob.unread = 100'000, ada->Say(wire::Event{}); }},
    };
    for (const auto& [reason, offend] : offences) {
        auto bob = Intruder::Enter(relay, "bob");
        // In the last case Bob says nothing himself: he only reports a backlog of 100,000, and
        // Ada's event gives the relay something to send him.
        offend(*bob);
        EXPECT_TRUE(bob->isClosed && stage.log.Count(reason) == 1) << reason;
        EXPECT_EQ(doorman.LastReport(), "Studio: ada(host)(master)");
    }
    // Passes only if Bob's cached 6000 bytes went when he overfilled the cache; otherwise Ada's
    // own 6000 would exceed the limit and she would be dropped in turn.
    ada->Say(cached);
    EXPECT_FALSE(ada->isClosed);
}

// Bob is actor 2 and claims to be actor 1, in a call and in a player update. Ada must get both
// under the number 2.
TEST_F(Abuse, NobodySpeaksInAnothersName) {
    auto bob = Intruder::Enter(relay, "bob");
    bob->Say(wire::Call{{.sender = 1}});
    bob->Say(wire::PlayerUpdate{.actor = 1, .name = "fool"});
    EXPECT_EQ(ada->Last<wire::Call>()->stamp.sender, 2);
    EXPECT_EQ(ada->Last<wire::PlayerUpdate>()->actor, 2);

    // What an eavesdropper saw of one login is worth nothing on another connection.
    auto thief = std::make_shared<Intruder>();
    wire::Writer packet;
    Bytes key = LoginKey("ada");
    // Ada's key is right, but the nonce is the one from her connection. The thief is accepted only
    // after this packet is built, so it cannot hold an answer to his own challenge.
    packet.WriteBlock(wire::Encode(
        wire::Login{.tokenId = TokenId(key), .proof = LoginProof(key, ada->Last<wire::Challenge>()->nonce)}));
    // No `Update` follows, so the goodbye has to come out of `Receive` itself.
    relay.Receive(relay.Accept(thief, 0), packet.bytes, Delivery::Reliable, 0);
    EXPECT_EQ(thief->Last<wire::Goodbye>()->cause, DisconnectCause::InvalidAuthentication);
}

TEST_F(RelayInMemory, DamagedMessagesHarmNobodyElse) {
    Person& ada = Enter("ada");
    const Bytes samples[] = {
        wire::Encode(wire::Call{{}, {Receivers::All, {}, Caching::WhileSenderStays}, kSceneView, "Say", Pack("hi")}),
        wire::Encode(wire::Stream{{}, 0, {{kSceneView, Value::Array{Pack(1.f)}}}}),
        wire::Encode(wire::Spawn{{}, "Box", {}, {}, 0, {1000, 1001}, Pack(1, "a")}),
        wire::Encode(wire::Transfer{kSceneView, 2, Ownership::TakeOver}),
        wire::Encode(wire::PlayerUpdate{2, "bob", {{"k", Vec3()}}}),
        wire::Encode(wire::Destroy{{1001, 20001}}),
    };
    // The fixed seed repeats the same damage on each run, so a failure can be reproduced.
    Random random(1);
    std::shared_ptr<Intruder> bob;
    for (int i = 0; i < 2000; ++i) {
        // Damage may get Bob dropped, which is allowed; a new one then takes over.
        if (!bob || bob->isClosed) bob = Intruder::Enter(*inMemory, "bob");
        Bytes message = samples[i % std::size(samples)];
        // Leaves byte 0, the op, intact, so the damage lands in the fields behind it. A shift by
        // 56 gives 0 to 255 and one by 63 only 0 or 1, so small values come up more often than in
        // an even draw.
        message[random.Range(1, int(message.size()))] = uint8_t(random.Next() >> random.Range(56, 64));
        bob->SayRaw(message);
        // Steps Ada's app now and then, so that her client has to cope with whatever the relay
        // passed on.
        if (i % 20 == 0) Run(10ms);
    }
    Settle();
    EXPECT_TRUE(ada->InRoom());
}

}  // namespace
}  // namespace atrium::test

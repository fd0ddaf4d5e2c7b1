// The relay, as two logged-in strangers in one room speak to it: any bytes from either may end their connection, and
// nothing else.
//
// The input is a run of chunks. Each begins with a control byte: bit 0 picks the speaker; bits 1-2 say whether the
// chunk is one message, a whole packet, a message sealed with the speaker's key, or a pause of a tenth of a second for
// each of its bytes; bit 3 sends it unreliably; bit 4 has the speaker connect afresh first; bit 5 gives a two-byte
// length instead of one.

#include "server/relay/Relay.h"

#include "platform/relay/Login.h"
#include "platform/relay/wire/Messages.h"
#include "platform/relay/wire/Outbox.h"

namespace atrium {
namespace {

using namespace relay;

class Doorman final : public server::IAdmission {
public:
    std::optional<server::RelayLogin> FindLogin(const std::string& tokenId) override {
        for (const char* name : {"ada", "bob"}) {
            if (TokenId(LoginKey(name)) == tokenId) return server::RelayLogin{name, LoginKey(name)};
        }
        return {};
    }
    server::Access Admit(const std::string& tokenId, const std::string&) override {
        return FindLogin(tokenId)->userId == "ada" ? server::Access::Host : server::Access::Member;
    }
    void OnRoomsChanged(const std::vector<server::RoomReport>&) override {}
};

class Stranger final : public Connection {
public:
    Stranger(server::Relay& relay, std::string name, double now) : _relay(relay), _name(std::move(name)) {}

    void Enter(std::shared_ptr<Stranger> self, double now) {
        _id = _relay.Accept(self, now);
        const Bytes key = LoginKey(_name);
        const Bytes nonce = _challenge();
        _sessionKey = SessionKey(key, nonce);
        Say(wire::Encode(wire::Login{.appVersion = "1", .tokenId = TokenId(key), .proof = LoginProof(key, nonce)}),
            Delivery::Reliable, now);
        Say(wire::Encode(wire::Join{"Studio", _name == "ada" ? std::optional(RoomOptions()) : std::nullopt}),
            Delivery::Reliable, now);
    }

    void Say(ByteView message, Delivery delivery, double now) {
        wire::Writer packet;
        packet.WriteBlock(message);
        SayPacket(packet.bytes, delivery, now);
    }
    void SayPacket(ByteView packet, Delivery delivery, double now) {
        if (_isClosed) return;
        _relay.Receive(_id, packet, delivery, now);
        _relay.Update(now);
    }
    void SaySealed(ByteView message, Delivery delivery, double now) {
        Say(wire::Seal(message, _sessionKey), delivery, now);
    }
    void Leave(double now) {
        if (!_isClosed) _relay.Disconnect(_id, now);
        _isClosed = true;
    }

private:
    void Send(ByteView packet, Delivery) override {
        if (_packets.size() < 64) _packets.emplace_back(packet.begin(), packet.end());
    }
    void Close() override { _isClosed = true; }
    size_t Backlog() const override { return 0; }

    Bytes _challenge() const {
        for (const Bytes& packet : _packets) {
            for (ByteView message : wire::SplitPacket(packet)) {
                wire::Reader reader(message);
                if (wire::ReadOp(reader) == wire::Challenge::kOp) return reader.Rest<wire::Challenge>().nonce;
            }
        }
        return {};
    }

    server::Relay& _relay;
    std::string _name;
    server::Relay::PeerId _id = 0;
    Bytes _sessionKey;
    std::vector<Bytes> _packets;
    bool _isClosed = false;
};

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    Doorman doorman;
    server::Relay relay(doorman);
    double now = 0;
    std::shared_ptr<Stranger> people[2];
    const auto enter = [&](int who) {
        if (people[who]) people[who]->Leave(now);
        people[who] = std::make_shared<Stranger>(relay, who == 0 ? "ada" : "bob", now);
        people[who]->Enter(people[who], now);
    };
    enter(0);
    enter(1);

    for (size_t at = 0; at < size;) {
        const uint8_t control = data[at++];
        size_t length = at < size ? data[at++] : 0;
        if (control & 32 && at < size) length |= size_t(data[at++]) << 8;
        length = std::min(length, size - at);
        const ByteView chunk(data + at, length);
        at += length;

        const int who = control & 1;
        const Delivery delivery = control & 8 ? Delivery::Unreliable : Delivery::Reliable;
        if (control & 16) enter(who);
        switch ((control >> 1) & 3) {
            case 0: people[who]->Say(chunk, delivery, now); break;
            case 1: people[who]->SayPacket(chunk, delivery, now); break;
            case 2: people[who]->SaySealed(chunk, delivery, now); break;
            case 3:
                now += 0.1 * double(length);
                relay.Update(now);
                break;
        }
    }
    // Long enough for every room and every absent player to run out of time.
    for (int i = 0; i < 4; ++i) relay.Update(now += 100);
    for (auto& person : people) person->Leave(now);
    relay.Update(now += 1000);
    return 0;
}

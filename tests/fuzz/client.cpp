// A whole client in the Studio, and another user in the room who sends it whatever they like: events, remote calls on
// any view, and properties of the room and of themselves. The client must go on without a crash or a hang.
//
// The input is a run of steps. Each begins with a byte whose remainder by 6 says what comes: an event (its code, then
// a block with its data), a call (a byte that picks a view, a block with the name, and up to four blocks of
// arguments), a room property, a player property (a block with the key, a block with the value), or a pause of
// a few frames. Blocks are as `fuzz::Input::Block` reads them; values are in the relay's encoding.

#include "platform/relay/Client.h"

#include "platform/base/Text.h"
#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "platform/relay/wire/Encoding.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/harness/Simulation.h"

namespace atrium {
namespace {

struct Room {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    test::Client& peer = sim.Enter("user", "Studio");
};

bool IsInRoom(const test::Client& client) {
    return client.IsRunning() && client.Ask([] { return relay::Client::Current().InRoom(); });
}

/// The same two in the room; they come in afresh when something sent them out.
Room& TheRoom() {
    static Room* room = nullptr;
    if (!room || !IsInRoom(room->host) || !IsInRoom(room->peer)) {
        delete room;
        room = new Room();
    }
    return *room;
}

std::optional<Value> ValueOf(ByteView block) {
    try {
        relay::wire::Reader reader(block);
        return reader.Rest<Value>();
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

void Call(relay::View& view, const std::string& name, const std::vector<Value>& arguments) {
    const relay::Address to = relay::Target::Others;
    switch (arguments.size()) {
        case 0: return view.Call(to, name);
        case 1: return view.Call(to, name, arguments[0]);
        case 2: return view.Call(to, name, arguments[0], arguments[1]);
        case 3: return view.Call(to, name, arguments[0], arguments[1], arguments[2]);
        default: return view.Call(to, name, arguments[0], arguments[1], arguments[2], arguments[3]);
    }
}

Bytes Encoded(const Value& value) {
    relay::wire::Writer writer;
    writer.Write(value);
    return writer.bytes;
}

void Block(Bytes& input, ByteView bytes) {
    if (bytes.size() < 0x80) {
        input.push_back(uint8_t(bytes.size()));
    } else {
        input.insert(input.end(), {uint8_t(0x80 | bytes.size() >> 8), uint8_t(bytes.size())});
    }
    input.insert(input.end(), bytes.begin(), bytes.end());
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        Bytes event{0, 183};
        Block(event, Encoded(Value::Array{1004}));
        write("event-delete", event);
        Bytes spawn{0, 181};
        Block(spawn, Encoded(Value::Array{"PrimitiveBase", Vec3(0, 1, 0), Quat(), uint8_t(2)}));
        write("event-spawn", spawn);
        Bytes call{1, 3};
        Block(call, AsBytes("ReceiveEvent_Press"));
        Block(call, Encoded(Value(3)));
        write("call-press", call);
        Bytes property{2};
        Block(property, AsBytes("TMOUT"));
        Block(property, Encoded(Value(-1.0)));
        write("room-timeout", property);
    });
    // Two clients take a while to come into the room: that is no input's fault.
    TheRoom();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    Room& room = TheRoom();
    fuzz::Input input(data, size);
    for (int steps = 0; !input.IsEmpty() && steps < 32; ++steps) {
        room.peer.Use();
        relay::Client& link = relay::Client::Current();
        const int op = input.Byte() % 6;
        switch (op) {
            case 0: {
                const uint8_t code = input.Byte();
                if (auto value = ValueOf(input.Block())) link.Raise(code, *value);
                break;
            }
            case 1: {
                std::vector<Ref<relay::View>> views = relay::Views::Current().All();
                const uint8_t pick = input.Byte();
                const std::string name(AsText(input.Block()));
                std::vector<Value> arguments;
                for (int count = input.Byte() % 5; count > 0; --count) {
                    if (auto value = ValueOf(input.Block())) arguments.push_back(*value);
                }
                if (!views.empty() && views[pick % views.size()]) Call(*views[pick % views.size()], name, arguments);
                break;
            }
            case 2:
            case 3: {
                const std::string key(AsText(input.Block()));
                const std::optional<Value> value = ValueOf(input.Block());
                if (!value || !link.InRoom()) break;
                if (op == 2) {
                    link.CurrentRoom()->SetProperty(key, *value);
                } else {
                    link.Me().SetProperty(key, *value);
                }
                break;
            }
            default: room.sim.Step(1 + input.Byte() % 8);
        }
    }
    room.sim.Step(5);
    // The host stays in the room, and keeps up with the peer.
    if (!room.host.IsRunning()) std::abort();
    return 0;
}

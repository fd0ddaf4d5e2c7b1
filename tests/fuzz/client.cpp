// A whole client in the Studio, and another user in the room who sends it whatever they like: events, remote calls on
// any view, and properties of the room and of themselves. The client must go on without a crash or a hang.
//
// The input is a run of steps. Each begins with a byte whose remainder by 6 says what comes: an event (its code, then
// a block with its data), a call (a byte that picks a view, a block with the name, and up to four blocks of
// arguments), a room property, a player property (a block with the key, a block with the value), or a pause of
// a few frames' time (the first `fuzz::kMaxPauses`; the others pass). Blocks are as `fuzz::Input::Block` reads them;
// values are in the relay's encoding. What was sent arrives in one frame of the host's.
//
// Its world lives from input to input.

#include "platform/relay/Client.h"

#include <set>

#include "platform/base/Text.h"
#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "platform/scene/Scenes.h"
#include "tests/fuzz/support/Peers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        Bytes event{0, 183};
        fuzz::WriteBlock(event, fuzz::Encoded(Value::Array{1004}));
        write("event-delete", event);
        Bytes spawn{0, 181};
        fuzz::WriteBlock(spawn, fuzz::Encoded(Value::Array{"PrimitiveBase", Vec3(0, 1, 0), Quat(), uint8_t(2)}));
        write("event-spawn", spawn);
        Bytes call{1, 3};
        fuzz::WriteBlock(call, AsBytes("ReceiveEvent_Press"));
        fuzz::WriteBlock(call, fuzz::Encoded(Value(3)));
        write("call-press", call);
        Bytes property{2};
        fuzz::WriteBlock(property, AsBytes("TMOUT"));
        fuzz::WriteBlock(property, fuzz::Encoded(Value(-1.0)));
        write("room-timeout", property);
    });
    // Two clients take a while to come into the room: that is no input's fault.
    fuzz::ThePeers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    fuzz::Peers& room = fuzz::ThePeers();
    const std::vector<Ref<scene::Node>> before = room.host.Ask([] { return scene::AllRoots(); });
    fuzz::Input input(data, size);
    // The keys that the input adds, to be taken out again when it is done.
    std::set<std::string> roomKeys, userKeys;
    std::optional<std::vector<Ref<relay::View>>> views;
    int pauses = 0;
    for (int steps = 0; !input.IsEmpty() && steps < 32; ++steps) {
        room.user.Use();
        relay::Client& link = relay::Client::Current();
        const int op = input.Byte() % 6;
        switch (op) {
            case 0: {
                const uint8_t code = input.Byte();
                if (auto value = fuzz::ValueOf(input.Block())) link.Raise(code, *value);
                break;
            }
            case 1: {
                // The peer's views change only as it takes in what comes, after the steps.
                if (!views) views = relay::Views::Current().All();
                const uint8_t pick = input.Byte();
                const std::string name(AsText(input.Block()));
                std::vector<Value> arguments;
                for (int count = input.Byte() % 5; count > 0; --count) {
                    if (auto value = fuzz::ValueOf(input.Block())) arguments.push_back(*value);
                }
                if (!views->empty() && (*views)[pick % views->size()])
                    fuzz::CallOthers(*(*views)[pick % views->size()], name, arguments);
                break;
            }
            case 2:
            case 3: {
                const std::string key(AsText(input.Block()));
                const std::optional<Value> value = fuzz::ValueOf(input.Block());
                if (!value || !link.InRoom()) break;
                if (op == 2) {
                    if (!link.CurrentRoom()->GetProperties().Contains(key)) roomKeys.insert(key);
                    link.CurrentRoom()->SetProperty(key, *value);
                } else {
                    if (!link.Me().GetProperties().Contains(key)) userKeys.insert(key);
                    link.Me().SetProperty(key, *value);
                }
                break;
            }
            default: {
                const int frames = 1 + input.Byte() % 8;
                if (pauses++ < fuzz::kMaxPauses) room.Pause(frames);
            }
        }
    }
    // What the peer sent arrives in a frame of the host's alone: the peer's app stands still but for taking in what
    // comes back.
    room.Pause(0);
    room.sim.clock->Advance(room.sim.frameSeconds);
    room.host.Use().Step();
    // The shared objects that the input had the host make go again, for everyone: every input finds the room alike.
    // The host, who is the master, destroys them through the relay, which forgets them for newcomers, and the peer
    // destroys its copies as it takes in what comes back; gone from the host alone, they stayed in the relay's room
    // and on the peer, whose views grew from input to input until the relay's room was full.
    room.host.Ask([&] {
        std::set<const scene::Node*> kept;
        for (const Ref<scene::Node>& root : before) kept.insert(root.Get());
        for (const Ref<scene::Node>& root : scene::AllRoots()) {
            if (!root || kept.contains(root.Get())) continue;
            const Ref<relay::View> view = root->GetInChildren<relay::View>(scene::Search::All);
            if (!view) continue;
            const bool spawned = &view->GetNode() == root.Get() && view->IsNetworked();
            if (!spawned || !relay::Views::Current().Destroy(*view)) root->Destroy();
        }
    });
    room.Pause(0);
    room.user.Ask([] { App::Current().On(Phase::Network)(); });
    room.KeepUp();
    // The host stays in the room, and keeps up with the peer.
    if (!room.host.IsRunning()) std::abort();
    // Nor do the room's properties grow: those that the input added go.
    room.Forget(roomKeys, userKeys);
    room.CheckLogs();
    return 0;
}

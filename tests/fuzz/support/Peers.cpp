/*
 * Keeps one simulated room with two clients alive from input to input, and turns an input's bytes
 * into events, calls and pauses that pass between them. RunSteps takes the room from ThePeers,
 * resets both clients, plays the steps, lets what was sent arrive, and aborts where a client has
 * stopped or logged an exception. The step writers at the end produce the bytes that RunSteps
 * reads, so a change to the format must be made on both sides.
 */
#include "tests/fuzz/support/Peers.h"

#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/relay/wire/Encoding.h"
#include "server/relay/RelayRoom.h"

namespace atrium::test {

/// Takes keys out of the properties of the relay's rooms and of a client's room, and out of a player's, as though they
/// had never been set.
struct PropertyEraser {
    static void RemoveAll(relay::Properties& properties, const std::set<std::string>& keys) {
        if (!keys.empty()) properties.RemoveIf([&](const auto& entry) { return keys.contains(entry.first); });
    }
    // Goes through every room of the relay; one without that actor loses only its room keys.
    static void Erase(server::Relay& relay, const std::set<std::string>& roomKeys, int actor,
                      const std::set<std::string>& playerKeys) {
        for (auto& [key, room] : relay._rooms) {
            RemoveAll(room->_options.properties, roomKeys);
            if (auto member = room->_members.find(actor); member != room->_members.end())
                RemoveAll(member->second.state.properties, playerKeys);
        }
    }
    static void Erase(relay::Room& room, const std::set<std::string>& keys) {
        RemoveAll(room._options.properties, keys);
    }
    static void Erase(relay::Player& player, const std::set<std::string>& keys) { RemoveAll(player._properties, keys); }
};

}  // namespace atrium::test

namespace atrium::fuzz {

namespace {

// Running is tested first, so a stopped client is never asked.
bool IsInRoom(const test::Client& client) {
    return client.IsRunning() && client.Ask([] { return relay::Client::Current().InRoom(); });
}

}  // namespace

Peers::Peers()
    : number([] {
          // The first room is number 1, so it differs both from the 0 that RoomNumber gives
          // without a room and from the 0 of a fresh entry in Found, which therefore searches.
          static int made = 0;
          return ++made;
      }()) {
    for (test::Client* client : {&host, &user}) {
        client->device->delay = 0;
        // Nothing is drawn, and the pass that finds what the camera sees takes a third of a frame.
        client->Ask([] {
            if (const Ref<rendering::OcclusionSystem>& occlusion = rendering::OcclusionSystem::Instance())
                occlusion->SetEnabled(false);
        });
    }
}

// With 0 frames this only sends: the clock stays where it is, which Deliver and Receive build on.
void Peers::Pause(int frames) {
    for (test::Client* client : {&host, &user}) {
        if (client->IsRunning()) client->Ask([] { relay::Client::Current().Flush(); });
    }
    sim.network.Pump();
    sim.clock->Advance(sim.frameSeconds * frames);
}

void Peers::Deliver() {
    Pause(0);
    sim.Step();
}

void Peers::Receive() {
    Pause(0);
    for (test::Client* client : {&host, &user}) {
        if (client->IsRunning()) client->Ask([] { App::Current().On(Phase::Network)(); });
    }
}

// The count is static, so it runs on when the room is made afresh.
void Peers::KeepUp() {
    static int inputs = 0;
    if (++inputs % 1000 == 0) Deliver();
}

void Peers::CheckLogs() {
    for (test::Client* client : {&host, &user}) {
        for (const LogEntry& entry : client->log.entries) {
            if (entry.kind != LogKind::Exception) continue;
            fmt::print(stderr, "{} logged an exception: {}\n", client->Profile(), entry.text);
            std::abort();
        }
        // Entries of other kinds go too, so the next look sees only what came after this one.
        client->log.entries.clear();
    }
}

void Peers::Forget(const std::set<std::string>& roomKeys, const std::set<std::string>& userKeys) {
    if (roomKeys.empty() && userKeys.empty()) return;
    // The server and the host know the user by this number, so it is read before anything is
    // erased.
    const int actor = user.Ask([] { return relay::Client::Current().Me().ActorNumber(); });
    test::PropertyEraser::Erase(sim.RelayService(), roomKeys, actor, userKeys);
    for (test::Client* client : {&host, &user}) {
        if (!client->IsRunning()) continue;
        client->Ask([&] {
            relay::Client& link = relay::Client::Current();
            // True only on the user's own client, and done before the room is looked at, so that
            // it happens outside a room too.
            if (link.Me().ActorNumber() == actor) test::PropertyEraser::Erase(link.Me(), userKeys);
            if (!link.InRoom()) return;
            relay::Room& room = *link.CurrentRoom();
            test::PropertyEraser::Erase(room, roomKeys);
            if (Ref<relay::Player> player = room.FindPlayer(actor)) test::PropertyEraser::Erase(*player, userKeys);
        });
    }
}

namespace {

// Null until ThePeers first runs. A reference from ThePeers holds only until a later call replaces
// the room.
Peers* peers = nullptr;

}  // namespace

int RoomNumber() {
    return peers ? peers->number : 0;
}

Peers& ThePeers() {
    if (!peers || !IsInRoom(peers->host) || !IsInRoom(peers->user)) {
        // Coming in takes seconds: an input that libFuzzer finds slow may only follow one that sent a user out.
        if (peers)
            fmt::print(stderr, "The room is made afresh: {} left it\n",
                       IsInRoom(peers->host) ? "the user" : "the host");
        delete peers;
        peers = new Peers();
        peers->sim.Run(std::chrono::seconds(2));
        // What coming in logged is no input's doing.
        for (test::Client* client : {&peers->host, &peers->user}) client->log.entries.clear();
    }
    return *peers;
}

// Only a ValueError means nothing here; any other exception goes on to the caller.
std::optional<Value> ValueOf(ByteView block) {
    try {
        relay::wire::Reader reader(block);
        return reader.Rest<Value>();
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

Bytes Encoded(const Value& value) {
    relay::wire::Writer writer;
    writer.Write(value);
    return writer.bytes;
}

// 300 bytes (0x12C) get the length bytes 0x81 0x2C, which Block reads back as 1 << 8 | 0x2C. Two
// bytes hold at most 32767, so longer blocks must not be passed.
void WriteBlock(Bytes& input, ByteView bytes) {
    if (bytes.size() < 0x80) {
        input.push_back(uint8_t(bytes.size()));
    } else {
        input.insert(input.end(), {uint8_t(0x80 | bytes.size() >> 8), uint8_t(bytes.size())});
    }
    input.insert(input.end(), bytes.begin(), bytes.end());
}

// Call takes its arguments one by one, so the span is spread out by its size; those after the
// fourth are dropped.
void CallOthers(relay::View& view, const std::string& name, std::span<const Value> arguments) {
    const relay::Address to = relay::Target::Others;
    switch (arguments.size()) {
        case 0: return view.Call(to, name);
        case 1: return view.Call(to, name, arguments[0]);
        case 2: return view.Call(to, name, arguments[0], arguments[1]);
        case 3: return view.Call(to, name, arguments[0], arguments[1], arguments[2]);
        default: return view.Call(to, name, arguments[0], arguments[1], arguments[2], arguments[3]);
    }
}

void RunSteps(Input& input, const Messages& messages) {
    Peers& peers = ThePeers();
    if (messages.reset) {
        for (test::Client* client : {&peers.host, &peers.user}) client->Ask([&] { messages.reset(*client); });
    }
    int pauses = 0;
    // Bytes after the 32nd step are left unread, which bounds the cost of a long input.
    for (int steps = 0; !input.IsEmpty() && steps < 32; ++steps) {
        const uint8_t head = input.Byte();
        test::Client& sender = head & 1 ? peers.user : peers.host;
        // Raise below goes through the current client, so the sender must be made current first.
        sender.Use();
        // A head of 3 is a call from the user (3 >> 1 is 1), 4 a pause, and 7 an event from the
        // user again, as 3 % 3 is 0.
        switch ((head >> 1) % 3) {
            case 0: {
                // The step's bytes are read before anything can skip it, so the next step begins
                // at the same place either way.
                const uint8_t pick = input.Byte();
                const std::optional<Value> data = ValueOf(input.Block());
                if (messages.events.empty() || !data) break;
                relay::Client::Current().Raise(messages.events[pick % messages.events.size()], *data);
                break;
            }
            case 1: {
                const uint8_t view = input.Byte(), name = input.Byte();
                std::vector<Value> arguments;
                // A count byte of 7 gives 2 blocks. One that does not decode is left out, so the
                // call goes with fewer arguments.
                for (int count = input.Byte() % 5; count > 0; --count) {
                    if (std::optional<Value> value = ValueOf(input.Block())) arguments.push_back(std::move(*value));
                }
                if (messages.calls.empty() || !messages.views) break;
                const std::vector<Ref<relay::View>> views = messages.views(sender);
                if (views.empty() || !views[view % views.size()]) break;
                CallOthers(*views[view % views.size()], std::string(messages.calls[name % messages.calls.size()]),
                           arguments);
                break;
            }
            default: {
                // From 1 to 8 frames: a byte of 10 gives 3. With at most 8 pauses, an input moves
                // the clock by up to 64 frames here.
                const int frames = 1 + input.Byte() % 8;
                if (pauses++ < kMaxPauses) peers.Pause(frames);
            }
        }
    }
    if (messages.frame) {
        // What was sent must be received before the target's own frame runs, or that frame would
        // not see it.
        peers.Receive();
        for (test::Client* client : {&peers.host, &peers.user}) {
            if (client->IsRunning()) client->Ask([&] { messages.frame(*client); });
        }
        peers.KeepUp();
    } else {
        peers.Deliver();
    }
    if (!peers.host.IsRunning() || !peers.user.IsRunning()) std::abort();
    peers.CheckLogs();
}

Bytes EventStep(bool fromMaster, uint8_t codeIndex, const Value& data) {
    Bytes step{uint8_t(fromMaster ? 0 : 1), codeIndex};
    WriteBlock(step, Encoded(data));
    return step;
}

// The head is 2 from the master and 3 from the user. RunSteps takes the count modulo 5, so at most
// four arguments may be given: five would read as none, and their blocks as further steps.
Bytes CallStep(bool fromMaster, uint8_t view, uint8_t nameIndex, std::span<const Value> arguments) {
    Bytes step{uint8_t(2 | (fromMaster ? 0 : 1)), view, nameIndex, uint8_t(arguments.size())};
    for (const Value& argument : arguments) WriteBlock(step, Encoded(argument));
    return step;
}

}  // namespace atrium::fuzz

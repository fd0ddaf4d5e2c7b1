#pragma once

// Two users in the Studio, of whom one sends the other what a fuzz input says: events, and remote calls on the views
// of one kind of component. The room is kept from input to input, as two clients take a while to come in, and an
// input costs a single frame at most: its pauses pass between sends, and what it sent arrives in that frame, or in the
// network phase alone, as the network between them takes no time.

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/relay/View.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/harness/Simulation.h"

namespace atrium::fuzz {

struct Peers {
    Peers();

    /// Sends what both have queued, and lets that many frames' time pass before the next is sent, as in a frame that
    /// long: the server takes it now, and the clients see it in their next frame.
    void Pause(int frames);
    /// Sends what both have queued, and runs a frame in which it arrives.
    void Deliver();
    /// Sends what both have queued, and hands what arrives to what reads it: each runs its network phase alone, not
    /// the rest of a frame, which in the studio costs ten times as much.
    void Receive();
    /// For inputs that run no whole frame: every thousandth runs one of both, in which what their own parts of a frame
    /// leave behind goes, such as sounds that have played and what was destroyed, and what is due is done. Otherwise
    /// the two would grow from input to input, and slow each input more than the last.
    void KeepUp();
    /// Stops the program where either logged an exception since the last look: a message that the app cannot take
    /// must be refused with a word in the log, not break the handler that took it. The logs start afresh.
    void CheckLogs();
    /// Takes room properties, and properties of the user, out of the room on the server and on both clients, as
    /// though they had never been set. The relay keeps every key that anyone sets, and each later set costs more for
    /// every key kept: an input that adds keys must take them out again, or the room grows from input to input.
    void Forget(const std::set<std::string>& roomKeys, const std::set<std::string>& userKeys);

    test::Simulation sim;
    /// The master, who came first.
    test::Client& host = sim.Enter("host", "Studio");
    test::Client& user = sim.Enter("user", "Studio");
    /// Counts the rooms made: what was found in one is looked for again in the next.
    const int number;
};

/// The same two; they come in afresh when something sent one of them out. It leaves either app the current one.
Peers& ThePeers();
/// The `number` of the room that `ThePeers` gave last, without looking at it.
int RoomNumber();

/// The active components of a kind on one of the two, looked for once a room: a search of the whole studio costs
/// more than an input.
template <class T>
const std::vector<Ref<T>>& Found(const test::Client& client) {
    static std::map<const test::Client*, std::pair<int, std::vector<Ref<T>>>> found;
    auto& [room, all] = found[&client];
    if (room != RoomNumber()) {
        room = RoomNumber();
        all = client.FindAll<T>();
    }
    return all;
}

/// A value in the relay's encoding, or nothing.
std::optional<Value> ValueOf(ByteView block);
Bytes Encoded(const Value& value);
/// Appends a block as `Input::Block` reads it.
void WriteBlock(Bytes& input, ByteView bytes);
/// Calls that name on the view for the others, with up to four arguments.
void CallOthers(relay::View& view, const std::string& name, std::span<const Value> arguments);

/// What a target lets the sender do.
struct Messages {
    /// Event codes, picked by a byte.
    std::span<const uint8_t> events;
    /// Names of calls, picked by a byte.
    std::span<const std::string_view> calls;
    /// The views that the calls go to, on the sender's side.
    std::function<std::vector<Ref<relay::View>>(const test::Client& sender)> views;
    /// Puts back, on a client, what an input may have changed, so that each input starts alike.
    std::function<void(const test::Client&)> reset;
    /// What the code under test does in a frame. Where it is set, what was sent is received alone and then this runs
    /// on each client, in place of a whole frame.
    std::function<void(const test::Client&)> frame;
};

/// Resets both clients, and runs the steps of an input. Each begins with a byte: its lowest bit says who sends (the
/// master or the other), and the rest by 3 what comes: an event (a byte that picks its code, then a block of its
/// data), a call (a byte that picks a view, one that picks the name, a byte of the argument count and up to four
/// blocks of arguments), or a pause of a few frames' time (the first `kMaxPauses`; the others are passed over). What
/// was sent arrives in one frame, or as `Messages::frame` says, and both users must still be running afterwards,
/// without an exception logged.
inline constexpr int kMaxPauses = 8;
void RunSteps(Input& input, const Messages& messages);

/// A step as `RunSteps` reads it.
Bytes EventStep(bool fromMaster, uint8_t codeIndex, const Value& data);
Bytes CallStep(bool fromMaster, uint8_t view, uint8_t nameIndex, std::span<const Value> arguments);
inline void Append(Bytes& input, ByteView more) {
    input.insert(input.end(), more.begin(), more.end());
}

}  // namespace atrium::fuzz

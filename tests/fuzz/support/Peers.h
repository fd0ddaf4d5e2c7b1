#pragma once

// Two users in the Studio, of whom one sends the other what a fuzz input says: events, and remote calls on the views
// of one kind of component. The room is kept from input to input, as two clients take a while to come in.

#include <optional>
#include <span>
#include <string_view>

#include "platform/base/Value.h"
#include "platform/relay/View.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/harness/Simulation.h"

namespace atrium::fuzz {

struct Peers {
    test::Simulation sim;
    /// The master, who came first.
    test::Client& host = sim.Enter("host", "Studio");
    test::Client& user = sim.Enter("user", "Studio");
};

/// The same two; they come in afresh when something sent one of them out.
Peers& ThePeers();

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
    std::function<std::vector<Ref<relay::View>>()> views;
};

/// Runs the steps of an input. Each begins with a byte: its lowest bit says who sends (the master or the other), and
/// the rest by 3 what comes: an event (a byte that picks its code, then a block of its data), a call (a byte that
/// picks a view, one that picks the name, a byte of the argument count and up to four blocks of arguments), or a
/// pause of a few frames. Both users must still be running afterwards.
void RunSteps(Input& input, const Messages& messages);

/// A step as `RunSteps` reads it.
Bytes EventStep(bool fromMaster, uint8_t codeIndex, const Value& data);
Bytes CallStep(bool fromMaster, uint8_t view, uint8_t nameIndex, std::span<const Value> arguments);
inline void Append(Bytes& input, ByteView more) {
    input.insert(input.end(), more.begin(), more.end());
}

}  // namespace atrium::fuzz

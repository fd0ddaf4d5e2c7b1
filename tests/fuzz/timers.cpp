// Timer tools as peers drive them: any run of commands (from anyone, to the master) and states (from the master, or
// from another who pretends) leaves the studio's timers running, each showing a finite time. Each input starts from
// the timers as the studio first showed them. What was sent reaches the timers as it arrives, and a frame of the
// timers' own follows, not the whole studio's.
//
// The input is steps as `fuzz::RunSteps` reads them, with the timer events 189 (command) and 190 (state).
//
// Its world lives from input to input.

#include <cmath>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/relay/WireValue.h"
#include "tests/fuzz/support/Peers.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/network/NetworkTimerState.h"
#include "tools/timers/tool/UnifiedTimerController.h"

namespace atrium {
namespace {

namespace events = model::PhotonEvents;

constexpr uint8_t kEvents[] = {events::TimerCommand, events::TimerState};
/// The meeting table's timer in the studio.
constexpr int32_t kTimerView = 795;

Value Command(timers::TimerCommand command, int32_t payload) {
    return relay::Pack(kTimerView, uint8_t(command), payload);
}

/// Stops each timer that an input moved, and gives it back the mode and the time that it first had.
void ResetTimers(const test::Client& client) {
    struct First {
        Value::Array saved;
        float shown = 0;
    };
    static std::vector<First> first;
    const std::vector<Ref<timers::UnifiedTimerController>>& all = fuzz::Found<timers::UnifiedTimerController>(client);
    while (first.size() < all.size()) {
        const Ref<timers::UnifiedTimerController>& timer = all[first.size()];
        first.push_back(timer ? First{timer->GetSaveState(), timer->GetCurrentTime()} : First{});
    }
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i]) continue;
        const timers::Timer* active = all[i]->ActiveTimer();
        if (active && active->State() == timers::TimerState::Stopped && all[i]->GetSaveState() == first[i].saved &&
            all[i]->GetCurrentTime() == first[i].shown)
            continue;
        all[i]->ExecuteCommand(timers::TimerCommand::Stop, 0);
        all[i]->SetSaveState(first[i].saved);
        all[i]->ExecuteCommand(timers::TimerCommand::Reset, 0);
    }
}

/// The timers' part of a frame: they move on with the clock, and the tools show their time and state.
void TimersFrame(const test::Client& client) {
    if (const Ref<timers::TimerManager> manager = timers::TimerManager::Existing()) manager->UpdateAllTimers();
    for (const Ref<timers::UnifiedTimerController>& timer : fuzz::Found<timers::UnifiedTimerController>(client)) {
        if (timer) timer->RefreshUI();
    }
}

void CheckTimers(const test::Client& client) {
    client.Ask([&] {
        for (const Ref<timers::UnifiedTimerController>& timer : fuzz::Found<timers::UnifiedTimerController>(client)) {
            if (timer && !std::isfinite(timer->GetCurrentTime())) std::abort();
        }
        return 0;
    });
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    using timers::TimerCommand;
    fuzz::WriteSeeds([](auto write) {
        Bytes commands;
        for (const Value& command :
             {Command(TimerCommand::SetTime, 600), Command(TimerCommand::Play, 0), Command(TimerCommand::Pause, 0),
              Command(TimerCommand::SetMode, 1), Command(TimerCommand::Reset, 0)}) {
            fuzz::Append(commands, fuzz::EventStep(false, 0, command));
        }
        write("commands", commands);
        Bytes states;
        // Running since a while, then paused at 12 s of a 60 s countdown.
        fuzz::Append(states,
                     fuzz::EventStep(
                         true, 1, relay::Pack(kTimerView, uint8_t(1), uint8_t(0), uint8_t(16), 60.f, 10.0, 0.f, 60.f)));
        fuzz::Append(states,
                     fuzz::EventStep(
                         true, 1, relay::Pack(kTimerView, uint8_t(2), uint8_t(0), uint8_t(56), 60.f, 0.0, 12.f, 60.f)));
        write("states", states);
        // A countdown far longer than a timer can hold, which threw where the user applied it.
        write("state-too-long",
              fuzz::EventStep(true, 1,
                              relay::Pack(kTimerView, uint8_t(1), uint8_t(0), uint8_t(16), 1e30f, 10.0, 0.f, 60.f)));
    });
    fuzz::ThePeers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    fuzz::Input input(data, size);
    fuzz::RunSteps(input, {.events = kEvents, .reset = ResetTimers, .frame = TimersFrame});
    fuzz::Peers& peers = fuzz::ThePeers();
    CheckTimers(peers.host);
    CheckTimers(peers.user);
    return 0;
}

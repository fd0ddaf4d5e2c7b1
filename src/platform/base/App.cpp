/*
 * Steps an app through the phases of a frame and owns its slots, the per-app objects made on first
 * use. Slot lookups go through `current`, so Step and the setters for pause and focus set it
 * before any handler runs. A quit is considered once a frame's phases are done, and after it Step
 * returns at once. Destruction takes slots down in the reverse order of their making.
 */
#include "platform/base/App.h"

#include <atomic>

#include "platform/base/Log.h"
#include "platform/base/detail/TimeState.h"

namespace atrium::inline base {
namespace {
// The one thing that is not inside an app: which of them this thread is stepping.
thread_local App* current = nullptr;  // NOLINT(*-non-const-global-variables)
}  // namespace

// One counter serves all apps, so a slot type has the same index in each. Slots that an app has
// not used stay null.
size_t detail::NextSlotIndex() {
    static std::atomic<size_t> next;
    return next++;
}

void* detail::FindSlot(const SlotType& type) {
    App& app = App::Current();
    if (type.index >= app._slots.size()) app._slots.resize(type.index + 1);
    if (!app._slots[type.index]) {
        void* made = type.make();  // may use other slots, which thereby outlive this one
        // Indexed afresh, because `make` may have resized `_slots` for another slot.
        app._slots[type.index] = made;
        app._slotOrder.push_back(&type);
    }
    return app._slots[type.index];
}

App::App(AppOptions options) : _options(std::move(options)) {
    if (!_options.clock) _options.clock = std::make_shared<SystemClock>();
    // Must come before the Slot call, which looks up the current app.
    MakeCurrent();
    Slot<detail::TimeState>();
    Log::OnEntry();  // early, so that it outlives whatever logs on its way out
}

App::~App() {
    App* previous = std::exchange(current, this);
    OnShutDown();
    while (!_slotOrder.empty()) {
        detail::TaskState::CancelAll(_tasks);
        const detail::SlotType* type = _slotOrder.back();
        // Taken off before it is destroyed, because a destructor may ask for a slot that is
        // already gone: that one is made anew, joins the order and is destroyed in a later turn.
        _slotOrder.pop_back();
        type->destroy(_slots[type->index]);
        _slots[type->index] = nullptr;
    }
    current = previous == this ? nullptr : previous;
}

App& App::Current() {
    if (!current) throw std::logic_error("No app is current on this thread");
    return *current;
}

App* App::Find() {
    return current;
}

void App::MakeCurrent() {
    current = this;
}

void App::Step() {
    MakeCurrent();
    if (_hasQuit) return;
    auto& time = Slot<detail::TimeState>();
    time.BeginFrame();
    for (Phase phase : {Phase::Input, Phase::Network, Phase::Start}) _run(phase);
    while (time.NextFixedStep()) {
        _run(Phase::FixedUpdate);
        _run(Phase::Physics);
    }
    for (int phase = int(Phase::Update); phase < kPhaseCount; ++phase) _run(Phase(phase));
    _considerQuitting();
}

void App::_run(Phase phase) {
    On(phase)();
    _waits[size_t(phase)].ForEach([](Wait::Awaiter& wait) { wait.Poll(); });
    _timedWaits[size_t(phase)].PollDue();
}

void App::_considerQuitting() {
    // Clearing the request here means that a refused quit is not asked about again until Quit is
    // called anew.
    if (!std::exchange(_quitRequested, false)) return;
    bool allowed = true;
    OnQuitRequested(allowed);
    if (!allowed) return;
    _hasQuit = true;
    OnQuit();
}

std::string App::Environment(std::string_view name) const {
    for (const auto& [key, value] : _options.environment) {
        if (key == name) return value;
    }
    return {};
}

void App::SetPaused(bool paused) {
    MakeCurrent();
    if (std::exchange(_paused, paused) != paused) OnPauseChanged(paused);
}

void App::SetFocused(bool focused) {
    MakeCurrent();
    if (std::exchange(_focused, focused) != focused) OnFocusChanged(focused);
}

}  // namespace atrium::inline base

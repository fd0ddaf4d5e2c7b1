#include "platform/base/Wait.h"

#include "platform/base/App.h"
#include "platform/base/Time.h"
#include "platform/base/detail/TimeState.h"

namespace atrium::inline base {

Wait NextFrame(CancelToken token) {
    return Frames(1, std::move(token));
}

Wait Frames(int count, CancelToken token) {
    return {.frames = count, .token = std::move(token)};
}

Wait NextPhase(Phase phase, CancelToken token) {
    return {.phase = phase, .token = std::move(token)};
}

Wait EndOfFrame(CancelToken token) {
    return NextPhase(Phase::EndOfFrame, std::move(token));
}

Wait PhysicsSteps(int count, CancelToken token) {
    return {.phase = Phase::Physics, .passes = count, .token = std::move(token)};
}

Wait Seconds(double seconds, CancelToken token) {
    return {.frames = 1, .seconds = seconds, .token = std::move(token)};
}

Wait RealSeconds(double seconds, CancelToken token) {
    return {.frames = 1, .seconds = seconds, .realTime = true, .token = std::move(token)};
}

Wait Until(std::function<bool()> condition, CancelToken token) {
    return {.condition = std::move(condition), .token = std::move(token)};
}

Wait::Awaiter Wait::operator co_await() const {
    return Awaiter(*this);
}

Wait::Awaiter::~Awaiter() {
    if (_timedIn) _timedIn->Remove(*this);
}

void Wait::Awaiter::_park(detail::TaskState& waiting) {
    _waiting = &waiting;
    _frame = Time::Frame() + _wait.frames;
    _deadline = (_wait.realTime ? Time::Real() : Time::Now()) + _wait.seconds - detail::kTimeSlack;
    App& app = App::Current();
    if (_isTimedOnly()) {
        app._timedWaits[size_t(_wait.phase)].Add(*this);
    } else {
        app._waits[size_t(_wait.phase)].Append(_link);
    }
    waiting.Suspend();
}

bool Wait::Awaiter::_isTimedOnly() const {
    return !_wait.condition && _wait.seconds > 0 && !_wait.realTime && !_wait.token.CanBeCancelled();
}

bool Wait::Awaiter::_isDue() {
    if (_wait.token.IsCancelled()) return true;
    if (_wait.condition) return _wait.condition();
    if (_wait.seconds > 0 && (_wait.realTime ? Time::Real() : Time::Now()) < _deadline) return false;
    return Time::Frame() >= _frame && --_wait.passes <= 0;
}

void Wait::Awaiter::Poll() {
    try {
        if (!_isDue()) return;
    } catch (...) {
        _error = std::current_exception();
    }
    _link.Leave();
    _waiting->Resume();
}

namespace detail {

TimedWaits::~TimedWaits() {
    for (const Slot& slot : _slots) {
        if (slot.wait) slot.wait->_timedIn = nullptr;
    }
}

bool TimedWaits::_later(const Entry& a, const Entry& b) {
    return a.deadline != b.deadline ? a.deadline > b.deadline : a.order > b.order;
}

void TimedWaits::Add(Wait::Awaiter& wait) {
    uint32_t slot;
    if (_free.empty()) {
        slot = uint32_t(_slots.size());
        _slots.emplace_back();
        // A slot is freed once at most, so the free list gets its room here, not in the frame a wait ends.
        _free.reserve(_slots.capacity());
    } else {
        slot = _free.back();
        _free.pop_back();
    }
    _slots[slot].wait = &wait;
    wait._timedIn = this;
    wait._timedSlot = slot;
    _heap.push_back({wait._deadline, _added++, slot, _slots[slot].generation});
    std::ranges::push_heap(_heap, _later);
    // Those due together are at most the whole heap: they get its room as it grows, not in the frame they fall due.
    _due.reserve(_heap.capacity());
}

void TimedWaits::_release(uint32_t slot) {
    _slots[slot].wait->_timedIn = nullptr;
    _slots[slot].wait = nullptr;
    ++_slots[slot].generation;
    _free.push_back(slot);
}

void TimedWaits::Remove(Wait::Awaiter& wait) {
    _release(wait._timedSlot);
    // The entries of waits that ended early, long before their time, must not pile up.
    const size_t waiting = _slots.size() - _free.size();
    if (_heap.size() > 64 && _heap.size() > 2 * waiting) {
        std::erase_if(_heap, [this](const Entry& entry) { return _slots[entry.slot].generation != entry.generation; });
        std::ranges::make_heap(_heap, _later);
    }
}

void TimedWaits::PollDue() {
    if (_heap.empty() || _heap.front().deadline > Time::Now()) return;
    // Those due now are taken out first: what their tasks then do, new waits included, waits for a later pass.
    _due.clear();
    while (!_heap.empty() && _heap.front().deadline <= Time::Now()) {
        std::ranges::pop_heap(_heap, _later);
        _due.push_back(_heap.back());
        _heap.pop_back();
    }
    for (size_t i = 0; i < _due.size(); ++i) {  // by index: what is not yet due is added again on the way
        const Entry entry = _due[i];
        const Slot& slot = _slots[entry.slot];
        if (slot.generation != entry.generation) continue;
        Wait::Awaiter& wait = *slot.wait;
        _release(entry.slot);
        // Its time has come, but not yet perhaps the frame after the one in which it began.
        if (!wait._isDue()) {
            Add(wait);
            continue;
        }
        wait._waiting->Resume();
    }
}

}  // namespace detail

void Wait::Awaiter::await_resume() const {
    if (_error) std::rethrow_exception(_error);
    _wait.token.ThrowIfCancelled();
}

}  // namespace atrium::inline base

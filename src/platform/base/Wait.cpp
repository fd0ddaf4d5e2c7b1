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

void Wait::Awaiter::_park(detail::TaskState& waiting) {
    _waiting = &waiting;
    _frame = Time::Frame() + _wait.frames;
    _deadline = (_wait.realTime ? Time::Real() : Time::Now()) + _wait.seconds - detail::kTimeSlack;
    App::Current()._waits[size_t(_wait.phase)].Append(_link);
    waiting.Suspend();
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

void Wait::Awaiter::await_resume() const {
    if (_error) std::rethrow_exception(_error);
    _wait.token.ThrowIfCancelled();
}

}  // namespace atrium::inline base

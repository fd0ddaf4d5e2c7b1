#pragma once

#include <functional>

#include "platform/base/Cancellation.h"
#include "platform/base/Phase.h"
#include "platform/base/detail/TaskState.h"

namespace atrium::inline base {

/// A point on the frame loop that a task can await. Waiting allocates nothing.
struct Wait {
    class Awaiter;

    Phase phase = Phase::Update;
    int frames = 0;
    int passes = 1;
    double seconds = 0;
    bool realTime = false;
    std::function<bool()> condition;
    CancelToken token;

    Awaiter operator co_await() const;
};

// Each throws `Cancelled` once its token is cancelled. None but `Until` ever ends inside the call.
Wait NextFrame(CancelToken token = {});
Wait Frames(int count, CancelToken token = {});
/// The next time the loop passes a phase, in this frame or the next.
Wait NextPhase(Phase phase, CancelToken token = {});
Wait EndOfFrame(CancelToken token = {});
Wait PhysicsSteps(int count = 1, CancelToken token = {});
/// Game time, which follows the time scale.
Wait Seconds(double seconds, CancelToken token = {});
Wait RealSeconds(double seconds, CancelToken token = {});
/// Tests the condition at once and then every frame.
Wait Until(std::function<bool()> condition, CancelToken token = {});

class Wait::Awaiter {
public:
    explicit Awaiter(Wait wait) : _wait(std::move(wait)) {}

    bool await_ready() const { return _wait.condition && !_wait.token.IsCancelled() && _wait.condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) {
        _park(*coroutine.promise().state);
    }
    void await_resume() const;

    /// Resumes the task if its time has come.
    void Poll();

private:
    void _park(detail::TaskState& waiting);
    bool _isDue();

    Wait _wait;
    int64_t _frame = 0;
    double _deadline = 0;
    std::exception_ptr _error;
    detail::TaskState* _waiting = nullptr;
    detail::Link<Awaiter> _link{this};
};

}  // namespace atrium::inline base

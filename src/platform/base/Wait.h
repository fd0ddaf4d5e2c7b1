#pragma once

#include <functional>

#include "platform/base/Cancellation.h"
#include "platform/base/Phase.h"
#include "platform/base/detail/TaskState.h"

namespace atrium::inline base {

/// A point on the frame loop that a task can await. Waiting allocates nothing.
namespace detail {
class TimedWaits;
}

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
    ~Awaiter();

    bool await_ready() const { return _wait.condition && !_wait.token.IsCancelled() && _wait.condition(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) {
        _park(*coroutine.promise().state);
    }
    void await_resume() const;

    /// Resumes the task if its time has come.
    void Poll();

private:
    friend class detail::TimedWaits;

    void _park(detail::TaskState& waiting);
    bool _isDue();
    /// Only game time ends it: no condition, no token that can be cancelled.
    bool _isTimedOnly() const;

    Wait _wait;
    int64_t _frame = 0;
    double _deadline = 0;
    std::exception_ptr _error;
    detail::TaskState* _waiting = nullptr;
    detail::Link<Awaiter> _link{this};
    detail::TimedWaits* _timedIn = nullptr;
    uint32_t _timedSlot = 0;
};

namespace detail {

/// The waits of a phase that only game time can end, by when they are due: the loop looks at none of them before its
/// time, however many there are. Waits due together end in the order in which they began.
class TimedWaits {
public:
    TimedWaits() = default;
    TimedWaits(const TimedWaits&) = delete;
    TimedWaits& operator=(const TimedWaits&) = delete;
    ~TimedWaits();

    void Add(Wait::Awaiter& wait);
    void Remove(Wait::Awaiter& wait);
    /// Resumes each wait whose time has come, earliest first.
    void PollDue();

private:
    struct Entry {
        double deadline;
        uint64_t order;
        uint32_t slot, generation;
    };
    /// Where a wait is while it waits; an entry whose slot has moved on to another generation is of one that ended.
    struct Slot {
        Wait::Awaiter* wait = nullptr;
        uint32_t generation = 0;
    };
    static bool _later(const Entry& a, const Entry& b);
    void _release(uint32_t slot);

    std::vector<Entry> _heap, _due;
    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    uint64_t _added = 0;
};

}  // namespace detail

}  // namespace atrium::inline base

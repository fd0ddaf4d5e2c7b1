#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/base/Object.h"

namespace atrium::inline base::detail {

/// What a task's handles, its coroutine and its waiters share.
class TaskState {
public:
    enum class Status { Pending, Succeeded, Failed, Cancelled };

    /// Someone who wants to know when a task is over.
    struct Waiter {
        virtual void Wake() = 0;
        Link<Waiter> link{this};

    protected:
        ~Waiter() = default;
    };

    TaskState() = default;
    ~TaskState();

    /// Ties a starting coroutine to its owner, if any, and to the current app.
    void Begin(std::coroutine_handle<> coroutine, const Object* owner, std::shared_ptr<TaskState> self);
    /// Called at each wait. When false, the task was cancelled while it ran, and its frame is now gone.
    bool Suspend();
    void Resume();
    /// Destroys the coroutine, if any, and wakes the waiters.
    void Finish(Status outcome);
    void Cancel();
    /// Cancels the tasks of a ring, or only its routines. None of them runs again, not even to see another's end.
    static void CancelAll(Link<TaskState>& ring, bool onlyRoutines = false);
    void Detach();
    /// Whether a coroutine runs the task, rather than a `Completion`.
    bool IsCoroutine() const { return _self != nullptr; }
    /// Whether something lies in the coroutine's frame: one of its parameters or locals.
    bool FrameHolds(const void* address) const;
    /// A lifeline that the task's end cuts, for the callbacks that refer into its frame.
    const Lifeline& FrameLifeline();
    void MakeRoutineOf(const Object& newOwner);
    /// Throws what the task failed with, or `Cancelled`.
    void Rethrow();
    /// Keeps the exception being handled as the task's outcome.
    void Catch();

    Status status = Status::Pending;
    Status ending = Status::Succeeded;
    std::exception_ptr error;
    bool errorSeen = false;
    bool isRoutine = false;
    /// Goes on when the frame that awaits it ends.
    bool detached = false;
    /// How many holders of the state are the task's own while it wakes its waiters.
    int ownHolders = 0;
    const Object* owner = nullptr;
    Link<Waiter> waiters;

private:
    std::coroutine_handle<> _coroutine;
    std::shared_ptr<TaskState> _self;
    bool _running = false;
    bool _cancelAtNextWait = false;
    Link<TaskState> _ownerLink{this};
    Link<TaskState> _appLink{this};
    Lifeline _frame;
    // The coroutine's memory, where it is known.
    const char* _frameBegin = nullptr;
    size_t _frameSize = 0;
};

template <class T>
struct TaskResult : TaskState {
    std::optional<T> value;
};

template <class T>
using StateOf = std::conditional_t<std::is_void_v<T>, TaskState, TaskResult<T>>;

/// Suspends a coroutine until another task is over.
class TaskAwaiter : TaskState::Waiter {
public:
    /// `handle` is where the awaited handle lives, when it is no temporary.
    explicit TaskAwaiter(std::shared_ptr<TaskState> awaited, bool ownsHandle = false, const void* handle = nullptr)
        : _awaited(std::move(awaited)), _handle(handle), _ownsHandle(ownsHandle) {}
    ~TaskAwaiter();

    bool await_ready() const { return !_awaited || _awaited->status != TaskState::Status::Pending; }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> coroutine) {
        _park(*coroutine.promise().state);
    }
    void await_resume() const {
        if (_awaited) _awaited->Rethrow();
    }

protected:
    /// Whether nothing but this wait and the temporary handle that it awaits can still reach the result.
    bool _holdsTheOnlyResult() const { return _ownsHandle && _awaited.use_count() <= 2 + _awaited->ownHolders; }

    std::shared_ptr<TaskState> _awaited;

private:
    void _park(TaskState& waiting);
    void Wake() override { _waiting->Resume(); }

    TaskState* _waiting = nullptr;
    const void* _handle;
    bool _ownsHandle;  // the awaited handle is a temporary
};

/// The memory of the coroutine that was made last on this thread.
struct FrameMemory {
    void* begin = nullptr;
    size_t size = 0;
};
FrameMemory& LastFrame();

struct PromiseBase {
    // The frame's memory is noted, so that a wait can tell a handle that lives in the frame, and a callback one that
    // points into it.
    static void* operator new(size_t size) {
        void* frame = ::operator new(size);
        LastFrame() = {frame, size};
        return frame;
    }
    static void operator delete(void* frame, size_t size) { ::operator delete(frame, size); }

    struct End {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) const noexcept { state->Finish(state->ending); }
        void await_resume() const noexcept {}
        TaskState* state;
    };

    std::suspend_never initial_suspend() const noexcept { return {}; }
    End final_suspend() const noexcept { return {state}; }
    void unhandled_exception() const { state->Catch(); }

    TaskState* state = nullptr;
};

template <class T>
struct Returning : PromiseBase {
    void return_value(T value) { static_cast<TaskResult<T>*>(state)->value = std::move(value); }
};
template <>
struct Returning<void> : PromiseBase {
    void return_void() const {}
};

}  // namespace atrium::inline base::detail

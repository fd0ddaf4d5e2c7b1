#pragma once

#include <stdexcept>

#include "platform/base/Wait.h"
#include "platform/base/detail/TaskState.h"

namespace atrium::inline base {

/// What all tasks have in common, whatever their result. An empty handle counts as done.
class AnyTask {
public:
    AnyTask() = default;
    /// Starts a wait, to race it against tasks.
    AnyTask(Wait wait);

    bool IsDone() const { return !IsRunning(); }
    bool IsRunning() const { return _is(Status::Pending); }
    bool Succeeded() const { return _is(Status::Succeeded); }
    bool Failed() const { return _is(Status::Failed); }
    bool WasCancelled() const { return _is(Status::Cancelled); }

    /// Stops the task where it waits; one that is running stops at its next wait. Its waiters get `Cancelled`.
    void Cancel() const;
    /// Lets a task that belongs to no object go on when a frame that awaits it ends (an upload). One that belongs to an
    /// object would outlive it: that throws.
    void Detach() const;

    detail::TaskAwaiter operator co_await() const { return detail::TaskAwaiter(_state, false, this); }
    const std::shared_ptr<detail::TaskState>& State() const { return _state; }

protected:
    using Status = detail::TaskState::Status;

    bool _is(Status status) const { return _state && _state->status == status; }

    std::shared_ptr<detail::TaskState> _state;
};

/// An eager coroutine on the frame loop: it runs at once up to its first wait, and goes on when its handle is dropped.
///
/// A coroutine that is a method of an `Object` belongs to that object and is cancelled with it; any other belongs
/// to the app. Coroutines take their arguments by value and are never capturing lambdas. Any number of tasks may
/// await one task; an error that none of them sees is logged.
///
/// Work is structured: a task that a frame awaits, and that nobody outside the frame holds (a temporary, a parameter
/// or a local), is cancelled when that frame ends, whoever owns either. To let it go on, keep a handle to it
/// elsewhere, or detach it.
template <class T = void>
class Task : public AnyTask {
public:
    struct promise_type;

    Task() = default;
    explicit Task(std::shared_ptr<detail::StateOf<T>> state) { _state = std::move(state); }

    /// The result of a task that is done; throws what it failed with.
    T Result() const {
        if (IsRunning()) throw std::logic_error("The task is still running");
        return Awaiter(_state).await_resume();
    }

    auto operator co_await() const& { return Awaiter(_state, false, this); }
    auto operator co_await() && { return Awaiter(_state, true); }

private:
    struct Awaiter : detail::TaskAwaiter {
        using TaskAwaiter::TaskAwaiter;
        T await_resume() const {
            TaskAwaiter::await_resume();
            if constexpr (!std::is_void_v<T>) {
                if (!_awaited) throw std::logic_error("An empty task has no result");
                auto& value = *static_cast<detail::TaskResult<T>&>(*_awaited).value;
                // A result that nobody else can see is moved, so that a big one is not copied.
                if constexpr (std::is_copy_constructible_v<T>) {
                    if (!_holdsTheOnlyResult()) return value;
                }
                return std::move(value);
            }
        }
    };
};

template <class T>
struct Task<T>::promise_type : detail::Returning<T> {
    promise_type() = default;
    template <class Self, class... Rest>
        requires std::is_base_of_v<Object, Self>
    promise_type(const Self& self, const Rest&...) : _owner(&self) {}

    Task get_return_object() {
        auto shared = std::make_shared<detail::StateOf<T>>();
        this->state = shared.get();
        shared->Begin(std::coroutine_handle<promise_type>::from_promise(*this), _owner, shared);
        return Task(std::move(shared));
    }

private:
    const Object* _owner = nullptr;
};

/// Inside a coroutine, `co_await ThisFrame()` gives a lifeline that the task's end cuts: an `Action` made with it
/// may refer into the frame, and lapses when the frame ends, however the work that holds it goes on.
struct ThisFrame {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    bool await_suspend(std::coroutine_handle<Promise> coroutine) noexcept {
        _state = coroutine.promise().state;
        return false;
    }
    detail::Lifeline await_resume() const { return _state->FrameLifeline(); }

private:
    detail::TaskState* _state = nullptr;
};

/// A task that is finished by hand. Copies share the task; only the first outcome counts.
/// Its waiters go on inside the call that finishes it.
template <class T = void>
class Completion {
public:
    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsDone() const { return _state->status != detail::TaskState::Status::Pending; }

    template <class... Result>
    void Complete(Result&&... result) const {
        if (IsDone()) return;
        if constexpr (!std::is_void_v<T>) _state->value.emplace(std::forward<Result>(result)...);
        _finish(detail::TaskState::Status::Succeeded);
    }
    void Fail(std::exception_ptr error) const {
        if (IsDone()) return;
        _state->error = std::move(error);
        _finish(detail::TaskState::Status::Failed);
    }
    void Cancel() const { _finish(detail::TaskState::Status::Cancelled); }

private:
    void _finish(detail::TaskState::Status outcome) const { std::shared_ptr(_state)->Finish(outcome); }

    std::shared_ptr<detail::StateOf<T>> _state = std::make_shared<detail::StateOf<T>>();
};

}  // namespace atrium::inline base

#pragma once

#include <deque>
#include <vector>

#include "platform/base/Task.h"

// Ways to combine tasks.
namespace atrium::inline base {

// A task handed to these ends with the frame that awaits them, if it ends first and nobody else holds the task, as a
// temporary that the frame awaited would.

/// Ends when all have; then throws the first error among them.
Task<> WhenAll(std::vector<AnyTask> tasks);
/// The index of the first to end, in whatever way. The others go on.
Task<int> WhenAny(std::vector<AnyTask> tasks);
/// False when the task is still running after that much real time; it is left running. Throws the task's error.
Task<bool> WithTimeout(AnyTask task, double seconds);
/// False, instead of a throw, when the task or wait was cancelled.
Task<bool> Quietly(AnyTask task);

/// The work that is an object's own, held by the object: a task kept here goes on when those who await it stop
/// waiting, and still ends with the object that it belongs to.
///
///     Task<bool> Store::Save(Item item) { return _work.Keep(_save(std::move(item))); }
class KeptTasks {
public:
    template <class T>
    Task<T> Keep(Task<T> task) {
        std::erase_if(_tasks, [](const AnyTask& each) { return each.IsDone(); });
        if (task.IsRunning()) _tasks.push_back(task);
        return task;
    }

private:
    std::vector<AnyTask> _tasks;
};

/// Lets a number of tasks in at a time, first come first served.
class Semaphore {
public:
    /// A place inside. It is given back when its last copy goes, so also when its task is cancelled.
    using Permit = std::shared_ptr<void>;

    explicit Semaphore(int places);
    /// `auto permit = co_await semaphore.Enter();`
    Task<Permit> Enter(CancelToken token = {});
    int FreePlaces() const;

private:
    struct State;
    static Task<Permit> _enter(std::shared_ptr<State> state, CancelToken token);

    std::shared_ptr<State> _state;
};

}  // namespace atrium::inline base

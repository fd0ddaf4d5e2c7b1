#include "platform/base/Tasks.h"

#include "platform/base/detail/Frames.h"

namespace atrium::inline base {
namespace {

/// Waits for a task to end without looking at its outcome.
struct Ending : detail::TaskAwaiter {
    explicit Ending(const AnyTask& task) : TaskAwaiter(task.State(), false, &task) {}
    void await_resume() const {}
};

/// Tells a completion which task ended, for as long as the watch lives.
struct Watch final : detail::TaskState::Waiter {
    Watch(Completion<int> first, int index) : first(std::move(first)), index(index) {}
    void Wake() override { Completion(first).Complete(index); }

    Completion<int> first;
    int index;
};

/// What a frame awaits in a container: unless the frame saw them end, they end with it, as a temporary that it
/// awaited would, where nobody else holds them.
class Awaited {
public:
    explicit Awaited(std::vector<AnyTask>& tasks) : _tasks(tasks) {}
    Awaited(const Awaited&) = delete;
    Awaited& operator=(const Awaited&) = delete;
    ~Awaited() {
        if (_seen) return;
        std::vector<std::shared_ptr<detail::TaskState>> states;
        for (AnyTask& task : _tasks) states.push_back(task.State());
        _tasks.clear();
        detail::EndWithTheFrame(std::move(states));
    }
    /// The frame has had what it waited for; those still running go on.
    void Seen() { _seen = true; }

private:
    std::vector<AnyTask>& _tasks;
    bool _seen = false;
};

}  // namespace

Task<> WhenAll(std::vector<AnyTask> tasks) {
    Awaited awaited(tasks);
    for (const AnyTask& task : tasks) co_await Ending(task);
    awaited.Seen();
    for (const AnyTask& task : tasks) co_await task;
}

Task<int> WhenAny(std::vector<AnyTask> tasks) {
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs a task");
    Awaited awaited(tasks);
    Completion<int> first;
    std::deque<Watch> watches;
    for (int index = 0; const AnyTask& task : tasks) {
        if (task.IsDone()) {
            awaited.Seen();
            co_return index;
        }
        task.State()->waiters.Append(watches.emplace_back(first, index++).link);
    }
    const int ended = co_await first.GetTask();
    awaited.Seen();
    co_return ended;
}

Task<bool> WithTimeout(AnyTask task, double seconds) {
    AnyTask timer = RealSeconds(seconds);
    bool inTime = co_await WhenAny({task, timer}) == 0;
    timer.Cancel();
    if (inTime) co_await task;
    co_return inTime;
}

Task<bool> Quietly(AnyTask task) {
    co_await Ending(task);
    if (task.WasCancelled()) co_return false;
    co_await task;
    co_return true;
}

struct Semaphore::State {
    int free;
    std::deque<CancelToken*> queue;
};

Semaphore::Semaphore(int places) : _state(std::make_shared<State>(places)) {}

int Semaphore::FreePlaces() const {
    return _state->free;
}

Task<Semaphore::Permit> Semaphore::Enter(CancelToken token) {
    return _enter(_state, std::move(token));
}

Task<Semaphore::Permit> Semaphore::_enter(std::shared_ptr<State> state, CancelToken token) {
    state->queue.push_back(&token);
    Permit inQueue(&token, [state](CancelToken* mine) { std::erase(state->queue, mine); });
    co_await Until([&] { return state->free > 0 && state->queue.front() == &token; }, token);
    --state->free;
    co_return Permit(state.get(), [state](State*) { ++state->free; });
}

}  // namespace atrium::inline base

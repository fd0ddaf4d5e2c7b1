#include "platform/base/Jobs.h"

#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/base/App.h"
#include "platform/base/Log.h"

namespace atrium::inline base {
namespace {

bool RunsInline() {
    App* app = App::Find();
    return app && app->Options().inlineJobs;
}

/// A piece of work that starts when those it depends on are done.
class Work : public std::enable_shared_from_this<Work> {
public:
    explicit Work(std::function<void()> function) : _function(std::move(function)) {}

    void DependOn(Work& other) {
        std::lock_guard lock(other._mutex);
        if (other._done) return;
        ++_obstacles;
        other._dependents.push_back(shared_from_this());
    }

    void Release() {
        if (--_obstacles > 0) return;
        if (_inline) return _run();
        tbb::this_task_arena::enqueue([self = shared_from_this()] { self->_run(); });
    }

    bool IsDone() const { return _done; }

    /// Gives what the work threw.
    std::exception_ptr Wait() {
        std::unique_lock lock(_mutex);
        _finished.wait(lock, [&] { return IsDone(); });
        return _error;
    }

private:
    void _run() {
        try {
            std::exchange(_function, nullptr)();
        } catch (...) {
            _error = std::current_exception();
        }
        {
            std::lock_guard lock(_mutex);
            _done = true;
        }
        _finished.notify_all();
        for (auto& dependent : std::exchange(_dependents, {})) dependent->Release();
    }

    std::function<void()> _function;
    const bool _inline = RunsInline();
    std::atomic<int> _obstacles = 1;  // the first is its own scheduling
    std::atomic<bool> _done = false;
    std::exception_ptr _error;
    std::mutex _mutex;
    std::condition_variable _finished;
    std::vector<std::shared_ptr<Work>> _dependents;
};

}  // namespace

struct Job::State {
    ~State() { work->Wait(); }

    std::shared_ptr<Work> work;
    std::vector<Job> after;
};

Job Job::_schedule(std::function<void()> work, std::vector<Job> after) {
    Job job;
    job._state = std::make_shared<State>(std::make_shared<Work>(std::move(work)), std::move(after));
    for (const Job& earlier : job._state->after) {
        if (earlier._state) job._state->work->DependOn(*earlier._state->work);
    }
    job._state->work->Release();
    return job;
}

Job Job::ForEach(size_t count, size_t batch, std::function<void(size_t, size_t)> work, const Job& after) {
    return Run([count, batch, work = std::move(work)] { ParallelFor(count, batch, work); }, after);
}

Job Job::Run(std::function<void()> work, const Job& after) {
    return _schedule(std::move(work), {after});
}

Job Job::All(std::vector<Job> jobs) {
    return _schedule([] {}, std::move(jobs));
}

bool Job::IsDone() const {
    return !_state || _state->work->IsDone();
}

void Job::Complete() const {
    if (!_state) return;
    std::exception_ptr error = _state->work->Wait();
    for (const Job& earlier : std::exchange(_state->after, {})) earlier.Complete();
    if (error) std::rethrow_exception(error);
}

void ParallelFor(size_t count, size_t batch, const std::function<void(size_t, size_t)>& work) {
    if (count == 0) return;
    if (count <= batch || RunsInline()) return work(0, count);
    tbb::parallel_for(tbb::blocked_range<size_t>(0, count, std::max<size_t>(batch, 1)),
                      [&](const auto& range) { work(range.begin(), range.end()); });
}

struct MainQueue::State {
    std::mutex mutex;
    std::vector<std::function<void()>> functions;
};

MainQueue MainQueue::Current() {
    struct Pump : Object {
        Pump() { App::Current().On(Phase::Network).Add(this, &Pump::Drain); }

        void Drain() {
            std::unique_lock lock(state->mutex);
            auto functions = std::exchange(state->functions, {});
            lock.unlock();
            for (auto& function : functions) Guarded(function);
        }

        std::shared_ptr<State> state = std::make_shared<State>();
    };
    MainQueue queue;
    queue._state = Slot<Pump>().state;
    return queue;
}

void MainQueue::Post(std::function<void()> function) const {
    std::lock_guard lock(_state->mutex);
    _state->functions.push_back(std::move(function));
}

Task<> detail::RunOnWorker(std::function<void()> function) {
    auto work = std::make_shared<Work>(std::move(function));
    work->Release();
    do {
        co_await NextPhase(Phase::Network);
    } while (!work->IsDone());
    if (std::exception_ptr error = work->Wait()) std::rethrow_exception(error);
}

}  // namespace atrium::inline base

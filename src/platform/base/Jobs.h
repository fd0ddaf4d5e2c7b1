#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Task.h"

// Work on other threads. It must not touch nodes, components, `Ref`s, slots or the log.
// An app with `inlineJobs` (the harness) runs it on the main thread, in the order it was scheduled.
namespace atrium::inline base {

/// Parallel work that is scheduled in the update and completed later in the frame, or in the next.
class Job {
public:
    /// Calls `work(begin, end)` for runs of about `batch` indices below `count`, once `after` is complete.
    static Job ForEach(size_t count, size_t batch, std::function<void(size_t, size_t)> work, const Job& after = {});
    static Job Run(std::function<void()> work, const Job& after = {});
    static Job All(std::vector<Job> jobs);

    bool IsDone() const;
    /// Blocks until the work is done, and throws what it threw. Dropping the last handle blocks too.
    void Complete() const;

private:
    struct State;
    static Job _schedule(std::function<void()> work, std::vector<Job> after);

    std::shared_ptr<State> _state;
};

/// Calls `work(begin, end)` in parallel and returns when all is done. Allocates nothing.
void ParallelFor(size_t count, size_t batch, const std::function<void(size_t, size_t)>& work);

/// Carries functions from any thread to the app's next `Phase::Network`. Copies may outlive the app.
class MainQueue {
public:
    static MainQueue Current();
    void Post(std::function<void()> function) const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

namespace detail {
Task<> RunOnWorker(std::function<void()> work);
}

/// `auto image = co_await OnWorker([bytes] { return Decode(bytes); });` Capture by value: the work may outlive the
/// task that awaits it. Never ends inside the call.
template <class F>
Task<std::invoke_result_t<F>> OnWorker(F work) {
    using Result = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<Result>) {
        co_await detail::RunOnWorker(std::move(work));
    } else {
        auto result = std::make_shared<std::optional<Result>>();
        co_await detail::RunOnWorker([result, work = std::move(work)]() mutable { result->emplace(work()); });
        co_return std::move(**result);
    }
}

}  // namespace atrium::inline base

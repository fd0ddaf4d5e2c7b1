/*
 * Waits until the task or its cancellation comes first, and then judges by the task alone: one
 * that has finished counts as finished even under a cancelled token.
 */
#include "foundation/core/tasks/AsyncExtensions.h"

#include "platform/base/Tasks.h"

namespace atrium::core {

Task<> AsyncExtensions::WithCancellation(AnyTask task, CancelToken token, bool catchException) {
    if (task.IsRunning() && !token.IsCancelled()) {
        AnyTask watch = Until([task, token] { return task.IsDone() || token.IsCancelled(); });
        std::vector<AnyTask> both{task, watch};
        co_await WhenAny(std::move(both));
    }
    if (task.IsRunning() && catchException) throw Cancelled();
}

}  // namespace atrium::core

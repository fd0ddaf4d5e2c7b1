#pragma once

#include "platform/base/Task.h"

namespace atrium::core {

/// Ways to stop waiting for a task without stopping the task. When the token comes first they throw `Cancelled`,
/// or, without `catchException`, just end.
class AsyncExtensions {
public:
    /// The task's own outcome is not passed on.
    static Task<> WithCancellation(AnyTask task, CancelToken token, bool catchException = true);

    /// Gives the task's result or error; after a quiet cancellation, an empty `T`.
    template <class T>
        requires(!std::is_void_v<T>)
    static Task<T> WithCancellation(Task<T> task, CancelToken token, bool catchException = true) {
        co_await WithCancellation(AnyTask(task), token, catchException);
        co_return task.IsDone() ? task.Result() : T{};
    }
};

}  // namespace atrium::core

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/detail/TaskState.h"

// What the runtime knows of coroutines' frames beyond a task's own state.
namespace atrium::inline base::detail {

/// Takes the tasks that a frame awaited through a container (a race, or a gathering) when the frame ends before they
/// do: once the frames that are being destroyed now are gone, with the handles that they held, each of these tasks
/// that nobody else holds is cancelled, as a temporary that the frame awaited would be.
void EndWithTheFrame(std::vector<std::shared_ptr<TaskState>> tasks);

/// How many coroutines this thread has begun whose frame the compiler kept off the heap, so that neither a handle nor
/// a callback that points into it can be told to lie there. None is expected: a task's frame escapes into its state.
int64_t FramesOfUnknownExtent();

}  // namespace atrium::inline base::detail

#pragma once

#include <memory>
#include <vector>

#include "platform/base/detail/TaskState.h"

namespace atrium::inline base::detail {

/// Takes the tasks that a frame awaited through a container (a race, or a gathering) when the frame ends before they
/// do: once the frames that are being destroyed now are gone, with the handles that they held, each of these tasks
/// that nobody else holds is cancelled, as a temporary that the frame awaited would be.
void EndWithTheFrame(std::vector<std::shared_ptr<TaskState>> tasks);

}  // namespace atrium::inline base::detail

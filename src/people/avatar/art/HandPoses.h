#pragma once

namespace atrium::avatar {

/// The hand pose definitions that the controller hands load by name.
void RegisterHandPoses();

}  // namespace atrium::avatar

#pragma once

#include "foundation/model/workspace/SessionConfig.h"
#include "platform/base/Task.h"

namespace atrium::tooling {

/// Deactivates a switch's objects when it is off, and loads its scenes, one after another, when it is on.
void InitSwitch(const model::Tool& tool);
/// All of a configuration's switches, in the order in which they are applied.
std::vector<model::Tool*> SwitchesOf(model::SessionConfig& config);

}  // namespace atrium::tooling

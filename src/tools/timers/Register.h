#pragma once

namespace atrium::timers {

void Register();

/// The time displays, their shader, the panels, the stand-alone screens and the test scenes.
void RegisterDisplays();

}  // namespace atrium::timers

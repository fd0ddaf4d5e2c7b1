#pragma once

namespace atrium::timers {

void Register();

/// The time displays, their shader, the panels, the stand-alone screens and the test scenes.
void RegisterDisplays();

/// The countdown inputs, the simple countdown and the unified timer screen.
void RegisterInputs();

}  // namespace atrium::timers

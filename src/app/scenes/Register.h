#pragma once

namespace atrium::scenes {

/// Registers every module's components, templates and hooks, from the ground up, and then the built-in scenes.
void Register();

}  // namespace atrium::scenes

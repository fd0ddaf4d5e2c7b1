#pragma once

#include <string>

namespace atrium::scenes {

/// Makes the current app Atrium: registers everything and loads the first scene, which is the start-up scene unless
/// another is named. Its ports must have been provided.
void Launch(const std::string& sceneName = {});

}  // namespace atrium::scenes

#pragma once

#include "platform/scene/Component.h"

namespace atrium::shell {

/// The numbers of the two scenes between which the app goes round.
inline constexpr int kStartupScene = 0, kCleanupScene = 1;

/// Stands in the clean-up scene: frees what the last room left behind, loads its own scene a few times over, and then
/// the start-up scene.
class SceneCleanup : public scene::Component {
public:
    /// Passes through this scene before the start-up scene loads.
    int _maxIterations = 2;

    /// Frees the shared caches, over several frames. Never fails.
    static Task<> Cleanup();

private:
    void OnStart() override { _pass(); }
    Task<> _pass();
};

}  // namespace atrium::shell

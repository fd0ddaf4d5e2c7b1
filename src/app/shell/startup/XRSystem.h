#pragma once

#include "platform/scene/Component.h"

namespace atrium::shell {

/// Starts and stops the headset's runtime, which gets a fresh session for each start-up scene.
struct XRSystem {
    /// Before the app's first scene loads: starts XR, looking for a headset for up to three frames.
    static void BeforeStartupSceneLoad();
    /// Once the first scene has loaded, no start looks for a headset any longer: one that is there is started.
    static void AfterStartupSceneLoad();
    /// Looks once a frame, `retries` times at most. A headset that runs already is left alone.
    static Task<> InitXR(int retries = 3);
    static void StopXR();
};

/// Starts XR, forces its anti-aliasing, and starts the app over.
class XRReset : public scene::Component {
    void OnStart() override { _reset(); }
    Task<> _reset();
};

}  // namespace atrium::shell

#include "app/shell/startup/SceneCleanup.h"

#include "foundation/session/Startup.h"
#include "platform/base/Log.h"
#include "platform/graphics/Lighting.h"
#include "platform/scene/Scenes.h"

namespace atrium::shell {

namespace {

constexpr double kSettleSeconds = 0.4, kLastPassSeconds = 0.2;

struct Passes {
    int iterations = 0;
};

}  // namespace

Task<> SceneCleanup::Cleanup() {
    Log::Info("### SceneCleanup: Cleanup\n");
    co_await NextFrame();
    session::Startup::Current().OnCleanup();
    co_await Frames(2);
    Log::Info("Lightmap");
    graphics::Lighting::Current().lightmaps.clear();
    co_await Frames(2);
    Log::Info("### Finished clearing");
}

Task<> SceneCleanup::_pass() {
    co_await Seconds(kSettleSeconds);
    int& iterations = Slot<Passes>().iterations;
    if (iterations >= maxIterations) {
        iterations = 0;
        co_await Seconds(kLastPassSeconds);
        scene::LoadScene(kStartupScene);
        co_return;
    }
    Log::Info("SceneCleanup: Scene loaded {}", ++iterations);
    if (iterations == 1) co_await Cleanup();
    scene::LoadScene(kCleanupScene);
}

}  // namespace atrium::shell

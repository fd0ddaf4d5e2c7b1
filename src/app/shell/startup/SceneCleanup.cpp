/*
 * Frees shared caches and takes the app from the clean-up scene back to the start-up scene. Each
 * load of the scene runs _pass, which counts in a Slot, reloads the scene until the limit is
 * reached and then schedules the start-up scene. Cleanup runs on the first pass and can also be
 * awaited by itself.
 */
#include "app/shell/startup/SceneCleanup.h"

#include "foundation/session/Startup.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "platform/base/Log.h"
#include "platform/graphics/Lighting.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/Tween.h"
#include "world/room/location/CustomPool.h"

namespace atrium::shell {

namespace {

constexpr double kSettleSeconds = 0.4, kLastPassSeconds = 0.2;

struct Passes {
    int iterations = 0;
};

}  // namespace

Task<> SceneCleanup::Cleanup() {
    Log::Info("### SceneCleanup: Cleanup\n");
    try {
        co_await NextFrame();
        Log::Info("CustomPoolManager.Reset");
        room::CustomPoolManager::Reset();
        Log::Info("Inventory.Dispose");
        avatar_api::Inventory::Dispose();
        avatar_api::VirtualGoods::Dispose();
        co_await Frames(2);
        scene::KillAllTweens();
        Log::Info("Clear Texture Memories");
        session::Startup::Current().OnCleanup();
        co_await Frames(2);
        Log::Info("Lightmap");
        graphics::Lighting::Current().lightmaps.clear();
        co_await Frames(2);
    } catch (const Cancelled&) {
        // Cancellation has to end the caller as well. Other exceptions are logged: the steps left
        // in the try block are skipped, and the caller carries on.
        throw;
    } catch (...) {
        Log::CurrentException("SceneCleanup");
    }
    Log::Info("### Finished clearing");
}

Task<> SceneCleanup::_pass() {
    co_await Seconds(kSettleSeconds);
    // A reference into the Slot, since the count must outlive this component, which goes with its
    // scene. With a limit of 2, the first pass cleans up and reloads, the second reloads, and the
    // third resets the count and schedules the start-up scene.
    int& iterations = Slot<Passes>().iterations;
    try {
        if (iterations >= _maxIterations) {
            iterations = 0;
            CancelCalls("_loadStartup");
            CallAfter("_loadStartup", kLastPassSeconds, [] { scene::LoadScene(kStartupScene); });
            co_return;
        }
        // The count is advanced inside this log call, so the line cannot be dropped without moving
        // the increment.
        Log::Info("SceneCleanup: Scene loaded {}", ++iterations);
        if (iterations == 1) co_await Cleanup();
        scene::LoadScene(kCleanupScene);
    } catch (const Cancelled&) {
        throw;
    } catch (...) {
        // The next pass through this scene starts the count again.
        Log::CurrentException("SceneCleanup");
        iterations = 0;
    }
}

}  // namespace atrium::shell

/*
 * Starts the app: registration and the hook before loading come first, then the scene load begins.
 */
#include "app/scenes/Launch.h"

#include "app/scenes/Register.h"
#include "app/shell/startup/XRSystem.h"
#include "platform/scene/Scenes.h"

namespace atrium::scenes {

namespace {

// Takes `load` by value: the coroutine's copy keeps it alive during the wait.
Task<> AfterFirstLoad(std::shared_ptr<scene::SceneLoad> load) {
    co_await load->done;
    shell::XRSystem::AfterStartupSceneLoad();
}

}  // namespace

void Launch(const std::string& sceneName) {
    Register();
    shell::XRSystem::BeforeStartupSceneLoad();
    AfterFirstLoad(sceneName.empty() ? scene::LoadScene(0) : scene::LoadScene(sceneName));
}

}  // namespace atrium::scenes

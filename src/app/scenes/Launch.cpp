#include "app/scenes/Launch.h"

#include "app/scenes/Register.h"
#include "platform/scene/Scenes.h"

namespace atrium::scenes {

void Launch(const std::string& sceneName) {
    Register();
    if (sceneName.empty()) {
        scene::LoadScene(0);
    } else {
        scene::LoadScene(sceneName);
    }
}

}  // namespace atrium::scenes

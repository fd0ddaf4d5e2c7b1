#include "app/scenes/Register.h"

#include "app/scenes/ApiTestScene.h"
#include "foundation/api/Register.h"
#include "foundation/model/Register.h"
#include "platform/scene/Scenes.h"

namespace atrium::scenes {

void Register() {
    model::Register();
    api::Register();

    scene::RegisterScene("APIV2Test", BuildApiTestScene);
}

}  // namespace atrium::scenes

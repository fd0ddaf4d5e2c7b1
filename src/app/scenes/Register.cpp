/*
 * Joins the separately written modules into one program: it calls the registration function of
 * each module, then binds scene names to the functions that build them. Nothing is built here; a
 * builder is only handed over as a function, for the scene system to call with a root node. The
 * scene names come last, because the start-up part of them checks what the modules have registered
 * before.
 */
#include "app/scenes/Register.h"

#include "app/lobby/states/Matchers.h"
#include "app/room_flow/Register.h"
#include "app/scenes/ApiTestScene.h"
#include "app/scenes/LoginScene.h"
#include "app/scenes/StartupScene.h"
#include "app/scenes/developer/DeveloperScene.h"
#include "app/scenes/showroom/ShowroomScene.h"
#include "app/scenes/studio/StudioScene.h"
#include "app/shell/Register.h"
#include "foundation/api/Register.h"
#include "foundation/core/Register.h"
#include "foundation/model/Register.h"
#include "foundation/rendering/Register.h"
#include "foundation/view/Register.h"
#include "people/avatar/Register.h"
#include "people/avatar_api/Register.h"
#include "people/editor/Register.h"
#include "people/voice/Register.h"
#include "people/voice/samples/AudioTest.h"
#include "platform/audio/Register.h"
#include "platform/canvas/Register.h"
#include "platform/graphics/Register.h"
#include "platform/physics/Register.h"
#include "platform/relay/Register.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/Register.h"
#include "platform/video/Register.h"
#include "tools/content/Register.h"
#include "tools/display/Register.h"
#include "tools/drawing/Register.h"
#include "tools/media/Register.h"
#include "tools/room_tools/Register.h"
#include "tools/timers/Register.h"
#include "world/assets/Register.h"
#include "world/interaction/Register.h"
#include "world/objects/Register.h"
#include "world/room/Register.h"
#include "world/tooling/Register.h"
#include "world/widgets/Register.h"

namespace atrium::scenes {

// Order matters here: platform modules come first, then foundation, world, people and tools, with
// room flow, lobby and shell at the end. Put a new module after those whose registrations it
// relies on.
void Register() {
    graphics::Register();
    canvas::Register();
    audio::Register();
    physics::Register();
    toolkit::Register();
    relay::Register();
    video::Register();
    core::Register();
    model::Register();
    api::Register();
    view::Register();
    rendering::Register();
    room::Register();
    interaction::Register();
    widgets::Register();
    tooling::Register();
    avatar_api::Register();
    avatar::Register();
    voice::Register();
    editor::Register();
    media::Register();
    drawing::Register();
    display::Register();
    timers::Register();
    room_tools::Register();
    content::Register();
    objects::Register();
    assets::Register();
    room_flow::Register();
    lobby::RegisterSceneStates();
    shell::Register();

    // This has to follow the module calls, since it gives a bare root to each side scene that
    // cannot be loaded by now.
    RegisterStartupScenes();
    scene::RegisterScene("Login", BuildLoginScene);
    // "Studio" and "Developer" are also spelled out in the start-up scene's list of locations, so
    // a new name has to be changed in both places.
    scene::RegisterScene("Studio", BuildStudioScene);
    RegisterShowroom();
    scene::RegisterScene("APIV2Test", BuildApiTestScene);
    scene::RegisterScene("Developer", BuildDeveloperScene);
    scene::RegisterScene("AudioTest", voice::BuildAudioTestScene);
}

}  // namespace atrium::scenes

#include <fmt/core.h>

#include "app/scenes/Register.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

void Studio(Album& album) {
    test::Stage stage;
    scenes::Register();
    stage.Await(scene::LoadScene("Studio")->done);
    stage.Step();
    auto& camera = scene::Node::Create("Camera").Add<graphics::Camera>();
    auto shoot = [&](std::string_view title, Vec3 from, Vec3 at) {
        camera.GetNode().SetPosition(from);
        camera.GetNode().LookAt(at);
        graphics::SaveScreenshot(camera, album.Next(title));
        fmt::print("  {} draw calls\n", graphics::RenderStatistics::Current().drawCalls);
    };
    shoot("arrival", {0, 1.65f, -3.2f}, {0, 1.6f, 6});
    shoot("windows", {4, 1.65f, -3.5f}, {-6, 1.4f, 2});
    shoot("tutorial", {3.7f, 1.6f, -4}, {4.8f, 1.35f, -4.8f});
    shoot("quiet-room", {-2, 1.65f, -2.5f}, {7, 1.4f, 1.5f});
    shoot("window-stage", {-0.5f, 1.65f, -2.2f}, {-2.8f, 0.4f, -5.4f});
    shoot("voice-meeting-zones", {-1.2f, 1.8f, -0.6f}, {-5.6f, 0.4f, -2.6f});
    shoot("voice-quiet-zone", {2.2f, 1.65f, -0.6f}, {5.4f, 0.9f, 1.1f});
    shoot("voice-stage", {-2.3f, 1.65f, 0.8f}, {-2.3f, 1.1f, 5.2f});
    shoot("terrace-cairn-pond", {-6.6f, 1.65f, -1.1f}, {-11, 0.3f, -0.8f});
    shoot("cairn-close", {-8.2f, 1.5f, -0.9f}, {-9.6f, 1.1f, -3.2f});
    shoot("portal-to-the-workshop", {1.6f, 1.65f, -2.2f}, {2.4f, 1.2f, -4.4f});
    // The mirror by the west windows, whose own back and the terrace behind it stay out of the reflection.
    camera.GetNode().tag = "MainCamera";
    camera.GetNode().SetPosition({-5.4f, 1.65f, 3.6f});
    camera.GetNode().LookAt({-7.55f, 1.2f, 2.6f});
    stage.Step(2);
    shoot("mirror", {-5.4f, 1.65f, 3.6f}, {-7.55f, 1.2f, 2.6f});
}

}  // namespace atrium::tour

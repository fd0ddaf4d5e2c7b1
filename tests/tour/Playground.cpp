/*
 * Drives the playground with raw mouse, wheel and key events on a simulated desktop device, with
 * no puppet's hands. Small helpers turn a world point into a mouse move, change a button and save
 * the camera's view. Fed input is played out when the stage runs, so the helpers that feed it also
 * run the stage. A button stays down until it is set up again, and the order of the steps relies
 * on that.
 */
#include "platform/toolkit/Playground.h"

#include "platform/graphics/Rendering.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Input.h"
#include "platform/xr/Tracking.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

/// The toolkit's playground, as someone at a desktop meets it.
void Playground(Album& album) {
    using namespace test;
    Stage stage;
    xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile("Desktop")));
    scene::Build("Scene", toolkit::BuildPlaygroundScene);
    xr::Input& input = xr::Input::Current();
    // The main camera is fetched once the scene is built, since it is dereferenced here and used
    // by the helpers.
    graphics::Camera& camera = *graphics::Camera::Main();

    // The pixel depends on where the camera looks now, so turn the view before pointing. The
    // second argument is the movement: from (400, 300) to (500, 280) it is (100, -20).
    auto pointAt = [&](Vec3 point) {
        Vec2 pixel = camera.WorldToScreen(point);
        input.FeedMouse(pixel, pixel - input.MousePosition());
        stage.Run(0.4s);
    };
    auto set = [&](xr::MouseButton button, bool down) {
        input.FeedButton(button, down);
        stage.Run(0.4s);
    };
    auto shoot = [&](std::string_view title) { graphics::SaveScreenshot(camera, album.Next(title)); };

    set(xr::MouseButton::Middle, true);
    // A drag of 110 along y with the middle button held; the single step lets it act before the
    // button comes up.
    input.FeedMouse({}, {0, -110});
    stage.Step();
    set(xr::MouseButton::Middle, false);
    pointAt(scene::FindNode("Switch/Button")->Position());
    shoot("bench");

    set(xr::MouseButton::Left, true);
    set(xr::MouseButton::Left, false);
    pointAt(scene::FindNode("Bench/Joint")->Position());
    set(xr::MouseButton::Right, true);
    // The wheel turns while the right button is still held, and the time to act on it comes from
    // the pointAt that follows.
    input.FeedWheel(-6);
    pointAt({0.5f, 1.3f, 0});
    shoot("carrying");
    set(xr::MouseButton::Right, false);

    // A right click takes the torch, which stays in the hand: the bar tells what its buttons do now.
    pointAt(scene::FindNode("Torch")->Position());
    set(xr::MouseButton::Right, true);
    set(xr::MouseButton::Right, false);
    pointAt({0.3f, 1.2f, 0.4f});
    set(xr::MouseButton::Left, true);
    shoot("a-tool-in-the-hand");
    set(xr::MouseButton::Left, false);
    set(xr::MouseButton::Right, true);
    set(xr::MouseButton::Right, false);

    pointAt({-3.6f, 0, 2.4f});
    // Both keys are held through the picture, so one frame shows the two together.
    input.FeedKey(Key::T, true);
    input.FeedKey(Key::V, true);
    stage.Run(0.5s);
    shoot("teleport-and-wrist");
}

}  // namespace atrium::tour

/*
 * Drives the hall's timer screen through one countdown, with a picture before the start, one just
 * after it and one past its end, and then takes the simple countdown as it stands. The preset has
 * to be chosen before Play, and the 30.5 seconds have to outlast it.
 */
#include "platform/graphics/Camera.h"
#include "platform/graphics/Rendering.h"
#include "tests/tour/DeveloperHall.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

/// The developer hall's timer screen before and while it counts down, and the simple countdown.
void TimerScreens(Album& album) {
    using namespace test;
    DeveloperHall hall;
    Puppet& user = hall.user;
    // The short wait comes before the picture, so a press or a turn has shown its effect by then.
    auto shoot = [&](std::string_view title) {
        user.Wait(0.3f);
        SaveScreenshot(*graphics::Camera::Main(), album.Next(title));
    };
    auto click = [&](const std::string& path) {
        Vec3 at = scene::FindNode(path)->Position();
        user.StandAt(at - kForward * 0.9f - Vec3{0, 1.2f, 0});
        user.PointAndClick(at);
    };
    // Called again after each click, because clicking leaves the user in front of the small button
    // instead of the whole screen.
    auto face = [&](const char* path) {
        Vec3 at = scene::FindNode(path)->Position();
        user.StandAt(at - kForward * 1.0f - Vec3{0, 1.3f, 0});
        user.LookAt(at);
    };

    face("Timer screen/The timer screen/Screen");
    shoot("screen");
    click("Timer screen/The timer screen/Screen/Card/Modes/Countdown/Input/Card/Presets/Preset 0");
    click("Timer screen/The timer screen/Screen/Card/Play");
    face("Timer screen/The timer screen/Screen");
    shoot("screen-running");
    user.Wait(30.5f);
    face("Timer screen/The timer screen/Screen");
    shoot("screen-expired");

    face("Simple countdown/A simple countdown/Board");
    shoot("simple-countdown");
}

}  // namespace atrium::tour

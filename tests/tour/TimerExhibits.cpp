/*
 * Walks one puppet user past the timer exhibits of the scene "Developer" and saves a picture of
 * each state they reach. It is a single run on a single stage, so each picture rests on the
 * presses and waits before it. `press` and `click` both move the user up to a button, which is why
 * `face` is called again before a picture.
 */
#include "app/scenes/Register.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Rendering.h"
#include "platform/scene/Scenes.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Process.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {

using namespace test;
using scene::FindNode;

/// The timers' stands in the developer hall.
void TimerExhibits(Album& album) {
    Stage stage;
    // The puppet moves time on through this callback, so the stage has to exist before it.
    Puppet user([&] { stage.Step(); });
    scenes::Register();
    InstallDemoSite(stage.folder / "site");
    stage.Await(scene::LoadScene("Developer")->done);
    user.Step(3);

    auto shoot = [&](std::string_view title) { SaveScreenshot(*graphics::Camera::Main(), album.Next(title)); };
    auto face = [&](std::string_view exhibit, float distance) {
        Vec3 stand = FindNode("Exhibits")->Find(exhibit)->Position();
        user.StandAt(stand - kForward * distance);
        user.LookAt(stand + kUp * 1.4f);
    };
    const auto press = [&](const std::string& path) {
        Ref<scene::Node> button = FindNode(path);
        user.StandBefore(*button, 0.45f);
        user.Poke(*button);
    };

    face("Time displays", 1.4f);
    shoot("displays-ready");
    press("Time displays/Start");
    // The display runs 21.5 seconds here and 9 more after the pause, 30.5 in all besides the moves
    // between, which brings it from the late warning to its end.
    user.Wait(21.5f);
    face("Time displays", 1.4f);
    shoot("displays-warning");
    press("Time displays/Pause");
    face("Time displays", 1.4f);
    shoot("displays-paused");
    press("Time displays/Start");
    user.Wait(9);
    face("Time displays", 1.4f);
    shoot("displays-expired");

    // The unequal waits, 2.4 and then 1.3 seconds, give the two laps different lengths.
    press("Basic stopwatch/Reset");
    user.Wait(2.4f);
    press("Basic stopwatch/Lap");
    user.Wait(1.3f);
    press("Basic stopwatch/Lap");
    user.Wait(8);
    face("Basic stopwatch", 1.2f);
    shoot("basic-stopwatch");

    // The older screens, and the five tests on the one with a timer of its own.
    const auto click = [&](const std::string& path) {
        // The 1.2 comes off the button's own height, so the standing point follows the button up
        // or down: for one at height 1.5 it lies at 0.3.
        Vec3 at = FindNode(path)->Position();
        user.StandAt(at - kForward * 0.9f - Vec3{0, 1.2f, 0});
        user.PointAndClick(at);
    };
    click("Older timer screens/Three modes, two ways/Presented/Card/Tabs/Count Up");
    click("Older timer screens/Three modes, two ways/Presented/Card/Play");
    click("Older timer screens/Three modes, two ways/Tests/Column/Buttons/Run");
    // The first picture has to fall while the tests still run; the 12 seconds after it let them
    // finish.
    user.Wait(2.5f);
    face("Older timer screens", 1.5f);
    shoot("older-screens-testing");
    user.Wait(12);
    face("Older timer screens", 1.5f);
    shoot("older-screens-passed");

    // The panels on their own: three example laps, and two players who run.
    click("Timer panels/Panels on their own/Panels/Row/Players/MultiPlayerPanel/Column/Controls/StartAll");
    user.Wait(3);
    face("Timer panels", 1.6f);
    shoot("panels");
}

}  // namespace atrium::tour

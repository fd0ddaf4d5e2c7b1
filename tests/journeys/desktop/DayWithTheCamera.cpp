// The working day's steps with the camera: a photograph of the group, in everybody's list of photos.
#include <fmt/core.h>

#include <cstdlib>
#include <thread>

#include "app/scenes/studio/StudioScene.h"
#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/media/tests/AtTheMediaList.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// How many photos the app's list showed when it opened after so much of its output, or -1.
int PhotosListed(RealApp& app, size_t from) {
    for (auto end = std::chrono::steady_clock::now() + 2min;; std::this_thread::sleep_for(200ms)) {
        const std::string output = app.Output();
        const size_t at = output.find(" items of screenshots", from);
        if (at != std::string::npos) {
            const size_t start = output.rfind("Media list: ", at);
            return std::stoi(output.substr(start + 12, at - start - 12));
        }
        if (std::chrono::steady_clock::now() > end) return -1;
    }
}

/// Waits until the button has come, and presses it. The box is small, as the button stands beside a screen that may
/// play a clip. The list that it opens covers it: it is pressed once a session.
void PressBesideTheScreen(RealApp& app, Vec2 button) {
    app.AwaitStill(button - Vec2(5), button + Vec2(5), std::chrono::seconds(30));
    app.Press(button);
    app.display.MoveMouse(kAway);
}

}  // namespace

void PhotographTheGroup(WorkingDay& day) {
    Client& twin = day.hostTwin;
    RealApp& host = day.desks.host;
    BothHands& hands = day.hands;
    // All look ahead as the twin does, at the screen in the front slot.
    for (RealApp* app : day.apps) LookAsTheTwinDoes(*app, twin);
    const Ref<tooling::ToolSelector> slot = twin.Ask([] { return tooling::ToolManager::GetToolSelectorById("Front"); });
    const Ref<display::DisplayFacade> screen = ScreenOf(twin, *slot);
    ASSERT_TRUE(screen);
    const Vec2 shots = twin.Ask([&] {
        return PixelOf(
            screen->GetNode().GetInChildren<display::DisplayUIController>()->buttonBrowserScreenshotsAll->GetNode());
    });

    // The workspace's photos so far, which the twin's back end has the same of.
    twin.Use();
    const int before = int(day.desks.sim
                               .Await(api::Gateway().GetWorkspacePhotos(
                                   model::LoggedInIds::Current().LoggedInWorkspaceId, api::MediaSourceFilterEnum::All))
                               .value->MediaNodes.size());

    // All turn to the camera on its stand by the meeting corner. The host takes hold of it with the right button,
    // turns it to the group with Shift and the wheel, and takes the photo with the left button; it stays where it
    // was let go.
    const Ref<scene::Node> camera = twin.Ask(
        [&] { return Ref<scene::Node>(twin.At(fmt::format("VirtualCamera || {}", scenes::kStudioCameraToolId))); });
    const Vec2 turn = DragToLookAt(twin, twin.Ask([&] { return camera->Position(); }));
    LookTogether(day, hands, host, turn);
    const size_t uploads = twin.Requests("screenshot/upload").size();
    const Vec2 body = twin.Ask([&] { return PixelOf(*camera); });
    host.AwaitStill(body - Vec2(24, 14), body + Vec2(24, 14));
    hands.MoveMouse(body);
    hands.PressButton(3);
    hands.KeyDown("shift");
    hands.Wheel(4);
    hands.KeyUp("shift");
    hands.PressButton(1);
    hands.ReleaseButton(1);
    hands.Wait(2s);
    hands.ReleaseButton(3);
    hands.MoveMouse(kAway);
    ASSERT_TRUE(day.desks.sim.RunUntil([&] { return twin.Requests("screenshot/upload").size() == uploads + 1; }, 10s))
        << "The twin took no photo";
    Kept(host.display.Shot(), "host-photographed");
    LookTogether(day, hands, host, -turn);

    // The others open the screen's list of photos: the new one is there for them. The host's list of videos is still
    // open from the clip, over the button; the host finds the photo after the restart.
    std::vector<Picture> closed;
    std::vector<size_t> said;
    for (RealApp* app : day.apps) closed.push_back(app->display.Shot()), said.push_back(app->Output().size());
    for (RealApp* app : day.apps) {
        if (app != &host) PressBesideTheScreen(*app, shots);
    }
    // The twin shows where a list stands on the screen: the host's, or else its own list of photos.
    if (!day.desks.sim.RunUntil([&] { return !ShownTiles(twin).empty(); }, 2s)) ClickOnTwin(day.desks.sim, twin, shots);
    ASSERT_TRUE(day.desks.sim.RunUntil([&] { return !ShownTiles(twin).empty(); }, 20s)) << "The twin shows no list";
    // The box around the list's tiles.
    const auto [listFrom, listTo] = twin.Ask([&] {
        std::pair<Vec2, Vec2> box{Vec2(1e9f), Vec2(-1e9f)};
        for (const Ref<media::MediaNodeElement>& tile : ShownTiles(twin)) {
            const auto [from, to] = ScreenBox(tile->GetNode());
            box = {glm::min(box.first, from), glm::max(box.second, to)};
        }
        return box;
    });
    for (size_t i = 1; i < day.apps.size(); ++i) {
        RealApp& app = *day.apps[i];
        EXPECT_EQ(PhotosListed(app, said[i]), before + 1) << app.Profile() << " does not list the new photo";
        const auto shown = [&](const Picture& shot) {
            return shot.ChangeFrom(closed[i], listFrom, listTo).share > 0.2f;
        };
        const Picture shot = app.display.AwaitShot(shown, 1min);
        Kept(shot, app.Profile() + "-photos");
        EXPECT_TRUE(shown(shot)) << app.Profile() << " sees no list of photos";
    }

    // Once they are back, each finds it in the list again.
    day.afterRestart.push_back([&day, shots, before, listFrom, listTo] {
        for (RealApp* app : day.apps) {
            const Picture bare = app->display.Shot();
            const size_t said = app->Output().size();
            PressBesideTheScreen(*app, shots);
            EXPECT_EQ(PhotosListed(*app, said), before + 1) << app->Profile() << " no longer lists the photo";
            const auto shown = [&](const Picture& shot) {
                return shot.ChangeFrom(bare, listFrom, listTo).share > 0.2f;
            };
            EXPECT_TRUE(shown(app->display.AwaitShot(shown, 1min))) << app->Profile() << " sees no list of photos";
        }
    });
}

}  // namespace atrium::test

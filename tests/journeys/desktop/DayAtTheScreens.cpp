// The working day's steps at the screens.
#include "tests/journeys/desktop/Desks.h"
#include "tools/display/facade/DisplayFacade.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {

using namespace std::chrono_literals;

// Presses the front slot's add button and then its display entry in the host's app, reads from the
// host's twin where the screen came up, and judges each app by how far its picture there differs
// from one taken beforehand.
void GiveTheFrontSlotAScreen(WorkingDay& day) {
    Client& twin = day.hostTwin;
    const auto pixelOf = [&](const Ref<scene::Node>& node) { return twin.Ask([&] { return PixelOf(*node); }); };
    const Ref<tooling::ToolSelector> slot = twin.Ask([] { return tooling::ToolManager::GetToolSelectorById("Front"); });
    ASSERT_TRUE(slot);
    // Taken before the first press, while the slot is still empty. This one shot from the user's
    // desk serves for all apps, so they must all look at the front alike.
    const Picture bare = day.desks.user.AwaitStill(kAheadFrom, kAheadTo);
    PressWhenShown(day.desks.host, day.hands,
                   pixelOf(twin.Ask([&] { return slot->GetNode().Find("btn_AddNewTool"); })));
    PressWhenShown(
        day.desks.host, day.hands, pixelOf(twin.Ask([&] {
            // The list is indexed by the enum's value, so its order has to match ToolEnum.
            return Ref<scene::Node>(slot->toolList[int(model::ToolEnum::Display)].menuButton->GetButton()->GetNode());
        })));
    // The screen is dereferenced below, so a wait that runs out must end the step here.
    ASSERT_TRUE(day.desks.sim.RunUntil([&] { return bool(ScreenOf(twin, *slot)); }, 20s));
    day.desks.sim.Run(2s);
    day.hands.MoveMouse(kAway);
    const Ref<display::DisplayFacade> screen = ScreenOf(twin, *slot);
    const auto [screenFrom, screenTo] = twin.Ask([&] { return ScreenBox(screen->GetNode()); });
    // Captures copies, because the check after the restart runs when this function's locals are
    // gone. A changed share of 0.31 passes, 0.3 does not.
    const auto showsScreen = [bare, screenFrom, screenTo](const Picture& shot) {
        return shot.ChangeFrom(bare, screenFrom, screenTo).share > 0.3f;
    };
    for (RealApp* app : day.apps) {
        EXPECT_TRUE(showsScreen(app->display.AwaitShot(showsScreen))) << app->Profile() << " sees no screen";
    }
    // Compares with the old picture in the old box, so the apps must again look the way they did
    // here.
    day.afterRestart.push_back([&day, showsScreen, screenFrom, screenTo] {
        for (RealApp* app : day.apps) {
            EXPECT_TRUE(showsScreen(app->AwaitStill(screenFrom, screenTo)))
                << app->Profile() << " sees no screen in the front slot again";
        }
    });
}

}  // namespace atrium::test

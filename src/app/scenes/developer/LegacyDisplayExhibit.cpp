#include "app/scenes/developer/LegacyDisplayExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "foundation/model/media/MediaNode.h"
#include "tools/display/legacy/LegacyDisplay.h"
#include "tools/display/legacy/ToolDisplayControl.h"

namespace atrium::scenes {

using display::legacy::ToolDisplayControl;
using scene::Node;

namespace {

constexpr int kScreenView = 945;
constexpr Vec2 kScreen{1.28f, 0.72f};

}  // namespace

void BuildLegacyDisplayExhibit(Node& stand) {
    ToolDisplayControl& control =
        display::legacy::AddLegacyDisplay(stand, "Screen", {.size = kScreen, .sceneViewId = kScreenView});
    control.GetNode().SetLocalPosition({0, 2.02f, 0.3f});
    Node& panel = AddExhibitPanel(stand, "The older screen", {1.1f, 0.3f});
    AddExhibitText(panel, "About",
                   "Asks the room's master client, which tells every screen; the screen's own menu plays, pauses, "
                   "stops, loops and sets the volume.",
                   {1.0f, 0.1f}, {-0.5f, 0.1f}, 0.022f);
    const Ref<ToolDisplayControl> screen = control;
    AddExhibitButton(panel, "Clock", "clock-outline", {-0.22f, -0.07f}, graphics::theme::kTeal)
        .OnTouched.Add(&panel, [screen](Vec3) {
            screen->SetOrRequestVideoViaNetwork(
                std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        });
    AddExhibitButton(panel, "Picture", "image", {0.02f, -0.07f}).OnTouched.Add(&panel, [screen](Vec3) {
        screen->SetOrRequestImageViaNetwork(std::make_shared<model::ImageNode>("Workspaces/studio/images/Pond.jpg"));
    });
    AddExhibitButton(panel, "Broken", "alert-outline", {0.26f, -0.07f}).OnTouched.Add(&panel, [screen](Vec3) {
        screen->SetOrRequestVideoViaNetwork(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Broken.mp4"),
                                            true);
    });
}

}  // namespace atrium::scenes

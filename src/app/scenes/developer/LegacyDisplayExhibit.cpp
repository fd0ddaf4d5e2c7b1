/*
 * Puts a shared screen on a stand, above a panel of three buttons that send it a clock video, a
 * picture or a second video. The buttons and the opening picture take the same path, through the
 * control's ViaNetwork calls, so nothing here draws on the screen itself.
 * BuildLegacyDisplayExhibit makes the screen first, then gives a reference to it to the button
 * handlers and to FirstPicture, which waits for the room before it sends anything.
 */
#include "app/scenes/developer/LegacyDisplayExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/scene/Resources.h"
#include "tools/display/legacy/LegacyDisplay.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardTemplate.h"

namespace atrium::scenes {

using display::legacy::ToolDisplayControl;
using scene::Node;

namespace {

constexpr int kScreenView = 945;
// Sixteen to nine: 0.9 * 9 / 16 = 0.50625.
constexpr Vec2 kScreen{0.9f, 0.50625f};
constexpr const char* kPicture = "Workspaces/studio/images/Pond.jpg";

/// The first in the room puts a picture on the screen, which each newcomer then gets.
class FirstPicture : public scene::Component {
public:
    Ref<ToolDisplayControl> screen;

private:
    void OnStart() override { _show = _showWhenFirst(); }

    // Reads the screen after the waits, not at the start, so the builder can set the field once
    // the component is already added.
    Task<> _showWhenFirst() {
        co_await Until([] { return relay::Client::Current().InRoom(); });
        // Once the screen's view has its id in the room.
        co_await Seconds(1);
        const relay::Client& relay = relay::Client::Current();
        // A master with company sends nothing, since the others may already be watching something
        // that the picture would replace.
        if (screen && relay.IsMaster() && relay.CurrentRoom()->OtherPlayers().empty())
            screen->SetOrRequestImageViaNetwork(std::make_shared<model::ImageNode>(kPicture));
    }

    Task<> _show;
};

}  // namespace

void BuildLegacyDisplayExhibit(Node& stand) {
    ToolDisplayControl& control =
        display::legacy::AddLegacyDisplay(stand, "Screen", {.size = kScreen, .sceneViewId = kScreenView, .web = true});
    // Against the wall, between the panel and the exhibit's title.
    control.GetNode().SetLocalPosition({0, 2.05f, 0.95f});
    // Its keys button brings the room's keyboard near whoever pressed it.
    control.GetNode().AddChild("KeyBoardSpawner").Add<drawing::KeyBoardSpawner>().keyBoardPrefab =
        scene::FindTemplate(drawing::kKeyboardTemplate);
    Node& panel = AddExhibitPanel(stand, "The older screen", {1.1f, 0.24f});
    AddExhibitText(panel, "About", "Each request goes to the room's master client, which tells every screen.",
                   {1.0f, 0.04f}, {0, 0.005f}, 0.022f);
    // The handlers below copy this reference, as the local one is gone by the time a button is
    // touched.
    const Ref<ToolDisplayControl> screen = control;
    stand.Add<FirstPicture>().screen = screen;
    AddExhibitButton(panel, "Clock", "filmstrip", {-0.22f, -0.07f}, graphics::theme::kTeal)
        .OnTouched.Add(&panel, [screen](Vec3) {
            screen->SetOrRequestVideoViaNetwork(
                std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        });
    AddExhibitButton(panel, "Picture", "image", {0.02f, -0.07f}).OnTouched.Add(&panel, [screen](Vec3) {
        screen->SetOrRequestImageViaNetwork(std::make_shared<model::ImageNode>(kPicture));
    });
    AddExhibitButton(panel, "Broken", "alert-outline", {0.26f, -0.07f}).OnTouched.Add(&panel, [screen](Vec3) {
        screen->SetOrRequestVideoViaNetwork(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Broken.mp4"),
                                            true);
    });
}

}  // namespace atrium::scenes

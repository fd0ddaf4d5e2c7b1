/*
 * Builds a whole screen as a tree of nodes and returns its controller. The networked view and the
 * sync layer go on the screen's own node first, then come the faces in thin layers, then the menu,
 * whose buttons are stored in the controller through its initialiser. Last, the loaders' events
 * are tied to the controller, so that media they find goes out through its network calls instead
 * of straight to a face.
 */
#include "tools/display/legacy/LegacyDisplay.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/relay/View.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/display/legacy/ToolDisplaySyncPhoton.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/pictures/ImageDisplay.h"
#include "tools/media/video/VideoFaces.h"
#include "tools/media/video/VideoPlaybackManager.h"
#include "tools/media/video/VideoPlaybackNative.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "tools/media/webview/TempDisplayLoader.h"
#include "tools/media/webview/TempSlideShowLoader.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::display::legacy {

using namespace graphics::theme;
using widgets::MenuItemLook;
using widgets::MenuViewItemGroup;

ToolDisplayControl& AddLegacyDisplay(scene::Node& parent, std::string name, const LegacyDisplayLook& look) {
    constexpr float kBezel = 0.04f, kDepth = 0.03f, kItem = 0.1f;
    const Vec2 size = look.size;
    scene::Node& screen = parent.AddChild(std::move(name));
    // One playback manager serves however many screens there are, so it is added only when no
    // instance exists yet.
    if (!media::VideoPlaybackManager::Instance()) {
        screen.AddChild("VideoPlaybackManager").Add<media::VideoPlaybackManager>();
    }
    auto& view = screen.Add<relay::View>();
    view.sceneId = look.sceneViewId;
    screen.Add<ToolDisplaySyncPhoton>();

    // The screen faces -z, so a smaller z is nearer the viewer. The block is pushed back by half
    // its depth to bring its front to z = 0; the backdrop, picture, video and stream then step
    // forward a millimetre each, which keeps flat faces from sharing a plane and flickering. A new
    // face needs a z of its own in this order.
    AddBlock(screen, "Bezel", {size.x + kBezel, size.y + kBezel, kDepth}, Glossy(kCharcoal), {0, 0, kDepth / 2});
    AddCard(screen, "Backdrop", size, {0, 0, -0.001f}, kWell);
    media::ImageDisplay& picture = media::AddImageDisplayFace(screen, size);
    picture.GetNode().SetLocalPosition({0, 0, -0.002f});
    media::VideoPlaybackNative& video = media::AddNativeVideoFace(screen, size);
    video.GetNode().SetLocalPosition({0, 0, -0.003f});
    if (look.web) {
        media::AddWebDisplayFace(screen, size);
        media::AddWebStreamFace(screen, size).GetNode().SetLocalPosition({0, 0, -0.004f});
        // The loader starts out disabled, and nothing in this function enables it.
        screen.AddChild("StartPage").Add<media::TempDisplayLoader>([](media::TempDisplayLoader& loader) {
            loader.SetEnabled(false);
        });
    }

    // Below the picture, a row each: what plays, how loud, and the web.
    const float rowsHeight = float(look.web ? 3 : 2) * kItem * 1.12f;
    // The position is the middle of the menu, hence half the rows' height. For the default 0.9 m
    // picture without web, two rows take 0.224 m and y is -0.45 - 0.04 - 0.112 = -0.602, which
    // puts the top of the rows 0.02 m below the bezel's lower edge.
    widgets::MenuView& menu =
        widgets::AddMenu(screen, "Menu", {0, -size.y / 2 - kBezel - rowsHeight / 2, -0.01f}, kItem, 5);
    menu.showItemsOnStart = true;
    // Captures by reference, so it may be used only while this function runs, as the controller's
    // initialiser does.
    const auto add = [&](std::string id, MenuItemLook item) -> Ref<widgets::MenuViewItem> {
        return widgets::AddMenuButton(menu, std::move(id), item);
    };
    auto& control = screen.Add<ToolDisplayControl>([&](ToolDisplayControl& made) {
        made.buttonLoop = add("Loop", {.icon = "repeat", .caption = "Loop"});
        made.buttonPrevious = add("Previous", {.icon = "skip-previous", .caption = "Back"});
        made.buttonPlayPause =
            add("PlayPause", {.icon = "play", .activeIcon = "pause", .caption = "Play", .color = kTeal});
        made.buttonNext = add("Next", {.icon = "skip-next", .caption = "Next"});
        made.buttonStop = add("Stop", {.icon = "stop", .caption = "Stop"});
        for (size_t i = 0; i < look.volumes.size(); ++i) {
            // The first step is shown as off and the last as high, whatever their values; those
            // between are medium. The four default volumes give off, medium, medium, high, and a
            // single step gets the off icon. An empty list makes no volume buttons.
            const char* icon = i == 0 ? "volume-off" : i + 1 < look.volumes.size() ? "volume-medium" : "volume-high";
            made.volumeButtons.push_back(
                {look.volumes[i],
                 add(fmt::format("Volume {}", i), {.icon = icon,
                                                   .caption = fmt::format("{:.0f}%", look.volumes[i] * 100),
                                                   .group = MenuViewItemGroup::GroupB})});
        }
        // Leaves the initialiser alone, not the outer function: the web buttons stay unset and the
        // loaders below are still looked up.
        if (!look.web) return;
        const MenuItemLook web[] = {{.icon = "web", .caption = "Web", .group = MenuViewItemGroup::GroupC},
                                    {.icon = "cast", .caption = "Stream", .group = MenuViewItemGroup::GroupC},
                                    {.icon = "presentation", .caption = "Slides", .group = MenuViewItemGroup::GroupC},
                                    {.icon = "keyboard", .caption = "Keys", .group = MenuViewItemGroup::GroupC}};
        made.buttonWebDisplay = add("Web", web[0]);
        made.buttonWebStream = add("Stream", web[1]);
        made.buttonWebSlideShow = add("Slides", web[2]);
        made.buttonKeyboard = add("Keyboard", web[3]);
    });
    // What the loaders find goes to the room through the controller.
    const auto show = [screen = Ref(&control)](const std::shared_ptr<model::MediaNode>& node) {
        if (!node || !screen) return;
        if (node->MediaType == model::MediaType::Web) {
            screen->SetOrRequestWebBrowserViaNetwork(std::make_shared<model::WebNode>(node->FilePath, node->MediaType));
        } else if (node->MediaType == model::MediaType::Image) {
            // The cast relies on MediaType being right: a node marked Image has to be an
            // ImageNode. The copy keeps what is sent apart from the loader's own node.
            screen->SetOrRequestImageViaNetwork(
                std::make_shared<model::ImageNode>(static_cast<model::ImageNode&>(*node)));
        }
    };
    if (Ref<media::TempDisplayLoader> start = screen.GetInChildren<media::TempDisplayLoader>(scene::Search::All)) {
        start->OnShowMedia.Add(&control, show);
    }
    // A screen with no such loader gets a null reference here and simply goes without the hook.
    if (Ref<media::TempSlideShowLoader> slides = screen.GetInChildren<media::TempSlideShowLoader>(scene::Search::All)) {
        slides->OnShowMedia.Add(&control, show);
    }
    return control;
}

}  // namespace atrium::display::legacy

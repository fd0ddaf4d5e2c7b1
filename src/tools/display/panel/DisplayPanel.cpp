#include "tools/display/panel/DisplayPanel.h"

#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/panel/DisplayWebController.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaListPrefab.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::display {

using widgets::AddMenuButton;
using widgets::MenuViewItemGroup;

namespace {

/// How far before the panel the list of pictures and videos opens, towards whoever stands before the screen.
constexpr float kListBeforeTheScreen = 0.3f;

Ref<interaction::ButtonBase> Add(widgets::MenuView& menu, const char* name, const char* icon, const char* caption,
                                 MenuViewItemGroup group) {
    return AddMenuButton(menu, name, {.icon = icon, .caption = caption, .group = group}).GetButton();
}

}  // namespace

DisplayUIController& AddDisplayPanel(scene::Node& root, DisplayFacade& facade, Vec3 position) {
    // Its buttons and their captions are big enough to read and hit from a few steps away.
    widgets::MenuView& menu = widgets::AddMenu(root, "Panel", position, 0.09f, 6);
    menu.isRemoteMenu = true;
    // Beside the screen from the start, where everyone can reach it.
    menu.showItemsOnStart = true;
    constexpr auto kLists = MenuViewItemGroup::GroupA, kPlay = MenuViewItemGroup::GroupB,
                   kWeb = MenuViewItemGroup::GroupC, kVolume = MenuViewItemGroup::GroupD;

    scene::Node& lists = root.AddChild("Media list");
    // The list is wider than the panel: it stands out before the screen, so that neither the screen's frame nor a
    // frame beside it hides its tiles from whoever opened it.
    media::CoverflowSpawner& spawner = media::AddCoverflowSpawner(lists);
    spawner.anchor = menu.GetNode();
    spawner.forwardOffset = -kListBeforeTheScreen;
    // Clear above the panel's first row, which the list now stands before.
    spawner.upOffset = 0.52f;
    DisplayCoverflowController& coverflow = lists.Add<DisplayCoverflowController>(
        [&](DisplayCoverflowController& controller) { controller.displayFacade = facade; });
    DisplayWebController& web =
        root.AddChild("Web controls").Add<DisplayWebController>([&](DisplayWebController& controller) {
            controller.displayFacade = facade;
        });

    return root.Add<DisplayUIController>([&](DisplayUIController& panel) {
        panel.displayFacade = facade;
        panel.coverflowController = coverflow;
        panel.webController = web;
        panel.buttonBrowserScreenshotsAll = Add(menu, "Screenshots", "camera", "Shots", kLists);
        panel.buttonBrowserScreenshotsUser = Add(menu, "My screenshots", "account-box", "My shots", kLists);
        panel.buttonBrowserImagesAll = Add(menu, "Images", "image-multiple", "Images", kLists);
        panel.buttonBrowserVideosAll = Add(menu, "Videos", "video", "Videos", kLists);
        panel.buttonBrowserVideosUser = Add(menu, "My videos", "account-circle", "My videos", kLists);
        panel.buttonLoop = Add(menu, "Loop", "repeat", "Loop", kPlay);
        panel.buttonPrevious = Add(menu, "Previous", "skip-previous", "Back", kPlay);
        panel.buttonPlayPause = Add(menu, "PlayPause", "play-pause", "Play", kPlay);
        panel.buttonStop = Add(menu, "Stop", "stop", "Stop", kPlay);
        panel.buttonNext = Add(menu, "Next", "skip-next", "Next", kPlay);
        panel.buttonKeyboard = Add(menu, "Keyboard", "keyboard", "Keys", kWeb);
        panel.buttonPointer = Add(menu, "Pointer", "cursor-pointer", "Pointer", kWeb);
        panel.buttonWebDisplay = Add(menu, "Web", "web", "Web", kWeb);
        panel.buttonWebStream = Add(menu, "Stream", "cast", "Stream", kWeb);
        panel.buttonWebSlideShow = Add(menu, "Slideshow", "presentation-play", "Slides", kWeb);
        const char* icons[] = {"volume-off", "volume-low", "volume-medium", "volume-high", "volume-high"};
        for (size_t i = 0; i < std::size(kVolumeSteps); ++i) {
            const std::string name = "Volume " + std::to_string(i);
            panel.volumeButtons.push_back({kVolumeSteps[i], Add(menu, name.c_str(), icons[i], "", kVolume)});
        }
        AddMenuButton(menu, "Preset", {.icon = "arrow-expand-all", .caption = "Size", .group = kVolume},
                      {&facade, &DisplayFacade::NextPreset});
        AddMenuButton(menu, "Aspect", {.icon = "crop-free", .caption = "Shape", .group = kVolume},
                      {&facade, &DisplayFacade::NextAspect});
    });
}

}  // namespace atrium::display

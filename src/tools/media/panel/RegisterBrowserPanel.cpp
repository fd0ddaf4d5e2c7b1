/*
 * Makes the panel's components and templates known to the scene system under fixed names. The
 * builders are only handed over here and run on the root node they are given. The three button
 * templates share one builder and differ in their icon, while the avatar template builds a figure
 * and puts its switch on it.
 */
#include "tools/media/panel/RegisterBrowserPanel.h"

#include "people/avatar/Avatar.h"
#include "platform/scene/Resources.h"
#include "tools/media/avatar/ToggleAvatar.h"
#include "tools/media/panel/CloneView.h"
#include "tools/media/panel/PanelButton.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/panel/WebviewStreamHandler.h"
#include "tools/media/panel/WebviewStreamManager.h"

namespace atrium::media {

// The names are plain strings, so the compiler does not notice when a name here and its use
// elsewhere differ.
void RegisterBrowserPanel() {
    scene::RegisterComponent<WebView>("WebView");
    scene::RegisterComponent<WebviewStreamManager>("WebviewStreamManager");
    scene::RegisterComponent<WebviewStreamHandler>("WebviewStreamHandler");
    scene::RegisterComponent<CloneView>("CloneView");
    scene::RegisterComponent<PanelButton>("PanelButton");
    scene::RegisterComponent<ToggleAvatar>("ToggleAvatar");
    scene::RegisterTemplate("Media/BrowserPanel/HomeButton", [](scene::Node& root) { BuildPanelButton(root, "home"); });
    scene::RegisterTemplate("Media/BrowserPanel/StreamButton",
                            [](scene::Node& root) { BuildPanelButton(root, "cast"); });
    // The builder also adds the `PanelButton` whose cap `WebView::TintSlideshowButton` colours.
    scene::RegisterTemplate("Media/BrowserPanel/SlideshowButton",
                            [](scene::Node& root) { BuildPanelButton(root, "presentation-play"); });
    // The user's figure on a view of its own, which the others show in place of the user's avatar.
    scene::RegisterTemplate("Media/SubstituteAvatar", [](scene::Node& root) {
        avatar::BuildLocalAvatar(root);
        root.Add<ToggleAvatar>();
    });
}

}  // namespace atrium::media

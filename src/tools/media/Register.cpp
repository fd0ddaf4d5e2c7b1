/*
 * Makes the media tools' components known to the scene system, by name for the playback components
 * and through each area's own register function for the rest, and hooks the wrist-watch menu's
 * cleanup event so that web views are blanked when it is raised.
 */
#include "tools/media/Register.h"

#include "platform/browser/WebSurface.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/media/panel/RegisterBrowserPanel.h"
#include "tools/media/pictures/RegisterPictures.h"
#include "tools/media/spawn/MediaItems.h"
#include "tools/media/video/VRVideoPlaybackManager.h"
#include "tools/media/video/VideoFaces.h"
#include "tools/media/video/VideoPlaybackAVPro.h"
#include "tools/media/video/VideoPlaybackManager.h"
#include "tools/media/video/VideoPlaybackNative.h"
#include "tools/media/webdisplay/WebFaces.h"
#include "tools/media/webview/RegisterWebViewParts.h"
#include "world/tooling/controls/WristWatchMenu.h"

namespace atrium::media {

namespace {

/// Before a room is left with a save: every web view goes blank and stops drawing.
void BlankWebViews() {
    for (const Ref<browser::WebSurface>& surface : scene::FindAll<browser::WebSurface>()) {
        // A surface may have no page; it is then only switched off. The blank page is asked for
        // before the surface and its node are disabled.
        if (browser::IWebPage* page = surface->Page()) page->Load("about:blank");
        surface->SetEnabled(false);
        surface->GetNode().SetActive(false);
    }
}

}  // namespace

void Register() {
    tooling::WristWatchMenu::Events().OnCleanup.Add(BlankWebViews);
    scene::RegisterComponent<VideoPlaybackNative>("VideoPlaybackNative");
    scene::RegisterComponent<VideoPlaybackAVPro>("VideoPlaybackAVPro");
    scene::RegisterComponent<VideoPlaybackManager>("VideoPlaybackManager");
    scene::RegisterComponent<VRVideoPlayback>("VRVideoPlayback");
    scene::RegisterComponent<VRVideoPlaybackManager>("VRVideoPlaybackManager");
    RegisterVideoFaces();
    RegisterPictures();
    RegisterWebViewParts();
    RegisterWebDisplays();
    RegisterMediaList();
    RegisterMediaItems();
    RegisterBrowserPanel();
}

}  // namespace atrium::media

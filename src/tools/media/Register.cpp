#include "tools/media/Register.h"

#include "platform/scene/Resources.h"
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

namespace atrium::media {

void Register() {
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

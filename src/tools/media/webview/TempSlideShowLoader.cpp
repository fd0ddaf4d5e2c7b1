/*
 * Sends either the workspace's slideshow page or the account's poster to the listeners of
 * `OnShowMedia`. Enabling loads the page and disabling shows the poster, while `ToggleSlideShow`
 * chooses by the web face's `slideShow` flag, not by whether the loader is enabled.
 */
#include "tools/media/webview/TempSlideShowLoader.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/Log.h"
#include "tools/media/webdisplay/WebDisplay.h"

namespace atrium::media {

void TempSlideShowLoader::ListFields(Fields& fields) {
    ATRIUM_FIELDS(slideShowPageUrl);
}

WebDisplay* TempSlideShowLoader::_webDisplay() const {
    return Get<WebDisplay>().Get();
}

void TempSlideShowLoader::OnEnable() {
    LoadSlideShow();
}

void TempSlideShowLoader::OnDisable() {
    // `StopSlideShow` has already shown the poster when it disables the loader.
    if (!_isStopping) _showPoster();
}

void TempSlideShowLoader::LoadSlideShow() {
    slideShowPageUrl = api::ApiV2::GetSlideShowUrl(model::LoggedInIds::Current().LoggedInWorkspaceId);
    OnShowMedia(std::make_shared<model::WebNode>(slideShowPageUrl + "/allow_media", model::MediaType::Web));
    if (WebDisplay* face = _webDisplay()) face->slideShow = true;
}

void TempSlideShowLoader::StopSlideShow() {
    // Shown here and not left to `OnDisable`, because `ToggleSlideShow` loads a slideshow without
    // enabling the loader. The flag around `SetEnabled` keeps the poster from being sent twice.
    _showPoster();
    _isStopping = true;
    SetEnabled(false);
    _isStopping = false;
}

void TempSlideShowLoader::_showPoster() {
    const auto& account = session::SessionManager::Current().AccountObject;
    // Without an account the poster's path is empty, and the image is sent all the same.
    auto poster = std::make_shared<model::ImageNode>(account ? account->videodisplayposter : std::string(),
                                                     model::FileLocation::Remote);
    poster->MediaType = model::MediaType::Image;
    OnShowMedia(poster);
}

void TempSlideShowLoader::ToggleSlideShow() {
    if (WebDisplay* face = _webDisplay(); face && face->slideShow) {
        Log::Info("Hide slideshow");
        StopSlideShow();
    } else {
        Log::Info("Show slideshow");
        LoadSlideShow();
    }
}

}  // namespace atrium::media

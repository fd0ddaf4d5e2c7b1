/*
 * Chooses a start page once, on creation, and sends it to the listeners of `OnShowMedia` at each
 * enabling.
 */
#include "tools/media/webview/TempDisplayLoader.h"

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"

namespace atrium::media {

void TempDisplayLoader::ListFields(Fields& fields) {
    ATRIUM_FIELDS(url);
}

void TempDisplayLoader::OnCreate() {
    if (url.empty()) url = model::SessionConfig::DefaultStartUrl();
    const std::optional<model::SessionConfig>& config = session::SessionManager::Current().SessionConfig;
    // The workspace's page wins even over a `url` that was set as a field; the default only fills
    // an empty one.
    if (config && !config->browserStartUrl.empty()) url = config->browserStartUrl;
}

void TempDisplayLoader::OnEnable() {
    OnShowMedia(std::make_shared<model::WebNode>(url, model::MediaType::Web));
}

}  // namespace atrium::media

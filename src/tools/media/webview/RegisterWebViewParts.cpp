/*
 * Registers the web view components with the scene under string names, so that they can be found
 * by name.
 */
#include "tools/media/webview/RegisterWebViewParts.h"

#include "platform/scene/Resources.h"
#include "tools/media/webview/TempDisplayLoader.h"
#include "tools/media/webview/TempSlideShowLoader.h"
#include "tools/media/webview/WebViewDecoder.h"
#include "tools/media/webview/WebViewEncoder.h"
#include "tools/media/webview/WebViewFrameTransport.h"
#include "tools/media/webview/WebViewLowerThreadPriority.h"
#include "tools/media/webview/WebViewManager.h"
#include "tools/media/webview/WebViewTouchInput.h"

namespace atrium::media {

// The faces' own components are registered in `RegisterWebDisplays`.
void RegisterWebViewParts() {
    // Each string equals its class name. When a class is renamed, anything that refers to it by
    // the old string depends on the string staying as it is.
    scene::RegisterComponent<WebViewManager>("WebViewManager");
    scene::RegisterComponent<TempDisplayLoader>("TempDisplayLoader");
    scene::RegisterComponent<TempSlideShowLoader>("TempSlideShowLoader");
    scene::RegisterComponent<WebViewEncoder>("WebViewEncoder");
    scene::RegisterComponent<WebViewDecoder>("WebViewDecoder");
    scene::RegisterComponent<WebViewFrameTransport>("WebViewFrameTransport");
    scene::RegisterComponent<WebViewTouchInput>("WebViewTouchInput");
    scene::RegisterComponent<WebViewLowerThreadPriority>("WebViewLowerThreadPriority");
}

}  // namespace atrium::media

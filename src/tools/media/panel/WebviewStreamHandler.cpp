/*
 * Swaps a panel between its own live page and pictures received from the frame transport, as
 * remote calls demand. The start call connects the transport's bytes to the decoder and hides the
 * live view; the stop call undoes both. The calls go to the others only, so the caller's own view
 * does not change.
 */
#include "tools/media/panel/WebviewStreamHandler.h"

#include "platform/browser/WebSurface.h"
#include "platform/graphics/Renderer.h"
#include "tools/media/panel/CloneView.h"
#include "tools/media/panel/WebView.h"
#include "tools/media/webview/WebViewDecoder.h"
#include "tools/media/webview/WebViewFrameTransport.h"

namespace atrium::media {

void WebviewStreamHandler::OnCreate() {
    if (const Ref<relay::View> view = GetView()) {
        view->Bind(std::string(kStartClient), this, &WebviewStreamHandler::_startClient);
        view->Bind(std::string(kStopClient), this, &WebviewStreamHandler::_stopClient);
    }
}

void WebviewStreamHandler::OnStart() {
    _socketManager = WebViewFrameTransport::Find();
    _webViewDecoder = Get<WebViewDecoder>();
    // The decoder stays off until a start call arrives.
    if (_webViewDecoder) _webViewDecoder->SetEnabled(false);
    _showLive(true);
    _waitForPanel = _showThePanel();
}

void WebviewStreamHandler::OnDestroy() {
    if (const Ref<relay::View> view = GetView()) view->Unbind(this);
    // The handler was added in the decoder's name, so it has to be removed by the decoder's
    // pointer, not by this.
    if (_socketManager && _webViewDecoder) _socketManager->OnReceivedBytes.RemoveAll(&*_webViewDecoder);
}

/// The live view shows the page of the panel above, once the panel has made it.
Task<> WebviewStreamHandler::_showThePanel() {
    const Ref<WebView> panel = GetNode().GetInParents<WebView>();
    if (!panel || !liveView) co_return;
    // A panel destroyed during the wait ends it too; otherwise the task would wait forever.
    co_await Until([&] { return !panel || panel->MainSurface(); });
    // Checked again, since both may have gone during the wait. A live view that already has its
    // Prefab is left as it is.
    if (panel && liveView && !liveView->Prefab) liveView->Init(panel->MainSurface());
}

void WebviewStreamHandler::StartRemoteClients() {
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::Others, kStartClient);
}

void WebviewStreamHandler::StopRemoteClients() {
    if (const Ref<relay::View> view = GetView()) view->Call(relay::Target::Others, kStopClient);
}

void WebviewStreamHandler::_startClient() {
    // Looked up again for the case that OnStart did not find them.
    if (!_webViewDecoder) _webViewDecoder = Get<WebViewDecoder>();
    if (!_socketManager) _socketManager = WebViewFrameTransport::Find();
    if (!_socketManager || !_webViewDecoder) {
        Log::Error("[WebviewStreamHandler] _startClient: no frame transport or decoder in the scene");
        return;
    }
    _socketManager->SetNetworkType(WebViewFrameTransport::NetworkType::Client);
    _socketManager->StartTransport();
    // Removed before it is added, so that a second start call without a stop does not decode each
    // picture twice.
    _socketManager->OnReceivedBytes.RemoveAll(&*_webViewDecoder);
    _socketManager->OnReceivedBytes.Add(&*_webViewDecoder, &WebViewDecoder::Action_ProcessImageData);
    _webViewDecoder->SetEnabled(true);
    _isClient = true;
    _showLive(false);
}

void WebviewStreamHandler::_stopClient() {
    // Each part is checked on its own, so a stop without an earlier start still ends in the live
    // view.
    if (_socketManager) {
        if (_webViewDecoder) _socketManager->OnReceivedBytes.RemoveAll(&*_webViewDecoder);
        _socketManager->Close();
    }
    if (_webViewDecoder) _webViewDecoder->SetEnabled(false);
    _isClient = false;
    _showLive(true);
}

void WebviewStreamHandler::_showLive(bool live) {
    // The two are switched as opposites; a panel may lack either one.
    if (targetRenderer) targetRenderer->SetEnabled(!live);
    if (liveView) liveView->SetEnabled(live);
}

void WebviewStreamHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(targetRenderer, liveView);
}

}  // namespace atrium::media

// The web faces: pages, streams and copies, the web buttons, and the screen's own way.

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "tools/display/legacy/LegacyMedia.h"
#include "tools/display/legacy/MasterDisplayControl.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/media/webdisplay/RoomKeyboard.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "tools/media/webview/TempDisplayLoader.h"
#include "tools/media/webview/TempSlideShowLoader.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::display::legacy {

using model::DisplayTypeEnum;

namespace {
constexpr double kStreamPauseSeconds = 0.25, kStreamResetSeconds = 0.5;
}  // namespace

// Keeps the stream once found. A miss is not remembered, so the next call searches again, which
// matters because the stream may only appear with a later display.
Ref<media::WebStream> ToolDisplayControl::_findWebStream() {
    if (!_webStream) _webStream = GetNode().GetInChildren<media::WebStream>(scene::Search::All);
    return _webStream;
}

void ToolDisplayControl::_executeSetWebBrowser(std::shared_ptr<model::WebNode> node) {
    if (!node) return;
    Log::Info("_parseSetWebBrowser {}", node->FilePath);
    // A refusal comes before _setDisplay, so the screen keeps what it was showing. A node without
    // a path skips both this check and Init: the screen turns to its web face and no page is
    // loaded from the node.
    if (!node->FilePath.empty() && !MayOpen(*node, _name())) return;
    _setDisplay(DisplayTypeEnum::Web);
    currentMediaNode = node;
    if (_currentDisplay && !node->FilePath.empty()) _currentDisplay->Init(node);
    _updateMenu();
    OnDisplayStateFinished(DisplayState::WebInitialized);
}

void ToolDisplayControl::_executeSetUrl(const std::string& url) {
    Log::Info("_parseSetUrl {}", url);
    // The node is built even if a page is already open, because MayOpen judges a node and
    // currentMediaNode has to record the new address.
    auto node = std::make_shared<model::WebNode>(url, model::MediaType::Web);
    if (!MayOpen(*node, _name())) return;
    if (_displayType == DisplayTypeEnum::Web && _currentDisplayComponent) {
        // A page that is already up is sent to the new address in place, which spares tearing the
        // display down and building it again.
        if (Ref<media::WebDisplay> web = _currentDisplayComponent.As<media::WebDisplay>()) web->SetUrlRemote(url);
    } else {
        _setDisplay(DisplayTypeEnum::Web);
        if (_currentDisplay) _currentDisplay->Init(node);
    }
    currentMediaNode = node;
    _updateMenu();
}

// Null is stopped here, since the _execute methods for copies and streams do not check for it, and
// the one for streams reads the path straight away.
void ToolDisplayControl::SetWebCloneView(std::shared_ptr<model::WebNode> node) {
    if (node) _executeSetWebCloneView(std::move(node));
}

void ToolDisplayControl::SetWebStream(std::shared_ptr<model::WebNode> node) {
    if (node) _executeSetWebStream(std::move(node));
}

void ToolDisplayControl::_executeSetWebCloneView(std::shared_ptr<model::WebNode> node) {
    _setDisplay(DisplayTypeEnum::WebClone);
    if (_currentDisplay) _currentDisplay->Init(node);
    currentMediaNode = node;
    OnDisplayStateFinished(DisplayState::WebInitialized);
}

void ToolDisplayControl::_executeSetWebStream(std::shared_ptr<model::WebNode> node) {
    Log::Info("_parseSetWebStream {}", node->FilePath);
    _setDisplay(DisplayTypeEnum::WebStream);
    if (_currentDisplay) _currentDisplay->Init(node);
    currentMediaNode = node;
    _updateMenu();
    OnDisplayStateFinished(DisplayState::WebInitialized);
}

// The id matters only when the stream face has to be opened: 7 gives the path "0:7_webstream.jpg".
// If a stream is already showing, it is asked to update itself and the id is not used.
void ToolDisplayControl::_executeSetWebStreamUpdate(int id) {
    if (_displayType == DisplayTypeEnum::WebStream) {
        if (Ref<media::WebStream> stream = _findWebStream()) stream->UpdateStream({}, false);
        return;
    }
    _executeSetWebStream(
        std::make_shared<model::WebNode>(fmt::format("0:{}_webstream.jpg", id), model::MediaType::WebStream));
}

// Going its own way, and back.

void ToolDisplayControl::SetAsync(bool async) {
    // The flag is kept even when offline, where nothing else has to change. Online, the master
    // keeps its network handlers and only leaves or rejoins the web stream, while other clients
    // detach from or attach to the network as a whole.
    IsAsync = async;
    if (!_isOnline()) return;
    if (_isMasterClient()) {
        if (_masterDisplayControl && _masterDisplayControl->OnMasterIsAsync) {
            _masterDisplayControl->OnMasterIsAsync(async);
        }
        SubscribeToWebStream(!async);
        return;
    }
    if (async) {
        // A seek still waiting for the shared media to load must not be applied to what this
        // screen opens by itself.
        _shouldSeekOnLoad = false;
        _pendingSeekTimestamp = 0;
        if (_subscribedToNetworkEvents) {
            _detachNetworkHandlers();
            DisableScreenShare();
        }
    } else {
        // The flag guards against attaching twice when the screen is told to rejoin while it never
        // left. Sharing is enabled in both cases.
        if (!_subscribedToNetworkEvents) _attachNetworkHandlers();
        EnableScreenShare();
    }
}

void ToolDisplayControl::DisableScreenShare() {
    if (!buttonWebStream) return;
    buttonWebStream->SetDisabled(true);
    buttonWebStream->ToggleCollider(false);
}

void ToolDisplayControl::EnableScreenShare() {
    if (!buttonWebStream || !_currentDisplayComponent) return;
    const Ref<media::WebDisplay> web = _currentDisplayComponent.As<media::WebDisplay>();
    // Sharing needs a page, so other displays and running slideshows leave the button as it was.
    if (!web || web->slideShow) return;
    buttonWebStream->SetDisabled(false);
    buttonWebStream->ToggleCollider(true);
}

void ToolDisplayControl::SubscribeToWebStream(bool subscribe) {
    if (!_networkSync) return;
    // Clearing before adding keeps it to one handler however often this is called. It also removes
    // handlers that others have put on the event.
    _networkSync->OnSetWebStreamReceived.Clear();
    if (subscribe) _networkSync->OnSetWebStreamReceived.Add(this, &ToolDisplayControl::_executeSetWebStreamUpdate);
    if (Ref<media::WebStream> stream = _findWebStream()) stream->SubscribeToStreaming(subscribe);
}

// From here until the reattachment a quarter of a second later, stream updates from the network no
// longer reach this screen, so a late one cannot bring the stream face back.
void ToolDisplayControl::TurnOffWebStream() {
    if (_networkSync) _networkSync->OnSetWebStreamReceived.Clear();
    _queueUnlockControls();
    Run(_reattachWebStream());
}

Task<> ToolDisplayControl::_reattachWebStream() {
    co_await Seconds(kStreamPauseSeconds);
    // The sync may have gone during the wait. The event is cleared again because
    // SubscribeToWebStream may have added the handler meanwhile, and a second one would handle
    // each update twice.
    if (!_networkSync) co_return;
    _networkSync->OnSetWebStreamReceived.Clear();
    _networkSync->OnSetWebStreamReceived.Add(this, &ToolDisplayControl::_executeSetWebStreamUpdate);
}

void ToolDisplayControl::ResetWebStream() {
    Run(_resetWebStream());
}

Task<> ToolDisplayControl::_resetWebStream() {
    co_await Seconds(kStreamResetSeconds);
    const auto& config = session::SessionManager::Current().SessionConfig;
    // Only the other clients are sent back to the start page; this screen's own page is not
    // touched here.
    if (_networkSync) _networkSync->Send_WebUrlUpdate(Targets::Others, config ? config->browserStartUrl : "");
    _queueUnlockControls();
}

// The web buttons.

void ToolDisplayControl::_onWebDisplayButton() {
    _lockControls();
    if (Ref<media::TempDisplayLoader> loader = GetNode().GetInChildren<media::TempDisplayLoader>(scene::Search::All)) {
        // Switching off first makes the switch on a real change even if the loader was already
        // enabled.
        loader->SetEnabled(false);
        loader->SetEnabled(true);
    }
    // _lockControls has queued an unlock too, but it returns early if the controls were already
    // locked. This call renews the wait in that case as well.
    _queueUnlockControls();
    if (Ref<media::CoverflowSpawner> list = GetNode().GetInChildren<media::CoverflowSpawner>()) {
        list->GetNode().SetActive(false);
    }
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportWebDisplay();
}

void ToolDisplayControl::_onSlideShowButton() {
    _lockControls();
    const Ref<media::WebDisplay> web = GetNode().GetInChildren<media::WebDisplay>(scene::Search::All);
    const Ref<media::TempSlideShowLoader> slides =
        GetNode().GetInChildren<media::TempSlideShowLoader>(scene::Search::All);
    // The button toggles on what the page reports. Without a page the slideshow counts as hidden,
    // so a press loads it. Only showing is reported to analytics, not hiding.
    if (web && web->slideShow) {
        Log::Info("Hide slideshow");
        if (slides) slides->StopSlideShow();
    } else {
        Log::Info("Show slideshow");
        if (slides) slides->LoadSlideShow();
        if (auto& analytics = view::Analytics::Instance()) analytics->ReportSlideshow();
    }
    _queueUnlockControls();
    if (Ref<media::CoverflowSpawner> list = GetNode().GetInChildren<media::CoverflowSpawner>()) {
        list->GetNode().SetActive(false);
    }
}

void ToolDisplayControl::_onWebStreamButton() {
    _lockControls();
    if (Ref<media::WebDisplayStream> stream = GetNode().GetInChildren<media::WebDisplayStream>(scene::Search::All)) {
        stream->ToggleStream(true);
    }
    _queueUnlockControls();
    if (Ref<media::CoverflowSpawner> list = GetNode().GetInChildren<media::CoverflowSpawner>()) {
        list->GetNode().SetActive(false);
    }
}

void ToolDisplayControl::_onKeyboardButton() {
    if (!_currentDisplayComponent) return;
    if (Ref<media::IKeyBoardSpawner> own = GetNode().GetInChildren<media::IKeyBoardSpawner>(scene::Search::All)) {
        Ref<media::IKeyBoardSpawner>& last = _lastKeyBoardSpawner();
        // The slot is reached through a reference and outlives this call, so opening a keyboard
        // here hides the one used last elsewhere. This screen's own is left alone, or Toggle below
        // would find it already hidden and could not close it.
        if (last && last != own) last->Hide();
        last = own;
        // The keys type into this screen's page.
        const Ref<media::WebDisplay> page = GetNode().GetInChildren<media::WebDisplay>(scene::Search::All);
        own->Toggle(page ? page.As<media::IBrowserKeyBoardInput>() : Ref<media::IBrowserKeyBoardInput>());
    }
    _updateMenu();
}

}  // namespace atrium::display::legacy

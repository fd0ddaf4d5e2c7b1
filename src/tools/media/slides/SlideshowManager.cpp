/*
 * Keeps the browser panel's page, buttons and click handlers in step with the room's slideshow
 * properties. Addresses to share are written to the room and come back as a property change
 * through `_parseRoomProperties` to `_parseUrl`, which stops the mode, loads the address or
 * schedules a start. Offline, `_send` feeds the same properties straight into that path.
 * `_isStartLoading` tells whether the mode is on, and the action stored in `entryStream` changes
 * with it.
 */
#include "tools/media/slides/SlideshowManager.h"

#include "foundation/api/ApiV2.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "platform/browser/Browser.h"
#include "platform/browser/WebSurface.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/Room.h"
#include "world/room/Connection.h"

namespace atrium::media {

using namespace model::room_key;

namespace {

// The first delay runs from the panel being ready to the start or reset, the second from an
// address arriving while the mode is off to the start that it causes.
constexpr float kStartDelay = 4, kRemoteStartDelay = 6;

/// The room's address, when it has one.
std::string RoomUrl() {
    // The room is asked only once it is joined; otherwise the answer is empty and
    // `_startSlideShow` falls back to the overview.
    if (!room::Connection::IsConnectedJoined()) return {};
    const Value url = relay::Client::Current().CurrentRoom()->Property(kSlideshowUrl);
    return url.Is(Value::Kind::Text) ? url.AsText() : std::string();
}

/// The address with media switched off, once: as the first parameter of its query, or after the others.
std::string WithoutMedia(const std::string& url) {
    // Without a '#', find gives npos and the minimum turns it into the whole length, so the
    // fragment appended at the end is empty.
    const size_t fragment = std::min(url.find('#'), url.size());
    const std::string_view address = std::string_view(url).substr(0, fragment);
    const size_t query = address.find('?');
    if (query != std::string::npos && address.find("allowMedia=", query) != std::string::npos) return url;
    // The parameter has to stand before the fragment: "s?x=1#2" becomes "s?x=1&allowMedia=0#2",
    // and "s#2" becomes "s?allowMedia=0#2".
    return std::string(address) + (query == std::string::npos ? "?" : "&") + "allowMedia=0" + url.substr(fragment);
}

Ref<browser::WebSurface> SurfaceOf(const Ref<scene::Node>& node) {
    return node ? node->Get<browser::WebSurface>() : Ref<browser::WebSurface>();
}

// With `make` false a button without a trigger gives null, so detaching never adds a component
// just to remove a handler from it.
canvas::PointerTrigger* TriggerOf(const Ref<scene::Node>& button, bool make) {
    if (!button) return nullptr;
    if (Ref<canvas::PointerTrigger> trigger = button->Get<canvas::PointerTrigger>()) return &*trigger;
    return make ? &button->Add<canvas::PointerTrigger>() : nullptr;
}

}  // namespace

// This has to come before `_waitForThePanel`, which builds the overview's address from
// `slidesApiUrl`.
void SlideshowManager::OnCreate() {
    const std::string& workspace = model::LoggedInIds::Current().LoggedInWorkspaceId;
    slidesApiUrl = workspace.empty() ? std::string() : api::ApiV2::GetSlideShowUrl(workspace);
}

void SlideshowManager::OnEnable() {
    relay::RelayEvents::Current().OnRoomPropertiesChanged.Add(this, &SlideshowManager::_parseRoomProperties);
}

void SlideshowManager::OnDisable() {
    relay::RelayEvents::Current().RemoveAll(this);
}

// The master alone sends, so a room with several clients gets the saved address once; the others
// follow through the property.
void SlideshowManager::Init() {
    if (!relay::Client::Current().IsMaster()) return;
    const auto& saved = session::SessionManager::Current().ToolConfig;
    if (!saved || !saved->browserConfig || !saved->browserConfig->browserSlideshowEnabled) return;
    _sendUrl(saved->browserConfig->browserSlideshowUrl);
}

Task<> SlideshowManager::_waitForThePanel() {
    co_await NextFrame();
    co_await Until([] { return room::Connection::IsConnectedJoined(); });
    // The condition also fills `_webView`, which the lines below and the button handlers rely on.
    co_await Until([this] { return bool(_webView = Get<ISlideshowPanel>()); });
    if (!targetDisplay) targetDisplay = _webView->TargetDisplay();
    auto& session = session::SessionManager::Current();
    // With neither a button nor a list of slideshows the setup ends here, before any entry is set.
    // With a button it goes on to wait for the list.
    if (!_webView->SlideshowButton() && !session.Slideshows) co_return;
    co_await Until([&session] { return session.Slideshows.has_value(); });
    _slideShowOverviewUrl = slidesApiUrl + "/1";
    // An empty address means the end of the slideshow in `_parseUrl`, so a press on the home
    // button ends it for the whole room.
    entryHomeButton = [this] { _sendUrl({}); };
    co_await Until([this] { return _webView && _webView->MainWebViewPrefab(); });
    // A client that comes into a running slideshow starts the mode by itself; otherwise only the
    // slideshow button is made ready.
    if (!RoomUrl().empty()) {
        Log::Info("Goto start");
        CallAfter("_startSlideShow", kStartDelay, {this, &SlideshowManager::_startSlideShow});
    } else {
        Log::Info("Goto reset");
        CallAfter("_reset", kStartDelay, {this, &SlideshowManager::_reset});
    }
}

void SlideshowManager::_startSlideShow() {
    Log::Info("Start Slideshow");
    _toggleButton(true);
    // Set before `_init`, because `_parseUrl` loads an address only while this is true; with it
    // false, the start would schedule another start instead of showing the page.
    _isStartLoading = true;
    if (_webView) {
        // Every tap of the page, by a ray or a finger.
        if (const Ref<browser::WebSurface> surface = SurfaceOf(_webView->MainWebViewPrefab())) {
            // A start can happen again while the handler is still attached, so the old one goes
            // first and a tap is handled once.
            surface->OnClicked.RemoveAll(this);
            surface->OnClicked.Add(this, [this](Vec2) { MainWebViewPrefabOnClicked(); });
        }
        _attach(_webView->HomeButton(), &SlideshowManager::_onHomeButton, true);
    }
    const std::string roomUrl = RoomUrl();
    _init(roomUrl.empty() ? _slideShowOverviewUrl : roomUrl);
    _setSlideshowState(true);
}

// While the mode is on, a press on the slideshow button ends it by sending the empty address;
// `_reset` puts the starting action back.
void SlideshowManager::_init(const std::string& startUrl) {
    if (App::Current().Options().isDebugBuild) Log::Info("Init");
    entryStream = [this] { _sendUrl({}); };
    if (_webView) _attach(_webView->SlideshowButton(), &SlideshowManager::_onSlideshowButton, true);
    if (startUrl.empty()) return _sendUrl(_slideShowOverviewUrl);
    _parseUrl(startUrl);
}

void SlideshowManager::_stopSlideShow() {
    Log::Info("Stop Slideshow");
    _isStartLoading = false;
    if (_webView) {
        if (const Ref<browser::WebSurface> surface = SurfaceOf(_webView->MainWebViewPrefab()))
            surface->OnClicked.RemoveAll(this);
        _attach(_webView->HomeButton(), &SlideshowManager::_onHomeButton, false);
    }
    _reset();
    _setSlideshowState(false);
}

void SlideshowManager::_reset() {
    // The start comes first so that the mode is already on when the sent address returns: it is
    // then loaded at once instead of waiting for the remote delay.
    entryStream = [this] {
        _startSlideShow();
        _sendUrl(_slideShowOverviewUrl);
    };
    if (_webView) _attach(_webView->SlideshowButton(), &SlideshowManager::_onSlideshowButton, true);
}

void SlideshowManager::_sendUrl(const std::string& url) {
    _send({{kSlideshow, true}, {kSlideshowUrl, url}, {kSlideshowActor, relay::Client::Current().Me().ActorNumber()}});
}

// Leaves out the address, so `_parseRoomProperties` ignores the change and no page is loaded
// because of it.
void SlideshowManager::_setSlideshowState(bool state) {
    Log::Info("send state");
    _send({{kSlideshow, state}, {kSlideshowActor, relay::Client::Current().Me().ActorNumber()}});
}

void SlideshowManager::_send(const relay::Properties& properties) {
    // Offline, the panel follows its own changes.
    if (room::Connection::IsConnectedJoined()) return relay::Client::Current().CurrentRoom()->SetProperties(properties);
    _parseRoomProperties(properties);
}

void SlideshowManager::_parseRoomProperties(const relay::Properties& properties) {
    const Value* url = properties.Find(kSlideshowUrl);
    if (!url) return;
    if (!url->Is(Value::Kind::Text) && !url->IsNull()) {
        Log::Warning("The slideshow's address is no text, and is ignored");
        return;
    }
    // A null address counts as empty and therefore ends the slideshow.
    _parseUrl(url->IsNull() ? std::string() : url->AsText());
}

// An empty address stops the mode and returns to the panel's default page. Any other is loaded at
// once while the mode is on, and while it is off leads to a delayed start, which reads the room's
// address afresh.
void SlideshowManager::_parseUrl(const std::string& url) {
    // The address comes from whoever wrote it last: it must not open a file or run a script in everyone's page.
    if (!url.empty() && !browser::CanLoad(url)) {
        Log::Warning("The slideshow's address is refused: {}", url);
        return;
    }
    if (url.empty()) {
        Log::Info("end slideshow");
        _stopSlideShow();
        _toggleButton(false);
        _loadUrl(_webView ? _webView->DefaultUrl() : std::string());
    } else if (_isStartLoading) {
        Log::Info("Already in slideshow");
        _loadUrl(url);
        _toggleButton(true);
    } else {
        Log::Info("init slideshow");
        // The mode starts with the room's address at that time, so one start serves any number of changes.
        if (!IsCallPending("_startSlideShow"))
            CallAfter("_startSlideShow", kRemoteStartDelay, {this, &SlideshowManager::_startSlideShow});
    }
}

// The address is taken by value, since the wait for the page can outlast the caller's string.
Task<> SlideshowManager::_loadUrl(std::string url) {
    co_await Until([this] { return _webView && _webView->MainWebViewPrefab() && _webView->MainWebView(); });
    if (url.empty()) {
        Log::Error("Slideshow received empty url");
        co_return;
    }
    browser::IWebPage& page = *_webView->MainWebView();
    // The panel's own page is loaded as it is, without the media parameter.
    if (url == _webView->DefaultUrl()) co_return page.Load(url);
    const std::string withoutMedia = WithoutMedia(url);
    // A page that already shows the address, with or without the parameter, is left alone. So the
    // client whose navigation was shared does not reload the page when its own change comes back.
    if (!page.Address().empty() && (page.Address() == url || page.Address() == withoutMedia)) co_return;
    page.Load(withoutMedia);
}

void SlideshowManager::_toggleButton(bool active) {
    if (_webView && _webView->SlideshowButton()) _webView->TintSlideshowButton(active ? kColorActive : kWhite);
}

void SlideshowManager::_attach(const Ref<scene::Node>& button, void (SlideshowManager::*press)(), bool attached) {
    canvas::PointerTrigger* trigger = TriggerOf(button, attached);
    if (!trigger) return;
    const Action<const canvas::PointerEvent&> entry{this,
                                                    [this, press](const canvas::PointerEvent&) { (this->*press)(); }};
    // Removing first keeps one handler per button however often the mode starts and resets; for
    // detaching, the removal is all that is needed.
    trigger->OnDown.RemoveAll(this);
    if (attached) trigger->OnDown.Add(entry);
}

// The action is looked up at the press, so `_init` and `_reset` can exchange it without the button
// knowing.
void SlideshowManager::_onSlideshowButton() {
    if (entryStream) entryStream();
}

void SlideshowManager::_onHomeButton() {
    if (entryHomeButton) entryHomeButton();
}

// A tap arms the listener for the next change of address, which is how a user's navigation gets
// shared. Several taps before that change still leave one listener, thanks to the check.
void SlideshowManager::MainWebViewPrefabOnClicked() {
    browser::IWebPage* page = _webView ? _webView->MainWebView() : nullptr;
    if (!page) return;
    const Action<const std::string&> changed{this, &SlideshowManager::WebViewOnUrlChanged};
    if (!page->OnAddressChanged.Contains(changed)) page->OnAddressChanged.Add(changed);
}

void SlideshowManager::WebViewOnUrlChanged(const std::string& url) {
    // The listener goes before the address is sent, so later changes, such as loads that the room
    // asks for, are not sent back until another tap arms it.
    if (browser::IWebPage* page = _webView ? _webView->MainWebView() : nullptr)
        page->OnAddressChanged.Remove({this, &SlideshowManager::WebViewOnUrlChanged});
    _sendUrl(url);
}

}  // namespace atrium::media

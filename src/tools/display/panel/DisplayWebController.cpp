/*
 * Turns a panel's requests into media loads on the façade and into calls on the page, the stream
 * and the keyboard, and passes their news on through its own events. Slideshow mode is a flag
 * together with an overview address; it is entered and left through one pair of methods, which
 * keep the page's own flag and the shared reload list in step with it. The media handler enters or
 * leaves the same mode when the screen's media changes by another way than the slideshow button.
 * All controllers share one list and one reload loop, which starts with the first entry and is
 * cancelled with the last.
 */
#include "tools/display/panel/DisplayWebController.h"

#include <algorithm>

#include "foundation/api/ApiV2.h"
#include "foundation/model/content/Slideshow.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"
#include "platform/relay/View.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/media/webdisplay/RoomKeyboard.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayKeyboard.h"
#include "tools/media/webdisplay/WebDisplayStream.h"

namespace atrium::display {

using model::MediaType;

namespace {

/// The one overview reload of the app, and the controllers it serves.
struct Overviews {
    // Enabled controllers in slideshow mode, each at most once, since _registerOverview looks
    // before it adds.
    std::vector<Ref<DisplayWebController>> instances;
    Task<> loop;
};

Overviews& SharedOverviews() {
    return Slot<Overviews>();
}

// False for null, so a caller that got true may read the node's FilePath without a further check.
bool IsWebPage(const std::shared_ptr<model::MediaNode>& media) {
    return media && (media->MediaType == MediaType::Web || media->MediaType == MediaType::WebClone);
}

/// Among a node's children, inactive ones too, else among all of its screen's: its networked object, not the scene
/// above it, which holds the other screens' pages and keyboards too.
template <class T>
Ref<T> FindNear(scene::Node& node) {
    if (Ref<T> found = node.GetInChildren<T>(scene::Search::All)) return found;
    const Ref<relay::View> view = node.GetInParents<relay::View>(scene::Search::All);
    // Without a networked object above the node, the search covers the whole tree from the root.
    return (view ? view->GetNode() : node.Root()).GetInChildren<T>(scene::Search::All);
}

}  // namespace

void DisplayWebController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(displayFacade, keyboardSpawner, webDisplayStream, webDisplay, defaultWebUrl);
}

// Fills only the references that are still empty, so one that was set beforehand is kept.
void DisplayWebController::OnCreate() {
    if (!displayFacade) {
        // The walk begins at the component's own node, so a façade there wins over one further up,
        // and the nearest parent wins over the root's search.
        for (Ref<scene::Node> node = GetNode(); node && !displayFacade; node = node->Parent())
            displayFacade = node->Get<DisplayFacade>();
        if (!displayFacade) displayFacade = GetNode().Root().GetInChildren<DisplayFacade>(scene::Search::All);
    }
    if (!keyboardSpawner) keyboardSpawner = FindNear<media::WebDisplayKeyboard>(GetNode());
    if (!webDisplayStream) webDisplayStream = FindNear<media::WebDisplayStream>(GetNode());
    if (!webDisplay) webDisplay = FindNear<media::WebDisplay>(GetNode());
    // The built-in page only fills an empty address, while a non-empty address from the session
    // replaces whatever is there, even one set on the component. The order matters: the session's
    // must come last.
    if (defaultWebUrl.empty()) defaultWebUrl = DisplayFacade::BuiltInStartPage;
    const auto& config = session::SessionManager::Current().SessionConfig;
    if (config && !config->browserStartUrl.empty()) defaultWebUrl = config->browserStartUrl;
}

void DisplayWebController::OnEnable() {
    if (const Ref<media::IRoomKeyboard>& keyboard = media::IRoomKeyboard::Current())
        keyboard->ClosePressed.Add(this, &DisplayWebController::CloseKeyboard);
    if (displayFacade) {
        displayFacade->OnMediaChanged.Add(this, &DisplayWebController::_handleMediaChanged);
        if (displayFacade->stateMachine)
            displayFacade->stateMachine->OnTriggerContextChanged.Add(
                this, &DisplayWebController::_handleTriggerContextChanged);
    }
    if (webDisplayStream) {
        webDisplayStream->OnStreamingStarted.Add(this, &DisplayWebController::_onStreamingStarted);
        webDisplayStream->OnStreamingStopped.Add(this, &DisplayWebController::_onStreamingStopped);
    }
    if (webDisplay) webDisplay->OnUrlChanged.Add(this, &DisplayWebController::_handleSlideshowUrlChanged);
    // A controller that was disabled in slideshow mode kept its flag and address but left the
    // reload list, so it joins again here.
    if (_isSlideShowActive) _registerOverview();
}

void DisplayWebController::OnDisable() {
    // Only the place in the reload list is given up. The mode itself stays, for OnEnable to pick
    // up again.
    _unregisterOverview();
    if (const Ref<media::IRoomKeyboard>& keyboard = media::IRoomKeyboard::Current())
        keyboard->ClosePressed.RemoveAll(this);
    if (displayFacade) {
        displayFacade->OnMediaChanged.RemoveAll(this);
        if (displayFacade->stateMachine) displayFacade->stateMachine->OnTriggerContextChanged.RemoveAll(this);
    }
    if (webDisplayStream) {
        webDisplayStream->OnStreamingStarted.RemoveAll(this);
        webDisplayStream->OnStreamingStopped.RemoveAll(this);
    }
    if (webDisplay) webDisplay->OnUrlChanged.RemoveAll(this);
}

// What the panel asks.

std::shared_ptr<model::MediaNode> DisplayWebController::_currentMedia() const {
    return displayFacade ? displayFacade->CurrentMedia() : nullptr;
}

bool DisplayWebController::IsWebMediaActive() const {
    return IsWebPage(_currentMedia());
}

bool DisplayWebController::IsStreaming() const {
    return webDisplayStream && webDisplayStream->IsHost();
}

bool DisplayWebController::IsCurrentMediaSlideshow() const {
    // The flags count even before the media has caught up. The address alone also counts, for a
    // slideshow that was loaded without this controller's doing.
    if (_isSlideShowActive || (webDisplay && webDisplay->slideShow)) return true;
    const std::shared_ptr<model::MediaNode> media = _currentMedia();
    return IsWebPage(media) && IsSlideshowUrl(media->FilePath);
}

bool DisplayWebController::CanUseKeyboard() const {
    return (IsWebMediaActive() || IsStreaming()) && !IsCurrentMediaSlideshow();
}

bool DisplayWebController::CanStream() const {
    if (!IsWebMediaActive() || IsCurrentMediaSlideshow() || !displayFacade) return false;
    // The screen's sync mode and the viewer's trigger context are separate conditions, and either
    // one alone rules streaming out.
    return displayFacade->CurrentDisplaySyncMode() != SyncMode::Asynchronous &&
           displayFacade->CurrentDisplayTriggerContext() != TriggerContext::InsideAsync;
}

bool DisplayWebController::IsSlideshowUrl(const std::string& url) {
    return DisplayFacade::IsSlideshow(url);
}

bool DisplayWebController::IsOnSlideshowOverview() const {
    // The test for an empty address is needed because an empty string is found in every string, so
    // any page would pass for the overview. The search is for a part, so an overview address with
    // something appended still matches.
    return webDisplay && !_slideshowOverviewUrl.empty() &&
           webDisplay->GetUrl().find(_slideshowOverviewUrl) != std::string::npos;
}

// The start page and the stream.

void DisplayWebController::LoadDefaultWebDisplay() {
    if (!displayFacade) return;
    // The mode ends before the load, so the media handler judges the start page afresh: should its
    // address be a slideshow's, the mode is entered again with a newly built overview address.
    _resetSlideshowMode();
    displayFacade->LoadMedia(std::make_shared<model::WebNode>(defaultWebUrl, MediaType::Web), false);
    OnStreamingCapabilityChanged();
}

void DisplayWebController::ToggleStream() {
    if (!webDisplayStream || IsStreamToggleOnCooldown) return;
    // CanStream limits starting only. A client that is already the host may stop even when its
    // page or zone would no longer let it start.
    if (!webDisplayStream->IsHost() && !CanStream()) return;
    webDisplayStream->ToggleStream(true);
    _cooldownTask.Cancel();
    _cooldownTask = _cooldown();
}

Task<> DisplayWebController::_cooldown() {
    IsStreamToggleOnCooldown = true;
    co_await Seconds(StreamToggleCooldownSeconds);
    // The flag falls before the event goes out, so a listener that reads it finds the toggle free.
    // After a toggle at 10.0 s, one at 11.5 s is ignored and one at 12.5 s goes through.
    IsStreamToggleOnCooldown = false;
    OnStreamToggleCooldownEnded();
}

void DisplayWebController::StopStream() {
    if (!IsStreaming()) return;
    webDisplayStream->StopStreaming(false);
    OnStreamStopped();
}

// Slideshows.

void DisplayWebController::ToggleSlideShow() {
    if (_isSlideShowActive) {
        StopSlideShow();
    } else {
        StartSlideShow();
    }
}

void DisplayWebController::StartSlideShow() {
    const auto& slideshows = session::SessionManager::Current().Slideshows;
    // With no slideshows in the workspace nothing changes, and the current media stays on the
    // screen.
    if (!displayFacade || !slideshows || slideshows->count <= 0) return;
    // Must come before the load, which reads the overview address that this call builds. The media
    // handler then also finds the mode already on.
    _activateSlideshowMode();
    displayFacade->LoadMedia(std::make_shared<model::WebNode>(_slideshowOverviewUrl, MediaType::Web), false);
    OnStreamingCapabilityChanged();
}

void DisplayWebController::StopSlideShow() {
    if (!_isSlideShowActive) return;
    _resetSlideshowMode();
    if (displayFacade) {
        const auto& account = session::SessionManager::Current().AccountObject;
        // An empty string stands both for no account and for an account without a poster; either
        // way the screen is stopped instead of showing an image.
        const std::string poster = account ? account->videodisplayposter : "";
        if (poster.empty()) {
            displayFacade->Stop();
        } else {
            displayFacade->LoadMedia(std::make_shared<model::ImageNode>(poster, model::FileLocation::Remote), false);
        }
    }
    OnStreamingCapabilityChanged();
}

void DisplayWebController::_activateSlideshowMode() {
    _isSlideShowActive = true;
    if (webDisplay) webDisplay->slideShow = true;
    // Built once per stay in the mode. _resetSlideshowMode clears it, so the next entry takes the
    // workspace that is logged in by then.
    if (_slideshowOverviewUrl.empty()) {
        _slideshowOverviewUrl =
            api::ApiV2::GetSlideShowUrl(model::LoggedInIds::Current().LoggedInWorkspaceId) + "/allow_media";
    }
    _registerOverview();
}

void DisplayWebController::_resetSlideshowMode() {
    _isSlideShowActive = false;
    _slideshowOverviewUrl.clear();
    // A check still waiting for the workspace's list must not send the page back to the overview
    // after the mode has ended.
    _validateSlideshowTask.Cancel();
    _validateSlideshowTask = {};
    _unregisterOverview();
    if (webDisplay) webDisplay->slideShow = false;
}

void DisplayWebController::_registerOverview() {
    Overviews& overviews = SharedOverviews();
    // Activation may run again while the mode is on, and OnEnable registers too, so a second entry
    // is refused here; it would have the page reloaded twice a round.
    if (std::ranges::find(overviews.instances, Ref<DisplayWebController>(this)) != overviews.instances.end()) return;
    overviews.instances.push_back(Ref<DisplayWebController>(this));
    // Only the step from zero to one entry starts the loop; later controllers join the round that
    // is already running.
    if (overviews.instances.size() == 1) {
        overviews.loop.Cancel();
        overviews.loop = _refreshOverviews();
    }
}

void DisplayWebController::_unregisterOverview() {
    Overviews& overviews = SharedOverviews();
    const auto found = std::ranges::find(overviews.instances, Ref<DisplayWebController>(this));
    if (found == overviews.instances.end()) return;
    overviews.instances.erase(found);
    if (overviews.instances.empty()) {
        overviews.loop.Cancel();
        overviews.loop = {};
    }
}

size_t DisplayWebController::OverviewInstanceCount() {
    return SharedOverviews().instances.size();
}

bool DisplayWebController::IsOverviewRefreshRunning() {
    return SharedOverviews().loop.IsRunning();
}

Task<> DisplayWebController::_refreshOverviews() {
    while (true) {
        // The wait comes first, so a freshly opened overview is not reloaded at once. 20000 /
        // 1000.0 gives 20 s, and the floating-point divisor would keep a fraction such as 2.5 s.
        co_await Seconds(OverviewRefreshIntervalMs / 1000.0);
        std::vector<Ref<DisplayWebController>>& instances = SharedOverviews().instances;
        // References whose controller is gone are dropped before the loop below dereferences the
        // rest.
        std::erase_if(instances, [](const Ref<DisplayWebController>& each) { return !each; });
        if (instances.empty()) break;
        // Runs from the last entry to the first: three entries are visited as 2, 1, 0. An entry
        // that removes itself on the way leaves the lower indexes as they were.
        for (size_t i = instances.size(); i-- > 0;) {
            // Caught per controller, so that one failed reload does not keep the others from
            // theirs.
            try {
                DisplayWebController& each = *instances[i];
                if (!each.webDisplay) continue;
                const std::string url = each.webDisplay->GetUrl();
                // Only a page that still shows the overview is reloaded; a viewer who has opened a
                // single slideshow is not thrown back to its start.
                if (!url.empty() && url.find(each._slideshowOverviewUrl) != std::string::npos)
                    each.webDisplay->ReloadNoCache();
            } catch (const std::exception& error) {
                Log::Error("[DisplayWebController] The slideshow overview was not reloaded: {}", error.what());
            }
        }
    }
    SharedOverviews().loop = {};
}

void DisplayWebController::_handleSlideshowUrlChanged(const std::string& url) {
    // Only an address that counts as a slideshow's but is not the overview needs checking against
    // the workspace's list.
    if (!_isSlideShowActive || _slideshowOverviewUrl.empty() || !IsSlideshowUrl(url) ||
        url.find(_slideshowOverviewUrl) != std::string::npos)
        return;
    // The newest address replaces a check of the previous one, whose answer no longer matters.
    _validateSlideshowTask.Cancel();
    _validateSlideshowTask = _validateSlideshow(url);
}

// The address is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle across the wait.
Task<> DisplayWebController::_validateSlideshow(std::string url) {
    const std::shared_ptr<session::Workspace> workspace = session::SessionManager::Current().Workspace;
    if (!workspace) co_return;
    std::optional<model::SlideshowsResult> listed;
    try {
        // The mode may end while this waits, which is why the conditions are tested again before
        // the page is touched.
        listed = (co_await workspace->GetSlideShows()).value;
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error("[DisplayWebController] The workspace's slideshows could not be checked: {}", error.what());
        // Without an answer the page is left alone; only a list that was really received can send
        // the viewer back.
        co_return;
    }
    if (!listed) co_return;
    // An id need only occur somewhere in the address: with the id "abc1" listed, an address ending
    // in "/abc1" passes. Empty ids are skipped because they would be found in any address.
    const bool isListed = std::ranges::any_of(listed->slideshows, [&](const model::SlideshowListingItem& slideshow) {
        return !slideshow.id.empty() && url.find(slideshow.id) != std::string::npos;
    });
    // A slideshow host's address that is none of the workspace's: back to the overview.
    if (!isListed && _isSlideShowActive && !_slideshowOverviewUrl.empty() && webDisplay)
        webDisplay->SetUrl(_slideshowOverviewUrl);
}

// Media, zones and the keyboard.

void DisplayWebController::_handleMediaChanged(const std::shared_ptr<model::MediaNode>& media) {
    // Media that is no web page ends the mode and closes the keyboard, which has no page left to
    // type into.
    if (!IsWebPage(media)) {
        _resetSlideshowMode();
        if (IsKeyboardOpen && keyboardSpawner) keyboardSpawner->DetachKeyboard();
        IsKeyboardOpen = false;
    } else if (_isSlideShowActive) {
        // Moving from one slideshow address to another keeps the mode and its overview address;
        // any other page ends it.
        if (!IsSlideshowUrl(media->FilePath)) _resetSlideshowMode();
    } else if (IsSlideshowUrl(media->FilePath)) {
        _activateSlideshowMode();
    }
    OnStreamingCapabilityChanged();
}

void DisplayWebController::_handleTriggerContextChanged(TriggerContext context) {
    OnStreamingCapabilityChanged();
    // Walking into an asynchronous zone ends a stream that this client hosts, in line with
    // CanStream, which refuses to start one there.
    if (context == TriggerContext::InsideAsync && IsStreaming()) StopStream();
}

void DisplayWebController::ToggleKeyboard() {
    if (!CanUseKeyboard() || !keyboardSpawner || !webDisplay) return;
    if (IsKeyboardOpen) {
        keyboardSpawner->DetachKeyboard();
    } else {
        keyboardSpawner->AttachKeyBoard(webDisplay);
        if (const Ref<media::IRoomKeyboard>& keyboard = media::IRoomKeyboard::Current()) {
            // OnEnable may have subscribed to this same keyboard already. Removing first keeps it
            // to one subscription, while a keyboard that became current only since then is covered
            // too.
            keyboard->ClosePressed.RemoveAll(this);
            keyboard->ClosePressed.Add(this, &DisplayWebController::CloseKeyboard);
        }
    }
    IsKeyboardOpen = !IsKeyboardOpen;
}

void DisplayWebController::CloseKeyboard() {
    // Several controllers may listen to the same room keyboard, and a press of its close button
    // reaches them all; only one that has it open acts on it.
    if (!IsKeyboardOpen) return;
    if (keyboardSpawner) keyboardSpawner->DetachKeyboard();
    IsKeyboardOpen = false;
}

}  // namespace atrium::display

/*
 * Connects the buttons of a screen's panel with the facade, the web controller and the media list,
 * and paints the buttons from what these report. A press travels down to one of them; their events
 * come back to the handlers at the end, which repaint or change the lock. While `_controlsLocked`
 * is set, the playback, volume and web buttons are disabled, so that a video can settle before the
 * next command. Unlocking happens at once or through the one timer in `_unlock`, and then
 * recomputes the buttons from the current media. Button handlers last from `OnCreate` to
 * `OnDestroy`, the screen's events only from `OnEnable` to `OnDisable`.
 */
#include "tools/display/panel/DisplayUIController.h"

#include <cmath>
#include <limits>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayWebController.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuView.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::display {

using interaction::ButtonBase;
using model::MediaType;
using widgets::MenuViewItem;
using State = widgets::MenuViewItemAbstract::StateEnum;

namespace {

/// The menu item that a button belongs to: on its node or above it.
Ref<MenuViewItem> ItemOf(const Ref<ButtonBase>& button) {
    // The nearest item wins, and the climb ends empty above the root. The button itself must not
    // be null; both callers check that first.
    for (Ref<scene::Node> node = button->GetNode(); node; node = node->Parent()) {
        if (Ref<MenuViewItem> item = node->Get<MenuViewItem>()) return item;
    }
    return {};
}

// Changes the look alone; whether the button can be pressed is decided in `_setButtonState`. An
// unset button or one without a menu item is skipped, so callers need no checks.
void SetVisual(const Ref<ButtonBase>& button, State state) {
    if (!button) return;
    if (Ref<MenuViewItem> item = ItemOf(button)) item->SetState(state);
}

/// As close as floats of that size can tell.
bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger value: 0.5 and 0.5000002 differ by about
    // 0.0000002, below 0.0000005, and match. The tiny floor matters at zero: for two zeros the
    // relative part is 0, and 0 < 0 would be false, so the silent step would not be found.
    return std::abs(a - b) <
           std::max(0.000001f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::min());
}

// The step holds its button under a more general type. A step without a button, or with one of
// another class, gives an empty reference, which `wire`, `SetVisual` and `_setButtonState` all
// skip.
Ref<ButtonBase> ButtonOf(const model::VolumeItem& step) {
    return step.button ? Ref<ButtonBase>(dynamic_cast<ButtonBase*>(step.button.Get())) : Ref<ButtonBase>();
}

}  // namespace

void DisplayUIController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(displayFacade, coverflowController, webController, buttonBrowserScreenshotsAll,
                  buttonBrowserScreenshotsUser, buttonBrowserImagesAll, buttonBrowserVideosAll, buttonBrowserVideosUser,
                  buttonLoop, buttonPrevious, buttonNext, buttonPlayPause, buttonStop, volumeButtons,
                  currentVolumeIndex, buttonKeyboard, buttonPointer, buttonWebDisplay, buttonWebStream,
                  buttonWebSlideShow);
}

void DisplayUIController::OnCreate() {
    // Searched from the root, because the menu need not lie below this component's node.
    _menu = GetNode().Root().GetInChildren<widgets::MenuView>(scene::Search::All);
    // A web controller that was set beforehand stays. Otherwise one below this node is preferred
    // to one elsewhere in the tree.
    if (!webController) webController = GetNode().GetInChildren<DisplayWebController>(scene::Search::All);
    if (!webController) webController = GetNode().Root().GetInChildren<DisplayWebController>(scene::Search::All);
    // The web controller has no part in this wiring's conditions: its handlers look it up at the
    // press and do nothing without it.
    _subscribeButtons(true);
    if (_menu) _menu->OnOpenCallback.Add(this, &DisplayUIController::UpdateMenuState);
}

void DisplayUIController::OnDestroy() {
    _subscribeButtons(false);
    if (_menu) _menu->OnOpenCallback.RemoveAll(this);
}

// One list of buttons serves both directions, so wiring and unwiring cannot drift apart. When
// unsubscribing, the handlers are built but not used: `RemoveAll` goes by the owner.
void DisplayUIController::_subscribeButtons(bool subscribe) {
    const auto wire = [&](const Ref<ButtonBase>& button, Action<> handler) {
        if (!button) return;
        if (subscribe) {
            button->OnPressCallback.Add(std::move(handler));
        } else {
            button->OnPressCallback.RemoveAll(this);
        }
    };
    const auto list = [this](CoverflowType type) {
        // The lambda is registered with `this` as its owner; without that, `RemoveAll(this)` could
        // not find it. The kind is captured by value, as `type` is gone by the time of the press.
        return Action<>{this, [this, type] {
                            if (coverflowController) coverflowController->ToggleCoverflow(type);
                        }};
    };
    wire(buttonBrowserScreenshotsAll, list(CoverflowType::AllScreenshots));
    wire(buttonBrowserScreenshotsUser, list(CoverflowType::UserScreenshots));
    wire(buttonBrowserImagesAll, list(CoverflowType::AllImages));
    wire(buttonBrowserVideosAll, list(CoverflowType::AllVideos));
    wire(buttonBrowserVideosUser, list(CoverflowType::UserVideos));
    wire(buttonPlayPause, {this, &DisplayUIController::_onPlayPause});
    wire(buttonStop, {this, &DisplayUIController::_onStop});
    wire(buttonLoop, {this, &DisplayUIController::_onLoop});
    // Each handler keeps its own copy of the index, not the volume. With the steps 0, 0.25, 0.5,
    // 0.75 and 1, the third button calls `_onVolume(2)` and sets 0.5. The order of `volumeButtons`
    // therefore has to stay the same once wired.
    for (int i = 0; i < int(volumeButtons.size()); ++i)
        wire(ButtonOf(volumeButtons[i]), Action<>{this, [this, i] { _onVolume(i); }});
    wire(buttonKeyboard, {this, &DisplayUIController::_onKeyboard});
    wire(buttonWebDisplay, {this, &DisplayUIController::_onWebDisplay});
    wire(buttonWebStream, {this, &DisplayUIController::_onWebStream});
    wire(buttonWebSlideShow, {this, &DisplayUIController::_onWebSlideShow});
}

// The events report changes only, so the first look has to be painted here.
void DisplayUIController::OnStart() {
    _applyMenuButtonStates();
}

// Each event added here needs its entry in `OnDisable`; otherwise a disabled panel would still be
// called, and enabling it again would add the handler twice.
void DisplayUIController::OnEnable() {
    if (displayFacade) {
        displayFacade->OnStateChanged.Add(this, &DisplayUIController::_handleStateChanged);
        displayFacade->OnMediaChanged.Add(this, &DisplayUIController::_handleMediaChanged);
        displayFacade->OnPlaybackStarted.Add(this, &DisplayUIController::_handlePlaybackStartedOrPaused);
        displayFacade->OnPlaybackPaused.Add(this, &DisplayUIController::_handlePlaybackStartedOrPaused);
        displayFacade->OnPlaybackStopped.Add(this, &DisplayUIController::_handlePlaybackEnded);
        displayFacade->OnPlaybackFinished.Add(this, &DisplayUIController::_handlePlaybackEnded);
        displayFacade->OnError.Add(this, &DisplayUIController::_handleError);
        displayFacade->OnVolumeChanged.Add(this, &DisplayUIController::_handleVolumeChanged);
        displayFacade->OnLoopChanged.Add(this, &DisplayUIController::_handleLoopChanged);
        displayFacade->OnSyncBlockedChanged.Add(this, &DisplayUIController::_handleSyncBlockedChanged);
    }
    if (webController) {
        webController->OnStreamStarted.Add(this, &DisplayUIController::_updateWebStreamState);
        webController->OnStreamStopped.Add(this, &DisplayUIController::_updateWebStreamState);
        webController->OnStreamingCapabilityChanged.Add(this, &DisplayUIController::_handleStreamingCapabilityChanged);
        webController->OnStreamToggleCooldownEnded.Add(this, &DisplayUIController::_updateWebStreamEnabled);
    }
}

void DisplayUIController::OnDisable() {
    if (displayFacade) {
        // The events carry different arguments, so they are gathered through their common base,
        // which is enough to remove handlers by owner.
        for (detail::EventCore* event : std::initializer_list<detail::EventCore*>{
                 &displayFacade->OnStateChanged, &displayFacade->OnMediaChanged, &displayFacade->OnPlaybackStarted,
                 &displayFacade->OnPlaybackPaused, &displayFacade->OnPlaybackStopped,
                 &displayFacade->OnPlaybackFinished, &displayFacade->OnError, &displayFacade->OnVolumeChanged,
                 &displayFacade->OnLoopChanged, &displayFacade->OnSyncBlockedChanged})
            event->RemoveAll(this);
    }
    if (webController) {
        for (detail::EventCore* event : std::initializer_list<detail::EventCore*>{
                 &webController->OnStreamStarted, &webController->OnStreamStopped,
                 &webController->OnStreamingCapabilityChanged, &webController->OnStreamToggleCooldownEnded})
            event->RemoveAll(this);
    }
}

// The buttons.

void DisplayUIController::_onPlayPause() {
    if (_controlsLocked || !displayFacade) return;
    PlaybackManager* playback = displayFacade->GetPlaybackManager();
    // The same question decides how `_updatePlayPauseState` paints the button, so a press does the
    // opposite of what the button shows. Without a playback manager the press means play.
    if (playback && playback->IntendedIsPlaying()) {
        displayFacade->Pause();
    } else {
        displayFacade->Play();
    }
    _lockTemporarily();
}

void DisplayUIController::_onStop() {
    if (_controlsLocked || !displayFacade) return;
    displayFacade->Stop();
    _lockTemporarily();
}

void DisplayUIController::_onLoop() {
    if (_controlsLocked || !displayFacade) return;
    // Toggles between off and single. `_handleLoopChanged` keeps `_loopMode` in step with the
    // screen: if the loop was switched on elsewhere, the mode is already `Single`, and this press
    // switches it off.
    _loopMode = _loopMode == model::LoopModeEnum::Off ? model::LoopModeEnum::Single : model::LoopModeEnum::Off;
    displayFacade->SetLoop(_loopMode == model::LoopModeEnum::Single);
    _updateLoopState();
}

void DisplayUIController::_onVolume(int index) {
    if (!displayFacade || index < 0 || index >= int(volumeButtons.size())) return;
    // Set before the facade is told, so the chosen step is lit even if the volume that is reported
    // back matches no step.
    currentVolumeIndex = index;
    displayFacade->SetVolume(volumeButtons[index].volume);
    _updateVolumeStates();
}

void DisplayUIController::_onKeyboard() {
    if (!webController) return;
    webController->ToggleKeyboard();
    // Hides the menu only when the press opened the keyboard; after closing it the menu stays.
    if (webController->IsKeyboardOpen) HideDisplayMenu();
}

void DisplayUIController::_onWebDisplay() {
    // The list stands before the screen and would cover the page. Hiding it is harmless when it is
    // not open.
    if (coverflowController) coverflowController->HideCoverflow();
    if (webController) webController->LoadDefaultWebDisplay();
}

void DisplayUIController::_onWebStream() {
    if (coverflowController) coverflowController->HideCoverflow();
    if (!webController) return;
    webController->ToggleStream();
    // The toggle may have begun a cooldown. The button is then disabled here and comes back with
    // `OnStreamToggleCooldownEnded`.
    _updateWebStreamEnabled();
}

void DisplayUIController::_onWebSlideShow() {
    if (coverflowController) coverflowController->HideCoverflow();
    if (!webController) return;
    webController->ToggleSlideShow();
    _updateSlideShowState();
}

void DisplayUIController::HideDisplayMenu() {
    if (_menu) _menu->HideMenu();
}

// Locking.

void DisplayUIController::_lockTemporarily() {
    // Other media have no playback to settle, so their buttons stay usable.
    if (!_isVideo()) return;
    LockControls();
    QueueUnlockControls(kUnlockDelaySeconds);
}

// Starts no timer: whoever locks must also see to the unlocking. The media list buttons are left
// out, so another item can be picked while a video is loading.
void DisplayUIController::LockControls() {
    if (_controlsLocked) return;
    _controlsLocked = true;
    for (const Ref<ButtonBase>* button : {&buttonPlayPause, &buttonStop, &buttonLoop, &buttonPrevious, &buttonNext,
                                          &buttonKeyboard, &buttonWebDisplay, &buttonWebStream, &buttonWebSlideShow})
        _setButtonState(*button, false);
    for (const model::VolumeItem& step : volumeButtons) _setButtonState(ButtonOf(step), false);
}

void DisplayUIController::UnlockControls() {
    if (!_controlsLocked) return;
    _controlsLocked = false;
    // Not everything that was disabled comes back: the states are worked out again, so that the
    // keyboard, for one, stays off if the current media cannot use it.
    _applyMenuButtonStates();
}

void DisplayUIController::QueueUnlockControls(float delayInSeconds) {
    // Only one timer runs, and the last call decides, even when it is shorter. A press on stop
    // queues the full delay; the stopped event then replaces it with 0.
    _unlock.Cancel();
    _unlock = _unlockAfter(delayInSeconds);
}

Task<> DisplayUIController::_unlockAfter(float seconds) {
    co_await Seconds(seconds);
    // Does nothing if an event has already unlocked the controls.
    UnlockControls();
    _unlock = {};
}

// The states.

model::MediaType DisplayUIController::_mediaType() const {
    const std::shared_ptr<model::MediaNode> media = displayFacade ? displayFacade->CurrentMedia() : nullptr;
    // No facade or no media counts as an image, which keeps the playback buttons off and the lock
    // unused.
    return media ? media->MediaType : MediaType::Image;
}

bool DisplayUIController::_isVideo() const {
    return _mediaType() == MediaType::Video;
}

void DisplayUIController::UpdateMenuState() {
    // Runs when the menu opens. Repainting during a lock would enable buttons again while
    // `_controlsLocked` still stands.
    if (!_controlsLocked) _applyMenuButtonStates();
}

void DisplayUIController::_setButtonState(const Ref<ButtonBase>& button, bool enabled) {
    if (!button) return;
    if (Ref<MenuViewItem> item = ItemOf(button)) {
        if (enabled) {
            item->Enable();
            // One that its lock left deactivated, and out of reach, comes back as normal: the buttons whose look
            // follows the screen are set again after this, the others (stop) have nothing else to bring them back.
            if (item->CurrentState() == MenuViewItem::StateEnum::Deactivated)
                item->SetState(MenuViewItem::StateEnum::Normal);
        } else {
            item->Disable();
        }
    }
    // Switched along with its menu item, and also when it has none.
    button->SetEnabled(enabled);
}

// Works out every button anew from the current media, whatever the lock says, so callers settle
// the lock first. Enabling comes before the looks, because `_setButtonState` can reset an item to
// normal and would wipe out a selected look painted earlier.
void DisplayUIController::_applyMenuButtonStates() {
    if (!_menu || !displayFacade) return;
    const MediaType type = _mediaType();
    const bool video = type == MediaType::Video;
    for (const Ref<ButtonBase>* button : {&buttonPlayPause, &buttonStop, &buttonLoop}) _setButtonState(*button, video);
    for (const model::VolumeItem& step : volumeButtons) _setButtonState(ButtonOf(step), video);
    _setButtonState(buttonPrevious, false);
    _setButtonState(buttonNext, false);
    _setButtonState(buttonKeyboard, webController && webController->CanUseKeyboard());
    const bool web = type == MediaType::Web || type == MediaType::WebClone || type == MediaType::WebStream;
    // A slideshow counts too, even if its media type is none of the three web types.
    _setButtonState(buttonPointer, web || (webController && webController->IsCurrentMediaSlideshow()));
    _updateWebStreamEnabled();
    _setButtonState(buttonWebDisplay, true);
    const auto& slideshows = session::SessionManager::Current().Slideshows;
    // Needs at least one slideshow in the session; a missing list and an empty one both disable
    // the button.
    _setButtonState(buttonWebSlideShow, slideshows && slideshows->count > 0);
    _updatePlayPauseState();
    _updateLoopState();
    _updateVolumeStates();
    _updateWebStreamState();
    _updateSlideShowState();
    _updateWebDisplayState();
}

void DisplayUIController::_updatePlayPauseState() {
    PlaybackManager* playback = displayFacade ? displayFacade->GetPlaybackManager() : nullptr;
    SetVisual(buttonPlayPause, playback && playback->IntendedIsPlaying() ? State::Selected : State::Normal);
}

void DisplayUIController::_updateLoopState() {
    // Asks the manager instead of `_loopMode`, so the button shows the flag that is really in
    // force.
    PlaybackManager* playback = displayFacade ? displayFacade->GetPlaybackManager() : nullptr;
    SetVisual(buttonLoop, playback && playback->IsLooping() ? State::Selected : State::Normal);
}

void DisplayUIController::_updateVolumeStates() {
    // Painted as a bar: every step up to the current one is lit. Index 2 lights the first three
    // buttons and leaves the rest normal.
    for (int i = 0; i < int(volumeButtons.size()); ++i)
        SetVisual(ButtonOf(volumeButtons[i]), i <= currentVolumeIndex ? State::Pressed : State::Normal);
}

void DisplayUIController::_updateWebStreamState() {
    const bool streaming = webController && webController->IsStreaming();
    SetVisual(buttonWebStream, streaming ? State::Selected : State::Normal);
    // This button has a state of its own besides its item's look, and both have to agree.
    if (buttonWebStream)
        buttonWebStream->SetState(streaming ? ButtonBase::ButtonState::Selected : ButtonBase::ButtonState::Normal);
}

void DisplayUIController::_updateWebStreamEnabled() {
    if (!webController) return _setButtonState(buttonWebStream, false);
    const bool cooling = webController->IsStreamToggleOnCooldown;
    // A running stream can be stopped even when `CanStream` is false; only the cooldown holds it
    // back. Starting one needs both: with `CanStream` false and no cooldown, the button is enabled
    // while streaming and disabled otherwise.
    _setButtonState(buttonWebStream, webController->IsStreaming() ? !cooling : webController->CanStream() && !cooling);
}

void DisplayUIController::_updateSlideShowState() {
    SetVisual(buttonWebSlideShow,
              webController && webController->IsCurrentMediaSlideshow() ? State::Selected : State::Normal);
}

void DisplayUIController::_updateWebDisplayState() {
    // Slideshows are taken out because they have their own button; otherwise both could be lit for
    // the same media.
    const bool page = webController && webController->IsWebMediaActive() && !webController->IsCurrentMediaSlideshow();
    SetVisual(buttonWebDisplay, page ? State::Selected : State::Normal);
}

// The screen's news.

void DisplayUIController::_handleStateChanged(DisplayState, DisplayState to) {
    const bool video = _isVideo();
    switch (to) {
        case DisplayState::Idle:
        case DisplayState::Ready:
        case DisplayState::Playing:
        case DisplayState::Error:
            // A video waits out the delay even once its state has settled; anything else is
            // unlocked at once.
            if (video) {
                QueueUnlockControls(kUnlockDelaySeconds);
            } else {
                UnlockControls();
            }
            break;
        case DisplayState::Loading:
            // Stays locked until a later state or event queues the unlock, since loading has no
            // fixed length.
            if (video) {
                LockControls();
            } else {
                UnlockControls();
            }
            break;
        // Leaves the lock and its timer as they are.
        case DisplayState::Seeking: break;
    }
    // `UnlockControls` returns early when nothing was locked, and a queued unlock does the same,
    // so an unlocked panel gets its repaint from here.
    if (!_controlsLocked) _applyMenuButtonStates();
}

void DisplayUIController::_handleMediaChanged(const std::shared_ptr<model::MediaNode>& media) {
    const bool video = media && media->MediaType == MediaType::Video;
    // Repainting would enable the buttons in the middle of the lock; the unlock to come repaints
    // them for the new video.
    if (video && _controlsLocked) return;
    // Clearing the flag is enough, as the next call repaints everything. A lock left by the
    // previous video thus ends with it.
    if (!video) _controlsLocked = false;
    _applyMenuButtonStates();
    // The screen enters `Loading` before it names the new media: a video that loads locks here.
    if (video && displayFacade->CurrentState() == DisplayState::Loading) LockControls();
}

void DisplayUIController::_handlePlaybackStartedOrPaused() {
    // The wait starts afresh from the moment the player reports, not from the press.
    QueueUnlockControls(kUnlockDelaySeconds);
    _updatePlayPauseState();
}

void DisplayUIController::_handlePlaybackEnded() {
    // Nothing is left to settle after the end, so a delay still running is replaced by none.
    QueueUnlockControls(0);
    _updatePlayPauseState();
}

void DisplayUIController::_handleError(const std::string&) {
    // Ends a lock that loading began, so that the user can try again or choose something else.
    QueueUnlockControls(0);
}

void DisplayUIController::_handleVolumeChanged(float volume) {
    for (int i = 0; i < int(volumeButtons.size()); ++i) {
        // A volume between the steps keeps the last index: after 0.5, a reported 0.6 leaves index
        // 2, while 0.75 moves it to 3 and lights four buttons.
        if (Approximately(volumeButtons[i].volume, volume)) currentVolumeIndex = i;
    }
    _updateVolumeStates();
}

void DisplayUIController::_handleLoopChanged(bool) {
    PlaybackManager* playback = displayFacade ? displayFacade->GetPlaybackManager() : nullptr;
    // Read back from the manager, which also covers a loop that was changed by something other
    // than this panel's button.
    _loopMode = playback && playback->IsLooping() ? model::LoopModeEnum::Single : model::LoopModeEnum::Off;
    _updateLoopState();
}

void DisplayUIController::_handleSyncBlockedChanged(bool blocked) {
    if (blocked) {
        // Queues no timer of its own; the matching `false` unlocks at once, without the delay.
        LockControls();
    } else {
        UnlockControls();
    }
}

// Touches just the web functions, so the playback and volume buttons keep their present state.
void DisplayUIController::_handleStreamingCapabilityChanged() {
    _updateWebStreamEnabled();
    _setButtonState(buttonKeyboard, webController && webController->CanUseKeyboard());
    _updateSlideShowState();
    _updateWebDisplayState();
}

}  // namespace atrium::display

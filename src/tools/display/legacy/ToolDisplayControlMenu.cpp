// The controls' lock and the screen's menu.

#include "foundation/session/SessionManager.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "tools/media/webdisplay/WebDisplayStream.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuView.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::display::legacy {

using State = widgets::MenuViewItemAbstract::StateEnum;

namespace {

// Adds to whatever the button already does on release. A missing item or an item without a button
// is passed over, so _wireMenu can list all of them without checks.
void OnPress(const Ref<widgets::MenuViewItem>& item, Action<> action) {
    if (!item) return;
    if (Ref<interaction::ButtonBase> button = item->GetButton()) button->OnReleaseCallback.Add(std::move(action));
}

/// Usable or not: greyed and unpressable, or back as it was.
void Switch(const Ref<widgets::MenuViewItem>& item, bool on, bool menuShown) {
    if (!item) return;
    // The test comes down to "already disabled and to be switched off": just the collider goes off
    // again then. Switching on takes the full path below, where the collider comes on only while
    // the menu is visible.
    if (item->Disabled() == !on && !on) return item->ToggleCollider(false);
    item->SetDisabled(!on);
    item->ToggleCollider(on && menuShown);
}

// A disabled item keeps its greyed look. In a refresh Switch therefore has to run before
// ShowState, or a button that was just enabled would miss its state.
void ShowState(const Ref<widgets::MenuViewItem>& item, State state) {
    if (item && !item->Disabled()) item->SetState(state);
}

/// Whether the item is there to be used at all.
void Offer(const Ref<widgets::MenuViewItem>& item, bool offered) {
    if (item) item->GetNode().SetActive(offered);
}

}  // namespace

void ToolDisplayControl::LockControls() {
    ControlsLocked = true;
    Log::Info("On ToolDisplayControl for {} lock controls at time {}", _name(),
              Time::LocalNow().Format("HH:mm:ss.fff"));
}

void ToolDisplayControl::UnlockControls() {
    ControlsLocked = false;
    Log::Info("On ToolDisplayControl for {} unlock controls at time {}", _name(),
              Time::LocalNow().Format("HH:mm:ss.fff"));
}

// Does nothing while already locked, so OnLockControls is raised once per lock. The flag must be
// set before the unlock is queued, because _unlockControls waits and unlocks only if it finds the
// controls locked.
void ToolDisplayControl::_lockControls() {
    if (ControlsLocked) return;
    LockControls();
    OnLockControls();
    _switchButtons(false);
    _queueUnlockControls();
    _fallbackCoroutine.Cancel();
    _fallbackCoroutine = _fallback();
}

// The volume buttons are not in this list, so a lock leaves them as they are.
void ToolDisplayControl::_switchButtons(bool on) {
    const bool shown = _menu && _menu->Visible();
    for (const Ref<widgets::MenuViewItem>& item :
         {buttonLoop, buttonPrevious, buttonNext, buttonPlayPause, buttonStop, buttonKeyboard, buttonWebDisplay,
          buttonWebStream, buttonWebSlideShow}) {
        Switch(item, on, shown);
    }
}

void ToolDisplayControl::_queueUnlockControls() {
    if (_unlockRecorded) {
        Run(_restartUnlock());
    } else {
        _startUnlock(true);
    }
}

// The flag is cleared first, so a request that comes in during the two frames starts its own
// unlock at once. The cancel a frame later takes whichever unlock is held by then, and the wait
// begins afresh.
Task<> ToolDisplayControl::_restartUnlock() {
    _unlockRecorded = false;
    co_await NextFrame();
    Task<> old = _unlockCoroutine;
    old.Cancel();
    co_await NextFrame();
    _startUnlock(true);
}

// Without record the unlock is neither held in _unlockCoroutine nor flagged, so a later request
// cannot cancel it.
void ToolDisplayControl::_startUnlock(bool record) {
    if (!record) {
        Run(_unlockControls());
        return;
    }
    _unlockCoroutine.Cancel();
    _unlockCoroutine = _unlockControls();
    _unlockRecorded = true;
}

Task<> ToolDisplayControl::_unlockControls() {
    if (ControlsLocked) {
        co_await Seconds(_unlockWaiter);
        // The flag has to fall before _updateMenu, which returns at once while locked.
        // _switchButtons enables all its items, and the delayed refresh then switches off those
        // that do not fit the current media.
        UnlockControls();
        _switchButtons(true);
        _updateMenu();
        OnUnlockControls();
    } else {
        _updateMenu();
    }
}

Task<> ToolDisplayControl::_fallback() {
    co_await Seconds(_fallbackWaiter);
    if (ControlsLocked && !_unlockRecorded) _queueUnlockControls();
}

void ToolDisplayControl::_wireMenu() {
    OnPress(buttonLoop, {this, &ToolDisplayControl::ToggleLoop});
    OnPress(buttonPlayPause, {this, &ToolDisplayControl::TogglePlay});
    OnPress(buttonStop, {this, &ToolDisplayControl::SetOrRequestStopViaNetwork});
    OnPress(buttonPrevious, {this, &ToolDisplayControl::Previous});
    OnPress(buttonNext, {this, &ToolDisplayControl::Next});
    OnPress(buttonKeyboard, {this, &ToolDisplayControl::_onKeyboardButton});
    OnPress(buttonWebStream, {this, &ToolDisplayControl::_onWebStreamButton});
    OnPress(buttonWebSlideShow, {this, &ToolDisplayControl::_onSlideShowButton});
    OnPress(buttonWebDisplay, {this, &ToolDisplayControl::_onWebDisplayButton});
    for (size_t i = 0; i < volumeButtons.size(); ++i) {
        // The index is captured by value: the action runs long after the loop has ended, and each
        // button must send its own step.
        OnPress(volumeButtons[i].button, {this, [this, i] { SetOrRequestVolumeViaNetwork(int(i)); }});
    }
    if (_menu) _menu->OnOpenCallback.Add(this, &ToolDisplayControl::_updateMenu);
}

// Gathers bursts of changes into one refresh, as each call replaces the pending one. Calls at 0,
// 0.1 and 0.2 seconds give a single refresh at 0.5.
void ToolDisplayControl::_updateMenu() {
    if (ControlsLocked) return;
    CancelCalls("_delayMenuUpdate");
    CallAfter("_delayMenuUpdate", 0.3f, {this, &ToolDisplayControl::_delayMenuUpdate});
}

void ToolDisplayControl::_delayMenuUpdate() {
    if (!_menu) return;
    const bool shown = _menu->Visible();
    if (shown) _menu->OnOpenCallback.RemoveAll(this);
    // Next and previous go off in each refresh, whatever is shown.
    for (const Ref<widgets::MenuViewItem>& item : {buttonNext, buttonPrevious}) Switch(item, false, shown);
    const bool playable = _currentPlayControls != nullptr;
    for (const Ref<widgets::MenuViewItem>& item : {buttonPlayPause, buttonLoop, buttonStop}) {
        Switch(item, playable, shown);
    }
    for (const VolumeItem& step : volumeButtons) Switch(step.button, _currentVolumeControls != nullptr, shown);
    ShowState(buttonPlayPause,
              _currentPlayControls && _currentPlayControls->IsPlaying() ? State::Selected : State::Normal);
    ShowState(buttonLoop, _loopMode == model::LoopModeEnum::Single ? State::Selected : State::Normal);
    _updateVolumeButtons();

    const Ref<media::WebDisplay> web =
        _currentDisplayComponent ? _currentDisplayComponent.As<media::WebDisplay>() : Ref<media::WebDisplay>();
    const bool stream =
        _displayType == model::DisplayTypeEnum::WebStream || _displayType == model::DisplayTypeEnum::WebClone;
    const bool slideShow = web && web->slideShow;
    const auto& slideshows = session::SessionManager::Current().Slideshows;
    if (stream) Switch(buttonWebDisplay, false, shown);
    Offer(buttonWebSlideShow, slideshows && !slideshows->slideshows.empty() && !stream);
    Offer(buttonKeyboard, bool(web));
    if (web) Switch(buttonKeyboard, !slideShow, shown);
    // Sharing is offered just for a live page: not during a slideshow, and not while the screen
    // goes its own way.
    Offer(buttonWebStream, web && !slideShow && !IsAsync);
    if (web) {
        ShowState(buttonWebDisplay, slideShow ? State::Normal : State::Selected);
        ShowState(buttonWebSlideShow, slideShow ? State::Selected : State::Normal);
        const Ref<media::WebDisplayStream> host = GetNode().GetInChildren<media::WebDisplayStream>(scene::Search::All);
        ShowState(buttonWebStream, host && host->IsHost() ? State::Selected : State::Normal);
    }
}

void ToolDisplayControl::_updateVolumeButtons() {
    for (size_t i = 0; i < volumeButtons.size(); ++i) {
        // Lights the steps up to the current one: index 2 of five presses buttons 0, 1 and 2. The
        // cast keeps the comparison signed, so an index of -1 lights none.
        ShowState(volumeButtons[i].button, int(i) <= _currentVolumeIndex ? State::Pressed : State::Normal);
    }
}

}  // namespace atrium::display::legacy

#pragma once

#include <vector>

#include "foundation/model/media/MediaEnums.h"
#include "foundation/model/media/VolumeItem.h"
#include "platform/base/Task.h"
#include "platform/scene/Component.h"
#include "tools/display/state/DisplayEnums.h"

namespace atrium::interaction {
class ButtonBase;
}
namespace atrium::model {
struct MediaNode;
}
namespace atrium::widgets {
class MenuView;
}

namespace atrium::display {

class DisplayCoverflowController;
class DisplayFacade;
class DisplayWebController;

/// A screen's control panel: a menu of buttons that drive the screen's façade, its web functions and its media list.
/// Each button is enabled as the current media allows and shows its state; while a video command settles across the
/// room the playback buttons are locked, so that nobody fires a second one before the first has taken effect.
class DisplayUIController final : public scene::Component {
public:
    /// After a play, a pause or a start of playing, the controls come back this much later.
    static constexpr float kUnlockDelaySeconds = 2;

    Ref<DisplayFacade> displayFacade;
    Ref<DisplayCoverflowController> coverflowController;
    /// Looked up when not set: among the children, then all of the root's.
    Ref<DisplayWebController> webController;
    // Any of them may be missing.
    Ref<interaction::ButtonBase> buttonBrowserScreenshotsAll, buttonBrowserScreenshotsUser, buttonBrowserImagesAll,
        buttonBrowserVideosAll, buttonBrowserVideosUser;
    Ref<interaction::ButtonBase> buttonLoop, buttonPrevious, buttonNext, buttonPlayPause, buttonStop;
    /// One a step, each with its button.
    std::vector<model::VolumeItem> volumeButtons;
    int currentVolumeIndex = 1;
    Ref<interaction::ButtonBase> buttonKeyboard, buttonPointer, buttonWebDisplay, buttonWebStream, buttonWebSlideShow;

    void HideDisplayMenu();
    void ImmediateMenuUpdate() { _applyMenuButtonStates(); }
    void LockControls();
    void UnlockControls();
    void QueueUnlockControls(float delayInSeconds);
    bool AreControlsLocked() const { return _controlsLocked; }
    model::LoopModeEnum LoopMode() const { return _loopMode; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    void _subscribeButtons(bool subscribe);
    void _onPlayPause();
    void _onStop();
    void _onLoop();
    void _onVolume(int index);
    void _onKeyboard();
    void _onWebDisplay();
    void _onWebStream();
    void _onWebSlideShow();
    void _lockTemporarily();
    Task<> _unlockAfter(float seconds);

    bool _isVideo() const;
    model::MediaType _mediaType() const;
    void UpdateMenuState();
    void _applyMenuButtonStates();
    void _setButtonState(const Ref<interaction::ButtonBase>& button, bool enabled);
    void _updatePlayPauseState();
    void _updateLoopState();
    void _updateVolumeStates();
    void _updateWebStreamState();
    void _updateWebStreamEnabled();
    void _updateSlideShowState();
    void _updateWebDisplayState();

    void _handleStateChanged(DisplayState from, DisplayState to);
    void _handleMediaChanged(const std::shared_ptr<model::MediaNode>& media);
    void _handlePlaybackStartedOrPaused();
    void _handlePlaybackEnded();
    void _handleError(const std::string& message);
    void _handleVolumeChanged(float volume);
    void _handleLoopChanged(bool loop);
    void _handleSyncBlockedChanged(bool blocked);
    void _handleStreamingCapabilityChanged();

    bool _controlsLocked = false;
    model::LoopModeEnum _loopMode = model::LoopModeEnum::Off;
    Ref<widgets::MenuView> _menu;
    Task<> _unlock;
};

}  // namespace atrium::display

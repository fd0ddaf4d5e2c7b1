/*
 * Declares two timer screens with the same outward operations, both working through a presenter.
 * One borrows the presenter of a view that it places under itself; the other owns its presenter,
 * together with a small view object that draws into the screen. User commands go from screen to
 * presenter, while mode changes and countdown expiry come back through the forwarding methods and
 * are raised again as the screen's own events. Until a presenter exists, the current mode cannot
 * be asked for.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/canvas/Controls.h"
#include "platform/scene/Component.h"
#include "tools/timers/core/ITimerDisplay.h"
#include "tools/timers/presenter/TimerPresenter.h"
#include "tools/timers/screens/ScreenParts.h"

namespace atrium::timers {

// Declared by name only, since the header touches it through a `Ref` and a pointer; code that
// calls into the view needs its full header.
class UnifiedTimerView;

/// The older screen's operations over a `UnifiedTimerView` that it adds to its own node, and whose presenter it
/// commands.
class UnifiedTimerUILegacy : public scene::Component, public ITimerDisplay {
public:
    // A separate type from `timers::TimerMode`, converted by number alone. The values must keep
    // matching that enum: a presenter mode of value 1 comes out here as `CountUp`, whatever its
    // name there.
    enum class TimerMode { Countdown = 0, CountUp = 1, Player = 2 };

    /// Read by nothing.
    bool autoStartOnPlay = false;
    std::string defaultTimeFormat = "MM:SS";

    // Carries this class's own enum, so listeners need no knowledge of the presenter's.
    Event<TimerMode> OnModeChanged;
    Event<> OnCountdownExpired;

    /// Throws without a presenter.
    TimerMode CurrentMode() const;
    Timer* ActiveTimer() const;
    bool IsInitialized() const;

    void ToggleTimer();
    void ResetTimer();
    void RecordLap();
    void SwitchToMode(TimerMode mode);
    void SwitchToStopwatch() { SwitchToMode(TimerMode::CountUp); }
    void SwitchToMultiplayer() { SwitchToMode(TimerMode::Player); }
    void SetCountdownTime(float seconds);
    std::string GetStatusInfo() const;
    UnifiedTimerView* InternalView() const { return _internalView.Get(); }

    // The `ITimerDisplay` pushes with empty bodies are dropped: calling them changes nothing,
    // because this screen works through the presenter.
    void UpdateDisplay(const std::string&) override {}
    void SetActive(bool active) override;
    void SetTimerReference(Timer*) override {}
    void OnTimerStateChanged(TimerState) override {}

    // Lists the settings alone; the view, the presenter and the subscription flag are running
    // state and are left out.
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(autoStartOnPlay, defaultTimeFormat); }

private:
    void OnCreate() override;
    // `_presenter` begins null and is looked for here, at start rather than at creation.
    void OnStart() override { _takePresenter(); }
    void OnUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _takePresenter();
    void _subscribe(bool subscribe);
    // The cast checks nothing, so a mode added to one enum needs the same number in the other.
    void _forwardModeChanged(timers::TimerMode mode) { OnModeChanged(TimerMode(mode)); }
    void _forwardExpired() { OnCountdownExpired(); }

    Ref<UnifiedTimerView> _internalView;
    // Borrowed, not owned: nothing here keeps it alive, so it must not be used after the view's
    // presenter is gone.
    TimerPresenter* _presenter = nullptr;
    bool _subscribed = false;
};

// The view and the screen refer to each other, so one of them has to be declared ahead of the
// other.
class UnifiedTimerUIRefactored;

/// The presenter's view of a `UnifiedTimerUIRefactored`: it draws into that screen's parts.
class UnifiedTimerUIView final : public ITimerView {
public:
    // The screen must exist first; it is taken by reference, so a view without one cannot be
    // built.
    explicit UnifiedTimerUIView(UnifiedTimerUIRefactored& screen) : _screen(&screen) {}

    void UpdateTimerDisplay(const TimerDisplayModel& model) override;
    void UpdateButtonStates(const ButtonStatesModel& model) override;
    void UpdatePanelStates(const PanelStatesModel& model) override;
    // Takes the presenter's enum, not the one nested in the screen; a screen mode must be cast
    // before it is passed here.
    void ShowModePanel(timers::TimerMode mode) override;
    void UpdateCountdownInput(TimeSpan currentTime, bool isInputEnabled) override;
    // Stopwatch and multiplayer updates stop here, so nothing they carry reaches the screen by
    // this route.
    void UpdateStopwatchDisplay(int, float, bool) override {}
    void UpdateMultiplayerDisplay(int, int, bool) override {}
    void ShowNotification(const std::string& message, NotificationType type = NotificationType::Info) override;
    void TriggerVisualEffect(VisualEffectType, const std::string& = {}) override {}
    void UpdateTheme(bool) override {}
    void SetActive(bool active) override;
    bool IsActive() const override;
    std::string ViewId() const override;

    // Kept for the interface: the screen sends its commands to the presenter itself.
    Event<const StartTimerCommand&>& OnStartTimer() override { return _start; }
    Event<const PauseTimerCommand&>& OnPauseTimer() override { return _pause; }
    Event<const ResetTimerCommand&>& OnResetTimer() override { return _reset; }
    Event<const RecordLapCommand&>& OnRecordLap() override { return _lap; }
    Event<const SwitchModeCommand&>& OnSwitchMode() override { return _switch; }
    Event<const SetCountdownTimeCommand&>& OnSetCountdownTime() override { return _set; }
    Event<const AdjustCountdownTimeCommand&>& OnAdjustCountdownTime() override { return _adjust; }
    Event<const AddPlayerCommand&>& OnAddPlayer() override { return _add; }
    Event<const RemovePlayerCommand&>& OnRemovePlayer() override { return _remove; }
    Event<const PlayerTimerCommand&>& OnPlayerTimerCommand() override { return _player; }
    Event<const AllPlayersTimerCommand&>& OnAllPlayersTimerCommand() override { return _all; }
    Event<const ConfigureDisplayCommand&>& OnConfigureDisplay() override { return _configure; }

    // The screen came in through the constructor, so no set-up is left to do; a state passed in is
    // ignored.
    void Initialize(const TimerViewState*) override {}
    void Dispose() override {}

private:
    // Points back at the owner, which holds this view in `_view`.
    Ref<UnifiedTimerUIRefactored> _screen;
    // The getters hand out references, so each event must be a real member; a reference kept by a
    // listener is good only while this view lives.
    Event<const StartTimerCommand&> _start;
    Event<const PauseTimerCommand&> _pause;
    Event<const ResetTimerCommand&> _reset;
    Event<const RecordLapCommand&> _lap;
    Event<const SwitchModeCommand&> _switch;
    Event<const SetCountdownTimeCommand&> _set;
    Event<const AdjustCountdownTimeCommand&> _adjust;
    Event<const AddPlayerCommand&> _add;
    Event<const RemovePlayerCommand&> _remove;
    Event<const PlayerTimerCommand&> _player;
    Event<const AllPlayersTimerCommand&> _all;
    Event<const ConfigureDisplayCommand&> _configure;
};

/// The older screen's operations over a presenter of its own, drawn through `UnifiedTimerUIView`.
class UnifiedTimerUIRefactored : public scene::Component, public ITimerDisplay, public TimerScreenParts {
public:
    // Nested, and so a different type from the other screen's enum despite equal names and values;
    // passing one for the other needs a cast.
    enum class TimerMode { Countdown = 0, CountUp = 1, Player = 2 };

    /// Read by nothing.
    bool autoStartOnPlay = false;

    Event<TimerMode> OnModeChanged;
    Event<> OnCountdownExpired;

    /// Throws without a presenter.
    TimerMode CurrentMode() const;
    // Gives null without a presenter, where `CurrentMode` throws.
    Timer* ActiveTimer() const { return _presenter ? _presenter->ActiveTimer() : nullptr; }
    bool IsInitialized() const { return _isInitialized; }
    // Ownership stays with the screen; callers must not delete the pointer.
    TimerPresenter* Presenter() const { return _presenter.get(); }

    void ToggleTimer();
    void ResetTimer();
    void RecordLap();
    void SwitchToMode(TimerMode mode);
    void SwitchToStopwatch() { SwitchToMode(TimerMode::CountUp); }
    void SwitchToMultiplayer() { SwitchToMode(TimerMode::Player); }
    void SetCountdownTime(float seconds);
    std::string GetStatusInfo() const;
    void RefreshUI();

    void UpdateDisplay(const std::string&) override {}
    // Switches the whole node, not just this component, so whatever else sits on it goes on or off
    // too.
    void SetActive(bool active) override { GetNode().SetActive(active); }
    void SetTimerReference(Timer*) override {}
    void OnTimerStateChanged(TimerState) override {}

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void _forwardModeChanged(timers::TimerMode mode) { OnModeChanged(TimerMode(mode)); }
    void _forwardExpired() { OnCountdownExpired(); }
    void _onCountdownTimeChanged(TimeSpan time);

    std::shared_ptr<TimerPresenter> _presenter;
    std::shared_ptr<ITimerFactory> _timerFactory;
    // Declared after the presenter, so it is destroyed before it: should `_presenter` still be set
    // at destruction, its view is already gone by the time it is released.
    std::unique_ptr<UnifiedTimerUIView> _view;
    bool _isInitialized = false;
};

}  // namespace atrium::timers

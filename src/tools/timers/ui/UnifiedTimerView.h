/*
 * Joins the widgets inherited from TimerScreenParts to the ITimerView interface, so a presenter
 * can work with the screen without knowing its controls. Display models and notifications come in
 * through the overridden Update, Show and Trigger calls; requests go out through events that the
 * view owns and lends by reference. The presenter is held by the view itself, so both ends of that
 * exchange live in one component. The builder function declared last creates the node tree and
 * gives back the finished view.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/canvas/Controls.h"
#include "platform/scene/Component.h"
#include "tools/timers/presenter/TimerPresenter.h"
#include "tools/timers/screens/ScreenParts.h"

namespace atrium::timers {

/// A stand-alone timer screen: three mode tabs, the time, play, reset and lap buttons, a panel for each mode and a
/// notification box. It turns clicks into commands and draws what its own presenter pushes.
class UnifiedTimerView final : public scene::Component, public ITimerView, public TimerScreenParts {
public:
    // These three references are filled in by BuildUnifiedTimerView, which leaves the panel
    // inactive, so the box stays hidden until it is activated.
    Ref<scene::Node> notificationPanel;
    Ref<canvas::Text> notificationText;
    Ref<canvas::Image> notificationBackground;
    bool enableVisualEffects = true;
    float notificationDuration = 3;

    // ITimerView.
    void UpdateTimerDisplay(const TimerDisplayModel& model) override;
    void UpdateButtonStates(const ButtonStatesModel& model) override;
    void UpdatePanelStates(const PanelStatesModel& model) override;
    void ShowModePanel(TimerMode mode) override;
    void UpdateCountdownInput(TimeSpan currentTime, bool isInputEnabled) override;
    void UpdateStopwatchDisplay(int lapCount, float currentLapTime, bool canRecordLap) override;
    // The empty body drops the multiplayer figures: a presenter may push them, but nothing on this
    // screen changes. UpdateTheme below ignores its flag in the same way.
    void UpdateMultiplayerDisplay(int, int, bool) override {}
    void ShowNotification(const std::string& message, NotificationType type = NotificationType::Info) override;
    void TriggerVisualEffect(VisualEffectType effectType, const std::string& target = {}) override;
    void UpdateTheme(bool) override {}
    void SetActive(bool active) override;
    // Reports the view's own flag and doesn't ask the scene node, so the two can differ.
    bool IsActive() const override { return _isActive; }
    std::string ViewId() const override { return _viewId; }

    // This accessor and those below lend the member itself, not a copy, so a subscription lands on
    // this view's event. Such a reference must not be used after the view is gone.
    Event<const StartTimerCommand&>& OnStartTimer() override { return _onStartTimer; }
    Event<const PauseTimerCommand&>& OnPauseTimer() override { return _onPauseTimer; }
    Event<const ResetTimerCommand&>& OnResetTimer() override { return _onResetTimer; }
    Event<const RecordLapCommand&>& OnRecordLap() override { return _onRecordLap; }
    Event<const SwitchModeCommand&>& OnSwitchMode() override { return _onSwitchMode; }
    Event<const SetCountdownTimeCommand&>& OnSetCountdownTime() override { return _onSetCountdownTime; }
    Event<const AdjustCountdownTimeCommand&>& OnAdjustCountdownTime() override { return _onAdjustCountdownTime; }
    Event<const AddPlayerCommand&>& OnAddPlayer() override { return _onAddPlayer; }
    Event<const RemovePlayerCommand&>& OnRemovePlayer() override { return _onRemovePlayer; }
    Event<const PlayerTimerCommand&>& OnPlayerTimerCommand() override { return _onPlayerTimerCommand; }
    Event<const AllPlayersTimerCommand&>& OnAllPlayersTimerCommand() override { return _onAllPlayersTimerCommand; }
    Event<const ConfigureDisplayCommand&>& OnConfigureDisplay() override { return _onConfigureDisplay; }

    void Initialize(const TimerViewState* initialState) override;
    void Dispose() override;

    // The pointer is borrowed: ownership stays with the view's shared pointer. It is null while no
    // presenter is held, and a caller shouldn't keep it beyond the view's own use of it.
    TimerPresenter* GetPresenter() const { return _presenter.get(); }
    void RefreshUI();
    std::string GetDebugInfo() const;
    bool IsInitialized() const { return _isInitialized; }

    // What the buttons do; public for the scene's own controls.
    void OnPlayClicked();
    void OnResetClicked();
    void OnLapClicked();
    // Takes the mode as a plain number, so the compiler won't stop a value that TimerMode doesn't
    // have.
    void OnTabClicked(int mode);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // A handler method, although its name follows the same pattern as the event members further
    // down.
    void _onCountdownTimeChanged(TimeSpan time);
    Task<> _showNotification();
    Task<> _flash();
    Task<> _pop();
    Task<> _countdownWarning();

    std::shared_ptr<TimerPresenter> _presenter;
    std::shared_ptr<ITimerFactory> _timerFactory;
    // Being initialized and being active are tracked apart, and both start false, so a new view
    // reports neither.
    bool _isInitialized = false;
    bool _isActive = false;
    std::string _viewId;
    // Being a member, this handle outlives the call that stores a task in it.
    Task<> _activeNotification;

    Event<const StartTimerCommand&> _onStartTimer;
    Event<const PauseTimerCommand&> _onPauseTimer;
    Event<const ResetTimerCommand&> _onResetTimer;
    Event<const RecordLapCommand&> _onRecordLap;
    Event<const SwitchModeCommand&> _onSwitchMode;
    Event<const SetCountdownTimeCommand&> _onSetCountdownTime;
    Event<const AdjustCountdownTimeCommand&> _onAdjustCountdownTime;
    Event<const AddPlayerCommand&> _onAddPlayer;
    Event<const RemovePlayerCommand&> _onRemovePlayer;
    Event<const PlayerTimerCommand&> _onPlayerTimerCommand;
    Event<const AllPlayersTimerCommand&> _onAllPlayersTimerCommand;
    Event<const ConfigureDisplayCommand&> _onConfigureDisplay;
};

/// The screen on a canvas of its own, 420 by 560 units: "Tabs/Countdown", "Time", "Play", "Reset", "Lap",
/// "Modes/Countdown" with its input panel, "Notification". The stopwatch and players containers are left for their
/// pages.
UnifiedTimerView& BuildUnifiedTimerView(scene::Node& parent, std::string name = "UnifiedTimerView", Vec3 position = {});

}  // namespace atrium::timers

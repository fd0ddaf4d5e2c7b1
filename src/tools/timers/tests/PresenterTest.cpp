/*
 * Exercises TimerPresenter against a fake view, with no real screen. Commands go in either by
 * raising the view's own events, which the presenter listens to after Initialize, or straight
 * through HandleCommand. What comes back is read from the last models and the list of
 * notifications the view was given, and from the presenter's timers and metrics. Screen ties
 * stage, view and presenter together, and its Run must be used to let time pass, since it also
 * calls the presenter's Update. One test looks at the timer factory alone.
 */
#include <gtest/gtest.h>

#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/presenter/TimerPresenter.h"

namespace atrium::timers {
namespace {

using namespace test;

/// A view that keeps what it is told.
class FakeView : public Object, public ITimerView {
public:
    // Kept in order of arrival, so the first is the mode message from Initialize and back() is the
    // latest.
    std::vector<std::pair<std::string, NotificationType>> notifications;
    // Overwritten by the next update, so a test sees the latest model; until the first one it
    // holds the defaults.
    TimerDisplayModel display;
    ButtonStatesModel buttons;
    // Empty until the presenter first reports on players: their count, how many run, and whether
    // more can be added.
    std::optional<std::tuple<int, int, bool>> players;

    void UpdateTimerDisplay(const TimerDisplayModel& model) override { display = model; }
    void UpdateButtonStates(const ButtonStatesModel& model) override { buttons = model; }
    // The empty overrides take calls these tests assert nothing about.
    void UpdatePanelStates(const PanelStatesModel&) override {}
    void ShowModePanel(TimerMode) override {}
    void UpdateCountdownInput(TimeSpan, bool) override {}
    void UpdateStopwatchDisplay(int, float, bool) override {}
    void UpdateMultiplayerDisplay(int count, int running, bool canAdd) override { players = {count, running, canAdd}; }
    void ShowNotification(const std::string& message, NotificationType type) override {
        notifications.emplace_back(message, type);
    }
    void TriggerVisualEffect(VisualEffectType, const std::string&) override {}
    void UpdateTheme(bool) override {}
    void SetActive(bool) override {}
    bool IsActive() const override { return true; }
    std::string ViewId() const override { return "Fake"; }
    // These hand out references to the members below, so a test that raises view.start reaches
    // whatever the presenter subscribed.
    Event<const StartTimerCommand&>& OnStartTimer() override { return start; }
    Event<const PauseTimerCommand&>& OnPauseTimer() override { return pause; }
    Event<const ResetTimerCommand&>& OnResetTimer() override { return reset; }
    Event<const RecordLapCommand&>& OnRecordLap() override { return lap; }
    Event<const SwitchModeCommand&>& OnSwitchMode() override { return mode; }
    Event<const SetCountdownTimeCommand&>& OnSetCountdownTime() override { return setTime; }
    Event<const AdjustCountdownTimeCommand&>& OnAdjustCountdownTime() override { return adjust; }
    Event<const AddPlayerCommand&>& OnAddPlayer() override { return addPlayer; }
    Event<const RemovePlayerCommand&>& OnRemovePlayer() override { return removePlayer; }
    Event<const PlayerTimerCommand&>& OnPlayerTimerCommand() override { return playerTimer; }
    Event<const AllPlayersTimerCommand&>& OnAllPlayersTimerCommand() override { return allPlayers; }
    Event<const ConfigureDisplayCommand&>& OnConfigureDisplay() override { return configure; }
    void Initialize(const TimerViewState*) override {}
    void Dispose() override {}

    // Compares whole messages, so "Timer started" is not found inside a longer text.
    int Count(const std::string& message) const {
        return int(std::count_if(notifications.begin(), notifications.end(),
                                 [&](const auto& each) { return each.first == message; }));
    }

    Event<const StartTimerCommand&> start;
    Event<const PauseTimerCommand&> pause;
    Event<const ResetTimerCommand&> reset;
    Event<const RecordLapCommand&> lap;
    Event<const SwitchModeCommand&> mode;
    Event<const SetCountdownTimeCommand&> setTime;
    Event<const AdjustCountdownTimeCommand&> adjust;
    Event<const AddPlayerCommand&> addPlayer;
    Event<const RemovePlayerCommand&> removePlayer;
    Event<const PlayerTimerCommand&> playerTimer;
    Event<const AllPlayersTimerCommand&> allPlayers;
    Event<const ConfigureDisplayCommand&> configure;
};

struct Screen {
    // Subscribes the presenter and already puts the first mode message into the view.
    Screen() { presenter.Initialize(&view); }

    void Run(Duration duration) {
        // Time moves first and the presenter looks at it afterwards. A duration that is no
        // multiple of the frame time is rounded up to the next whole frame.
        for (double t = 0; t < duration.count(); t += stage.frameSeconds) {
            stage.Step();
            presenter.Update();
        }
    }

    Stage stage;
    FakeView view;
    // Declared last so that it is destroyed first, while the view it was given and the stage still
    // exist.
    TimerPresenter presenter{std::make_shared<UnityTimerFactory>()};
};

TEST(TimerPresenter, CountdownRunsOutOnceAndARefusedStartIsNoStart) {
    Screen screen;
    EXPECT_EQ(screen.presenter.CurrentMode(), TimerMode::Countdown);
    EXPECT_EQ(screen.presenter.ActiveTimer()->TimerName(), "Presenter_Countdown");
    EXPECT_EQ(screen.view.notifications.at(0).first, "Switched to Countdown mode");
    EXPECT_EQ(screen.view.display.TimeText, "00:00") << "the first state is the default one";
    // The view keeps its default display until Update has run; then the five minutes of a new
    // countdown appear.
    screen.Run(0.2s);
    EXPECT_EQ(screen.view.display.TimeText, "05:00");

    int expired = 0;
    screen.presenter.OnCountdownExpired().Add([&] { ++expired; });
    screen.view.setTime(SetCountdownTimeCommand(12.f, "Fake"));
    screen.view.start(StartTimerCommand("Fake"));
    EXPECT_EQ(screen.view.Count("Timer started"), 1);
    // Of the 12 s about 9 are left, which is already within the warning range.
    screen.Run(3s);
    EXPECT_TRUE(screen.view.display.ShowWarning);
    EXPECT_EQ(screen.view.buttons.PlayButton.Tooltip, "Pause timer");
    // 3 s + 12 s is 15 s, so about 3 s of updates follow the expiry, and none of them may tell of
    // it again.
    screen.Run(12s);
    EXPECT_EQ(screen.view.display.State, TimerState::Expired);
    EXPECT_EQ(expired, 1) << "told once while it stays expired";
    EXPECT_EQ(screen.view.Count("Countdown expired!"), 1);

    int before = screen.presenter.GetMetrics().CommandsProcessed;
    screen.view.start(StartTimerCommand("Fake"));
    EXPECT_EQ(screen.presenter.ActiveTimer()->State(), TimerState::Expired);
    EXPECT_EQ(screen.view.Count("Timer started"), 1) << "a refused start tells of none";
    // A refused command still counts as processed.
    EXPECT_EQ(screen.presenter.GetMetrics().CommandsProcessed, before + 1);

    // Reset and run out again: a second expiry is told again.
    screen.view.reset(ResetTimerCommand("Fake"));
    screen.Run(0.2s);
    screen.view.start(StartTimerCommand("Fake"));
    // 13 s outlast the 12 s that the reset brought back.
    screen.Run(13s);
    EXPECT_EQ(expired, 2);
}

TEST(TimerPresenter, AdjustmentsModesAndCounting) {
    Screen screen;
    // Asks for the active timer afresh on each call, and gives null if it is no countdown.
    auto countdown = [&] { return dynamic_cast<CountdownTimer*>(screen.presenter.ActiveTimer()); };
    // 300 s - 400 s would fall below zero, so the time stays at five minutes.
    screen.presenter.HandleCommand(AdjustCountdownTimeCommand(-400, TimeUnit::OneSecond, "Fake"));
    EXPECT_EQ(countdown()->InitialTime(), TimeSpan::FromParts(0, 5, 0));
    // The amount is in seconds whatever the unit says: 300 s + 60 s is six minutes, not
    // sixty-five.
    screen.presenter.HandleCommand(AdjustCountdownTimeCommand(60, TimeUnit::Minutes, "Fake"));
    EXPECT_EQ(countdown()->InitialTime(), TimeSpan::FromParts(0, 6, 0));

    Timer* before = screen.presenter.ActiveTimer();
    int switches = 0;
    screen.presenter.OnModeChanged().Add([&](TimerMode) { ++switches; });
    int counted = screen.presenter.GetMetrics().CommandsProcessed;
    // Asking for the current mode keeps the same timer and raises no event, yet it is counted as a
    // command.
    screen.view.mode(SwitchModeCommand(TimerMode::Countdown, "Fake"));
    EXPECT_EQ(screen.presenter.ActiveTimer(), before);
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(screen.presenter.GetMetrics().CommandsProcessed, counted + 1);

    screen.view.addPlayer(AddPlayerCommand("Alice", "Fake"));
    EXPECT_TRUE(screen.presenter.PlayerIds().empty()) << "players belong to the players' mode";

    screen.view.mode(SwitchModeCommand(TimerMode::CountUp, "Fake"));
    EXPECT_EQ(screen.presenter.ActiveTimer()->TimerName(), "Presenter_LapTimer");
    screen.view.lap(RecordLapCommand("Fake"));
    EXPECT_EQ(screen.view.Count("Lap 1 recorded"), 0) << "no lap while it stands";
    screen.view.start(StartTimerCommand("Fake"));
    screen.Run(1s);
    screen.view.lap(RecordLapCommand("Fake"));
    EXPECT_EQ(screen.view.Count("Lap 1 recorded"), 1);
    // The cast hides the command's type, so the presenter has to recognise the lap command at run
    // time.
    screen.presenter.HandleCommand(static_cast<const ITimerCommand&>(RecordLapCommand("Fake")));
    EXPECT_EQ(screen.view.Count("Lap 2 recorded"), 1);

    screen.presenter.SetDisplayConfiguration(nullptr);
    DisplayConfig config{.ShowMilliseconds = true, .Format = TimeDisplayFormat::HoursMinutesSeconds};
    screen.presenter.HandleCommand(ConfigureDisplayCommand(&config, "Fake"));
    // 3725.5 s is 1 h 2 min 5.5 s. This format shows the hour and three decimals; the minutes
    // format below drops the hour and shows two.
    EXPECT_EQ(screen.presenter.FormatTime(3725.5f), "01:02:05.500");
    config.Format = TimeDisplayFormat::MinutesSeconds;
    screen.presenter.SetDisplayConfiguration(&config);
    EXPECT_EQ(screen.presenter.FormatTime(3725.5f), "02:05.50");
    // Assigning the whole struct also puts ShowMilliseconds back to its default, so no decimals
    // follow. Automatic shows the hour when there is one: 59 s stays "00:59".
    config = {.Format = TimeDisplayFormat::Automatic};
    screen.presenter.SetDisplayConfiguration(&config);
    EXPECT_EQ(screen.presenter.FormatTime(59), "00:59");
    EXPECT_EQ(screen.presenter.FormatTime(3725.5f), "01:02:05");
}

TEST(UnityTimerFactory, CountsNoTimersBeforeThereIsAManager) {
    Stage stage;
    UnityTimerFactory factory;
    EXPECT_EQ(factory.ActiveTimerCount(), 0);
    factory.UnregisterTimer(nullptr);
    // Asked last, so it would reveal a manager made by either the count or the null unregister.
    EXPECT_FALSE(TimerManager::Existing()) << "neither makes one";
}

TEST(TimerPresenter, PlayersGetIdsOfTheirOwn) {
    Screen screen;
    screen.view.mode(SwitchModeCommand(TimerMode::Multiplayer, "Fake"));
    // The first two are both "Alice" and the other nine are blank. Ids must be unique, so the
    // second Alice becomes "Alice_1", and the second blank, at index 3, "Player_1".
    for (int i = 0; i < 11; ++i) screen.view.addPlayer(AddPlayerCommand(i < 2 ? "Alice" : "", "Fake"));
    ASSERT_EQ(screen.presenter.PlayerIds().size(), 11u) << "there is no limit";
    EXPECT_EQ(screen.presenter.PlayerIds()[1], "Alice_1");
    EXPECT_EQ(screen.presenter.PlayerTimer("Alice_1")->TimerName(), "Player_Alice_1");
    // The message uses the name as given, not the id, so it appears twice.
    EXPECT_EQ(screen.view.Count("Player 'Alice' added"), 2);
    EXPECT_EQ(screen.presenter.PlayerIds()[3], "Player_1");

    screen.view.playerTimer(PlayerTimerCommand("Alice", PlayerTimerAction::Start, "Fake"));
    // Alice already runs on her own command; starting everyone must leave her running and is told
    // once, not once per player.
    screen.view.allPlayers(AllPlayersTimerCommand(PlayerTimerAction::Start, "Fake"));
    EXPECT_EQ(screen.view.Count("All players start"), 1);
    EXPECT_EQ(screen.presenter.PlayerTimer("Alice")->State(), TimerState::Running);
    screen.Run(0.2s);
    // The last value tells the view that no more can be added, although the presenter took the
    // eleventh.
    EXPECT_EQ(screen.view.players, (std::tuple{11, 11, false}));
    screen.view.removePlayer(RemovePlayerCommand("Alice", "Fake"));
    EXPECT_EQ(screen.presenter.PlayerIds().size(), 10u);
    EXPECT_TRUE(screen.presenter.ValidateState());

    // A command type the presenter has no case for. It is reported to the view as an error instead
    // of being thrown.
    struct Stray final : TimerCommandBase {
        // A null source is replaced by "Unknown".
        Stray() : TimerCommandBase(nullptr) {}
        std::string ToString() const override { return "Stray"; }
    };
    Stray stray;
    EXPECT_EQ(stray.Source(), "Unknown");
    screen.presenter.HandleCommand(static_cast<const ITimerCommand&>(stray));
    EXPECT_TRUE(screen.view.notifications.back().first.starts_with("Error: Unknown command type: "));

    // Disposal is final: Initialize throws from then on, and the ten remaining players' timers
    // leave the manager.
    screen.presenter.Dispose();
    EXPECT_THROW(screen.presenter.Initialize(&screen.view), ObjectDisposedError);
    EXPECT_EQ(TimerManager::Instance()->ActiveTimerCount(), 0) << "every timer goes back";
}

}  // namespace
}  // namespace atrium::timers

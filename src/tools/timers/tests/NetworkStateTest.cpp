#include <gmock/gmock.h>

#include "platform/relay/View.h"
#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/network/NetworkTimerState.h"
#include "tools/timers/network/PhotonTimerManager.h"
#include "tools/timers/network/PhotonTimerSync.h"

namespace atrium::timers {
namespace {

using namespace test;
using Phase = NetworkTimerPhase;

// Builds the state of a countdown, mode 0. `paused` is the time elapsed when it halted, not the
// length of a pause. Fields not named here, such as configuredTime, keep their defaults, and the
// named ones must stay in the order the struct declares them.
NetworkTimerState Countdown(TimerState state, float initial, double start, float paused, uint8_t flags = 0) {
    return {.state = uint8_t(state),
            .mode = 0,
            .flags = flags,
            .initialTime = initial,
            .networkStartTime = start,
            .pausedDuration = paused};
}

TEST(NetworkTimerState, GivesTheTimeToShowAtARoomTime) {
    struct Case {
        NetworkTimerState state;
        double now;
        float shown;
    };
    const uint8_t finished = NetworkTimerState::FLAG_FINISHED;
    NetworkTimerState stopwatch = Countdown(TimerState::Running, 0, 100, 0);
    // Mode 1 makes it a stopwatch, which counts up from its start instead of down from
    // initialTime.
    stopwatch.mode = 1;
    NetworkTimerState stoppedStopwatch = Countdown(TimerState::Stopped, 0, 50, 42);
    stoppedStopwatch.mode = 1;
    // A running countdown shows initial minus (now minus start): 60 - 30.5 = 29.5, and never less
    // than 0. A halted one ignores the room time and uses the elapsed part, 60 - 12 = 48 even at
    // 5000. A running stopwatch shows 112.25 - 100 = 12.25, a stopped one its elapsed 42.
    const Case cases[] = {
        {Countdown(TimerState::Running, 60, 100, 0), 130.5, 29.5f},
        {Countdown(TimerState::Running, 60, 100, 0), 200, 0},
        {Countdown(TimerState::Paused, 60, 100, 12), 5000, 48},
        {Countdown(TimerState::Expired, 60, 100, 0), 130, 0},
        // A stop keeps the time where it halted, for everybody; at the end it shows 0.
        {Countdown(TimerState::Stopped, 60, 100, 12), 5000, 48},
        {Countdown(TimerState::Stopped, 60, 100, 0), 5000, 60},
        {Countdown(TimerState::Stopped, 60, 100, 60, finished), 5000, 0},
        {stopwatch, 112.25, 12.25f},
        {stoppedStopwatch, 5000, 42},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.state.CalculateCurrentTime(c.now), c.shown, 1e-4) << c.state.ToString();
}

TEST(NetworkTimerState, SnapshotsATimerAndTellsWhatChanged) {
    Stage stage;
    auto countdown = TimerManager::Instance()->CreateCountdownTimer(60.f);
    countdown->Start();
    stage.Run(10s);
    countdown->Stop();
    // Ten seconds have run when the snapshot is taken at room time 1000, so the start is dated
    // back to 990 and the elapsed part is 10. Any later room time then gives 60 - 10 = 50. The
    // tolerances allow for time passing in whole frames.
    NetworkTimerState state = NetworkTimerState::FromTimer(*countdown, 0, 1000);
    EXPECT_EQ(state.State(), TimerState::Stopped);
    EXPECT_NEAR(state.pausedDuration, 10, 0.05);
    EXPECT_NEAR(state.networkStartTime, 990, 0.05);
    EXPECT_FLOAT_EQ(state.configuredTime, 60);
    EXPECT_NEAR(state.CalculateCurrentTime(1234), 50, 0.05);

    NetworkTimerState moved = state;
    // A shifted start alone does not count as a change. The initial time has some slack too: one
    // second more passes unnoticed, one and a half does not.
    moved.networkStartTime += 7;
    EXPECT_FALSE(moved.HasSignificantChange(state));
    moved.initialTime = 61;
    EXPECT_FALSE(moved.HasSignificantChange(state));
    moved.initialTime = 61.5f;
    EXPECT_TRUE(moved.HasSignificantChange(state));
    EXPECT_EQ(Countdown(TimerState::Paused, 60, 0, 0, 3).ToString(),
              "NetworkTimerState[State:Paused, Mode:0, Initial:60.0s, Flags:00000011]");
    NetworkTimerState broken = state;
    broken.initialTime = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(broken.IsFinite());
    // A timer cannot hold times this long: applied, they threw half-way.
    EXPECT_TRUE(state.IsInRange(1234));
    EXPECT_FALSE(broken.IsInRange(1234));
    // Each duration is spoiled alone, so a missing check on one cannot hide behind another. 1e30
    // is finite, so a test for infinity would not stop it.
    for (float NetworkTimerState::* time :
         {&NetworkTimerState::initialTime, &NetworkTimerState::pausedDuration, &NetworkTimerState::configuredTime}) {
        NetworkTimerState boastful = state;
        boastful.*time = 1e30f;
        EXPECT_FALSE(boastful.IsInRange(1234));
    }
    NetworkTimerState ancient = state;
    // The durations are fine here, but the time elapsed since such a start would be far too long,
    // so the start has to be judged against the given room time.
    ancient.networkStartTime = -1e300;
    EXPECT_FALSE(ancient.IsInRange(1234));
}

TEST(NetworkTimerPhaseHelper, PicksThePhaseAndItsRate) {
    struct Case {
        TimerState state;
        float remaining;
        Phase phase;
        float rate;
    };
    const NetworkSyncConfig config;
    // The limits belong to the later phase: 30.01 is still Active and exactly 30 is Warning. Only
    // a running timer is sorted by its remaining time, and at 0 it counts as Finished even before
    // its state says so. The rate falls from 0.5 to 0.1 as the end nears and is 2 when nothing is
    // ticking.
    for (const Case& c :
         {Case{TimerState::Running, 30.01f, Phase::Active, 0.5f}, Case{TimerState::Running, 30, Phase::Warning, 0.3f},
          Case{TimerState::Running, 8, Phase::Critical, 0.1f}, Case{TimerState::Running, 5, Phase::Final, 0.1f},
          Case{TimerState::Running, 0, Phase::Finished, 2}, Case{TimerState::Paused, 20, Phase::Paused, 2},
          Case{TimerState::Expired, 0, Phase::Finished, 2}, Case{TimerState::Stopped, 20, Phase::Inactive, 2}}) {
        const Phase phase = NetworkTimerPhaseHelper::GetPhase(c.state, c.remaining);
        EXPECT_EQ(phase, c.phase) << c.remaining;
        EXPECT_FLOAT_EQ(NetworkTimerPhaseHelper::GetSendRate(phase, config), c.rate) << c.remaining;
    }
    // The phase goes into the upper bits and must leave the flags below it alone: 0011 stays, 0010
    // is written above it.
    const uint8_t flags = NetworkTimerPhaseHelper::EncodePhaseToFlags(Phase::Critical, 0b0000'0011);
    EXPECT_EQ(flags, 0b0010'0011);
    EXPECT_EQ(NetworkTimerPhaseHelper::DecodePhaseFromFlags(flags), Phase::Critical);
    EXPECT_EQ(NetworkTimerPhaseHelper::GetPhaseDescription(Phase::Final), "Final Seconds");
    // A number that names no phase still gets a text, so a description can be printed for whatever
    // value was received.
    EXPECT_EQ(NetworkTimerPhaseHelper::GetPhaseDescription(Phase(9)), "Unknown");
}

TEST(TimerStateApplier, MovesALocalTimerToTheMastersState) {
    Stage stage;
    Ref<TimerManager> manager = TimerManager::Instance();
    const NetworkSyncConfig smooth;
    NetworkSyncConfig exact;
    exact.enableInterpolation = false;

    // A stopped countdown starts, and takes the master's time when it is off by more than the threshold.
    auto countdown = manager->CreateCountdownTimer(60.f);
    // At room time 110 the master has 60 - 10 = 50 s left, while the new timer stands at 60.
    TimerStateApplier::ApplyState(countdown.get(), Countdown(TimerState::Running, 60, 100, 0), 110, &smooth);
    EXPECT_EQ(countdown->State(), TimerState::Running);
    EXPECT_NEAR(countdown->RemainingTime(), 50, 1e-3);
    // The master is now at 49.7. No frame runs between these calls, so the local timer still
    // stands at 50 and the gap is 0.3 s. With interpolation it is left alone; the exact settings
    // below take it over at once.
    TimerStateApplier::ApplyState(countdown.get(), Countdown(TimerState::Running, 60, 100, 0), 110.3, &smooth);
    EXPECT_NEAR(countdown->RemainingTime(), 50, 1e-3) << "a small step is left to the smoothing";
    TimerStateApplier::ApplyState(countdown.get(), Countdown(TimerState::Running, 60, 100, 0), 110.3, &exact);
    EXPECT_NEAR(countdown->RemainingTime(), 49.7, 1e-3);

    // A paused state starts and pauses a stopped timer.
    auto other = manager->CreateCountdownTimer(60.f);
    // Works without settings as well. The time left is 60 - 12 = 48, whatever the room time of
    // 500.
    TimerStateApplier::ApplyState(other.get(), Countdown(TimerState::Paused, 60, 100, 12), 500, nullptr);
    EXPECT_EQ(other->State(), TimerState::Paused);
    EXPECT_NEAR(other->RemainingTime(), 48, 1e-3);

    // A countdown that comes to an expired state ends at zero without its alarm; a running one rings on its own.
    auto late = manager->CreateCountdownTimer(60.f);
    Object listener;
    // One counter serves the countdowns from here on, so the later checks also notice a ring from
    // a timer that should stay silent.
    int rings = 0;
    late->OnAlarm.Add(&listener, [&] { ++rings; });
    TimerStateApplier::ApplyState(late.get(), Countdown(TimerState::Expired, 60, 100, 0), 500, &smooth);
    EXPECT_EQ(late->State(), TimerState::Expired);
    EXPECT_EQ(late->RemainingTime(), 0);
    auto ticking = manager->CreateCountdownTimer(60.f);
    ticking->OnAlarm.Add(&listener, [&] { ++rings; });
    // Room time 159.9 leaves 0.1 s, so this one is still running when the expired state reaches
    // it.
    TimerStateApplier::ApplyState(ticking.get(), Countdown(TimerState::Running, 60, 100, 0), 159.9, &exact);
    TimerStateApplier::ApplyState(ticking.get(), Countdown(TimerState::Expired, 60, 100, 0), 160, &exact);
    // The count is read after a frame, so that a ring raised only on the next update is included.
    stage.Step();
    EXPECT_EQ(ticking->State(), TimerState::Expired);
    EXPECT_EQ(rings, 1);

    // One that ran out here, or that the master stopped at its end, takes up the master's state and time when the
    // master's was paused, even at its very end, or started again.
    struct AfterTheEnd {
        TimerState master;
        float paused, remaining;
    };
    // Both ways of ending are combined with three states of the master, six runs in all. The 8.3 s
    // left come from 60 - 51.7 when paused and from 60 - (151.7 - 100) when running. Paused with
    // 60 elapsed leaves 0, and the timer must then still say Paused and not Expired.
    for (const NetworkTimerState& halted :
         {Countdown(TimerState::Expired, 60, 100, 0),
          Countdown(TimerState::Stopped, 60, 100, 60, NetworkTimerState::FLAG_FINISHED)}) {
        for (const auto& [master, paused, remaining] :
             {AfterTheEnd{TimerState::Paused, 51.7f, 8.3f}, AfterTheEnd{TimerState::Paused, 60, 0},
              AfterTheEnd{TimerState::Running, 0, 8.3f}}) {
            const std::string what =
                fmt::format("{} to {} at {}", EnumName(halted.State()), EnumName(master), remaining);
            auto ranOut = manager->CreateCountdownTimer(60.f);
            ranOut->OnAlarm.Add(&listener, [&] { ++rings; });
            TimerStateApplier::ApplyState(ranOut.get(), halted, 500, &smooth);
            // Asserted and not merely expected: without a countdown that really ended, the checks
            // after the next state would prove nothing.
            ASSERT_EQ(ranOut->State(), halted.State()) << what;
            ASSERT_EQ(ranOut->RemainingTime(), 0) << what;
            TimerStateApplier::ApplyState(ranOut.get(), Countdown(master, 60, 100, paused), 151.7, &smooth);
            EXPECT_EQ(ranOut->State(), master) << what;
            EXPECT_NEAR(ranOut->RemainingTime(), remaining, 1e-3) << what;
        }
    }
    stage.Step();
    EXPECT_EQ(rings, 1) << "a countdown that takes up the master's time does not ring again";

    // Small deviations of a stopwatch stay.
    auto stopwatch = manager->CreateStopwatchTimer();
    NetworkTimerState running = Countdown(TimerState::Running, 0, 100, 0);
    running.mode = 1;
    TimerStateApplier::ApplyState(stopwatch.get(), running, 110, &exact);
    EXPECT_NEAR(stopwatch->TotalTime(), 10, 1e-3);
    // The master's stopwatch is at 110 - 100 = 10. A lead of 0.4 s is kept even with interpolation
    // off, while 0.6 s is set back to 10, so the limit lies between the two.
    stopwatch->SetElapsedTime(10.4f);
    TimerStateApplier::ApplyState(stopwatch.get(), running, 110, &exact);
    EXPECT_NEAR(stopwatch->TotalTime(), 10.4, 1e-3);
    stopwatch->SetElapsedTime(10.6f);
    TimerStateApplier::ApplyState(stopwatch.get(), running, 110, &exact);
    EXPECT_NEAR(stopwatch->TotalTime(), 10, 1e-3);
}

}  // namespace
}  // namespace atrium::timers

namespace atrium::timers {
namespace {

/// A sync that only counts what it is told.
class CountingSync : public scene::Component, public INetworkTimerSync {
public:
    bool HasAuthority() const override { return false; }
    bool IsNetworkActive() const override { return true; }
    NetworkTimerState CurrentNetworkState() const override { return {}; }
    float CurrentSendRate() const override { return 0.5f; }
    bool IsWaitingForSync() const override { return waiting; }
    void Initialize(scene::Component*) override {}
    void StartSync() override { ++started; }
    void StopSync() override { ++stopped; }
    void ForceNetworkUpdate() override {}
    void ApplyNetworkState(const NetworkTimerState&, double) override {}
    NetworkTimerState GetLocalState() const override { return {}; }
    void SetSendRate(float) override {}
    void HandleAuthorityChange(bool) override {}
    void SendCommand(TimerCommand, int) override {}
    void Configure(const NetworkSyncConfig&) override {}
    std::string GetNetworkDebugInfo() const override { return "counting"; }

    // Starts out waiting, so a registered timer does not count as synchronized until the test
    // clears this.
    bool waiting = true;
    int started = 0, stopped = 0;
};

TEST(PhotonTimerManager, KeepsOneSyncForEachName) {
    Stage stage;
    Ref<PhotonTimerManager> manager = PhotonTimerManager::Instance();
    EXPECT_EQ(PhotonTimerManager::Instance(), manager);
    scene::Node& node = scene::Node::Create("Syncs");
    auto& first = node.Add<CountingSync>();
    auto& second = node.Add<CountingSync>();

    // An empty name is refused with a log message, and the status further down counts only the one
    // timer.
    manager->RegisterTimer("", &first);
    EXPECT_TRUE(stage.log.Has("PhotonTimerManager: Timer name cannot be empty"));
    manager->RegisterTimer("Egg", &first);
    // The later sync takes over the name. The one it replaces is not stopped by this, as its count
    // of 0 shows at the end, so stopping it is left to whoever holds it.
    manager->RegisterTimer("Egg", &second);
    EXPECT_TRUE(stage.log.Has("PhotonTimerManager: Timer 'Egg' already registered, replacing"));
    EXPECT_EQ(manager->GetTimer("Egg"), &second);
    EXPECT_FALSE(manager->IsTimerSynchronized("Egg"));
    second.waiting = false;
    EXPECT_TRUE(manager->IsTimerSynchronized("Egg"));
    EXPECT_THAT(manager->GetStatus(), testing::HasSubstr("Registered Timers: 1\n  - Egg: counting\n"));

    // Removing a name stops the sync that holds it at that moment and then forgets it; a lookup
    // afterwards gives null.
    manager->UnregisterTimer("Egg");
    EXPECT_EQ(second.stopped, 1);
    EXPECT_EQ(first.stopped, 0);
    EXPECT_FALSE(manager->GetTimer("Egg"));

    scene::Node& tool = scene::Node::Create("Tool");
    // Adds the network view the sync needs to the node and registers the sync under the given
    // name, so no separate call to RegisterTimer is made.
    Ref<PhotonTimerSync> sync = PhotonTimerManager::CreateNetworkedTimer(tool, "Tool");
    EXPECT_TRUE(tool.Get<relay::View>());
    EXPECT_EQ(manager->GetTimer("Tool"), sync.Get());
}

}  // namespace
}  // namespace atrium::timers

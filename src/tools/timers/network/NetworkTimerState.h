#pragma once

#include <cstdint>
#include <string>

#include "tools/timers/core/Timer.h"

namespace atrium::timers {

/// What a client asks the master to do with a timer tool. The payload is seconds for `SetTime`, the mode for
/// `SetMode`, and 0 otherwise.
enum class TimerCommand : uint8_t { Play = 0, Pause = 1, Stop = 2, Reset = 3, SetTime = 4, SetMode = 5 };
ATRIUM_ENUM_NAMES(TimerCommand, Play, Pause, Stop, Reset, SetTime, SetMode)

/// How near a countdown is to its end, which sets how often the master tells the room.
enum class NetworkTimerPhase : uint8_t {
    Inactive = 0,
    Starting = 1,
    Active = 2,
    Warning = 3,
    Critical = 4,
    Final = 5,
    Finished = 6,
    Paused = 7
};
ATRIUM_ENUM_NAMES(NetworkTimerPhase, Inactive, Starting, Active, Warning, Critical, Final, Finished, Paused)

/// The settings of one timer sync.
class NetworkSyncConfig {
public:
    static NetworkSyncConfig Default() { return {}; }

    float normalSendRate = 0.5f;
    float warningSendRate = 0.3f;
    float criticalSendRate = 0.1f;
    float inactiveSendRate = 2.0f;
    /// The largest deviation that is not corrected at once.
    float snapThreshold = 0.5f;
    bool enableInterpolation = true;
    // Carried, without effect: a running state is always evaluated at the room's time now.
    bool enableExtrapolation = true;
    float maxExtrapolationTime = 1.0f;
    bool enableDebugLogging = false;
    float lateJoinerBoostDuration = 10.0f;
    float lateJoinerBoostRate = 0.2f;
};

/// The master's snapshot of a timer, on the room's server clock. A copy, never shared.
struct NetworkTimerState {
    static constexpr uint8_t FLAG_WARNING = 1;
    static constexpr uint8_t FLAG_CRITICAL = 2;
    static constexpr uint8_t FLAG_FINISHED = 4;

    uint8_t state = 0;
    /// 0 counts down; every other mode counts up.
    uint8_t mode = 0;
    /// Warning, critical and finished bits, and the phase in bits 3 to 5.
    uint8_t flags = 0;
    float initialTime = 0;
    /// The room time at which the elapsed time was 0.
    double networkStartTime = 0;
    /// The elapsed seconds of a paused or stopped timer; 0 while it runs.
    float pausedDuration = 0;
    float configuredTime = 0;

    TimerState State() const { return TimerState(state); }
    bool IsWarningTriggered() const { return flags & FLAG_WARNING; }
    bool IsCriticalPhase() const { return flags & FLAG_CRITICAL; }
    bool IsFinished() const { return flags & FLAG_FINISHED; }
    void SetFlag(uint8_t flag, bool value) { flags = value ? uint8_t(flags | flag) : uint8_t(flags & ~flag); }
    /// Every number is finite: a state that is not is dropped before anything changes.
    bool IsFinite() const;
    /// The longest time that a state may give, some thirty years: a timer cannot hold a much longer one.
    static constexpr double kLongestSeconds = 1e9;
    /// Finite, and no time longer than `kLongestSeconds`, its start counted from that room time too.
    bool IsInRange(double networkTime) const;

    /// The time to show at a room time: remaining seconds in mode 0, elapsed seconds otherwise.
    float CalculateCurrentTime(double currentNetworkTime) const;
    static NetworkTimerState FromTimer(const Timer& timer, int mode, double currentNetworkTime);
    /// State, flags or mode differ, or the initial time moved by more than a second.
    bool HasSignificantChange(const NetworkTimerState& other) const;
    std::string ToString() const;

    bool operator==(const NetworkTimerState&) const = default;
};

struct NetworkTimerPhaseHelper {
    struct PhaseThresholds {
        float WarningThreshold = 30;
        float CriticalThreshold = 10;
        float FinalThreshold = 5;
        static PhaseThresholds Default() { return {}; }
    };

    /// A timer that is no countdown is given 0 remaining by its caller.
    static NetworkTimerPhase GetPhase(TimerState state, float remainingTime,
                                      PhaseThresholds thresholds = PhaseThresholds::Default());
    static float GetSendRate(NetworkTimerPhase phase, const NetworkSyncConfig& config);
    static bool RequiresImmediateUpdate(NetworkTimerPhase previousPhase, NetworkTimerPhase currentPhase) {
        return previousPhase != currentPhase;
    }
    static uint8_t EncodePhaseToFlags(NetworkTimerPhase phase, uint8_t flags) {
        return uint8_t((uint8_t(phase) << 3) | (flags & 7));
    }
    static NetworkTimerPhase DecodePhaseFromFlags(uint8_t flags) { return NetworkTimerPhase((flags >> 3) & 7); }
    static std::string GetPhaseDescription(NetworkTimerPhase phase);
};

struct NetworkTimerHelper {
    static float GetDynamicSendRate(const NetworkTimerState& state, float remainingTime);
    static bool RequiresImmediateUpdate(const NetworkTimerState& current, const NetworkTimerState& previous) {
        return current.HasSignificantChange(previous);
    }
};

/// Moves a local timer to a received snapshot: its state first, then its time where it is off by more than the
/// threshold.
struct TimerStateApplier {
    /// Without a config it always snaps, with a threshold of 0.5 s.
    static void ApplyState(Timer* timer, const NetworkTimerState& state, double networkTime,
                           const NetworkSyncConfig* syncConfig);

private:
    static void _transition(Timer& timer, TimerState target);
};

}  // namespace atrium::timers

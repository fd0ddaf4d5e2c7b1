/*
 * Turns a timer into a snapshot that a client can evaluate at a given room time, and moves a local
 * timer to such a snapshot. A running timer travels as the room time at which its elapsed time was
 * 0, so the time to show follows from the clock; a paused or stopped one carries its elapsed
 * seconds instead. The phase helpers turn state and remaining time into a phase, and a phase into
 * a send rate from the config.
 */
#include "tools/timers/network/NetworkTimerState.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "tools/timers/core/TimerTypes.h"

namespace atrium::timers {

bool NetworkTimerState::IsFinite() const {
    return std::isfinite(initialTime) && std::isfinite(networkStartTime) && std::isfinite(pausedDuration) &&
           std::isfinite(configuredTime);
}

bool NetworkTimerState::IsInRange(double networkTime) const {
    // For the start it is the distance from the room time that must fit, not the start itself,
    // because the elapsed time is computed from that distance.
    const auto fits = [](double seconds) { return std::abs(seconds) <= kLongestSeconds; };
    return IsFinite() && std::isfinite(networkTime) && fits(initialTime) && fits(pausedDuration) &&
           fits(configuredTime) && fits(networkTime - networkStartTime);
}

float NetworkTimerState::CalculateCurrentTime(double currentNetworkTime) const {
    const bool countsDown = mode == 0;
    switch (State()) {
        // A 300 s countdown paused after 120 s shows 180; a timer that counts up shows the 120.
        case TimerState::Paused: return countsDown ? std::max(0.f, initialTime - pausedDuration) : pausedDuration;
        case TimerState::Expired: return countsDown ? 0 : initialTime;
        case TimerState::Stopped:
            // A stop keeps the elapsed time, as a pause does: everybody shows where the master's timer halted.
            if (countsDown) return IsFinished() ? 0 : std::max(0.f, initialTime - pausedDuration);
            return pausedDuration;
        default: {
            // The subtraction is done in double and only its small result becomes a float, which
            // at a room time of 1,000,000 s could step by no less than 0.0625 s. With a start of
            // 1000 and a room time of 1120, 120 s have elapsed, and a 300 s countdown shows 180.
            float elapsed = float(currentNetworkTime - networkStartTime - double(pausedDuration));
            return countsDown ? std::max(0.f, initialTime - elapsed) : elapsed;
        }
    }
}

NetworkTimerState NetworkTimerState::FromTimer(const Timer& timer, int mode, double currentNetworkTime) {
    NetworkTimerState snapshot;
    snapshot.state = uint8_t(timer.State());
    snapshot.mode = uint8_t(mode);
    // For a timer that is no countdown both times stay 0. The flags stay 0 for either kind.
    if (auto* countdown = dynamic_cast<const CountdownTimer*>(&timer)) {
        snapshot.initialTime = float(countdown->InitialTime().TotalSeconds());
        snapshot.configuredTime = float(countdown->ConfiguredTime().TotalSeconds());
    }
    const double elapsed = timer.PreciseElapsedSeconds();
    if (timer.State() == TimerState::Paused || timer.State() == TimerState::Stopped) {
        snapshot.pausedDuration = float(elapsed);
    }
    // Elapsed time is rounded to float here just as in `pausedDuration`, so both fields describe
    // the same value. At room time 1000 with 12.5 s elapsed, the start is 987.5.
    snapshot.networkStartTime = currentNetworkTime - double(float(elapsed));
    return snapshot;
}

bool NetworkTimerState::HasSignificantChange(const NetworkTimerState& other) const {
    // An initial time that goes from 300 to 301 is no significant change, to 301.5 it is. A
    // difference in the start, paused or configured time alone returns false.
    return state != other.state || flags != other.flags || mode != other.mode ||
           std::abs(initialTime - other.initialTime) > 1.0f;
}

std::string NetworkTimerState::ToString() const {
    // The flags print as eight binary digits, highest bit first: the warning and finished bits
    // alone read 00000101.
    return fmt::format("NetworkTimerState[State:{}, Mode:{}, Initial:{:.1f}s, ", EnumName(State()), mode, initialTime) +
           "Flags:" + std::bitset<8>(flags).to_string() + "]";
}

NetworkTimerPhase NetworkTimerPhaseHelper::GetPhase(TimerState state, float remainingTime, PhaseThresholds thresholds) {
    switch (state) {
        case TimerState::Running:
            // The limits are tested from the smallest up, so the first match is the nearest to the
            // end. With the default thresholds 4 s is Final, 5 still Final, 8 Critical, 20 Warning
            // and 31 Active.
            if (remainingTime <= 0) return NetworkTimerPhase::Finished;
            if (remainingTime <= thresholds.FinalThreshold) return NetworkTimerPhase::Final;
            if (remainingTime <= thresholds.CriticalThreshold) return NetworkTimerPhase::Critical;
            if (remainingTime <= thresholds.WarningThreshold) return NetworkTimerPhase::Warning;
            return NetworkTimerPhase::Active;
        case TimerState::Paused: return NetworkTimerPhase::Paused;
        case TimerState::Expired: return NetworkTimerPhase::Finished;
        default: return NetworkTimerPhase::Inactive;
    }
}

float NetworkTimerPhaseHelper::GetSendRate(NetworkTimerPhase phase, const NetworkSyncConfig& config) {
    switch (phase) {
        case NetworkTimerPhase::Starting:
        case NetworkTimerPhase::Critical:
        case NetworkTimerPhase::Final: return config.criticalSendRate;
        case NetworkTimerPhase::Active: return config.normalSendRate;
        case NetworkTimerPhase::Warning: return config.warningSendRate;
        case NetworkTimerPhase::Inactive:
        case NetworkTimerPhase::Finished:
        case NetworkTimerPhase::Paused: return config.inactiveSendRate;
    }
    // Reached only with a number that names no phase. A phase decoded from flags has three bits, 0
    // to 7, and so is always one of the cases above.
    return config.normalSendRate;
}

std::string NetworkTimerPhaseHelper::GetPhaseDescription(NetworkTimerPhase phase) {
    switch (phase) {
        case NetworkTimerPhase::Inactive: return "Inactive";
        case NetworkTimerPhase::Starting: return "Starting";
        case NetworkTimerPhase::Active: return "Active";
        case NetworkTimerPhase::Warning: return "Warning";
        case NetworkTimerPhase::Critical: return "Critical";
        case NetworkTimerPhase::Final: return "Final Seconds";
        case NetworkTimerPhase::Finished: return "Finished";
        case NetworkTimerPhase::Paused: return "Paused";
    }
    return "Unknown";
}

float NetworkTimerHelper::GetDynamicSendRate(const NetworkTimerState& state, float remainingTime) {
    if (state.State() == TimerState::Stopped || state.State() == TimerState::Paused) return 2.0f;
    // These steps are fixed and take no config: 4 s left gives 0.1, 8 gives 0.2, 20 gives 0.3 and
    // 45 falls through to 0.5, as do an expired timer and a running one that counts up.
    if (state.State() == TimerState::Running && state.mode == 0) {
        if (remainingTime <= 5) return 0.1f;
        if (remainingTime <= 10) return 0.2f;
        if (remainingTime <= 30) return 0.3f;
    }
    return 0.5f;
}

void TimerStateApplier::ApplyState(Timer* timer, const NetworkTimerState& state, double networkTime,
                                   const NetworkSyncConfig* syncConfig) {
    if (!timer) return;
    // Depends on the snapshot and the room time alone, so the steps below cannot shift it.
    const float target = state.CalculateCurrentTime(networkTime);
    auto* countdown = dynamic_cast<CountdownTimer*>(timer);
    const bool halted = timer->State() == TimerState::Stopped || timer->State() == TimerState::Expired;
    if (countdown && halted && state.State() == TimerState::Paused) {
        // A halted countdown goes to a pause by a start, which one that ran out here refuses, and the master's pause
        // may have come at its very end, with nothing left: it stands paused at the master's time whatever it showed.
        countdown->PauseAt(target);
    } else if (countdown && state.State() == TimerState::Running &&
               (timer->State() == TimerState::Expired ||
                (timer->State() == TimerState::Stopped && countdown->IsExpired()))) {
        // A countdown that ran out here while the master's runs again, as when the master's pause was lost on the
        // way, takes up the master's time again: an expired countdown would not start.
        countdown->Reset();
        countdown->SetRemainingTime(target);
    }
    // The state changes before the time is compared, so that the correction below has the last
    // word over whatever time the transition left in the timer.
    _transition(*timer, state.State());
    // With interpolation on, a small deviation of a countdown is left to run: at a threshold of
    // 0.5 and a target of 120, a local 120.3 stays and 120.7 is set to 120.
    const bool snapAlways = !syncConfig || !syncConfig->enableInterpolation;
    const float threshold = syncConfig ? syncConfig->snapThreshold : 0.5f;
    if (countdown) {
        if (snapAlways || std::abs(countdown->RemainingTime() - target) > threshold) {
            countdown->SetRemainingTime(target);
        }
    } else if (auto* stopwatch = dynamic_cast<StopwatchTimer*>(timer)) {
        // A stopwatch goes by the threshold in every case; `snapAlways` concerns countdowns only.
        if (std::abs(stopwatch->PreciseElapsedSeconds() - double(target)) > threshold) {
            stopwatch->SetElapsedTime(target);
        }
    }
}

void TimerStateApplier::_transition(Timer& timer, TimerState target) {
    const TimerState current = timer.State();
    // Snapshots repeat the same state many times over a timer's run; only a change may start,
    // pause or reset it.
    if (current == target) return;
    switch (target) {
        // The master's halted time is not set here: `ApplyState` compares and corrects it after
        // the reset.
        case TimerState::Stopped: timer.Reset(); break;
        case TimerState::Running: timer.Start(); break;
        case TimerState::Paused:
            // A stopped timer is started first so that there is a run to pause. Countdowns that
            // are halted have been through `PauseAt` before this.
            if (current == TimerState::Stopped) {
                timer.Start();
                timer.Pause();
            } else if (current == TimerState::Running) {
                timer.Pause();
            }
            break;
        case TimerState::Expired:
            // A running countdown reaches its end on its own, and rings there; any other takes the end silently.
            if (auto* countdown = dynamic_cast<CountdownTimer*>(&timer); countdown && current != TimerState::Running)
                countdown->EndAsExpired();
            break;
        default: break;
    }
}

}  // namespace atrium::timers

/*
 * Adds a list of laps to the stopwatch. Each lap is measured from a mark, the elapsed time at the
 * lap before or at the start of the run, and recording a lap moves that mark. Statistics and texts
 * are worked out from the list on each call, so nothing has to be kept in step. Reset empties the
 * list, whereas a stop and a new start keep the laps and move only the mark.
 */
#include <algorithm>

#include "tools/timers/core/TimerEvents.h"
#include "tools/timers/core/TimerTypes.h"

namespace atrium::timers {

LapTimeData::LapTimeData(int32_t lapNumber, TimeSpan lapTime, TimeSpan totalTime)
    : LapNumber(lapNumber), LapTime(lapTime), TotalTime(totalTime), Timestamp(Time::LocalNow()) {}

LapTimer::LapTimer(std::string name) : StopwatchTimer(std::move(name), "LapTimer") {}

float LapTimer::CurrentLapTime() const {
    return float((PreciseElapsed() - _lastLapTime).TotalSeconds());
}

void LapTimer::RecordLap() {
    // A paused timer is refused as well, and the list and the mark stay unchanged.
    if (State() != TimerState::Running) {
        Log::Warning("LapTimer {}: Cannot record lap when timer is not running", TimerName());
        return;
    }
    // One reading serves as the total, the end of this lap and the start of the next, so no time
    // is lost between laps: totals of 10 and 25.5 s give laps of 10 and 15.5 s.
    TimeSpan total = PreciseElapsed();
    LapTimeData lap(LapCount() + 1, total - _lastLapTime, total);
    _lapTimes.push_back(lap);
    // The list and the mark are both up to date before any handler runs, so a handler that reads
    // the timer sees the new lap. Handlers are given the local record, which stays valid even if
    // one of them calls Reset.
    _lastLapTime = total;
    if (OnLapRecorded.HasSubscribers()) OnLapRecorded(lap);
    PublishTimerEvent({TimerEventType::LapRecorded, this, float(total.TotalSeconds()), lap});
    Log::Info("LapTimer {}: Lap {} recorded - {:.3f}s", TimerName(), lap.LapNumber, lap.LapTime.TotalSeconds());
}

std::optional<LapTimeData> LapTimer::GetLap(int lapNumber) const {
    for (const LapTimeData& lap : _lapTimes) {
        if (lap.LapNumber == lapNumber) return lap;
    }
    return std::nullopt;
}

std::optional<LapTimeData> LapTimer::GetFastestLap() const {
    if (_lapTimes.empty()) return std::nullopt;
    // min_element keeps the first of equals.
    return *std::min_element(_lapTimes.begin(), _lapTimes.end(),
                             [](const auto& a, const auto& b) { return a.LapTime < b.LapTime; });
}

std::optional<LapTimeData> LapTimer::GetSlowestLap() const {
    if (_lapTimes.empty()) return std::nullopt;
    const LapTimeData* slowest = &_lapTimes.front();
    for (const LapTimeData& lap : _lapTimes) {
        // The strict comparison keeps the first of equals, as the fastest lap does: 12, 15 and 15
        // s give the second lap.
        if (lap.LapTime > slowest->LapTime) slowest = &lap;
    }
    return *slowest;
}

LapStatistics LapTimer::GetStatistics() const {
    LapStatistics statistics;
    // The live elapsed time, which includes the unfinished lap, so it can exceed the sum of the
    // laps. It is filled in even when there are none.
    statistics.TotalTime = PreciseElapsed();
    if (_lapTimes.empty()) return statistics;
    statistics.TotalLaps = LapCount();
    // Rounded to the millisecond on the way: laps of 10, 10 and 11 s average 10.333 s.
    statistics.AverageLapTime = TimeSpan::FromSeconds(GetAverageLapTime());
    statistics.BestLapTime = TimeSpan::FromSeconds(GetFastestLapTime());
    statistics.WorstLapTime = TimeSpan::FromSeconds(GetSlowestLapTime());
    return statistics;
}

float LapTimer::GetAverageLapTime() const {
    // Without laps the average is 0, which also avoids dividing by zero.
    if (_lapTimes.empty()) return 0;
    double sum = 0;
    for (const LapTimeData& lap : _lapTimes) sum += lap.LapTime.TotalSeconds();
    return float(sum / double(_lapTimes.size()));
}

float LapTimer::GetFastestLapTime() const {
    auto lap = GetFastestLap();
    // Zero stands for no laps here; GetFastestLap tells the two cases apart.
    return lap ? float(lap->LapTime.TotalSeconds()) : 0.f;
}

float LapTimer::GetSlowestLapTime() const {
    auto lap = GetSlowestLap();
    return lap ? float(lap->LapTime.TotalSeconds()) : 0.f;
}

std::string LapTimer::FormatCurrentLapTime() const {
    return FormatTime(CurrentLapTime());
}

std::string LapTimer::FormatLapTime(int lapNumber) const {
    auto lap = GetLap(lapNumber);
    return lap ? FormatTime(float(lap->LapTime.TotalSeconds())) : std::string();
}

std::string LapTimer::GetStatusInfo() const {
    std::string text = StopwatchTimer::GetStatusInfo() + " | " + fmt::format("Laps: {}", LapCount());
    if (HasLaps()) {
        text += " | Avg: " + FormatTime(GetAverageLapTime());
        text += " | Best: " + FormatTime(GetFastestLapTime());
    }
    return text;
}

std::string LapTimer::GetDebugInfo() const {
    std::string text = StopwatchTimer::GetDebugInfo() + " | " +
                       fmt::format("Laps: {} | Current Lap: {:.3f}s", LapCount(), CurrentLapTime());
    if (HasLaps()) text += fmt::format(" | Avg: {:.3f}s | Best: {:.3f}s", GetAverageLapTime(), GetFastestLapTime());
    return text;
}

void LapTimer::LogAllLaps() const {
    Log::Info("=== {} - All Lap Times ===", TimerName());
    if (_lapTimes.empty()) {
        Log::Info("No laps recorded");
        return;
    }
    for (const LapTimeData& lap : _lapTimes) {
        Log::Info("Lap {}: {:.3f}s (Total: {:.3f}s)", lap.LapNumber, lap.LapTime.TotalSeconds(),
                  lap.TotalTime.TotalSeconds());
    }
    Log::Info("Statistics: Avg={:.3f}s | Best={:.3f}s | Worst={:.3f}s", GetAverageLapTime(), GetFastestLapTime(),
              GetSlowestLapTime());
}

void LapTimer::Start() {
    // Must be read before the base call, which changes the state. A resume from Paused keeps the
    // mark, so a lap may span a pause.
    bool restarts = State() == TimerState::Stopped || State() == TimerState::Expired;
    StopwatchTimer::Start();
    // A restart counts from zero again: the next lap is measured from here, not from the last run's lap.
    if (restarts && State() == TimerState::Running) _lastLapTime = PreciseElapsed();
}

void LapTimer::Reset() {
    // Laps and mark are cleared before the base Reset, so OnReset subscribers find no laps left.
    _lapTimes.clear();
    _lastLapTime = TimeSpan::Zero();
    Timer::Reset();
    Log::Info("LapTimer {}: Reset - all lap data cleared", TimerName());
}

}  // namespace atrium::timers

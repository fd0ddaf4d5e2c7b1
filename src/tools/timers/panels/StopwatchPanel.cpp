/*
 * Shows laps as rows in a list, with the running lap and the statistics around it. The laps come
 * either from a followed LapTimer, whose events add or clear rows, or in standalone mode from a
 * list the panel keeps itself. Both sources go through _addEntry, which makes the row, tints it
 * and drops the oldest one above the cap. The rows are only a view: statistics are worked out from
 * the source's laps, including those that no longer have a row. The running lap has no event and
 * is read again on every update.
 */
#include "tools/timers/panels/StopwatchPanel.h"

#include <fmt/format.h>

#include "platform/canvas/Canvas.h"
#include "tools/timers/display/Formats.h"

namespace atrium::timers {

namespace {

// Green and red at 30 %, the alpha too.
const Color kFastestTint = Color{0, 1, 0, 1} * 0.3f, kSlowestTint = Color{1, 0, 0, 1} * 0.3f;

void SetLabel(const Ref<canvas::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

// Mock laps carry no recording time, so they all get the same fixed timestamp.
LapTimeData MockLapData::ToLapTimeData() const {
    LapTimeData data(LapNumber, LapTime, TotalTime);
    data.Timestamp = DateTime::FromUnixSeconds(-62135596800.0);
    return data;
}

std::string StopwatchPanel::PanelId() const {
    return fmt::format("StopwatchPanel_{}", GetNode().Id());
}

// Missing references are only logged. _addEntry returns early without them, while the current lap
// and the statistics go on working.
void StopwatchPanel::OnCreate() {
    if (!lapListParent)
        Log::Warning("StopwatchPanel: lapListParent not assigned - lap display will be disabled ({})",
                     GetNode().Path());
    else if (!lapEntryPrefab)
        Log::Warning("StopwatchPanel: lapEntryPrefab not assigned - cannot display lap entries ({})", GetNode().Path());
}

// InitializeStandalone may have done the set-up already; a second one would clear the
// demonstration rows.
void StopwatchPanel::OnStart() {
    if (!_isInitialized) _setUp();
}

void StopwatchPanel::_setUp() {
    if (showStatistics)
        _updateStatistics();
    else
        _hideStatistics();
    _clearList();
    _isInitialized = true;
    Log::Info("StopwatchPanel initialized successfully");
}

void StopwatchPanel::OnUpdate() {
    _showCurrentLap();
}

// The timer can outlive the panel, so the handlers bound to `this` must be taken off it first.
void StopwatchPanel::OnDestroy() {
    _follow(false);
    _clearList();
}

// Also runs the base class's hook, which a direct call of AssignLapTimer skips.
void StopwatchPanel::AssignTimer(LapTimer* timer) {
    AssignLapTimer(timer);
    _onTimerAssigned(timer);
}

void StopwatchPanel::RemoveTimer() {
    AssignLapTimer(nullptr);
    _onTimerRemoved();
}

// Handlers come off the old timer before the reference changes, because _follow acts on whichever
// timer is stored. In the other order the old timer would keep calling this panel. Assigning the
// same timer again leaves it with one set of handlers.
void StopwatchPanel::AssignLapTimer(LapTimer* lapTimer) {
    _follow(false);
    _associatedLapTimer = lapTimer;
    if (!lapTimer) {
        _clearList();
        return;
    }
    _follow(true);
    _rebuildFromTimer();
}

void StopwatchPanel::_follow(bool follow) {
    LapTimer* timer = _associatedLapTimer.Get();
    if (!timer) return;
    if (follow) {
        timer->OnLapRecorded.Add(this, &StopwatchPanel::_onLapRecorded);
        timer->OnReset.Add(this, &StopwatchPanel::_onTimerReset);
    } else {
        timer->OnLapRecorded.Remove(this, &StopwatchPanel::_onLapRecorded);
        timer->OnReset.Remove(this, &StopwatchPanel::_onTimerReset);
    }
}

void StopwatchPanel::_onLapRecorded(const LapTimeData& lap) {
    _addEntry(lap);
    _updateStatistics();
    if (autoScrollToLatest && lapScrollRect) {
        // The new row has to be laid out before scrolling, or the position would refer to the
        // content's height without it. Vertical 0 is the bottom and 1 the top, as in ScrollToTop.
        canvas::ForceLayout();
        lapScrollRect->SetNormalizedPosition({0, 0});
    }
}

void StopwatchPanel::_onTimerReset() {
    _clearList();
    _updateStatistics();
}

void StopwatchPanel::RefreshPanel() {
    if (_isStandaloneMode)
        _rebuildStandalone();
    else
        _rebuildFromTimer();
    _updateStatistics();
}

// Makes rows only for the newest laps, oldest first.
void StopwatchPanel::_rebuildFromTimer() {
    _clearList();
    LapTimer* timer = _associatedLapTimer.Get();
    if (!timer) return;
    const std::vector<LapTimeData>& laps = timer->LapTimes();
    // With 12 laps and a cap of 10, `first` is 2 and the rows show indexes 2 to 11. The comparison
    // comes first because the subtraction is unsigned: 3 - 10 would wrap to a huge index.
    const size_t first = laps.size() > size_t(maxDisplayedLaps) ? laps.size() - size_t(maxDisplayedLaps) : 0;
    for (size_t i = first; i < laps.size(); ++i) _addEntry(laps[i]);
}

// Goes through every lap and leaves it to _addEntry to drop the oldest rows above the cap.
void StopwatchPanel::_rebuildStandalone() {
    _clearList();
    for (const MockLapData& lap : _standaloneLapData) _addEntry(lap.ToLapTimeData());
}

void StopwatchPanel::_clearList() {
    for (const Ref<scene::Node>& entry : _lapEntryObjects)
        if (entry) entry->Destroy();
    _lapEntryObjects.clear();
}

// Expects the labels in the order number, lap time, total. A template with fewer than three still
// gives a row, but its texts stay as built.
void StopwatchPanel::_addEntry(const LapTimeData& lap) {
    if (!lapListParent || !lapEntryPrefab) return;
    scene::Node& entry = scene::Instantiate(lapEntryPrefab, {.parent = lapListParent});
    _lapEntryObjects.push_back(entry);

    std::vector<Ref<canvas::Text>> labels = entry.GetAllInChildren<canvas::Text>(scene::Search::All);
    if (labels.size() >= 3) {
        labels[0]->SetText(fmt::format("Lap {}", lap.LapNumber));
        labels[1]->SetText(FormatHundredths(lap.LapTime.TotalSeconds()));
        labels[2]->SetText(FormatHundredths(lap.TotalTime.TotalSeconds()));
    }
    // Entries keep the tint they were made with; a rebuild tints them anew.
    LapTimer* timer = _associatedLapTimer.Get();
    // A single lap would be both fastest and slowest, so tinting starts at two. Laps are matched
    // by number, so among equal times only the one the timer names is tinted, and green wins if
    // both names fall on the same lap. With no timer assigned, rows stay untinted.
    if (Ref<canvas::Image> image = entry.Get<canvas::Image>(); image && timer && timer->LapCount() >= 2) {
        if (lap.LapNumber == timer->GetFastestLap()->LapNumber)
            image->color = kFastestTint;
        else if (lap.LapNumber == timer->GetSlowestLap()->LapNumber)
            image->color = kSlowestTint;
    }
    // One removal is enough, since each call adds one row: with a cap of 10, the eleventh row
    // pushes out the first.
    if (int(_lapEntryObjects.size()) > maxDisplayedLaps) {
        if (_lapEntryObjects.front()) _lapEntryObjects.front()->Destroy();
        _lapEntryObjects.erase(_lapEntryObjects.begin());
    }
}

// A timer that is not running shows dashes, even if it has a lap in progress.
void StopwatchPanel::_showCurrentLap() {
    if (!currentLapTimeText) return;
    std::string text = "Current: --:--";
    if (_isStandaloneMode) {
        if (_standaloneIsRunning) text = "Current: " + FormatHundredths(double(_standaloneCurrentLapTime));
    } else if (LapTimer* timer = _associatedLapTimer.Get(); timer && timer->State() == TimerState::Running) {
        text = "Current: " + FormatHundredths(double(timer->CurrentLapTime()));
    }
    // Runs on every update, so the label is set only when its text has changed.
    if (currentLapTimeText->text != text) currentLapTimeText->SetText(std::move(text));
}

void StopwatchPanel::_updateStatistics() {
    if (!showStatistics) return;
    if (_isStandaloneMode) {
        // Returns before front() and the division by the lap count, neither of which works on an
        // empty list.
        if (_standaloneLapData.empty()) return _showStatistics(0, std::nullopt);
        // Best and worst start from the first lap; a best that started at zero would stay there.
        TimeSpan sum, best = _standaloneLapData.front().LapTime, worst = best;
        for (const MockLapData& lap : _standaloneLapData) {
            sum += lap.LapTime;
            best = std::min(best, lap.LapTime);
            worst = std::max(worst, lap.LapTime);
        }
        // Divides whole ticks, so a fraction of a tick is dropped. The laps 30.5, 28.2 and 32.1
        // sum to 90.8 s and average about 30.27 s.
        const TimeSpan average = TimeSpan::FromTicks(sum.ticks / int64_t(_standaloneLapData.size()));
        return _showStatistics(int(_standaloneLapData.size()), std::array{average, best, worst});
    }
    LapTimer* timer = _associatedLapTimer.Get();
    if (!timer || timer->LapCount() == 0) return _showStatistics(timer ? timer->LapCount() : 0, std::nullopt);
    const LapStatistics statistics = timer->GetStatistics();
    _showStatistics(statistics.TotalLaps,
                    std::array{statistics.AverageLapTime, statistics.BestLapTime, statistics.WorstLapTime});
}

// The array holds average, best and worst in that order, matching the indexes below. Without it
// the three labels show dashes, so no laps cannot be mistaken for a time of zero.
void StopwatchPanel::_showStatistics(int laps, std::optional<std::array<TimeSpan, 3>> averageBestWorst) {
    SetLabel(totalLapsText, fmt::format("Laps: {}", laps));
    auto shown = [&](int i) {
        return averageBestWorst ? FormatHundredths((*averageBestWorst)[size_t(i)].TotalSeconds()) : "--:--";
    };
    SetLabel(averageLapText, "Avg: " + shown(0));
    SetLabel(bestLapText, "Best: " + shown(1));
    SetLabel(worstLapText, "Worst: " + shown(2));
}

std::array<Ref<canvas::Text>, 4> StopwatchPanel::_statisticsLabels() const {
    return {totalLapsText, averageLapText, bestLapText, worstLapText};
}

// Hides the labels' nodes; _updateStatistics returns early while statistics are off, so nothing
// writes to them either.
void StopwatchPanel::_hideStatistics() {
    for (const Ref<canvas::Text>& label : _statisticsLabels())
        if (label) label->GetNode().SetActive(false);
}

// The source keeps its laps, so RefreshPanel brings the rows back.
void StopwatchPanel::ClearLaps() {
    _clearList();
    _updateStatistics();
}

void StopwatchPanel::SetMaxDisplayedLaps(int maxLaps) {
    // Values below 1 become 1, so the cap always leaves room for the newest lap.
    maxDisplayedLaps = std::max(maxLaps, 1);
    _rebuildFromTimer();
}

void StopwatchPanel::ScrollToTop() {
    if (lapScrollRect) lapScrollRect->SetNormalizedPosition({0, 1});
}

void StopwatchPanel::InitializeStandalone() {
    _isStandaloneMode = true;
    // Set-up clears the list, so it must come before the laps are added. It also marks the panel
    // as initialized, which keeps a later OnStart from clearing them.
    if (!_isInitialized) _setUp();
    for (float seconds : {30.5f, 28.2f, 32.1f}) _addStandaloneLap(seconds);
}

// Numbers start at 1 and totals run on: laps of 30.5, 28.2 and 32.1 s get totals of 30.5, 58.7 and
// 90.8 s. The lap is stored before the statistics are updated, because they read the stored list.
void StopwatchPanel::_addStandaloneLap(float seconds) {
    MockLapData lap;
    lap.LapNumber = int(_standaloneLapData.size()) + 1;
    lap.LapTime = TimeSpan::FromSeconds(seconds);
    lap.TotalTime = _standaloneLapData.empty() ? lap.LapTime : _standaloneLapData.back().TotalTime + lap.LapTime;
    _standaloneLapData.push_back(lap);
    _addEntry(lap.ToLapTimeData());
    _updateStatistics();
}

void StopwatchPanel::StartStandaloneTimer() {
    if (_isStandaloneMode) _standaloneIsRunning = true;
}

// Keeps the time gathered so far, so a later start goes on from it.
void StopwatchPanel::StopStandaloneTimer() {
    if (_isStandaloneMode) _standaloneIsRunning = false;
}

void StopwatchPanel::UpdateStandalone() {
    if (!_isStandaloneMode || !_standaloneIsRunning) return;
    _standaloneCurrentLapTime += Time::Delta();
    _showCurrentLap();
}

// Does nothing while stopped. The lap is stored first and the time then set to zero, so the next
// lap counts from here.
void StopwatchPanel::RecordStandaloneLap() {
    if (!_isStandaloneMode || !_standaloneIsRunning) return;
    _addStandaloneLap(_standaloneCurrentLapTime);
    _standaloneCurrentLapTime = 0;
}

// Empties the data before the statistics are updated, so that they show no laps. The panel stays
// in its current mode.
void StopwatchPanel::ResetStandalone() {
    _standaloneLapData.clear();
    _standaloneCurrentLapTime = 0;
    _standaloneIsRunning = false;
    _clearList();
    _updateStatistics();
}

std::string StopwatchPanel::GetDebugInfo() const {
    LapTimer* timer = _associatedLapTimer.Get();
    return fmt::format("StopwatchPanel | Displayed Laps: {}/{} | {}", _lapEntryObjects.size(), maxDisplayedLaps,
                       timer ? timer->GetDebugInfo() : std::string("No timer assigned"));
}

void StopwatchPanel::ListFields(Fields& fields) {
    ATRIUM_FIELDS(lapListParent, lapEntryPrefab, lapScrollRect, currentLapTimeText, totalLapsText, averageLapText,
                  bestLapText, worstLapText, maxDisplayedLaps, autoScrollToLatest, showStatistics);
}

}  // namespace atrium::timers

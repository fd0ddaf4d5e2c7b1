#pragma once

#include "platform/canvas/Image.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Template.h"
#include "tools/timers/panels/TimerPanelBase.h"

namespace atrium::timers {

/// One lap of the panel's own, when it stands alone.
struct MockLapData {
    int LapNumber = 0;
    TimeSpan LapTime;
    TimeSpan TotalTime;

    LapTimeData ToLapTimeData() const;
};

/// The stopwatch page: the current lap, the recorded laps in a scrolling list (the fastest green, the slowest red)
/// and their statistics. Its laps come from the lap timer it is given; standing alone, it keeps laps of its own.
class StopwatchPanel : public TimerPanelBase<LapTimer> {
public:
    Ref<scene::Node> lapListParent;
    /// Three labels (number, lap time, total time) and an image of its own for the tint.
    scene::Template lapEntryPrefab;
    Ref<canvas::ScrollView> lapScrollRect;
    Ref<canvas::Text> currentLapTimeText, totalLapsText, averageLapText, bestLapText, worstLapText;
    int maxDisplayedLaps = 10;
    bool autoScrollToLatest = true;

    std::string PanelId() const override;
    LapTimer* AssociatedTimer() const override { return _associatedLapTimer.Get(); }
    void AssignTimer(LapTimer* timer) override;
    void RemoveTimer() override;
    void RefreshPanel() override;
    std::string GetDebugInfo() const override;

    /// Stands alone with three demonstration laps.
    void InitializeStandalone() override;
    void UpdateStandalone() override;
    void ResetStandalone() override;

    /// Follows this timer's laps and resets from now on; none clears the list.
    void AssignLapTimer(LapTimer* lapTimer);
    void StartStandaloneTimer();
    void StopStandaloneTimer();
    void RecordStandaloneLap();
    /// Empties the list; the statistics still count the laps.
    void ClearLaps();
    void SetMaxDisplayedLaps(int maxLaps);
    void ScrollToTop();

    int DisplayedLapCount() const { return int(_lapEntryObjects.size()); }
    const std::vector<Ref<scene::Node>>& LapEntries() const { return _lapEntryObjects; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void _setUp();
    void _follow(bool follow);
    void _onLapRecorded(const LapTimeData& lap);
    void _onTimerReset();
    void _rebuildFromTimer();
    void _rebuildStandalone();
    void _clearList();
    void _addEntry(const LapTimeData& lap);
    void _addStandaloneLap(float seconds);
    void _showCurrentLap();
    std::array<Ref<canvas::Text>, 4> _statisticsLabels() const override;
    void _updateStatistics() override;
    void _showStatistics(int laps, std::optional<std::array<TimeSpan, 3>> averageBestWorst);
    void _hideStatistics();

    Ref<LapTimer> _associatedLapTimer;
    std::vector<Ref<scene::Node>> _lapEntryObjects;
    std::vector<MockLapData> _standaloneLapData;
    float _standaloneCurrentLapTime = 0;
    bool _standaloneIsRunning = false;
};

}  // namespace atrium::timers

/*
 * Gives a timer page built on a scene component its common plumbing: state flags, two events and a
 * switch for its statistics. A derived page supplies the four labels and the code that fills them,
 * and SetShowStatistics drives both.
 */
#pragma once

#include <array>

#include "platform/canvas/Text.h"
#include "platform/scene/Component.h"
#include "tools/timers/common/PanelInterfaces.h"

namespace atrium::timers {

/// What the timer pages share: their state, their events and four labels of statistics that can be hidden.
template <class T>
class TimerPanelBase : public scene::Component, public ITimerPanel<T>, public IStandalonePanel {
public:
    bool showStatistics = true;

    bool IsInitialized() const override { return _isInitialized; }
    bool IsActive() const override { return GetNode().IsActive(); }
    void SetActive(bool active) override { GetNode().SetActive(active); }
    Event<T*>& OnTimerAssigned() override { return _onTimerAssigned; }
    Event<>& OnTimerRemoved() override { return _onTimerRemoved; }
    bool SupportsStandaloneMode() const override { return true; }
    bool IsStandaloneMode() const { return _isStandaloneMode; }

    void SetShowStatistics(bool show) {
        showStatistics = show;
        // A page may lack some of the labels: empty references are skipped.
        for (const Ref<canvas::Text>& label : _statisticsLabels())
            if (label) label->GetNode().SetActive(show);
        // Filled on showing only, so hidden labels may hold old figures until they are turned on
        // again.
        if (show) _updateStatistics();
    }

protected:
    virtual std::array<Ref<canvas::Text>, 4> _statisticsLabels() const = 0;
    virtual void _updateStatistics() = 0;

    bool _isInitialized = false;
    bool _isStandaloneMode = false;
    Event<T*> _onTimerAssigned;
    Event<> _onTimerRemoved;
};

}  // namespace atrium::timers

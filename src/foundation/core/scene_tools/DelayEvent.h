#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Raises an event some time after it was started.
class DelayEvent : public scene::Component {
public:
    enum class StartTypeEnum { OnCreate, OnStart, OnEnable, Manual };

    StartTypeEnum startType = StartTypeEnum::OnCreate;
    float delay = 0;
    Event<> onDelayFinished;

    /// Starts afresh, unless a delay is running and paused: that one goes on.
    void StartDelay();
    void Pause() { _isPaused = true; }
    void Resume() { _isPaused = false; }
    void Stop() { _delay.Cancel(); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(startType, delay); }

private:
    void OnCreate() override { _startAt(StartTypeEnum::OnCreate); }
    void OnStart() override { _startAt(StartTypeEnum::OnStart); }
    void OnEnable() override { _startAt(StartTypeEnum::OnEnable); }

    void _startAt(StartTypeEnum moment);
    Task<> _count();

    Task<> _delay;
    bool _isPaused = false;
};

}  // namespace atrium::core

#pragma once

#include "foundation/core/device/DeviceEnums.h"
#include "platform/base/Event.h"

namespace atrium::core {

/// The last reading of the battery. Its owner calls `Update`.
class BatteryInformation {
public:
    static constexpr float BatteryLevelTolerance = 0.01f;

    /// When the level has moved by more than the tolerance since the last time.
    Event<> OnLevelChanged;
    Event<> OnStateChanged;

    void Update();

    float Level() const { return _level; }
    float LastLevel() const { return _lastLevel; }
    BatteryStatusEnum BatteryState() const { return _state; }
    BatteryStatusEnum LastBatteryState() const { return _lastState; }
    bool Charging() const { return _charging; }

private:
    float _level = 0, _lastLevel = 0;
    bool _charging = false;
    BatteryStatusEnum _state = BatteryStatusEnum::Unknown, _lastState = BatteryStatusEnum::Unknown;
};

}  // namespace atrium::core

#pragma once

#include "foundation/core/device/DeviceEnums.h"
#include "platform/base/Event.h"

namespace atrium::core {

/// The last reading of the battery. Its owner calls `Update`.
class BatteryInformation {
public:
    static constexpr float kBatteryLevelTolerance = 0.01f;

    /// When the level has moved by more than the tolerance since the last time.
    Event<> OnLevelChanged;
    Event<> OnStateChanged;

    void Update();

    float Level() const { return _level; }
    float LastLevel() const { return _lastLevel; }
    BatteryStatusEnum BatteryState() const { return _state; }
    bool Charging() const { return _state == BatteryStatusEnum::Charging; }

private:
    float _level = 0, _lastLevel = 0;
    BatteryStatusEnum _state = BatteryStatusEnum::Unknown;
};

}  // namespace atrium::core

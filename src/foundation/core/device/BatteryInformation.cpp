/*
 * Polls the battery through DeviceInfo and raises an event when the level or the state has
 * changed.
 */
#include "foundation/core/device/BatteryInformation.h"

#include <cmath>

#include "foundation/core/device/DeviceInfo.h"

namespace atrium::core {

void BatteryInformation::Update() {
    _level = DeviceInfo::BatteryLevel();
    const BatteryStatusEnum state = DeviceInfo::BatteryStatus();
    const bool isDefined = int(state) >= 0 && int(state) <= int(BatteryStatusEnum::NotCharging);
    _state = isDefined ? state : BatteryStatusEnum::Unknown;
    _charging = DeviceInfo::BatteryStatus() == BatteryStatusEnum::Charging;
    // Compared with the last announced level, so slow drift adds up: after 0.500, a reading of
    // 0.495 is silent and 0.489 fires.
    if (std::abs(_lastLevel - _level) > BatteryLevelTolerance) {
        // Stored before the event, so handlers already find LastLevel equal to Level.
        _lastLevel = _level;
        OnLevelChanged();
    }
    if (_state != _lastState) {
        _lastState = _state;
        OnStateChanged();
    }
}

}  // namespace atrium::core

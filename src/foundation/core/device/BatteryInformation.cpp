#include "foundation/core/device/BatteryInformation.h"

#include <cmath>

#include "foundation/core/device/DeviceInfo.h"

namespace atrium::core {

void BatteryInformation::Update() {
    _level = DeviceInfo::BatteryLevel();
    BatteryStatusEnum before = std::exchange(_state, DeviceInfo::BatteryStatus());
    if (std::abs(_lastLevel - _level) > kBatteryLevelTolerance) {
        _lastLevel = _level;
        OnLevelChanged();
    }
    if (_state != before) OnStateChanged();
}

}  // namespace atrium::core

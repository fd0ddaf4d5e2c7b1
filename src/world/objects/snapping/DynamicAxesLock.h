#pragma once

#include <map>

#include "foundation/model/wire/AxisEnum.h"

namespace atrium::objects {

/// The axes of a dynamic snappable object that the objects standing on it block, by their tool instance ids. One id
/// holds at most one axis; several may hold the same.
class DynamicAxesLock {
public:
    /// Sets or replaces the id's axis.
    void LockAxis(int toolInstanceID, model::AxisEnum axis) { _lockedAxesByInstance[toolInstanceID] = axis; }
    void UnlockAxis(int toolInstanceID) { _lockedAxesByInstance.erase(toolInstanceID); }
    bool IsAxisLocked(model::AxisEnum axis) const;
    bool IsAnyAxisLocked() const { return !_lockedAxesByInstance.empty(); }
    bool IsToolBlockingAxis(int toolInstanceID) const { return _lockedAxesByInstance.contains(toolInstanceID); }
    const std::map<int, model::AxisEnum>& GetLockedAxes() const { return _lockedAxesByInstance; }

private:
    std::map<int, model::AxisEnum> _lockedAxesByInstance;
};

}  // namespace atrium::objects

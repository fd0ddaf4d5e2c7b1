#pragma once

#include <vector>

#include "platform/base/Action.h"
#include "platform/xr/Key.h"

namespace atrium::core {

/// Watches one combination of keys, and calls back once each time all of them are held. Control, shift and space
/// block a combination that they are not part of.
class HotKeyObject {
public:
    HotKeyObject(std::vector<xr::Key> hotKey, Action<> onPressed);

    /// The owner calls it once a frame.
    void Update();
    bool AnyOtherKeyPressed() const;

private:
    std::vector<xr::Key> _hotKey;
    Action<> _onPressed;
    bool _isPressed = false;
    /// Of the last check.
    bool _allPressed = false;
    /// The modifiers that block it: those it does not hold itself.
    std::vector<xr::Key> _counterCheckList;
    /// Cleared by each check, and read by nothing.
    int _pressCount = 0, _totalPressCount = 0;
};

}  // namespace atrium::core

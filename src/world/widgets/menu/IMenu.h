#pragma once

#include "platform/base/Math.h"

namespace atrium::widgets {

/// A tool's menu, as the controller sees it.
class IMenu {
public:
    virtual ~IMenu() = default;
    virtual int NumberOfMenuItems() const = 0;
    virtual int ItemsPerRow() const = 0;
    /// Whether it may be opened from afar.
    virtual bool IsRemoteMenu() const = 0;
    virtual Vec3 MenuCenter() const = 0;
    virtual bool HasFixedLocalPosition() const = 0;
    /// A remote toggle of an open menu moves it.
    virtual void ToggleMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) = 0;
    /// A remote menu leaves its tool, and stands at once with its middle at the position, facing the player.
    virtual void ShowMenu(bool showRemote, Vec3 menuPosition, Pose playerPose) = 0;
    virtual void ShowMenuLocalFixed() = 0;
    virtual void HideMenu() = 0;
};

}  // namespace atrium::widgets

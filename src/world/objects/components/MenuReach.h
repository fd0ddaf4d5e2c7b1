#pragma once

#include "platform/scene/Component.h"

namespace atrium::physics {
class Body;
}
namespace atrium::widgets {
class MenuViewItem;
}

namespace atrium::objects {

/// While its object flies free, faster than a finger could follow, the items of its menu keep their buttons'
/// colliders out of the world: nobody presses them then, and a thrown object costs the step no triggers. They come
/// back once it has all but stopped, sleeps, or is held kinematic.
class MenuReach : public scene::Component {
public:
    /// It leaves reach above the first speed and comes back below the second, in m/s.
    static constexpr float kLeaveSpeed = 1, kReturnSpeed = 0.25f;

    bool IsOutOfReach() const { return _outOfReach; }

private:
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDisable() override;
    void _set(bool outOfReach);

    Ref<physics::Body> _body;
    std::vector<Ref<widgets::MenuViewItem>> _items;
    bool _outOfReach = false;
};

}  // namespace atrium::objects

#pragma once

#include "platform/graphics/LineRenderer.h"
#include "platform/physics/Queries.h"
#include "platform/xr/Tracking.h"
#include "world/widgets/menu/IMenu.h"

namespace atrium::tooling {

/// On a hand of the rig: while its second button is held it looks for a tool, in the hand or along a ray, and on
/// release it toggles that tool's menu.
class MenuController : public scene::Component {
public:
    xr::Side side = xr::Side::Right;
    float maxDetectionDistance = 15;
    scene::LayerMask raycastLayerMask =
        physics::kDefaultRayLayers & ~scene::MaskOf(scene::layer::kPlayer) & ~scene::MaskOf(scene::layer::kLocalAvatar);
    Ref<graphics::LineRenderer> ray;

private:
    void OnUpdate() override;
    void OnButtonUp();
    Ref<scene::Node> LocateTargetObject();
    static Ref<widgets::IMenu> FindMenu(Ref<scene::Node> target);
    Vec3 FindDisplayPosition() const;
    bool IsObscured(Vec3 desiredPosition) const;

    Ref<widgets::IMenu> _menu;
    bool _isHeld = false, _remote = false;
};

void AddMenuController(scene::Node& hand, xr::Side side);

}  // namespace atrium::tooling

#include "world/interaction/pointer/HandedInputSelector.h"

#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::interaction {

using xr::Side;

namespace {

constexpr float kLineWidth = 0.003f;

}  // namespace

void HandedInputSelector::OnStart() {
    ControllerManager::Instance()->onGrabCallback.Add(this, &HandedInputSelector::_onGrab);
    _parseHand(Side::Right);
}

void HandedInputSelector::OnUpdate() {
    for (Side side : {Side::Right, Side::Left}) {
        if (XRInput::GetButtonDown(XRInput::Button::IndexTrigger, XRInput::MaskOf(side))) _parseHand(side);
    }
}

void HandedInputSelector::_parseHand(Side side) {
    Side other = side == Side::Left ? Side::Right : Side::Left;
    if (ControllerManager::IsGrabbing(side) && !ControllerManager::IsGrabbing(other)) side = other;
    Require<XRPointerInputModule>()->rayTransform = toolkit::Rig::Hand(side);
}

void HandedInputSelector::_onGrab(const ControllerManager::ObjectInteractEventArgs& grab) {
    if (IsActiveAndEnabled()) _parseHand(grab.hand == ControllerManager::HandEnum::Left ? Side::Right : Side::Left);
}

void AddPointerRay(scene::Node& rig) {
    using namespace scene;
    Node& ray = rig.AddChild("UIRay");
    auto& line = ray.Add<graphics::LineRenderer>();
    line.SetMaterial(graphics::theme::Translucent(graphics::theme::kBrightTeal));
    line.SetWidth(kLineWidth);
    line.startColor = kWhite.WithAlpha(0);
    line.receivesShadows = false;
    ray.Add<XRPointerInputModule>([&](XRPointerInputModule& module) {
        module.cursor = ray.Add<XRPointerLineCursor>();
        module.hidesIdleCursor = true;
        module.layerMask = physics::kDefaultRayLayers & ~MaskOf(layer::kPlayer) & ~MaskOf(layer::kLocalAvatar);
    });
    ray.Add<HandedInputSelector>();
}

}  // namespace atrium::interaction

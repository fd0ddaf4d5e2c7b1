/*
 * Joins a finger's and a ray's press into one trigger. A finger's click on the `Button` is passed
 * on as the trigger's `OnDown`, and a ray's down and up on the trigger set the button's state so
 * that it sinks and rises. `BuildPanelButton` puts together the node that this component works on.
 */
#include "tools/media/panel/PanelButton.h"

#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "world/interaction/buttons/Appearances.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::media {

namespace theme = graphics::theme;

void PanelButton::OnCreate() {
    _button = Require<interaction::Button>();
    _trigger = GetNode().GetOrAdd<canvas::PointerTrigger>();
    _button->OnClick.Add(this, &PanelButton::_onFinger);
    _trigger->OnDown.Add(this, [this](const canvas::PointerEvent&) { _onRay(true); });
    _trigger->OnUp.Add(this, [this](const canvas::PointerEvent&) { _onRay(false); });
}

void PanelButton::_onFinger() {
    // A ray's press reached the trigger already.
    if (!_fromRay) _trigger->OnDown({.worldPosition = GetNode().Position()});
}

void PanelButton::_onRay(bool down) {
    // A disabled button does not sink, but the trigger's other listeners still hear the press.
    if (!_button->IsActiveAndEnabled()) return;
    // Raised around the state change, so that a click it causes does not fire `OnDown` again. A
    // finger's press passes here too, since `_onFinger` raises `OnDown`.
    _fromRay = true;
    _button->SetState(down ? interaction::ButtonState::Pressed : interaction::ButtonState::Normal);
    _fromRay = false;
}

void BuildPanelButton(scene::Node& root, std::string_view icon) {
    const theme::ButtonLook look{.icon = std::string(icon),
                                 .size = Vec2(PanelButton::kDiameter),
                                 .color = kWhite,
                                 .round = true,
                                 .depth = 0.005f};
    theme::ButtonParts parts = theme::AddButton(root, "Button", look);
    // Its colour is the panel's to set, and may fade.
    parts.cap->SetMaterial(theme::Panel(kWhite.WithAlpha(0.999f)));
    physics::AddBoxCollider(root, {look.size, 0.012f}, {0, 0, -0.003f}).SetTrigger();
    root.Add<interaction::Button>();
    parts.cap->GetNode().Add<interaction::ButtonTransformAppearance>([&](auto& appearance) {
        appearance.move = true;
        // With a depth of 0.005 the pressed cap moves by 0.005 * 0.6 = 0.003.
        appearance.transformBlock.PressedTransform = {.Position = kForward * look.depth * 0.6f,
                                                      .EaseType = scene::Ease::OutExpo};
    });
    // Comes after the `Button`, which `OnCreate` requires.
    root.Add<PanelButton>().cap = parts.cap;
}

}  // namespace atrium::media

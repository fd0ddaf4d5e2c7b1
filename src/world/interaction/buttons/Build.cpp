/*
 * Puts together whole buttons from the theme's parts. The root carries the button component and a
 * fixed trigger box, while the cap below it carries the appearances that colour and move it. The
 * appearances look upwards for their button, which ties the two together. A toggle also gets a
 * lamp on its cap that reads the toggle's state in every late update, and a node with its own look
 * gets just the trigger and the button.
 */
#include "world/interaction/buttons/Build.h"

#include "platform/physics/Colliders.h"
#include "platform/scene/ComponentChanges.h"
#include "world/interaction/buttons/Appearances.h"

namespace atrium::interaction {

namespace theme = graphics::theme;

namespace {

/// The trigger stands this far before the cap, and reaches this far behind the button, so that no quick finger
/// passes through it between two physics steps.
constexpr float kReachBefore = 0.002f, kReachBehind = 0.012f;
/// The share of its depth by which a pressed cap sinks.
constexpr float kTravel = 0.6f;

}  // namespace

Button& AddButton(scene::Node& parent, std::string name, const ButtonLook& look, Vec3 position) {
    theme::ButtonParts parts = theme::AddButton(parent, std::move(name), look, position);
    // Comes before DressButton because an appearance looks for its button when enabled, and
    // without one it never registers.
    Button& button = parts.root->Add<Button>();
    DressButton(parts, look);
    return button;
}

Toggle& AddToggle(scene::Node& parent, std::string name, const ButtonLook& look, Vec3 position) {
    theme::ButtonParts parts = theme::AddButton(parent, std::move(name), look, position);
    Toggle& toggle = parts.root->Add<Toggle>();
    DressButton(parts, look);

    // On a button of 0.1 by 0.05 the lamp is 0.04 by 0.0035, centred 0.019 below the middle.
    Vec2 size{look.size.x * 0.4f, look.size.y * 0.07f};
    // Lies just before the cap's front face, which is at its least z. As the cap's child, the lamp
    // sinks with it.
    Vec3 place{0, look.size.y * -0.38f, parts.cap->LocalBounds().Min().z - theme::kLift};
    auto& lamp = theme::AddShape(parts.cap->GetNode(), "Lamp", graphics::shapes::RoundedRect(size, size.y / 2),
                                 theme::Flat(theme::kWell), place);
    lamp.castsShadows = false;
    lamp.GetNode().Add<ToggleLamp>();
    return toggle;
}

void DressButton(const theme::ButtonParts& parts, const ButtonLook& look) {
    float front = -look.depth - kReachBefore;
    // The box spans from `front` to kReachBehind. A depth of 0.02 gives -0.022 to 0.012, so it is
    // 0.034 thick and centred at -0.005. It sits on the root, so it stays in place while the cap
    // sinks.
    physics::AddBoxCollider(*parts.root, Vec3(look.size, kReachBehind - front), {0, 0, (front + kReachBehind) / 2})
        .SetTrigger();
    parts.root->GetOrAdd<ButtonPointerTrigger>();

    scene::Node& cap = parts.cap->GetNode();
    cap.Add<ButtonColorAppearance>([&](ButtonColorAppearance& appearance) {
        // The colours below are complete ones; multiplied, they would be darkened by the cap's own
        // colour.
        appearance.multiply = false;
        appearance.colors = {look.color, theme::Hovered(look.color), theme::Pressed(look.color), theme::kTeal,
                             theme::Disabled(look.color)};
    });
    cap.Add<ButtonTransformAppearance>([&](ButtonTransformAppearance& appearance) {
        appearance.move = true;
        // A depth of 0.02 sinks the cap by 0.012. The other states keep a zero offset, which
        // brings it back to where it started.
        appearance.transformBlock.PressedTransform = {.Position = kForward * look.depth * kTravel,
                                                      .EaseType = scene::Ease::OutExpo};
    });
}

Button& MakePressable(scene::Node& node, Vec3 size, Vec3 center) {
    // No appearance is added here, so a press does not change the node's look by itself.
    physics::AddBoxCollider(node, size, center).SetTrigger();
    node.GetOrAdd<ButtonPointerTrigger>();
    return node.Add<Button>();
}

void ToggleLamp::OnLateUpdate() {
    if (const uint64_t changes = scene::ComponentChanges(); _foundAt != changes) {
        _toggle = GetNode().GetInParents<Toggle>();
        _renderer = Require<graphics::Renderer>();
        _foundAt = changes;
    }
    // Read anew each time, so the toggle need not announce a change; with no toggle above, the
    // lamp shows as off.
    _renderer->SetColor(_toggle && _toggle->IsActive ? theme::kAmber : theme::kWell);
}

}  // namespace atrium::interaction

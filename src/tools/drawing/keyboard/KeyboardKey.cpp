/*
 * Joins a button, a collider, a label and a renderer into one key that reports its code when
 * pressed. Being drawn and being pressable are separate: Show and Hide govern the drawing, while
 * Activate and Deactivate switch the collider and button according to the label. The enabled state
 * of the renderer doubles as the record of whether the key is shown, which SetLabel relies on.
 */
#include "tools/drawing/keyboard/KeyboardKey.h"

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Colliders.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::drawing {

// Parts already set are kept. Methods that touch the parts call this first, so they also work
// before OnEnable has run.
void KeyboardKey::FindParts() {
    scene::Node& node = GetNode();
    if (!button) button = node.GetInChildren<interaction::ButtonBase>(scene::Search::All);
    if (!collider) collider = node.GetInChildren<physics::BoxCollider>(scene::Search::All);
    if (!label) label = node.GetInChildren<graphics::TextRenderer>(scene::Search::All);
    if (!renderer) renderer = node.GetInChildren<graphics::MeshRenderer>(scene::Search::All);
}

void KeyboardKey::OnEnable() {
    FindParts();
    code = GetNode().name;
    if (button) {
        button->OnPressCallback.Add(this, &KeyboardKey::_pressed);
        button->OnReleaseCallback.Add(this, &KeyboardKey::_released);
    }
}

void KeyboardKey::OnDisable() {
    if (button) {
        button->OnPressCallback.Remove(this, &KeyboardKey::_pressed);
        button->OnReleaseCallback.Remove(this, &KeyboardKey::_released);
    }
}

void KeyboardKey::_pressed() {
    // Set before the event, because the keyboard controller reads IsPressed while handling it.
    IsPressed = true;
    OnKeyPressed(code);
}

void KeyboardKey::_released() {
    IsPressed = false;
}

void KeyboardKey::Show() {
    FindParts();
    if (renderer) renderer->SetEnabled(true);
    if (label) label->SetEnabled(true);
    if (collider) collider->SetEnabled(true);
    // A key without a label stays shown, but only a special one may be pressed.
    if (_hasLabel || isSpecialKey) {
        Activate();
    } else {
        Deactivate();
    }
}

void KeyboardKey::Hide() {
    FindParts();
    if (renderer) renderer->SetEnabled(false);
    if (label) label->SetEnabled(false);
    if (collider) collider->SetEnabled(false);
    IsPressed = false;
}

void KeyboardKey::Activate() {
    FindParts();
    if (collider) collider->SetEnabled(true);
    if (button) button->SetEnabled(true);
}

void KeyboardKey::Deactivate() {
    FindParts();
    if (collider) collider->SetEnabled(false);
    if (button) button->SetEnabled(false);
    // A key switched off while held must not go on counting as held.
    IsPressed = false;
}

void KeyboardKey::SetLabel(const std::string& text) {
    FindParts();
    _hasLabel = !text.empty();
    if (label) label->text = text;
    // A special key takes the new text, but its pressability does not depend on it.
    if (isSpecialKey) return;
    // A hidden keyboard keeps its keys unpressable until it is shown.
    const bool shown = !renderer || renderer->IsEnabled();
    if (_hasLabel && shown) {
        Activate();
    } else if (!_hasLabel) {
        Deactivate();
    }
}

void KeyboardKey::SetMesh(std::shared_ptr<graphics::Mesh> mesh) {
    if (!mesh) return;
    FindParts();
    const Ref<scene::Node> cap = GetNode().Children().empty() ? Ref<scene::Node>() : GetNode().Children().front();
    if (!cap) return;
    if (const Ref<graphics::MeshRenderer> shown = cap->Get<graphics::MeshRenderer>()) shown->mesh = mesh;
    if (!collider) return;
    const Vec3 e = mesh->GetBounds().Extents();
    // Extents are half sizes. Extents of 0.02, 0.005, 0.02 give a box of 0.03, 0.02, 0.03:
    // narrower than the cap, leaving a gap to its neighbours, and taller. The lower limit keeps a
    // tiny cap from getting a negative width: 0.004 would give -0.002 and becomes 0.002.
    const Vec3 size{std::max(2 * e.x - 0.01f, 0.002f), 2 * e.y + 0.01f, std::max(2 * e.z - 0.01f, 0.002f)};
    const Vec3 center{0, -0.003f, 0};
    if (collider->Size() != size) collider->SetSize(size);
    if (collider->Center() != center) collider->SetCenter(center);
}

void KeyboardKey::ListFields(Fields& fields) {
    ATRIUM_FIELDS(code, isSpecialKey, button, collider, label, renderer);
}

}  // namespace atrium::drawing

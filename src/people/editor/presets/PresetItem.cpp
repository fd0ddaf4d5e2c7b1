/*
 * Gives a picker's tile its size, its growing and shrinking, and its picture. SetPreset lays the
 * tile out, Show and Hide are driven by the selector's pages, and a press goes through Choose back
 * to the selector.
 */
#include "people/editor/presets/AvatarPresetSelector.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Tween.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::editor {

void PresetItem::OnCreate() {
    if (const Ref<interaction::Button> button = Get<interaction::Button>())
        button->OnClick.Add(this, &PresetItem::Choose);
}

void PresetItem::SetPreset(const model::AvatarPreset& look, int itemSize) {
    preset = look;
    const float side = float(itemSize);
    if (const Ref<physics::BoxCollider> box = Get<physics::BoxCollider>()) {
        // The tile hangs right and down from its origin: side 80 gives the centre (40, -40), and
        // depth 100 around 50 reaches from 0 to 100.
        box->SetSize({side, side, 100});
        box->SetCenter({side * 0.5f, -side * 0.5f, 50});
    }
    if (image) {
        image->GetNode().SetLocalPosition({side * 0.5f, -side * 0.5f, 0});
        image->GetNode().SetLocalScale({side, side, 1});
    }
}

void PresetItem::_setCollider(bool on) {
    for (const Ref<physics::Collider>& collider : GetNode().GetAll<physics::Collider>()) collider->SetEnabled(on);
}

void PresetItem::Show(bool instant, float delay) {
    GetNode().SetActive(true);
    GetNode().SetLocalScale(Vec3(0));
    // Colliders stay off until the tile is fully grown, so it cannot be hit while it waits or
    // grows.
    _setCollider(false);
    scene::TweenScale(GetNode(), Vec3(1), instant ? 0 : kShowSeconds).SetDelay(delay).OnEnd({this, [this] {
                                                                                                 _setCollider(true);
                                                                                             }});
}

void PresetItem::Hide(bool instant) {
    _setCollider(false);
    if (instant) {
        // A Show still under way is stopped first, or its tween would go on growing the hidden
        // tile.
        scene::KillTweens(GetNode());
        GetNode().SetLocalScale(Vec3(0));
        GetNode().SetActive(false);
        return;
    }
    scene::TweenScale(GetNode(), Vec3(0), instant ? 0 : kShowSeconds).OnEnd({this, [this] {
                                                                                 GetNode().SetActive(false);
                                                                             }});
}

void PresetItem::SetImage(std::shared_ptr<graphics::Texture> texture) {
    // Noted even when there is no renderer to show it, so the selector does not fetch the picture
    // again.
    _hasImage = bool(texture);
    if (!image) return;
    if (image->materials.empty() || !image->materials[0]) return;
    // Each tile its own picture: the template's material is shared until the first one arrives.
    if (image->materials[0].use_count() > 1) image->materials[0] = image->materials[0]->Clone();
    image->materials[0]->SetMainTexture(std::move(texture));
}

bool PresetItem::HasImage() const {
    return _hasImage;
}

void PresetItem::Choose() {
    // The selector holds the task, not the tile, which a filter may destroy before the look
    // arrives.
    if (selector) selector->_selecting = selector->Select(preset);
}

void PresetItem::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isLoading);
}

}  // namespace atrium::editor

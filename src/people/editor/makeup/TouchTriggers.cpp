/*
 * Turns collisions with make-up tools into shader values on the avatar. Each trigger works out
 * which tool the other collider belongs to, then sends colours by property name to the shared
 * ShaderHandler; without a handler no shader value changes. Skin and nail colours go through
 * SetAvatarColor, while hair colours use the handler's separate hair call.
 */
#include "people/editor/makeup/TouchTriggers.h"

#include "people/editor/makeup/PaletteSampler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/tools/MakeupTools.h"
#include "people/editor/zones/TryOnGood.h"
#include "platform/physics/Collider.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::editor {

namespace {

void SetAvatarColor(const std::string& name, Color c) {
    if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance())
        shaders->ChangeShaderColorValue(name, c.r, c.g, c.b, c.a);
}

}  // namespace

void MakeUpTrigger::ApplyColorChange(Color color) {
    SetAvatarColor(shaderName, color);
}

void MakeUpTrigger::OnTriggerEnter(physics::Collider& other) {
    // The tag is read from the node that holds the touching collider, while the pencil is searched
    // through its parents, so tagging only the pencil's root is not enough.
    if (other.GetNode().tag != requiredTag) return;
    if (const Ref<BaseMakeupPencil> pencil = other.GetNode().GetInParents<BaseMakeupPencil>(scene::Search::All))
        ApplyColorChange(pencil->currentColor);
}

void NailTrigger::OnCreate() {
    _isLeft = IsLeftNail(GetNode().name);
}

void NailTrigger::_applyColorChange(Color color) {
    SetAvatarColor(shaderName, color);
    if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance()) shaders->ChangeShaderFloatValue("_NailLack", 1);
}

// Undoes both values that _applyColorChange writes: the colour becomes fully transparent and
// _NailLack goes back to 0.
void NailTrigger::_clearColorChange() {
    SetAvatarColor(shaderName, Color(0, 0, 0, 0));
    if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance()) shaders->ChangeShaderFloatValue("_NailLack", 0);
}

void NailTrigger::OnTriggerEnter(physics::Collider& other) {
    const scene::Node& node = other.GetNode();
    if (const Ref<NailPenTip> tip = node.Get<NailPenTip>()) {
        if (const Ref<ITryOnGood> good = TryOnGoodOf(node)) {
            const std::shared_ptr<model::StyleObject> variant = good->ProductVariant();
            if (variant->category != model::StyleObjectCategory::Nailpaint || !variant->shaderElements) return;
            // Each colour that parses overwrites the one before: red, an unreadable entry and then
            // blue leave the nail blue, with two haptic pulses.
            for (const model::ShaderColorElement& element : variant->shaderElements->shaderColorElements) {
                const std::optional<Color> color = ParseHtmlColor(element.c);
                if (!color) continue;
                _applyColorChange(*color);
                tip->Haptics();
            }
            // A tip that belongs to a product ends here even if no colour parsed; a tip without
            // one goes on to the pad check.
            return;
        }
    }
    const Ref<BaseMakeupPencil> pad = node.GetInParents<BaseMakeupPencil>(scene::Search::All);
    if (!pad || pad->paintMode != PaintModeEnum::DeMakeUp || !pad->isGrabbed) return;
    // The grabbing hand is looked up only after isGrabbed has been checked, and is compared with
    // the side that OnCreate took from the nail's name.
    const bool padInLeftHand =
        interaction::ControllerManager::GetHand(pad->GrabbingHand()) == interaction::ControllerManager::HandEnum::Left;
    if (!PadClearsNail(_isLeft, padInLeftHand)) return;
    _clearColorChange();
    pad->Haptics();
}

void HairBottleHeadTrigger::ApplyColorChange() {
    const Ref<ShaderHandler> shaders = ShaderHandler::Instance();
    if (!shaders || !_hairBottle) return;
    const std::pair<const char*, Color> colors[] = {{"_ColorHairMain", _hairBottle->_colorHairMain},
                                                    {"_ColorHairDetail", _hairBottle->_colorHairDetail},
                                                    {"_ColorTopFine", _hairBottle->_colorTopFine},
                                                    {"_ColorHairDepth", _hairBottle->_colorHairDepth}};
    for (const auto& [name, c] : colors) shaders->ChangeHairShaderColorValue(name, c.r, c.g, c.b, c.a);
}

void HairBottleHeadTrigger::OnTriggerEnter(physics::Collider& other) {
    const Ref<HairBottle> bottle = other.GetNode().GetInParents<HairBottle>(scene::Search::All);
    if (!bottle) return;
    // The bottle is kept after the touch, so ApplyColorChange can be called again without a new
    // collision.
    _hairBottle = bottle;
    ApplyColorChange();
}

}  // namespace atrium::editor

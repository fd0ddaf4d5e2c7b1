/*
 * Holds what the parts of an avatar share, and what the face, hands and beard add to it. A part
 * owns one component for each level of detail; it registers with the avatar's controller on start,
 * and SetLod then picks the one component to show. A look comes in through SetConfig, is copied,
 * and passes through the overridden _setConfig, which sets layers first and materials after. Face
 * weights, from tracking or from voice, go only to the component that is active at the time.
 */
#include "people/avatar/body/AvatarBodyParts.h"

#include <algorithm>
#include <array>
#include <span>

#include "foundation/model/user/LookRules.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Slot.h"

namespace atrium::avatar {

using rendering::AvatarManager;

namespace {

/// Beards of one shape share their mask, so that they can be drawn together.
struct BeardMasks {
    // Weak, so that the list doesn't keep a mask alive once nothing uses it.
    std::vector<std::pair<uint16_t, std::weak_ptr<graphics::Texture>>> byShape;
};

/// A cell of the 4 by 4 mask for each bit, from the lower left, row by row.
std::shared_ptr<graphics::Texture> BeardMask(uint16_t shape) {
    auto& masks = Slot<BeardMasks>().byShape;
    // Dropping the dead entries first means that a match below still has its texture, and that the
    // list doesn't grow with shapes no longer worn.
    std::erase_if(masks, [](const auto& mask) { return mask.second.expired(); });
    for (const auto& [bits, mask] : masks) {
        if (bits == shape) return mask.lock();
    }
    auto mask = std::make_shared<graphics::Texture>(
        graphics::TextureLayout{.width = 4, .height = 4, .format = graphics::PixelFormat::Linear});
    // Point sampling keeps the cells' edges hard, where blending would give half-clipped values
    // between them; clamping keeps the far edge from showing at the border.
    mask->filter = graphics::Filter::Point;
    mask->wrap = graphics::Wrap::Clamp;
    mask->name = "Beard mask";
    for (int k = 0; k < 16; ++k) {
        // Bit k is cell (k % 4, k / 4), white when set. A shape of 0x0021 has bits 0 and 5, so
        // cells (0, 0) and (1, 1) are white and the other fourteen black.
        const float v = shape >> k & 1 ? 1.f : 0.f;
        mask->SetPixel(k % 4, k / 4, {v, v, v, 1});
    }
    masks.emplace_back(shape, mask);
    return mask;
}

}  // namespace

// The part.

void AvatarBodyPart::OnCreate() {
    avatar = GetNode().GetInParents<Avatar>(scene::Search::All);
    _lodGroup = Get<graphics::LodGroup>();
    // SetLod does nothing until this is set, since the group isn't known before.
    _initialized = true;
}

void AvatarBodyPart::OnStart() {
    _controller = GetNode().GetInParents<AvatarLodController>(scene::Search::All);
    if (_controller) _controller->RegisterBodyPart(Ref<rendering::ILodTarget>(this));
}

void AvatarBodyPart::OnDestroy() {
    // Leaves the controller before the components go, so that it doesn't keep a part without
    // levels.
    if (_controller) _controller->UnregisterBodyPart(Ref<rendering::ILodTarget>(this));
    bodyComponents.clear();
}

void AvatarBodyPart::SetConfig(const model::AvatarLook& look, AvatarLayer firstPersonLayer,
                               AvatarLayer thirdPersonLayer) {
    // The overrides write into the look: they add a missing "#" to colours and set the hair shadow
    // to 0. The copy keeps that from the caller.
    model::AvatarLook copy = look;
    _setConfig(copy, firstPersonLayer.layerIndex, thirdPersonLayer.layerIndex);
}

std::vector<Ref<graphics::SkinnedMeshRenderer>> AvatarBodyPart::LevelMeshes() const {
    std::vector<Ref<graphics::SkinnedMeshRenderer>> meshes;
    // A missing component gives a null entry and isn't skipped, so that the index still equals the
    // level.
    for (const Ref<AvatarBodyComponent>& component : bodyComponents)
        meshes.push_back(component ? component->mesh : nullptr);
    return meshes;
}

void AvatarBodyPart::_setConfig(model::AvatarLook&, int firstPersonLayer, int thirdPersonLayer) {
    // Tries again when no avatar was found on creation, as the layer below depends on its type.
    if (!avatar) {
        auto all = GetNode().GetAllInParents<Avatar>(scene::Search::All);
        if (!all.empty()) avatar = all.front();
    }
    const bool isLocal = avatar && avatar->AvatarType == AvatarTypeEnum::Local;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        // Only the local avatar's meshes go to the third-person layer; those of other avatars, or
        // of a part without one, go to the first-person layer.
        if (component && component->mesh)
            component->mesh->GetNode().SetLayer(isLocal ? thirdPersonLayer : firstPersonLayer);
    }
}

// Sets the group's level and the active component from one distance. When hidden, the group is
// forced to its level count, one past the last level, and the index stays -1, so that no component
// is active.
void AvatarBodyPart::SetLod(bool isVisible, int distance) {
    if (!_initialized || bodyComponents.empty()) return;
    // Stored before `distance` may be replaced below, so it keeps the level that was asked for.
    LODDistance = distance;
    if (_lodGroup) {
        const int count = int(_lodGroup->levels.size());
        if (isVisible) {
            IsVisible = distance != count;
        } else {
            distance = count;
            IsVisible = false;
        }
        _lodGroup->forcedLevel = distance;
    } else {
        IsVisible = isVisible;
    }
    int index = -1;
    if (isVisible) {
        // Clamped first to the allowed levels, then to the components there are. With two
        // components and a clamped distance of 3, min(3, 1) gives 1, the coarsest one present. A
        // skip level of 1 likewise lifts a distance of 0 to 1.
        index =
            std::min(std::clamp(distance, AvatarManager::SkipAvatarLevel(), rendering::LodController::kCoarsestLevel),
                     int(bodyComponents.size()) - 1);
    }
    const Ref<AvatarBodyComponent> active = index >= 0 ? bodyComponents[size_t(index)] : nullptr;
    // Has to run before ActiveBodyComponent is replaced, as it compares with the old one. Only
    // parts that take face weights ask for them again.
    if (active && active != ActiveBodyComponent && dynamic_cast<IAvatarBlendShapeDriver*>(this)) {
        // Another level's mesh holds the face weights of the last time that it was shown.
        if (const Ref<AvatarEntity> entity = GetNode().GetInParents<AvatarEntity>(scene::Search::All))
            entity->OweFaceWeights();
    }
    ActiveBodyComponent = active;
    for (size_t i = 0; i < bodyComponents.size(); ++i) {
        const Ref<AvatarBodyComponent>& component = bodyComponents[i];
        // Disabled components keep their state: a baked body's levels are switched elsewhere.
        if (component && component->IsEnabled()) component->GetNode().SetActive(int(i) == index);
    }
}

void AvatarBodyPart::_setSkinMaterial(model::AvatarLook& look) {
    // Zeroed before the values are written below, and in the look itself, so each level gets the
    // same 0.
    for (model::ShaderFloatElement& element : look.head.shaderElements.shaderFloatElements) {
        if (element.n == "_IntensityHairShadow") element.f = 0;
    }
    model::ShaderElements& skin = look.head.shaderElements;
    model::ShaderElements& hair = look.head.hairElements.shaderElements;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (!component) continue;
        component->SetMaterialValues(skin.shaderColorElements, skin.shaderFloatElements, skin.shaderBoolElements, 0);
        // Index 0 is skin and index 1 is hair; a mesh with a single material drops the second
        // call's values.
        component->SetMaterialValues(hair.shaderColorElements, hair.shaderFloatElements, hair.shaderBoolElements, 1);
    }
}

// Entry i of the order names the voice slot for shape i. With an order of {3, 0}, shape 0 takes
// slot 3, and 0.25 there becomes a weight of 25. A negative entry turns into a huge size_t and
// fails the range check, so that shape keeps its weight.
void AvatarBodyPart::_setVoiceBlendShapes(const AvatarBlendShapeParams& blendShapeParams) {
    if (!ActiveBodyComponent || !ActiveBodyComponent->mesh) return;
    const auto& order = ActiveBodyComponent->faceBlendShapeOrder;
    for (size_t i = 0; i < order.size(); ++i) {
        const size_t slot = size_t(order[i]);
        if (slot < blendShapeParams.blendShapeParams.size())
            ActiveBodyComponent->mesh->SetBlendShapeWeight(int(i), blendShapeParams.blendShapeParams[slot] * 100);
    }
}

// The face.

void AvatarFace::OnStart() {
    AvatarBodyPart::OnStart();
    // The source is kept in _voice, so that OnDestroy can leave the same one that was joined here.
    if (avatar && (_voice = avatar->GetNode().GetInChildren<IAvatarSyncFaceBlendShapes>(scene::Search::All)))
        _voice->RegisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget>(this));
}

void AvatarFace::OnDestroy() {
    AvatarBodyPart::OnDestroy();
    if (_voice) _voice->UnregisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget>(this));
}

void AvatarFace::_setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) {
    AvatarBodyPart::_setConfig(look, firstPersonLayer, thirdPersonLayer);
    _setSkinMaterial(look);
}

void AvatarFace::SetBlendShapeValues(const AvatarDataModel& blendShapeValues) {
    const AvatarBodyComponent* active = ActiveBodyComponent.Get();
    graphics::SkinnedMeshRenderer* mesh = active ? active->mesh.Get() : nullptr;
    if (!mesh) return;
    // Weight i goes straight to shape i. The order is used only for its length here, which keeps
    // the span inside both lists.
    const size_t count = std::min(active->faceBlendShapeOrder.size(), blendShapeValues.faceWeights.size());
    mesh->SetBlendShapeWeights(std::span(blendShapeValues.faceWeights).first(count));
}

void AvatarFace::SetBlendShapeValues(const AvatarBlendShapeParams& blendShapeParams) {
    _setVoiceBlendShapes(blendShapeParams);
}

// The hands.

void AvatarHand::_setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) {
    // With ignoreLayerSetup both arguments are the first-person layer, so the base's choice by
    // avatar type makes no difference.
    AvatarBodyPart::_setConfig(look, firstPersonLayer, ignoreLayerSetup ? firstPersonLayer : thirdPersonLayer);
    _setSkinMaterial(look);
}

void AvatarHand::Show() {
    // Show and Hide switch the meshes of all levels, not their nodes, so the level picked by
    // SetLod still holds when the hands come back.
    if (_isVisible) return;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (component) component->Show();
    }
    _isVisible = true;
}

void AvatarHand::Hide() {
    if (!_isVisible) return;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (component) component->Hide();
    }
    _isVisible = false;
}

// The beard.

void AvatarBeard::OnCreate() {
    AvatarBodyPart::OnCreate();
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        // Each level is put back to the default local pose under its parent, whatever offset it
        // was created with.
        if (component) component->GetNode().SetLocalPose({});
    }
}

void AvatarBeard::OnStart() {
    AvatarBodyPart::OnStart();
    if (!avatar) return;
    if ((_voice = avatar->GetNode().GetInChildren<IAvatarSyncFaceBlendShapes>(scene::Search::All)))
        _voice->RegisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget>(this));
    // Joined as a driver as well as a voice target; OnDestroy has to leave both, since each was
    // given this object.
    if ((_avatarEntity = GetNode().GetInParents<AvatarEntity>(scene::Search::All)))
        _avatarEntity->RegisterBlendShapeDriver(*this);
}

void AvatarBeard::OnDestroy() {
    AvatarBodyPart::OnDestroy();
    if (_voice) _voice->UnregisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget>(this));
    if (_avatarEntity) _avatarEntity->UnregisterBlendShapeDriver(*this);
}

void AvatarBeard::_setConfig(model::AvatarLook& look, int firstPersonLayer, int thirdPersonLayer) {
    AvatarBodyPart::_setConfig(look, firstPersonLayer, thirdPersonLayer);
    SetMaterial(look);
}

void AvatarBeard::SetBlendShapeValues(const AvatarDataModel& blendShapeValues) {
    // Without a mesh to show (before its first level, or while culled) it skips the frame and stays a driver, as the
    // face does.
    const AvatarBodyComponent* active = ActiveBodyComponent.Get();
    graphics::SkinnedMeshRenderer* mesh = active ? active->mesh.Get() : nullptr;
    if (!mesh || !active->GetNode().IsActive() || !active->IsEnabled()) return;
    const auto& order = active->faceBlendShapeOrder;
    const std::vector<float>& face = blendShapeValues.faceWeights;
    // The beard's shapes take the face's weights in their own order; a shape without one keeps its weight.
    std::array<float, 64> weights;
    size_t ordered = 0;
    // Gathers the unbroken run at the start for one batch write. With 52 face weights and an order
    // of {5, 70, 2}, it stops at 70 with one weight gathered; the loop below then passes over
    // shape 1 and sets shape 2 from face[2].
    while (ordered < order.size() && ordered < weights.size() && size_t(order[ordered]) < face.size()) {
        weights[ordered] = face[size_t(order[ordered])];
        ++ordered;
    }
    mesh->SetBlendShapeWeights(std::span(weights).first(ordered));
    for (size_t i = ordered; i < order.size(); ++i) {
        if (size_t(order[i]) < face.size()) mesh->SetBlendShapeWeight(int(i), face[size_t(order[i])]);
    }
}

void AvatarBeard::SetBlendShapeValues(const AvatarBlendShapeParams& blendShapeParams) {
    _setVoiceBlendShapes(blendShapeParams);
}

void AvatarBeard::SetMaterial(model::AvatarLook& look) {
    // True means that the look has no beard switches; the colours are then left alone too.
    if (SetBeardShape(look)) return;
    model::ShaderElements& hair = look.head.hairElements.shaderElements;
    model::ShaderElements& beard = look.head.beardElements.beardShaderElements;
    // Each list falls back by itself: a beard with colours of its own but no floats or switches
    // takes those two from the hair.
    auto& colors = beard.shaderColorElements.empty() ? hair.shaderColorElements : beard.shaderColorElements;
    const auto& floats = beard.shaderFloatElements.empty() ? hair.shaderFloatElements : beard.shaderFloatElements;
    const auto& bools = beard.shaderBoolElements.empty() ? hair.shaderBoolElements : beard.shaderBoolElements;
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (component) component->SetMaterialValues(colors, floats, bools, 0);
    }
}

bool AvatarBeard::SetBeardShape(const model::AvatarLook& look) {
    const auto& switches = look.head.beardElements.beardBoolElements;
    if (switches.empty()) return true;
    uint16_t shape = 0;
    for (size_t k = 0; k < 16; ++k) {
        // Switches that the look doesn't list count as on. Two switches, off and on, leave only
        // bit 0 clear, which gives 0xFFFE.
        if (k >= switches.size() || switches[k].b) shape |= uint16_t(1 << k);
    }
    const std::shared_ptr<graphics::Texture> mask = BeardMask(shape);
    for (const Ref<AvatarBodyComponent>& component : bodyComponents) {
        if (component) component->UpdateMaterialBlock("_ClipMask", mask, 0);
    }
    return false;
}

}  // namespace atrium::avatar

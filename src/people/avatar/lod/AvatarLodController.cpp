/*
 * Turns reports of visibility and distance into one level of detail and hands it to everything
 * that draws the avatar. The user's own avatar gets a fixed level in OnCreate and stays out of the
 * manager. Another user's starts hidden, waits in _init for the camera and the avatar, and then
 * registers with AvatarManager. Reports come in through SetLod, which stores the level; _parseLod
 * passes it to the LOD group, the body parts and the shaders once `initialized` is set.
 */
#include "people/avatar/lod/AvatarLodController.h"

#include <algorithm>
#include <limits>

#include "foundation/rendering/lod/AvatarManager.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/pose/AvatarEntity.h"
#include "platform/base/Log.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Camera.h"

namespace atrium::avatar {

using rendering::AvatarManager;

namespace {
constexpr int kTrackedJoint = 4;
}

bool AvatarLodController::_isOwn() const {
    return _avatar && (_avatar->AvatarType == AvatarTypeEnum::Local || _avatar->AvatarType == AvatarTypeEnum::Editor);
}

void AvatarLodController::OnCreate() {
    _avatar = GetNode().GetInParents<Avatar>(scene::Search::All);
    if (const auto joints = GetNode().GetInChildren<IAvatarSyncBodyJoints>(scene::Search::All))
        _bones = joints->BonesBody();
    lodGroup = GetNode().GetInChildren<graphics::LodGroup>(scene::Search::All);
    // With fewer than five bones _trackingTransform stays empty, and _register hands over the
    // avatar's own node instead.
    if (_bones.size() > size_t(kTrackedJoint)) {
        _trackingTransform = _bones[kTrackedJoint];
    } else {
        Log::Error("AvatarLodController: Body bones not set up properly");
    }
    if (_isOwn()) {
        SetLod(true, 1);
        return;
    }
    // SetLod applies a level only once `initialized` is set, so _parseLod is called by hand to
    // hide the avatar until _init is through.
    SetLod(false, 99);
    _parseLod();
    Run(_init());
}

Task<> AvatarLodController::_init() {
    while (!graphics::Camera::Main() || !_avatar || !_avatar->isInitialized) co_await NextFrame();
    lodSkipLevel = AvatarManager::SkipAvatarLevel();
    _register();
    co_await NextFrame();
    initialized = true;
    _initDone = true;
    _parseLod();
}

void AvatarLodController::_register() {
    _slot = AvatarManager::RegisterAvatar(*this, _trackingTransform ? *_trackingTransform : GetNode(), radius);
    // Without culling the avatar is always in view, at the finest level allowed.
    if (_slot < 0) {
        // Set before SetLod, which would otherwise store the level without applying it.
        initialized = true;
        SetLod(true, AvatarManager::SkipAvatarLevel());
    }
}

void AvatarLodController::OnEnable() {
    if (_avatar && _avatar->AvatarType == AvatarTypeEnum::Local) {
        if (const Ref<scene::Node> highlighter = GetNode().Find("Highlighter")) {
            if (auto nametag = highlighter->Get<rendering::INametag>()) AvatarManager::AddNametag(nametag);
        }
    }
    // The first registration belongs to _init. Until that is done _initDone is false, and enabling
    // the avatar must not register it early.
    if (lodGroup && _initDone && !_isOwn()) _register();
}

void AvatarLodController::OnDisable() {
    if (lodGroup && !_isOwn()) AvatarManager::UnregisterAvatar(*this);
    _slot = -1;
}

void AvatarLodController::RegisterBodyPart(Ref<rendering::ILodTarget> target) {
    LodController::RegisterBodyPart(target);
    if (!_isOwn()) {
        // A part that starts after the last application takes it at once: until the first report, it hides.
        if (target) target->SetLod(isVisible, lodIndex);
        return;
    }
    // Before `initialized` is set SetLod only stores the level, so the explicit _parseLod is what
    // reaches the new part.
    SetLod(true, 0);
    _parseLod();
}

void AvatarLodController::SetLod(bool visible, int distance) {
    LodController::SetLod(visible, distance);
    const int levelCount = lodGroup ? int(lodGroup->levels.size()) : std::numeric_limits<int>::max();
    lodDistance = distance;
    const int level = visible ? distance : levelCount;
    // A hidden avatar asks for the level after the last, so with three levels a visible report at
    // distance 3 also counts as hidden if the clamp leaves it at 3. The clamp needs the skip level
    // to be no greater than kCoarsestLevel.
    lodIndex = std::clamp(level, AvatarManager::SkipAvatarLevel(), kCoarsestLevel);
    isVisible = visible && lodIndex != levelCount;
    if (initialized) _parseLod();
}

void AvatarLodController::_parseLod() {
    if (lodGroup) lodGroup->forcedLevel = lodIndex;
    _targetCount = int(lodTargets.size());
    // Walks a copy, so a part may change lodTargets from within its SetLod.
    for (const Ref<rendering::ILodTarget>& target : std::vector(lodTargets)) {
        if (target) target->SetLod(isVisible, lodIndex);
    }
    OnUpdated(isVisible, lodDistance);
    _setShaderValues();
}

void AvatarLodController::_setShaderValues() {
    if (!lodGroup || lodGroup->levels.empty() || lodIndex < 0 || lodIndex >= int(lodGroup->levels.size())) return;
    for (const Ref<graphics::Renderer>& renderer : lodGroup->levels[size_t(lodIndex)].renderers) {
        if (!renderer) continue;
        for (int slot = 0; slot < int(renderer->materials.size()); ++slot) {
            // Starts from the slot's present block, so that writing it back keeps the other
            // properties.
            _block = renderer->GetPropertyBlock(slot);
            _block.SetFloat("_LodLevel", float(lodIndex));
            renderer->SetPropertyBlock(_block, slot);
        }
    }
}

}  // namespace atrium::avatar

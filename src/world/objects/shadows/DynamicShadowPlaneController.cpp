/*
 * Finds the shadow planes below a model by their names, sorts them by direction and fades in those
 * of the current snap axis. The planes are collected once the item is instantiated; after that,
 * the snap event leads to ShowShadowForCurrentSnapAxis and the unsnap event to HideAllShadows.
 * While the room's 3D items are still spawning, a show is remembered as a pending axis and carried
 * out when they are done. Fading goes through property blocks, so the shared material is read but
 * not changed.
 */
#include "world/objects/shadows/DynamicShadowPlaneController.h"

#include "foundation/session/RestoreState.h"
#include "platform/base/Text.h"
#include "world/objects/physics/PhysicCompanions.h"

namespace atrium::objects {

namespace {

// The first of these that the material has carries the alpha, so the order matters for a material
// with several.
constexpr std::string_view kColorProperties[] = {"_BaseColor", "baseColorFactor", "baseColorTexture", "_Color"};
constexpr std::string_view kGlobalAlphaProperty = "_GlobalAlpha";

bool HasProperty(const graphics::Material& material, std::string_view property) {
    return material.HasProperty(property) || material.Has(property);
}

// Overrides can sit on the whole renderer and on single material slots; both are cleared so that
// no earlier one hides the alpha set afterwards.
void ClearBlocks(graphics::Renderer& renderer) {
    renderer.EditPropertyBlock().Clear();
    for (int slot = 0; slot < int(renderer.materials.size()); ++slot) renderer.EditPropertyBlock(slot).Clear();
}

}  // namespace

void DynamicShadowPlaneController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(shadowFadeDuration, shadowFadeEase);
}

void DynamicShadowPlaneController::OnCreate() {
    _spawnedItem = GetNode().GetInParents<IThreeDItem>(scene::Search::All);
    _snappableObject = GetNode().GetInParents<ISnapAxisSource>(scene::Search::All);
    if (_spawnedItem && !_spawnedItem->IsInstantiated())
        _spawnedItem->Instantiated().Add(this, &DynamicShadowPlaneController::_initializeShadowSystem);
    else
        _initializeShadowSystem();
    if (_snappableObject) {
        _snappableObject->OnSnapped().Add(this, &DynamicShadowPlaneController::ShowShadowForCurrentSnapAxis);
        _snappableObject->OnUnsnapped().Add(this, &DynamicShadowPlaneController::HideAllShadows);
    }
}

void DynamicShadowPlaneController::OnDestroy() {
    // The tween's callback and the event subscriptions point to this object, so they have to end
    // with it.
    _currentShadowTween.Kill();
    _dropPending();
    _unsubscribe();
}

void DynamicShadowPlaneController::_unsubscribe() {
    if (_spawnedItem) _spawnedItem->Instantiated().RemoveAll(this);
    if (_snappableObject) {
        _snappableObject->OnSnapped().RemoveAll(this);
        _snappableObject->OnUnsnapped().RemoveAll(this);
    }
}

void DynamicShadowPlaneController::_initializeShadowSystem() {
    if (_spawnedItem) _spawnedItem->Instantiated().RemoveAll(this);
    _findAndCategorizeAllShadowPlanes();
    if (!_shadowRenderersByAxis.empty()) return _hideAllShadowsImmediate();
    // Nothing to show: the controller costs nothing from here on.
    _unsubscribe();
    SetEnabled(false);
}

void DynamicShadowPlaneController::_findAndCategorizeAllShadowPlanes() {
    _shadowRenderersByAxis.clear();
    for (const Ref<scene::Node>& node : GetNode().Tree(scene::Search::All)) {
        const std::string lower = ToLower(node->name);
        // The test for "shadowplane" ignores case, the one for "LOC_" does not:
        // "LOC_ShadowPlane_Up" is skipped, "loc_ShadowPlane_Up" is taken.
        if (lower.find("shadowplane") == std::string::npos || node->name.find("LOC_") != std::string::npos) continue;
        const Ref<graphics::Renderer> renderer = node->Get<graphics::Renderer>();
        if (!renderer) continue;
        // The first keyword found anywhere in the name decides: "ShadowPlane_Front" goes to
        // Forward, while "ShadowPlane_Upright" goes to Right, since "right" is tried before "up".
        for (const auto& [keyword, axis] : AxisKeywords) {
            if (lower.find(keyword) == std::string::npos) continue;
            _shadowRenderersByAxis[axis].push_back(renderer);
            break;
        }
    }
}

std::vector<Ref<graphics::Renderer>> DynamicShadowPlaneController::ExcludedRenderers() const {
    std::vector<Ref<graphics::Renderer>> all;
    for (const auto& [keyword, axis] : AxisKeywords)
        if (const auto found = _shadowRenderersByAxis.find(axis); found != _shadowRenderersByAxis.end())
            all.insert(all.end(), found->second.begin(), found->second.end());
    return all;
}

void DynamicShadowPlaneController::ShowShadowForCurrentSnapAxis() {
    if (!_snappableObject) return;
    const model::AxisEnum axis = _snappableObject->CurrentSnapAxis();
    session::RestoreState& restore = session::RestoreState::Current();
    if (restore.isThreeDItemSpawningFinished) return ShowShadowForAxis(axis);
    // Dropping the earlier wait first leaves one subscription however often the model snaps before
    // the items have spawned; the latest axis wins.
    _dropPending();
    _pendingSpawnCallback = axis;
    restore.OnThreeDItemsSpawned.Add(this, &DynamicShadowPlaneController::_showPending);
}

void DynamicShadowPlaneController::_showPending() {
    // Copied out first, because _dropPending resets the member.
    const std::optional<model::AxisEnum> axis = _pendingSpawnCallback;
    _dropPending();
    if (axis) ShowShadowForAxis(*axis);
}

void DynamicShadowPlaneController::_dropPending() {
    if (!_pendingSpawnCallback) return;
    _pendingSpawnCallback.reset();
    session::RestoreState::Current().OnThreeDItemsSpawned.Remove(this, &DynamicShadowPlaneController::_showPending);
}

void DynamicShadowPlaneController::ShowShadowForAxis(model::AxisEnum axis) {
    // None leaves the planes as they are, whereas an axis without planes still hides those of the
    // others.
    if (axis == model::AxisEnum::None) return;
    _hideAllShadowsImmediate();
    const auto found = _shadowRenderersByAxis.find(axis);
    if (found != _shadowRenderersByAxis.end() && !found->second.empty()) _animateIn(found->second);
}

void DynamicShadowPlaneController::HideAllShadows() {
    _currentShadowTween.Kill();
    // Without this, a model unsnapped before the items have spawned would still get its shadow
    // afterwards.
    _dropPending();
    _hideAllShadowsImmediate();
}

void DynamicShadowPlaneController::UpdateShadowState(bool shouldShowShadows) {
    if (shouldShowShadows)
        ShowShadowForCurrentSnapAxis();
    else
        HideAllShadows();
}

void DynamicShadowPlaneController::_hideAllShadowsImmediate() {
    for (const auto& [axis, renderers] : _shadowRenderersByAxis)
        for (const Ref<graphics::Renderer>& renderer : renderers) {
            if (!renderer) continue;
            ClearBlocks(*renderer);
            _setRendererAlpha(*renderer, 0);
            renderer->GetNode().SetLocalScale(Vec3{});
            renderer->SetEnabled(false);
        }
}

void DynamicShadowPlaneController::_setRendererAlpha(graphics::Renderer& renderer, float alpha) {
    _shadowBlock.Clear();
    const std::shared_ptr<graphics::Material> material = renderer.SharedMaterial();
    if (!material) return;
    if (HasProperty(*material, kGlobalAlphaProperty)) {
        _shadowBlock.SetFloat(kGlobalAlphaProperty, alpha);
    } else {
        for (std::string_view property : kColorProperties) {
            if (!HasProperty(*material, property)) continue;
            // Faded in, a plane is as strong as its author made it.
            Color color = material->GetColor(property);
            // The base is the material's own alpha, not the last block's, so repeated calls do not
            // build up: 0.6 at a tween value of 0.5 gives 0.3.
            color.a *= alpha;
            _shadowBlock.SetColor(property, color);
            break;
        }
    }
    renderer.SetPropertyBlock(_shadowBlock);
}

void DynamicShadowPlaneController::_animateIn(const std::vector<Ref<graphics::Renderer>>& renderers) {
    // Two tweens running at once would write different alphas to the same planes.
    _currentShadowTween.Kill();
    _currentShadowTween = {};
    for (const Ref<graphics::Renderer>& renderer : renderers) {
        if (!renderer) continue;
        ClearBlocks(*renderer);
        // Alpha goes to 0 before the renderer is enabled, so the plane does not flash at full
        // strength before the tween's first step.
        _setRendererAlpha(*renderer, 0);
        renderer->GetNode().SetLocalScale(Vec3(1));
        renderer->SetEnabled(true);
    }
    // The renderers are captured by value, so the fade does not depend on the map's vector; the
    // references are tested again because a plane may be gone by then.
    _currentShadowTween = scene::TweenProgress(this, {}, shadowFadeDuration, {}, [this, renderers](float alpha) {
                              for (const Ref<graphics::Renderer>& renderer : renderers)
                                  if (renderer) _setRendererAlpha(*renderer, alpha);
                          }).SetEase(shadowFadeEase);
}

}  // namespace atrium::objects

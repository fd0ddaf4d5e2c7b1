/*
 * Sizes the mirror's render texture, shows and hides the mirror, and holds a few small editor
 * helpers. MirrorHandler finds its AvatarMirror at creation, waits in _setUp for the main scene's
 * lightmaps and then stores a quality factor in screenScaleFactor. A repeating check reads that
 * factor back to resize the texture by the viewer's distance. LodSelector follows AppHandler's
 * level events, and LeanCameraManager turns a bool into one of two events.
 */
#include "people/editor/mirror/MirrorHandler.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/device/SystemInfo.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Screen.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/IHeadset.h"

namespace atrium::editor {

float MirrorQualityFactor(core::DeviceModelEnum model) {
    switch (model) {
        case core::DeviceModelEnum::Oculus_Quest:
        case core::DeviceModelEnum::Pico_3:
        case core::DeviceModelEnum::Pico_3_Pro:
        case core::DeviceModelEnum::Vive_Focus_3: return 0.4f;
        default: return 0.9f;
    }
}

namespace {

// Gives 0 x 0 when there is no headset, which _setDistanceQuality takes as a reason to leave the
// texture alone.
Vec2 EyeTexture() {
    const xr::IHeadset* headset = core::SystemInfo::Headset();
    if (!headset) return {};
    return {float(headset->Facts().eyeWidth), float(headset->Facts().eyeHeight)};
}

}  // namespace

void MirrorHandler::OnCreate() {
    _mirrorRenderer = GetNode().GetInChildren<avatar::AvatarMirror>(scene::Search::All);
}

void MirrorHandler::OnStart() {
    Run(_setUp());
}

Task<> MirrorHandler::_setUp() {
    while (!view::SetActiveScene::MainSceneLightmapsLoaded()) co_await NextFrame();
    if (!_mirrorRenderer) co_return;
    // The glass is known only from here on; until then ShowMirror and HideMirror switch the
    // AvatarMirror alone.
    _renderer = _mirrorRenderer->Glass();
    _configureMirror();
    const Vec3 here = GetNode().Position();
    for (const Ref<graphics::ReflectionProbe>& probe : scene::FindAll<graphics::ReflectionProbe>()) {
        // Only an enabled probe less than 0.1 from this node counts. If several qualify, the last
        // one found stays the anchor of the renderers below.
        if (!probe->IsEnabled() || Distance(probe->GetNode().Position(), here) >= kProbeReach) continue;
        for (const Ref<graphics::Renderer>& renderer : GetNode().GetAllInChildren<graphics::Renderer>())
            renderer->probeAnchor = probe->GetNode();
    }
}

void MirrorHandler::_configureMirror() {
    if (!_mirrorRenderer) return;
    const float factor = MirrorQualityFactor(core::DeviceInfo::DeviceModel());
    const Vec2 eye = EyeTexture();
    // Scaling by the screen is switched off and replaced by an explicit size: an eye texture of
    // 2000 x 2200 at factor 0.4 gives 800 x 880. If scaling was off already, the size stays as it
    // is until the first distance check.
    if (_mirrorRenderer->scaleWithScreen) {
        _mirrorRenderer->scaleWithScreen = false;
        _mirrorRenderer->textureSize = eye * factor;
    }
    _mirrorRenderer->screenScaleFactor = factor;
    const Vec2 screen{float(graphics::Screen::Current().width), float(graphics::Screen::Current().height)};
    Log::Info(
        "Setup Mirror: AA:{0} useFactor:{1} factor:{2} texSize:{3} screenWidth:{4} screenHeight.{5} xrWidth:{6} "
        "xrHeight:{7}",
        _mirrorRenderer->antiAliasing, _mirrorRenderer->scaleWithScreen, factor,
        fmt::format("{}x{}", _mirrorRenderer->textureSize.x, _mirrorRenderer->textureSize.y), screen.x, screen.y, eye.x,
        eye.y);
}

void MirrorHandler::OnEnable() {
    // The first check comes after 1 s and the next ones every 0.5 s. OnDisable cancels them under
    // the same name, so the two strings must match.
    CallEvery("DistanceQuality", kFirstCheckSeconds, kCheckSeconds, {this, &MirrorHandler::_setDistanceQuality});
}

void MirrorHandler::OnDisable() {
    CancelCalls("DistanceQuality");
}

void MirrorHandler::_setDistanceQuality() {
    if (!_mirrorRenderer) return;
    // Distance is measured from the camera the mirror is rendering for; while there is none, the
    // last size stays.
    const Ref<graphics::Camera> viewer = _mirrorRenderer->RenderingFor();
    if (!viewer) return;
    const Vec2 eye = EyeTexture();
    const float distance = Distance(viewer->GetNode().Position(), GetNode().Position());
    const MirrorTextureSize size =
        MirrorTextureForDistance(distance, _mirrorRenderer->screenScaleFactor, int(eye.x), int(eye.y));
    // Without a headset's eye texture the size would be nothing; the mirror keeps what it has.
    if (size.width <= 0 || size.height <= 0) return;
    _mirrorRenderer->textureSize = {float(size.width), float(size.height)};
}

void MirrorHandler::ShowMirror() {
    if (_mirrorRenderer) _mirrorRenderer->SetEnabled(true);
    if (_renderer) _renderer->SetEnabled(true);
}

void MirrorHandler::HideMirror() {
    if (_mirrorRenderer) _mirrorRenderer->SetEnabled(false);
    if (_renderer) _renderer->SetEnabled(false);
}

void AttachMirror::OnStart() {
    if (mirror) mirror->SetActive(false);
    SetEnabled(false);
}

// Only the backdrop is switched here and in HideMirror; the mirror node that OnStart hid stays
// hidden.
void AttachMirror::ShowMirror() {
    if (mirrorBackdrop) mirrorBackdrop->SetActive(true);
}

void AttachMirror::HideMirror() {
    if (mirrorBackdrop) mirrorBackdrop->SetActive(false);
}

void LodSelector::OnCreate() {
    _lodGroup = Get<graphics::LodGroup>();
    // The event reports only levels forced after OnEnable, so the level already in force is read
    // once here.
    if (const Ref<AppHandler> app = AppHandler::Instance()) ForceLevel(app->currentLodState);
}

void LodSelector::OnEnable() {
    AppHandler::onLodForce().Add(this, &LodSelector::ForceLevel);
}

void LodSelector::OnDisable() {
    AppHandler::onLodForce().Remove(this, &LodSelector::ForceLevel);
}

void LodSelector::ForceLevel(int level) {
    if (!_lodGroup) return;
    const int count = int(_lodGroup->levels.size());
    // With three levels, 5 becomes 2 and -1 becomes 0. With no levels, a level of 0 or more ends
    // as -1.
    _lodGroup->forcedLevel = level < 0 ? 0 : std::min(level, count - 1);
}

Ref<LeanCameraManager>& LeanCameraManager::Instance() {
    return Slot<Ref<LeanCameraManager>>();
}

void LeanCameraManager::OnCreate() {
    // The first manager created takes the slot; a later one does not replace it while it is
    // filled.
    if (!Instance()) Instance() = this;
}

void LeanCameraManager::OnDestroy() {
    Instance() = {};
}

void LeanCameraManager::ToggleCameraMovements(bool toggle) {
    toggle ? ToggleCameraMovementsEventOn() : ToggleCameraMovementsEventOff();
}

void SceneLoader::LoadEditor() {
    LoadEditorScene("AvatarEditor");
}

}  // namespace atrium::editor

/*
 * Places the mirror or the editor avatar at a marked pose when the area is enabled, if so set, or
 * when the headset enters. The base class decides when to move, and each subclass's _setPosition
 * decides what moves. With flipBehind, a repeating check runs until the headset leaves or the area
 * is disabled, and moves the object again when the user changes sides.
 */
#include "people/editor/wardrobe/AvatarReposition.h"

#include "foundation/view/camera/CameraManager.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/mirror/MirrorHandler.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {
constexpr const char* kHeadsetTag = "HMD_Trigger";
constexpr std::string_view kBehindCheck = "BehindCheck";
}  // namespace

bool AvatarRepositionBase::IsInFront(const scene::Node& objectToCheck, const scene::Node& checkTarget) {
    // Only the sign matters, so the offset needs no normalizing: forward (0, 0, 1) and offset (3,
    // 0, -2) give -2, behind.
    return glm::dot(checkTarget.Forward(), objectToCheck.Position() - checkTarget.Position()) >= 0;
}

void AvatarRepositionBase::OnEnable() {
    // Must precede the move, since the overrides do nothing without a target.
    if (!overrideTransform) overrideTransform = GetNode();
    if (onEnable) _setPosition();
}

void AvatarRepositionBase::OnDisable() {
    CancelCalls(kBehindCheck);
}

void AvatarRepositionBase::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().tag != kHeadsetTag) return;
    _setPosition();
    if (!flipBehind) return;
    _updateBehind();
    // Entering again replaces the running check instead of adding a second one.
    CancelCalls(kBehindCheck);
    CallEvery(kBehindCheck, kCheckSeconds, kCheckSeconds, {this, &AvatarRepositionBase::_updateBehind});
}

void AvatarRepositionBase::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().tag == kHeadsetTag && flipBehind) CancelCalls(kBehindCheck);
}

void AvatarRepositionBase::_updateBehind() {
    const Ref<graphics::Camera> camera = view::CameraManager::CurrentCamera();
    if (!camera || !overrideTransform) return;
    const Vec3 offset = IsInFront(camera->GetNode(), *overrideTransform) ? Vec3{} : Vec3{0, 180, 0};
    // On an unchanged side nothing moves, so the repeated check stays cheap.
    if (offset == _rotationOffset) return;
    _rotationOffset = offset;
    _setPosition();
}

void MirrorReposition::_setPosition() {
    if (!_searched) {
        _searched = true;
        if (const Ref<AttachMirror> mirror = scene::FindFirst<AttachMirror>(scene::Search::All))
            _mirror = mirror->GetNode();
    }
    if (!_mirror || !overrideTransform) return;
    // Behind, this half turn and the fixed one below add up to 360 degrees, leaving the target's
    // own rotation.
    const Quat turn = flipBehind ? Euler(_rotationOffset) : Quat(1, 0, 0, 0);
    // The pose faces the user; the mirror's glass is on its back, so it stands turned half round.
    _mirror->SetWorldPose({overrideTransform->Position(), overrideTransform->Rotation() * turn * Euler(0, 180, 0)});
}

void MirrorAvatarReposition::_setPosition() {
    Run(_move());
}

Task<> MirrorAvatarReposition::_move() {
    // Destroying the component cancels this token, which ends the wait for the editor.
    const CancelToken token = _cancellationTokenSource.Token();
    while (!AppHandler::Instance()) co_await NextFrame(token);
    const Ref<AppHandler> app = AppHandler::Instance();
    if (!app->avatarLodGroup || !overrideTransform) co_return;
    app->avatarLodGroup->GetNode().SetWorldPose(overrideTransform->WorldPose());
}

void MirrorAvatarReposition::OnDestroy() {
    _cancellationTokenSource.Cancel();
}

}  // namespace atrium::editor

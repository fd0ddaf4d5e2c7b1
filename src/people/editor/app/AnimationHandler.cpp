/*
 * Moves the eyelid blend shape and the two hand nodes of an avatar with 0.4 s tweens. The lid
 * tween runs on a plain number, which OnLateUpdate writes to the renderer in each frame while the
 * lids are held, so that a weight written earlier in the frame is replaced.
 */
#include "people/editor/app/AnimationHandler.h"

#include "platform/scene/Tween.h"

namespace atrium::editor {

Ref<AnimationHandler>& AnimationHandler::Instance() {
    return Slot<Ref<AnimationHandler>>();
}

void AnimationHandler::OnCreate() {
    if (!Instance()) Instance() = this;
    _findEyesClosed();
}

void AnimationHandler::OnStart() {
    _findEyesClosed();
}

void AnimationHandler::_findEyesClosed() {
    _eyesClosed = -1;
    if (!avatarSkinnedMeshRenderer || !avatarSkinnedMeshRenderer->mesh) return;
    const auto& shapes = avatarSkinnedMeshRenderer->mesh->blendShapes;
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (shapes[i].name.find("eo1_eyesClosed") != std::string::npos) {
            _eyesClosed = int(i);
            break;
        }
    }
}

void AnimationHandler::OnDestroy() {
    Instance() = {};
}

void AnimationHandler::ToggleEyeLid(bool closed) {
    if (_eyesClosed < 0 || !avatarSkinnedMeshRenderer) return;
    // The mesh's own weight is the starting point only while the lids are free; a toggle during a
    // running tween goes on from the value already reached.
    if (!_holdsLids) _lid = avatarSkinnedMeshRenderer->BlendShapeWeight(_eyesClosed);
    _holdsLids = true;
    // An opening tween keeps the hold until it ends, so its way down to 0 still reaches the mesh.
    scene::Tween(Ref<AnimationHandler>(this), &AnimationHandler::_lid, closed ? 100.f : 0.f, kSeconds)
        .OnEnd({this, [this, closed] { _holdsLids = closed; }});
}

void AnimationHandler::OnLateUpdate() {
    if (_holdsLids && _eyesClosed >= 0 && avatarSkinnedMeshRenderer)
        avatarSkinnedMeshRenderer->SetBlendShapeWeight(_eyesClosed, _lid);
}

void AnimationHandler::ToggleHands(bool raised) {
    if (handLeft) scene::TweenLocalPosition(*handLeft, raised ? leftHandTopPosition : Vec3{}, kSeconds);
    if (handRight) scene::TweenLocalPosition(*handRight, raised ? rightHandTopPosition : Vec3{}, kSeconds);
}

void AnimationHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(leftHandTopPosition, rightHandTopPosition);
}

}  // namespace atrium::editor

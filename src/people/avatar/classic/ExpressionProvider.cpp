/*
 * Finds the older avatar below the enclosing AvatarEntity, waits until its body is drawn, and then
 * copies its expression parameters into the face weights. The _find routine runs from OnStart and
 * fills the references that UpdatePose reads; until it gets that far, UpdatePose reports the face
 * as untracked.
 */
#include "people/avatar/classic/ExpressionProvider.h"

#include "people/avatar/pose/AvatarEntity.h"
#include "platform/base/Log.h"
#include "platform/base/Wait.h"

namespace atrium::avatar {

Task<> AvatarBlendShapeProviderOculusBase::_find() {
    while (!OvrAvatar) {
        if (const auto entity = GetNode().GetInParents<AvatarEntity>(scene::Search::All))
            OvrAvatar = entity->GetNode().GetInChildren<classic::ClassicAvatar>(scene::Search::All);
        if (!OvrAvatar) co_await NextFrame();
    }
    while (OvrAvatar && OvrAvatar->NativeHandle() == 0) co_await NextFrame();
    if (!OvrAvatar) co_return;
    SDKAvatarPtr = OvrAvatar->NativeHandle();
    while (!(_bodyComponent = OvrAvatar->Body())) co_await NextFrame();
    while (_bodyComponent && _bodyComponent->RenderComponent() == 0) co_await NextFrame();
    if (!_bodyComponent) co_return;
    _bodyComponentRenderComponent = _bodyComponent->RenderComponent();
    const auto parts = _bodyComponent->RenderParts();
    if (!parts.empty()) _ovrBodyRenderPart = parts[0];
}

void AvatarBlendShapeProviderOculusBase::UpdatePose(std::span<float> weights) {
    // This value is set near the end of _find, so it doubles as the sign that the body is ready.
    if (_bodyComponentRenderComponent == 0) return SetTracked(false);
    SetTracked(true);
    if (!_ovrBodyRenderPart || !OvrAvatar) return Log::Error("AvatarBlendShapeProviderOculusBase: zero");
    _blendShapeParams.count = uint32_t(OvrAvatar->ExpressionParameters(*_ovrBodyRenderPart, _blendShapeParams.values));
    for (size_t i = 0; i < _blendShapeParams.count && i < _oculusToAvatarMappingNew.size(); ++i) {
        const auto slot = size_t(_oculusToAvatarMappingNew[i]);
        // Parameters run from 0 to 1 but weights are percentages: parameter 0 at 0.5 writes 50 to
        // slot 6. Slots beyond the caller's span are dropped.
        if (slot < weights.size()) weights[slot] = _blendShapeParams.values[i] * 100;
    }
}

}  // namespace atrium::avatar

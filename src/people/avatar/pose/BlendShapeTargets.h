#pragma once

#include <cstdint>
#include <vector>

#include "people/avatar/pose/FaceSlots.h"
#include "platform/base/Ref.h"

// What ties the face weights to the meshes' shapes, and what the voice may move directly.
namespace atrium::avatar {

/// The slots that drive a shape: all but the last two.
inline constexpr int kExpressions = 29;

/// The slot of an expression; -1 for an unknown name.
constexpr int ExpressionSlot(std::string_view name) {
    for (int i = 0; i < kExpressions; ++i) {
        if (name == kFaceSlotNames[size_t(i)]) return i;
    }
    return -1;
}

/// The face and beard meshes name their expression shapes so, ahead of their head shapes; the editor leaves shapes
/// that carry this mark out of its sliders.
inline constexpr std::string_view kExpressionShapePrefix = "eo1_";

/// Weights from 0 to 1, in the order of the face-weight slots.
struct AvatarBlendShapeParams {
    uint32_t blendShapeParamCount = 0;
    std::vector<float> blendShapeParams;
};

/// What the voice can move directly: the face and the beard.
class IVoiceBlendShapeTarget {
public:
    virtual ~IVoiceBlendShapeTarget() = default;
    virtual void SetBlendShapeValues(const AvatarBlendShapeParams& blendShapeParams) = 0;
};

/// Where an avatar's voice targets register: the avatar's face-weight sync, when it has one.
class IAvatarSyncFaceBlendShapes {
public:
    virtual ~IAvatarSyncFaceBlendShapes() = default;
    virtual void RegisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget> target) = 0;
    virtual void UnregisterBlendShapeTarget(Ref<IVoiceBlendShapeTarget> target) = 0;
};

}  // namespace atrium::avatar

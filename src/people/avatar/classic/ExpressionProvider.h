#pragma once

#include <array>

#include "people/avatar/classic/ClassicAvatar.h"
#include "people/avatar/providers/AvatarPoseProviderBase.h"

namespace atrium::avatar {

/// Copies the face expressions that the older avatar model tracks into the face weights.
class AvatarBlendShapeProviderOculusBase : public AvatarBlendShapeProviderBase {
public:
    /// Expression parameter i goes to this slot.
    static constexpr std::array<int, 29> _oculusToAvatarMappingNew{
        6, 25, 0, 5, 27, 24, 2, 1, 3, 20, 15, 16, 17, 18, 19, 4, 21, 28, 26, 10, 12, 9, 11, 13, 8, 14, 23, 22, 7};

    Ref<classic::ClassicAvatar> OvrAvatar;
    uint64_t SDKAvatarPtr = 0;

    void UpdatePose(std::span<float> weights) override;

private:
    void OnStart() override { Run(_find()); }
    Task<> _find();

    Ref<classic::ClassicAvatarBody> _bodyComponent;
    uint64_t _bodyComponentRenderComponent = 0;
    Ref<classic::ClassicRenderPart> _ovrBodyRenderPart;
    struct {
        uint32_t count = 0;
        std::array<float, 32> values{};
    } _blendShapeParams;
};

}  // namespace atrium::avatar

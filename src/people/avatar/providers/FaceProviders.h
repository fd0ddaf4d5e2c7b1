#pragma once

#include <array>

#include "people/avatar/providers/AvatarPoseProviderBase.h"

namespace atrium::avatar {

/// Closes the eyes for a moment after each of a fixed round of pauses.
class AvatarBlendShapeBlinkProvider : public AvatarBlendShapeProviderBase {
public:
    void UpdatePose(std::span<float> weights) override;
    bool IsBlinking() const { return _isBlinking; }

private:
    int _eyesClosedIndex = FaceIndex(FaceSlot::eyesClosed);
    std::array<float, 7> _preGeneratedDelays{6, 5, 8, 5, 8, 10, 6.5f};
    int _currentDelayIndex = 0;
    float _blinkTimer = 0, _blinkDuration = 0, _blinkProgress = 0;
    bool _isBlinking = false;
};

/// Turns the eyes towards the gaze point, or, without a gaze manager, a point ahead.
class AvatarBlendShapeEyeGazeProvider : public AvatarBlendShapeProviderBase {
public:
    /// Limits of the eyes' turn, in degrees.
    static constexpr float up = 8, down = 15, inside = 20, outside = 25;

    Ref<scene::Node> target;

    void UpdatePose(std::span<float> weights) override;

private:
    void OnCreate() override;

    static constexpr int _lookDownIndex = 15, _lookLeftLIndex = 16, _lookLeftRIndex = 17, _lookRightLIndex = 18,
                         _lookRightRIndex = 19, _lookUpIndex = 20;
    std::array<float, 6> _eyeGaze{};
    Vec3 _smoothedPosition;
};

}  // namespace atrium::avatar

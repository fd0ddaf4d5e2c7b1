/*
 * Writes blend shape weights from 0 to 100 for blinking and for the direction of the eyes. The
 * blink provider alternates between a countdown and a short closing curve, while the gaze provider
 * turns a point in the world into pitch and yaw, and those into six weights. Both skip a slot that
 * lies beyond the weights they are given.
 */
#include "people/avatar/providers/FaceProviders.h"

#include <cmath>

#include "people/avatar/gaze/GazeManager.h"
#include "platform/base/Random.h"
#include "platform/base/Time.h"
#include "platform/scene/Node.h"

namespace atrium::avatar {

namespace {

constexpr float kShortestBlink = 0.07f, kLongestBlink = 0.17f, kFollowRate = 15;
constexpr float kToDegrees = 57.29578f;

// Part of the limit that the angle reaches, in percent: 10 degrees of 20 give 50, and anything
// past the limit gives 100.
float Share(bool holds, float angle, float limit) {
    return holds && !std::isnan(angle) ? std::min(angle, limit) / limit * 100 : 0;
}

}  // namespace

void AvatarBlendShapeBlinkProvider::UpdatePose(std::span<float> weights) {
    const float dt = Time::Delta();
    if (_isBlinking) {
        _blinkProgress += dt / _blinkDuration;
        if (_blinkProgress >= 1) {
            _isBlinking = false;
            _blinkProgress = 0;
            // The next pause is loaded as the blink ends. The timer starts at zero, so the first
            // blink comes with the first update, before any pause.
            _blinkTimer = _preGeneratedDelays[size_t(_currentDelayIndex)];
            _currentDelayIndex = (_currentDelayIndex + 1) % int(_preGeneratedDelays.size());
        }
    } else {
        _blinkTimer -= dt;
        if (_blinkTimer <= 0) {
            _isBlinking = true;
            // Drawn before the progress is first divided by it, since it starts at zero.
            _blinkDuration = Random::Current().Range(kShortestBlink, kLongestBlink);
        }
    }
    // A parabola over the blink: 75 at a quarter of the way, 100 at half, and back to 0 at the
    // end.
    if (size_t(_eyesClosedIndex) < weights.size())
        weights[size_t(_eyesClosedIndex)] = _isBlinking ? _blinkProgress * 4 * (1 - _blinkProgress) * 100 : 0;
}

void AvatarBlendShapeEyeGazeProvider::OnCreate() {
    if (GazeManager::Instance()) return;
    target = GetNode().AddChild("GazeTarget", kForward);
}

void AvatarBlendShapeEyeGazeProvider::UpdatePose(std::span<float> weights) {
    if (const auto manager = GazeManager::Instance()) {
        _smoothedPosition = manager->CurrentGazePosition;
    } else if (target) {
        _smoothedPosition = Lerp(_smoothedPosition, target->Position(), Clamp01(Time::Delta() * kFollowRate));
    }
    const scene::Node& node = GetNode();
    const Vec3 direction = Normalized(Inverse(node.Rotation()) * (_smoothedPosition - node.Position()));
    const Quat q = LookRotation(direction, node.Rotation() * kUp);

    // The height of the forward direction, which is the sine of the upward angle. Near straight up
    // or down, both arguments of atan2 approach zero and yaw loses its meaning, so it is set to 0
    // there.
    const float t = 2 * (q.y * q.z - q.x * q.w);
    float pitch, yaw;
    if (t * t < 0.9999959f) {
        pitch = -std::asin(t) * kToDegrees;
        yaw = std::atan2(2 * (q.x * q.z + q.y * q.w), q.w * q.w + q.z * q.z - q.x * q.x - q.y * q.y) * kToDegrees;
    } else {
        pitch = -std::asin(Clamp(t, -1, 1)) * kToDegrees;
        yaw = 0;
    }
    // The eye nearer the nose side has the smaller limit: a yaw of 10 gives the left eye 10 / 20,
    // or 50, and the right eye 10 / 25, or 40. The order must match the slots below.
    _eyeGaze = {Share(pitch > 0, pitch, down), Share(yaw < 0, -yaw, outside), Share(yaw < 0, -yaw, inside),
                Share(yaw > 0, yaw, inside),   Share(yaw > 0, yaw, outside),  Share(pitch < 0, -pitch, up)};
    const int slots[] = {_lookDownIndex,   _lookLeftLIndex,  _lookLeftRIndex,
                         _lookRightLIndex, _lookRightRIndex, _lookUpIndex};
    for (int i = 0; i < 6; ++i) {
        if (size_t(slots[i]) < weights.size()) weights[size_t(slots[i])] = _eyeGaze[size_t(i)];
    }
}

}  // namespace atrium::avatar

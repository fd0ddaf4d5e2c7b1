/*
 * Turns the second hand's offset from a held thing into the thing's scale. `Begin` records the
 * scale and the offset along the thing's axes, `Follow` works out each new scale from those first
 * values, and `End` drops both nodes. Starting from the first values keeps rounding errors from
 * piling up from frame to frame.
 */
#include "platform/toolkit/grab/SecondGrip.h"

namespace atrium::toolkit {
namespace {

/// Keeps a grip near the origin from scaling wildly.
constexpr float kLeastReach = 0.02f;

}  // namespace

void TwoHandScale::Begin(Node& thing, Node& secondHand) {
    _thing = thing;
    _secondHand = secondHand;
    _initialScale = thing.LocalScale();
    _initialReach = _reach();
    // An x scale of 1 with the hand 0.25 m away gives 4 per metre, so uniform scaling reaches 2 at
    // 0.5 m.
    _scalePerMetre = _initialScale.x / std::max(Length(_initialReach), kLeastReach);
    OnScaleStarted();
}

void TwoHandScale::Follow() {
    if (_thing && _secondHand) isUniform ? ScaleUniformly() : ScaleByAxis();
}

void TwoHandScale::End() {
    const bool scaling = bool(_thing);
    _thing = _secondHand = nullptr;
    if (scaling) OnScaleEnded();
}

void TwoHandScale::ScaleUniformly() {
    float x = Clamp(_scalePerMetre * std::max(Length(_reach()), kLeastReach), lowerLimit, upperLimit);
    ApplyScale(_initialScale * (x / _initialScale.x));
}

void TwoHandScale::ScaleByAxis() {
    ApplyScale(glm::clamp(_initialScale + Stretch(), lowerLimit, upperLimit));
}

void TwoHandScale::ApplyScale(Vec3 scale) {
    Vec3 now = _thing->LocalScale();
    scale = {lockX ? now.x : scale.x, lockY ? now.y : scale.y, lockZ ? now.z : scale.z};
    if (IsFinite(scale) && scale.x > 0 && scale.y > 0 && scale.z > 0 && scale != now) _thing->SetLocalScale(scale);
}

Vec3 TwoHandScale::Stretch() const {
    return glm::abs(_reach()) - glm::abs(_initialReach);
}

Vec3 TwoHandScale::_reach() const {
    return _thing->DirectionToLocal(_secondHand->Position() - _thing->Position());
}

}  // namespace atrium::toolkit

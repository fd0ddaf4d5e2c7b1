/*
 * Converts between a position in the shape cube and blend shape values, in both directions.
 * PlaceFromValues reads the shapes to find the starting position; Follow then moves the selector
 * and writes each listed shape. The lists decide which directions are open, so they and the two
 * callbacks must be set before either is called.
 */
#include "people/editor/handle/ThreeAxisSlider.h"

#include <cmath>

namespace atrium::editor {

namespace {

/// (v - lo) / (hi - lo), or 0 when the span is empty, so that a shape whose ends coincide cannot give not-a-number.
float Fraction(float v, float lo, float hi) {
    const float span = hi - lo;
    if (!(std::abs(span) > 0)) return 0;
    return (v - lo) / span;
}

}  // namespace

void ThreeAxisSlider::SetSensitivity(float value) {
    _sensitivity = value > 0 && std::isfinite(value) ? value : kDefaultSensitivity;
}

Vec3 ThreeAxisSlider::Lower() const {
    return {lists[NegX].empty() ? 0.f : -0.5f, lists[NegY].empty() ? 0.f : -0.5f, lists[NegZ].empty() ? 0.f : -0.5f};
}

Vec3 ThreeAxisSlider::Upper() const {
    return {lists[PosX].empty() ? 0.f : 0.5f, lists[PosY].empty() ? 0.f : 0.5f, lists[PosZ].empty() ? 0.f : 0.5f};
}

// Inverts ValueAt for a shape on one axis. With values 0 to 100, a reading of 75 gives 0.25 for a
// two-sided shape and 0.375 for a positive one; a negative one gives -0.125, since it has its
// maximum at the centre.
float ThreeAxisSlider::GroupValue(const std::vector<SliderShapeValue>& list) const {
    if (list.empty()) return 0;
    const SliderShapeValue& e = list.front();
    const float v = readValue ? readValue(e.blendshapeIndex) : e.minValue;
    const float t = Fraction(v, e.minValue, e.maxValue);
    const bool twoSided = (e.posX && e.negX) || (e.posY && e.negY) || (e.posZ && e.negZ);
    const bool negativeOnly = (e.negX && !e.posX) || (e.negY && !e.posY) || (e.negZ && !e.posZ);
    const bool positiveOnly = (e.posX && !e.negX) || (e.posY && !e.negY) || (e.posZ && !e.negZ);
    if (twoSided) return Clamp(t - 0.5f, -0.5f, 0.5f);
    if (negativeOnly) return Clamp(-0.5f * (1 - t), -0.5f, 0);
    if (positiveOnly) return Clamp(0.5f * t, 0, 0.5f);
    return 0;
}

void ThreeAxisSlider::PlaceFromValues() {
    Vec3 p{0};
    for (int axis = 0; axis < 3; ++axis) {
        const float positive = GroupValue(lists[size_t(axis)]), negative = GroupValue(lists[size_t(axis + 3)]);
        // The positive list wins; the negative one counts only when the positive gives nothing
        // above 0.
        p[axis] = positive > 0 ? positive : negative < 0 ? negative : 0;
    }
    _selector = _handle = p;
}

float ThreeAxisSlider::ValueAt(Vec3 selector, const SliderShapeValue& e) {
    const bool pos[3] = {e.posX, e.posY, e.posZ}, neg[3] = {e.negX, e.negY, e.negZ};
    Vec3 weight{0};
    for (int axis = 0; axis < 3; ++axis) {
        if (!pos[axis] && !neg[axis]) continue;
        weight[axis] = Clamp01(Fraction(selector[axis], neg[axis] ? -0.5f : 0.f, pos[axis] ? 0.5f : 0.f));
    }
    return e.minValue + (e.maxValue - e.minValue) * Length(weight);
}

void ThreeAxisSlider::Follow(Vec3 handle) {
    _handle = handle;
    const float dist = Length(handle - _selector);
    const Vec3 target = handle / _sensitivity;
    const float step = dist / _sensitivity;
    const float remaining = Length(target - _selector);
    // A handle resting on the selector gives a step of 0, so a grab alone moves nothing. At
    // sensitivity 3, a selector at 0 and a handle at 0.9 give target and step 0.3, reached at
    // once. The first branch also covers a remaining distance of 0, which the second would divide
    // by.
    Vec3 s = remaining <= step ? target : _selector + (target - _selector) / remaining * step;
    const Vec3 lo = Lower(), hi = Upper();
    for (int axis = 0; axis < 3; ++axis) s[axis] = Clamp(s[axis], lo[axis], hi[axis]);
    _selector = s;
    for (size_t d = 0; d < lists.size(); ++d) {
        for (const SliderShapeValue& e : lists[d]) {
            const float value = ValueAt(s, e);
            finalValues[d] = value;
            if (writeValue) writeValue(e.blendshapeIndex, value);
        }
    }
}

}  // namespace atrium::editor

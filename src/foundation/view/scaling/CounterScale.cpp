/*
 * Shrinks or enlarges nodes against the scale of something above them, in two ways.
 * `TransformCounterScale` works alone with one ratio for all axes; a `TransformCounterScaleRoot`
 * watches its own scale and passes it to its elements, which divide axis by axis. Both measure
 * against scales recorded at creation.
 */
#include "foundation/view/scaling/CounterScale.h"

#include <cmath>

namespace atrium::view {

void TransformCounterScale::OnCreate() {
    if (!source) source = GetNode().Parent();
    if (!target) target = GetNode();
    if (source) _sourceOriginalScale = source->LossyScale();
    _targetOriginalScale = target->LocalScale();
}

void TransformCounterScale::OnUpdate() {
    constexpr float kSmallestScale = 0.0001f, kSmallestChange = 0.001f;
    if (!source || !target) return;
    Vec3 scale = source->LossyScale();
    // An x scale of almost nothing leaves the target as it was, which also keeps the division
    // below away from zero.
    if (scale.x < kSmallestScale || std::abs(Length(scale) - Length(_sourceCachedScale)) <= kSmallestChange) return;
    // A source going from (1, 1, 1) to (2, 2, 2) doubles in length, so the target gets half its
    // original scale.
    target->SetLocalScale(_targetOriginalScale * (Length(_sourceOriginalScale) / Length(scale)));
    _sourceCachedScale = scale;
}

void TransformCounterScaleElement::Init(Vec3 originalRootScale) {
    _orgScale = GetNode().LocalScale();
    _orgRootScale = originalRootScale;
}

void TransformCounterScaleElement::SetScale(Vec3 rootScale) {
    Vec3 scale = _orgScale / (rootScale / _orgRootScale);
    // A root axis scaled to zero makes the division infinite or undefined; that axis becomes 0
    // instead.
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(scale[axis])) scale[axis] = 0;
    }
    GetNode().SetLocalScale(scale);
}

void TransformCounterScaleRoot::AddElement(TransformCounterScaleElement& element) {
    element.Init(_orgScale);
    _elements.push_back(element);
}

void TransformCounterScaleRoot::OnCreate() {
    _orgScale = _lastScale = _scale();
    for (const auto& element : GetNode().GetAllInChildren<TransformCounterScaleElement>()) AddElement(*element);
}

void TransformCounterScaleRoot::OnUpdate() {
    if (Near(_scale(), _lastScale)) return;
    _lastScale = _scale();
    // Elements destroyed since the last change are dropped before the loop uses them.
    std::erase_if(_elements, [](const auto& element) { return !element; });
    for (const auto& element : _elements) element->SetScale(_lastScale);
}

Vec3 TransformCounterScaleRoot::_scale() const {
    return useLocalScale ? GetNode().LocalScale() : GetNode().LossyScale();
}

}  // namespace atrium::view

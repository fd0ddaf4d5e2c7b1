/*
 * Passes values to an animator's parameters and layer weights, at once or eased over time. Both
 * eased setters read the present value as the start, then let a shared transition type call them
 * back with each step.
 */
#include "foundation/rendering/animation/AnimatorSetters.h"

namespace atrium::rendering {

void AnimatorSetTransition::SetValue(float start, float target, float duration, Action<float> setter) {
    if (duration == 0) return setter(target);
    _tween.Kill();
    _tween = scene::Tween(this, {}, [start] { return start; }, setter, target, duration);
}

void AnimatorSetBase::OnCreate() {
    if (!animator) animator = Get<scene::Animator>();
}

void AnimatorSetBase::Set(std::string_view parameter, float value) const {
    if (animator) animator->SetFloat(parameter, value);
}

void AnimatorSetFloat::SetValue(float target) {
    if (!animator) return;
    _animatorTransition.SetValue(animator->GetFloat(parameterName), target, animationDuration,
                                 {this, [this](float value) { Set(parameterName, value); }});
}

void AnimatorSetLayerWeight::SetValue(float target) {
    if (!_weight()) return;
    // The weight is looked up again at each step, since the animator or its layers may have
    // changed during the transition.
    auto setWeight = [this](float value) {
        if (float* weight = _weight()) *weight = value;
    };
    _animatorTransition.SetValue(*_weight(), target, animationDuration, {this, setWeight});
}

float* AnimatorSetLayerWeight::_weight() const {
    // A negative index turns into a huge size_t and fails the range test too.
    return animator && size_t(layerIndex) < animator->layers.size() ? &animator->layers[layerIndex].weight : nullptr;
}

}  // namespace atrium::rendering

#pragma once

#include "platform/scene/Animator.h"
#include "platform/scene/Tween.h"

// Components through which buttons, toggles and dials drive an animator.
namespace atrium::rendering {

/// Eases a number to a target. A new transition stops the last where it is.
class AnimatorSetTransition : public Object {
public:
    /// With a duration of 0 it sets the target at once, and leaves a running transition alone.
    void SetValue(float start, float target, float duration, Action<float> setter);

private:
    scene::Tweening _tween;
};

class AnimatorSetBase : public scene::Component {
public:
    /// By default the one on this node. Without any, nothing happens.
    Ref<scene::Animator> animator;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(animator); }

protected:
    void Set(std::string_view parameter, float value) const;

private:
    void OnCreate() override;
};

class AnimatorSetBoolGeneric : public AnimatorSetBase {
public:
    void ActivateBoolParameter(const std::string& name) const { Set(name, 1); }
    void DeactivateBoolParameter(const std::string& name) const { Set(name, 0); }
};

class AnimatorSetParameters : public AnimatorSetBase {
public:
    std::string parameterName = "YourParameterName";

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(animator, parameterName); }
};

class AnimatorSetBool : public AnimatorSetParameters {
public:
    void SetValue(bool active) const { Set(parameterName, active ? 1 : 0); }
};

class AnimatorSetInt : public AnimatorSetParameters {
public:
    void SetValue(int value) const { Set(parameterName, float(value)); }
};

class AnimatorSetFloat : public AnimatorSetParameters {
public:
    float animationDuration = 0;

    void SetValue(float target);
    /// For a dial's event.
    void SetValueFromRotator(float value) { SetValue(value); }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(animator, parameterName, animationDuration); }

private:
    AnimatorSetTransition _animatorTransition;
};

class AnimatorSetLayerWeight : public AnimatorSetBase {
public:
    int layerIndex = 0;
    float animationDuration = 0;

    void SetValue(float target);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(animator, layerIndex, animationDuration); }

private:
    float* _weight() const;

    AnimatorSetTransition _animatorTransition;
};

/// Tells an authoring tool in which order to chain a model's clips; the app does not read it.
class SequencedClipsAnimCtrlCreator : public scene::Component {
public:
    enum class ClipOrder { alphabetical, alphabeticalReverse };

    ClipOrder order = ClipOrder::alphabetical;

    void ListFields(Fields& fields) override { fields("Order", order); }
};

}  // namespace atrium::rendering

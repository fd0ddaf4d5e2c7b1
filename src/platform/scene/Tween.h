#pragma once

#include "platform/base/Action.h"
#include "platform/base/Curve.h"
#include "platform/base/Task.h"
#include "platform/scene/Node.h"

// Values that move to a goal over game time. A tween starts in the next `Phase::Animation`, ends with its target,
// and replaces an older one on the same property of that target.
namespace atrium::scene {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
float Eased(Ease ease, float t);

enum class LoopMode { Restart, Yoyo };

namespace detail {
struct TweenState;
}

/// A handle on a tween or a sequence. Dropping it leaves the tween running; `co_await` waits until it ends or is
/// killed.
class Tweening {
public:
    Tweening() = default;
    explicit Tweening(std::shared_ptr<detail::TweenState> state) : _state(std::move(state)) {}

    /// `OutQuad` unless told otherwise.
    Tweening& SetEase(Ease ease);
    Tweening& SetEase(Curve curve);
    Tweening& SetDelay(float seconds);
    /// -1 is for ever.
    Tweening& SetLoops(int count, LoopMode mode = LoopMode::Restart);
    Tweening& UseRealTime();
    // All three fire, even at a length of 0. `OnEnd` does not fire for a tween killed without completing.
    Tweening& OnStart(Action<> callback);
    Tweening& OnStep(Action<> callback);
    Tweening& OnEnd(Action<> callback);

    // For sequences, which take the tween over.
    Tweening& Then(Tweening next);
    /// Runs alongside the last step.
    Tweening& With(Tweening other);
    Tweening& ThenWait(float seconds);
    Tweening& ThenCall(Action<> callback);

    bool IsPlaying() const;
    void Kill(bool complete = false) const;
    base::detail::TaskAwaiter operator co_await() const;

private:
    Tweening& _insert(float start, const Tweening& step);

    std::shared_ptr<detail::TweenState> _state;
};

/// The general form: `begin` runs when the tween starts, `apply` with the eased progress at each step.
/// An empty `property` competes with no other tween.
Tweening TweenProgress(Ref<Object> target, std::string property, float seconds, std::function<void()> begin,
                       std::function<void(float)> apply);

/// Tweens whatever `get` and `set` reach. `V` is a number, a vector, a colour or a rotation.
template <class V, class Get, class Set>
Tweening Tween(Ref<Object> target, std::string property, Get get, Set set, V to, float seconds) {
    auto from = std::make_shared<V>();
    return TweenProgress(
        target, std::move(property), seconds, [=] { *from = get(); },
        [=](float t) {
            if constexpr (std::is_same_v<V, Quat>) {
                set(t == 1 ? to : glm::slerp(*from, to, t));
            } else {
                set(t == 1 ? to : V(*from + (to - *from) * t));
            }
        });
}

/// Tweens a field: `Tween(light, &Light::intensity, 1.f, 0.2f)`.
template <class T, class Holder, class V>
Tweening Tween(const Ref<T>& target, V Holder::* field, std::type_identity_t<V> to, float seconds) {
    V* value = &((*target).*field);
    return Tween(
        target, std::to_string(reinterpret_cast<uintptr_t>(value)), [value] { return *value; },
        [value](V next) { *value = next; }, to, seconds);
}

Tweening TweenPosition(Node& node, Vec3 to, float seconds);
Tweening TweenLocalPosition(Node& node, Vec3 to, float seconds);
Tweening TweenRotation(Node& node, Quat to, float seconds);
Tweening TweenLocalRotation(Node& node, Quat to, float seconds);
Tweening TweenScale(Node& node, Vec3 to, float seconds);

/// An empty sequence: `Sequence(this).Then(TweenScale(...)).ThenWait(1).ThenCall(...)`.
Tweening Sequence(Ref<Object> target);

void KillTweens(const Object& target, bool complete = false);
/// Ends every running tween without completing it, as between sessions. Tweens started afterwards run as usual.
void KillAllTweens();
bool IsTweening(const Object& target);

}  // namespace atrium::scene

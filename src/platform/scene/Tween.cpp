/*
 * Runs tweens and sequences of them. `Tweens` advances its listed tweens once per animation phase:
 * it adds the frame's time and calls `Seek`, which handles delay, loops and callbacks and leaves
 * it to `Show` to apply the eased value. A sequence is a tween with steps; its `Show` seeks them
 * in turn, and they leave the list because the sequence drives them. A `Tweening` is a handle to
 * shared state, so settings made through a copy reach the same tween. Completing `ending` is what
 * finishes a tween, however it came about.
 */
#include "platform/scene/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"

namespace atrium::scene {

struct detail::TweenState {
    struct Step {
        float start;
        std::shared_ptr<TweenState> tween;
    };

    // With a delay of 1, 2 seconds and 3 loops this is 7. The delay counts once, not per loop, and
    // a negative loop count never ends.
    float Length() const { return loops < 0 ? std::numeric_limits<float>::infinity() : delay + seconds * float(loops); }
    bool IsOver() const { return ending.IsDone(); }
    /// Moves to a time since the tween was made; true at its end.
    bool Seek(float time);
    void Show(float time, bool backwards);

    Ref<Object> target;
    std::string property;
    float seconds = 0, delay = 0, elapsed = 0;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::vector<Step> steps;  // of a sequence
    Ease ease = Ease::OutQuad;
    Curve curve;
    int loops = 1, loop = 0;
    LoopMode mode = LoopMode::Restart;
    Action<> onStart, onStep, onEnd;
    Completion<> ending;
    bool realTime = false, started = false, reachedEnd = false, inSequence = false;
};

namespace {

using State = detail::TweenState;
using Shared = std::shared_ptr<State>;

// Lets a time that rounding left just short of the start or the end count as having reached it.
constexpr float kSlack = 1e-5f;

/// The running tweens, oldest first.
class Tweens : public Object {
public:
    Tweens() { App::Current().On(Phase::Animation).Add(this, &Tweens::_advance); }

    Tweening Start(State state) { return Tweening(all.emplace_back(std::make_shared<State>(std::move(state)))); }

    void ReplaceRivalsOf(const State& winner) {
        // Stops at the winner, so that of two listed tweens the newer one wins. A sequence's step
        // may have left the list already, and then it is compared with all of it. An empty
        // property replaces nothing.
        for (size_t i = 0; !winner.property.empty() && i < all.size() && all[i].get() != &winner; ++i) {
            Shared rival = all[i];
            if (!rival->inSequence && rival->target == winner.target && rival->property == winner.property)
                rival->ending.Complete();
        }
    }

    std::vector<Shared> all;

private:
    void _advance() {
        // The count is fixed, so tweens started by callbacks wait for the next frame. Nothing is
        // erased until the loop is over, which keeps the indices valid.
        for (size_t i = 0, count = all.size(); i < count; ++i) {
            State& tween = *all[i];
            if (tween.inSequence || tween.IsOver()) continue;
            // Only a `Seek` that returns can make this false, so a tween whose callback throws
            // counts as over.
            bool over = true;
            tween.elapsed += tween.realTime ? Time::UnscaledDelta() : Time::Delta();
            Guarded([&] { over = tween.Seek(tween.elapsed); });
            if (over) tween.ending.Complete();
        }
        std::erase_if(all, [](const Shared& tween) { return tween->inSequence || tween->IsOver(); });
    }
};

float OutBounce(float t) {
    // The arcs are parabolas that meet at height 1. As 7.5625 is 2.75 squared, at t = 1 / 2.75 the
    // first gives 1 and the second 0.25 + 0.75.
    auto arc = [&](float centre, float floor) { return 7.5625f * std::pow(t - centre / 2.75f, 2.f) + floor; };
    return t < 1 / 2.75f      ? arc(0, 0)
           : t < 2 / 2.75f    ? arc(1.5f, 0.75f)
           : t < 2.5f / 2.75f ? arc(2.25f, 0.9375f)
                              : arc(2.625f, 0.984375f);
}

/// The "in" form of a family of eases, named by its first member.
float EasedIn(Ease family, float t) {
    switch (family) {
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::InQuad: return t * t;
        case Ease::InCubic: return t * t * t;
        case Ease::InQuart: return t * t * t * t;
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::InExpo: return std::exp2(10 * (t - 1));
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::InBack: return t * t * (2.70158f * t - 1.70158f);
        case Ease::InElastic: return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * 2 * kPi / 0.3f);
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        default: return t;
    }
}

template <class V>
Tweening TweenNode(Node& node, const char* property, V (Node::*get)() const, void (Node::*set)(V), V to,
                   float seconds) {
    // The node is captured by plain reference. The target checks in `Seek` and `Show` keep `begin`
    // and `apply` from running once it is gone.
    return Tween(
        node, property, [&node, get] { return (node.*get)(); }, [&node, set](V value) { (node.*set)(value); }, to,
        seconds);
}

}  // namespace

float Eased(Ease ease, float t) {
    if (ease == Ease::Linear || t <= 0 || t >= 1) return Clamp01(t);
    // Relies on the enum listing each family as three neighbours after `Linear`. The value 5 gives
    // form 1, "out", of the family that starts at 4.
    int form = (int(ease) - 1) % 3;  // in, out, in and out
    auto in = [family = Ease(int(ease) - form)](float x) { return EasedIn(family, x); };
    // "Out" is "in" turned around. For the combined form of `InQuad`, t = 0.75 gives 1 - in(0.5) /
    // 2 = 0.875.
    return form == 0 ? in(t) : form == 1 ? 1 - in(1 - t) : t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

bool State::Seek(float time) {
    // A tween whose target is gone is over, without any further callbacks.
    if (!target) return true;
    if (time + kSlack < delay) return false;
    // Marked before the callbacks run, so they happen once. Rivals are ended first, and so no
    // longer write to the property when `begin` runs; `onStart` may destroy the target, hence the
    // second check.
    if (!std::exchange(started, true)) {
        Slot<Tweens>().ReplaceRivalsOf(*this);
        onStart();
        if (target && begin) begin();
    }

    bool atEnd = time + kSlack >= Length();
    float played = std::max(0.f, time - delay);
    // With a delay of 1, 2 seconds and 3 loops, time 4 has played 3 seconds and is in loop 1. At
    // time 7 the division would give 3, so the end is pinned to the last loop, 2.
    int nowInLoop = atEnd ? loops - 1 : seconds > 0 ? TruncateToInt(played / seconds) : 0;
    // Reads `loop` at each call: the old loop while that is being finished, the new one
    // afterwards.
    auto backwards = [&] { return mode == LoopMode::Yoyo && loop % 2 == 1; };
    if (nowInLoop != loop) {
        // A long frame may jump past a loop's end. The steps are first brought to that end, and
        // then released to play again in the next loop.
        if (!steps.empty()) Show(seconds, backwards());
        for (Step& step : steps) step.tween->reachedEnd = false;
        loop = nowInLoop;
    }
    Show(atEnd ? seconds : played - float(loop) * seconds, backwards());
    if (!IsOver()) onStep();
    // `onStep` may have killed the tween, in which case `onEnd` stays silent. For a step,
    // `reachedEnd` is cleared when the sequence loops, so its `onEnd` runs once per loop.
    if (atEnd && !IsOver() && !std::exchange(reachedEnd, true)) onEnd();
    return atEnd;
}

void State::Show(float time, bool backwards) {
    if (!target || IsOver()) return;
    // A tween without length shows its end at once and avoids a division by zero.
    float progress = seconds > 0 ? Clamp01(time / seconds) : 1;
    if (backwards) progress = 1 - progress;
    // A curve with keys takes precedence over the ease.
    if (apply) apply(curve.keys.empty() ? Eased(ease, progress) : curve.Evaluate(progress));

    float position = progress * seconds;
    for (size_t i = 0; i < steps.size() && !IsOver(); ++i) {
        // Backwards, the last step goes first, so where several drive the same property the
        // earlier one has the final word. Copying the step keeps its tween alive through
        // callbacks.
        auto [start, step] = steps[backwards ? steps.size() - 1 - i : i];
        if (backwards && position < start + step->Length()) step->Show(position - start - step->delay, false);
        // A finished step is left alone, or it would overwrite what later steps do to the same
        // property.
        if (!backwards && !step->reachedEnd) step->Seek(position - start);
    }
}

Tweening& Tweening::SetEase(Ease ease) {
    _state->ease = ease;
    return *this;
}
Tweening& Tweening::SetEase(Curve curve) {
    _state->curve = std::move(curve);
    return *this;
}
Tweening& Tweening::SetDelay(float seconds) {
    _state->delay = seconds;
    return *this;
}

Tweening& Tweening::SetLoops(int count, LoopMode mode) {
    _state->loops = count == 0 ? 1 : count;
    _state->mode = mode;
    return *this;
}

Tweening& Tweening::UseRealTime() {
    _state->realTime = true;
    return *this;
}
Tweening& Tweening::OnStart(Action<> callback) {
    _state->onStart = std::move(callback);
    return *this;
}
Tweening& Tweening::OnStep(Action<> callback) {
    _state->onStep = std::move(callback);
    return *this;
}
Tweening& Tweening::OnEnd(Action<> callback) {
    _state->onEnd = std::move(callback);
    return *this;
}

Tweening& Tweening::Then(Tweening next) {
    // `seconds` of a sequence is where its longest step ends. Then(2 s), With(3 s), Then(1 s)
    // start at 0, 0 and 3, and make 4 seconds in all.
    return _insert(_state->seconds, next);
}
Tweening& Tweening::With(Tweening other) {
    return _insert(_state->steps.empty() ? 0 : _state->steps.back().start, other);
}
Tweening& Tweening::ThenWait(float seconds) {
    return Then(TweenProgress(_state->target, {}, seconds, {}, {}));
}
Tweening& Tweening::ThenCall(Action<> callback) {
    // An empty sequence has no length, so it ends, and calls back, as soon as it is reached.
    return Then(Sequence(_state->target).OnEnd(std::move(callback)));
}

Tweening& Tweening::_insert(float start, const Tweening& step) {
    step._state->inSequence = true;
    // An endless step would give the sequence an infinite length, so it plays once instead.
    step._state->loops = std::max(1, step._state->loops);
    _state->steps.push_back({start, step._state});
    // The length is read here, so a step's delay and loops have to be set before it is inserted.
    _state->seconds = std::max(_state->seconds, start + step._state->Length());
    return *this;
}

bool Tweening::IsPlaying() const {
    return _state && _state->target && !_state->IsOver() && !_state->reachedEnd;
}

void Tweening::Kill(bool complete) const {
    // Holds the state, because callbacks may destroy the handle this was called on.
    Shared state = _state;
    // Jumps to the final values and runs the callbacks due on the way. An endless tween has no end
    // to jump to, and stops where it is.
    if (complete && IsPlaying() && state->loops > 0) state->Seek(state->Length());
    if (state) state->ending.Complete();
}

base::detail::TaskAwaiter Tweening::operator co_await() const {
    return base::detail::TaskAwaiter(_state ? _state->ending.GetTask().State() : nullptr);
}

Tweening TweenProgress(Ref<Object> target, std::string property, float seconds, std::function<void()> begin,
                       std::function<void(float)> apply) {
    return Slot<Tweens>().Start({.target = std::move(target),
                                 .property = std::move(property),
                                 .seconds = std::max(0.f, seconds),
                                 .begin = std::move(begin),
                                 .apply = std::move(apply)});
}

Tweening Sequence(Ref<Object> target) {
    return Slot<Tweens>().Start({.target = std::move(target)});
}

Tweening TweenPosition(Node& node, Vec3 to, float seconds) {
    return TweenNode(node, "position", &Node::Position, &Node::SetPosition, to, seconds);
}
Tweening TweenLocalPosition(Node& node, Vec3 to, float seconds) {
    // Shares its property name with the world position, so that starting either one replaces the
    // other on the same node. Rotation does likewise.
    return TweenNode(node, "position", &Node::LocalPosition, &Node::SetLocalPosition, to, seconds);
}
Tweening TweenRotation(Node& node, Quat to, float seconds) {
    return TweenNode(node, "rotation", &Node::Rotation, &Node::SetRotation, to, seconds);
}
Tweening TweenLocalRotation(Node& node, Quat to, float seconds) {
    return TweenNode(node, "rotation", &Node::LocalRotation, &Node::SetLocalRotation, to, seconds);
}
Tweening TweenScale(Node& node, Vec3 to, float seconds) {
    return TweenNode(node, "scale", &Node::LocalScale, &Node::SetLocalScale, to, seconds);
}

void KillTweens(const Object& target, bool complete) {
    const auto& all = Slot<Tweens>().all;
    // The count is taken first, so tweens started by what a kill wakes are left running. Steps are
    // skipped, as they end with their sequence.
    for (size_t i = 0, count = all.size(); i < count; ++i) {
        if (all[i]->target == &target && !all[i]->inSequence) Tweening(all[i]).Kill(complete);
    }
}

void KillAllTweens() {
    // What a killed tween wakes may start new ones, which run on. The next step drops the killed.
    for (const Shared& tween : std::vector(Slot<Tweens>().all)) tween->ending.Complete();
}

bool IsTweening(const Object& target) {
    return std::ranges::any_of(Slot<Tweens>().all, [&](const Shared& tween) {
        return tween->target == &target && Tweening(tween).IsPlaying();
    });
}

}  // namespace atrium::scene

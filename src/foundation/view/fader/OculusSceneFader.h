#pragma once

#include "platform/base/Event.h"
#include "platform/base/Slot.h"
#include "platform/scene/Component.h"
#include "platform/scene/Tween.h"

namespace atrium::view {

/// Covers the view before scenes change, and uncovers it afterwards. "Up" is to black, "down" to clear.
/// A request counts only at rest on the other side; any other is skipped, and calls `onToggle` at once.
class OculusSceneFader : public scene::Component {
public:
    /// A fade takes half of this.
    float fadeTime = 2.5f;
    /// Stays before the eyes. What is on the overlay layer shows while the view is covered.
    Ref<scene::Node> messageContainer;
    Event<> onFadeUpStarted, onFadeUpComplete, onFadeDownStarted, onFadeDownComplete;

    static Ref<OculusSceneFader>& Instance() { return Slot<Ref<OculusSceneFader>>(); }

    /// `onToggle` runs once the view is covered.
    void FadeUp(Action<> onToggle = {}) { DoFade(1, false, false, false, std::move(onToggle)); }
    void FadeDown(Action<> onToggle = {}, Action<> onFadeDownFinished = {});
    /// A target above 0 is black, and 0 is clear. `showAssembling` and `showEnterPortal` change nothing.
    void DoFade(float targetValue, bool instant = false, bool showAssembling = false, bool showEnterPortal = false,
                Action<> onToggle = {}, Action<> onFadeDownFinished = {});
    /// How much of the scene shows: 1 is all, 0 is none.
    float Visibility() const { return _fadeValue; }
    bool IsFading() const { return _fade.IsPlaying(); }

private:
    void OnCreate() override { Instance() = this; }
    void OnStart() override { _attachMessages(); }
    void OnLateUpdate() override;
    void OnDestroy() override;
    int Order() const override { return -100; }
    Task<> _attachMessages();
    void _cover(Action<> onToggle);
    void _uncover(Action<> onFinished);
    void _setDomeFade(float visibility);

    float _fadeValue = 1;
    scene::Tweening _fade;
};

/// Passes the fader's news on to a scene that may be there before the fader is.
class OculusSceneFaderEvents : public scene::Component {
public:
    Event<> onFadeUp, onFadeDown;

private:
    void OnEnable() override { _connecting = _connect(); }
    void OnDisable() override;
    Task<> _connect();

    Task<> _connecting;
};

}  // namespace atrium::view

/*
 * Fades a black cover over the view and off again. `DoFade` starts a tween from one resting state
 * to the other, and `_cover` or `_uncover` attaches what happens at its end. `_setDomeFade` keeps
 * `_fadeValue` and the screen's cover in step. `OculusSceneFaderEvents` waits for a fader and
 * relays its two completion events.
 */
#include "foundation/view/fader/OculusSceneFader.h"

#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"

namespace atrium::view {

void OculusSceneFader::FadeDown(Action<> onToggle, Action<> onFadeDownFinished) {
    DoFade(0, false, false, false, std::move(onToggle), std::move(onFadeDownFinished));
}

void OculusSceneFader::DoFade(float targetValue, bool instant, bool /*showAssembling*/, bool /*showEnterPortal*/,
                              Action<> onToggle, Action<> onFadeDownFinished) {
    bool toBlack = targetValue > 0;
    // The target counts blackness and `_fadeValue` counts visibility, so equal numbers mean
    // opposite states. Target 1 at visibility 1 is a clear view to be covered, and goes ahead;
    // target 1 at 0 is black already, and at 0.4 a fade is under way, so both are skipped.
    if (!Near(_fadeValue, targetValue)) {
        Log::Info("<color=#FFFFFF>Skip Fade to {:.1f}:{:.1f}at {:.1f}</color>", targetValue, _fadeValue, Time::Now());
        return onToggle();
    }
    Log::Info("<color=#FFFFFF>Start Fade to {} at {:.1f}</color>", toBlack ? "Black" : "Off", Time::Now());
    float seconds = instant ? 0 : fadeTime / 2;
    _fade.Kill();
    _fade = scene::Tween(
        this, "fade", [this] { return _fadeValue; }, [this](float value) { _setDomeFade(value); }, toBlack ? 0.f : 1.f,
        seconds);
    if (toBlack) {
        _cover(std::move(onToggle));
    } else {
        _uncover(std::move(onFadeDownFinished));
    }
}

void OculusSceneFader::_cover(Action<> onToggle) {
    _fade.OnStart([] { Log::Info("<color=#FFFFFF>Fade to Black at {:.1f}</color>", Time::Now()); });
    // `onToggle` comes before the event, so listeners hear of the cover after the toggle has run.
    _fade.OnEnd({this, [this, onToggle] {
                     Guarded(onToggle);
                     onFadeUpComplete();
                 }});
    onFadeUpStarted();
}

void OculusSceneFader::_uncover(Action<> onFinished) {
    _fade.OnEnd({this, [this, onFinished] {
                     onFadeDownComplete();
                     Log::Info("<color=#FFFFFF>Fade to Off done at {:.1f}</color>", Time::Now());
                     onFinished();
                 }});
    onFadeDownStarted();
    // Starts from full cover, even if the value was only near 0.
    _setDomeFade(0);
}

void OculusSceneFader::_setDomeFade(float visibility) {
    _fadeValue = visibility;
    // Visibility 0.25 gives black with an alpha of 0.75.
    graphics::Screen::Current().fade = kBlack.WithAlpha(1 - visibility);
}

// A teleport's blink uses the same layer, and must not lift the cover.
void OculusSceneFader::OnLateUpdate() {
    // At 1 nothing is written, which leaves the layer to the blink while the view is clear.
    if (_fadeValue < 1) _setDomeFade(_fadeValue);
}

void OculusSceneFader::OnDestroy() {
    // A fader that has been replaced as the instance must not lift its successor's cover.
    if (Instance() == this) _setDomeFade(1);
}

Task<> OculusSceneFader::_attachMessages() {
    co_await Until([] { return bool(graphics::Camera::Main()); });
    if (messageContainer) {
        messageContainer->SetParent(graphics::Camera::Main()->GetNode());
        messageContainer->SetLocalPose({});
    }
    // A fade asked for before the headset was there keeps its cover.
    if (!IsFading() && Near(_fadeValue, 1)) _setDomeFade(1);
}

Task<> OculusSceneFaderEvents::_connect() {
    co_await Until([] { return bool(OculusSceneFader::Instance()); });
    OculusSceneFader::Instance()->onFadeUpComplete.Add(this, [this] { onFadeUp(); });
    OculusSceneFader::Instance()->onFadeDownComplete.Add(this, [this] { onFadeDown(); });
}

void OculusSceneFaderEvents::OnDisable() {
    // Stops a wait still in progress, which could otherwise subscribe after the component is
    // disabled.
    _connecting.Cancel();
    if (Ref<OculusSceneFader> fader = OculusSceneFader::Instance()) {
        fader->onFadeUpComplete.RemoveAll(this);
        fader->onFadeDownComplete.RemoveAll(this);
    }
}

}  // namespace atrium::view

#include "foundation/core/scene_tools/FadeAbstract.h"

namespace atrium::core {

void FadeAbstract::Setup(bool shown) {
    show = _upHasFired = shown;
    _downHasFired = !shown;
    _at = shown ? 1 : 0;
    SetAlpha(_at);
}

void FadeAbstract::_headFor(bool shown) {
    show = shown;
    (shown ? _upHasFired : _downHasFired) = false;
}

void FadeAbstract::OnUpdate() {
    float at = MoveTowards(_at, show ? 1 : 0, timeInSeconds > 0 ? Time::Delta() / timeInSeconds : 1);
    if (std::exchange(_at, at) != at) SetAlpha(at);
    _setVisible(at > 0);
    if (at <= 0 && !std::exchange(_downHasFired, true)) OnFadeDown();
    if (at >= 1 && !std::exchange(_upHasFired, true)) OnFadeUp();
}

}  // namespace atrium::core

/*
 * Moves a position between 0 and 1 towards its target in each frame, and raises an arrival event
 * once until a new heading rearms it.
 */
#include "foundation/core/scene_tools/FadeAbstract.h"

namespace atrium::core {

void FadeAbstract::Setup(bool shown) {
    show = upHasFired = shown;
    downHasFired = !shown;
    at = lastAlpha = shown ? 1 : 0;
    SetAlpha(at);
}

void FadeAbstract::_headFor(bool shown) {
    show = shown;
    (shown ? upHasFired : downHasFired) = false;
}

void FadeAbstract::OnUpdate() {
    // With 0.8 seconds, a frame of 0.08 moves a tenth of the way; a time of zero arrives in one
    // frame.
    at = MoveTowards(at, show ? 1 : 0, timeInSeconds > 0 ? Time::Delta() / timeInSeconds : 1);
    if (at != lastAlpha) SetAlpha(lastAlpha = at);
    _setVisible(at > 0);
    if (at <= 0 && !std::exchange(downHasFired, true)) OnFadeDown();
    if (at >= 1 && !std::exchange(upHasFired, true)) OnFadeUp();
}

}  // namespace atrium::core

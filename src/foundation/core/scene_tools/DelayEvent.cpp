/*
 * Counts unpaused frame time in one coroutine and raises the event when it ends. A fresh start
 * replaces the coroutine.
 */
#include "foundation/core/scene_tools/DelayEvent.h"

namespace atrium::core {

void DelayEvent::StartDelay() {
    if (_delay.IsRunning() && _isPaused) return Resume();
    Stop();
    _delay = Run(_count());
}

void DelayEvent::_startAt(StartTypeEnum moment) {
    if (moment == startType) StartDelay();
}

Task<> DelayEvent::_count() {
    // A delay of zero or less awaits no frame.
    for (float timer = 0; timer < delay; co_await NextFrame()) {
        if (!_isPaused) timer += Time::Delta();
    }
    onDelayFinished();
}

}  // namespace atrium::core

/*
 * Samples the head's height once a second and reports a change of posture only when the recent
 * samples agree, so a brief crouch does not count.
 */
#include "world/interaction/rig/SeatedManager.h"

#include <numeric>

#include "platform/graphics/Camera.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::interaction {

void SeatedManager::Dispose() {
    _watching.Cancel();
    if (Instance() == this) Instance() = {};
}

bool SeatedManager::_isHeadLow() const {
    Ref<graphics::Camera> camera = graphics::Camera::Main();
    Ref<scene::Node> area = toolkit::Rig::PlayArea();
    // Measured from the play area's height, or from 0 without one. No camera reads as standing.
    return camera && camera->GetNode().Position().y - (area ? area->Position().y : 0) < _seatedThreshold;
}

Task<> SeatedManager::_watch() {
    co_await Until([] { return bool(graphics::Camera::Main()); });
    // Gives a first answer at once, before there are enough samples.
    currentSeated = _isHeadLow();
    for (;;) {
        _check();
        co_await Seconds(1);
    }
}

void SeatedManager::_check() {
    _heightList.push_back(_isHeadLow() ? 0 : 1);
    if (int(_heightList.size()) > _checkCount) _heightList.erase(_heightList.begin());
    if (int(_heightList.size()) >= _checkCount) {
        float standing = std::accumulate(_heightList.begin(), _heightList.end(), 0.f);
        // A mixed window such as 0, 0, 1, 0 sums to 1 and keeps the former state.
        if (standing >= float(_checkCount)) currentSeated = false;
        if (standing <= 0) currentSeated = true;
    }
    if (std::exchange(_isSeatedCached, currentSeated) != currentSeated) OnSeatedChanged(currentSeated);
}

}  // namespace atrium::interaction

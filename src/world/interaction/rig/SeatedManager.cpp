#include "world/interaction/rig/SeatedManager.h"

#include "platform/graphics/Camera.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::interaction {

namespace {

constexpr float kSeatedThreshold = 1.5f;
/// So many samples in a row must agree, a second apart.
constexpr int kCheckCount = 4;

bool IsHeadLow() {
    Ref<graphics::Camera> camera = graphics::Camera::Main();
    Ref<scene::Node> area = toolkit::Rig::PlayArea();
    return camera && camera->GetNode().Position().y - (area ? area->Position().y : 0) < kSeatedThreshold;
}

}  // namespace

void SeatedManager::Dispose() {
    _watching.Cancel();
    if (Instance() == this) Instance() = {};
}

Task<> SeatedManager::_watch() {
    co_await Until([] { return bool(graphics::Camera::Main()); });
    _publish(IsHeadLow());
    for (int disagreeing = 0;;) {
        co_await Seconds(1);
        disagreeing = IsHeadLow() == _isSeatedCached ? 0 : disagreeing + 1;
        if (disagreeing < kCheckCount) continue;
        disagreeing = 0;
        _publish(!_isSeatedCached);
    }
}

void SeatedManager::_publish(bool seated) {
    if (std::exchange(_isSeatedCached, seated) != seated) OnSeatedChanged(seated);
}

}  // namespace atrium::interaction

/*
 * Switches renderers on and off by their distance from the user's head. The props are picked by
 * node name on enabling; after that a pass is started by a repeating call, which spreads the work
 * over frames, or by the end of a teleport, which does it in one go. Starting a pass cancels the
 * one before, so two never work on the renderers at once.
 */
#include "app/shell/location/OptimizeByDistance.h"

#include <algorithm>

#include "foundation/view/camera/CameraManager.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/point/Teleporter.h"

namespace atrium::shell {

namespace {

// Renderers handled before a spread pass waits two frames: 1200 of them give waits after 500 and
// 1000, four frames in all.
constexpr int kBatchSize = 500;
/// Props are seen from a little farther than lines.
constexpr float kPropRange = 1.2f;
constexpr float kLargestLineExtent = 0.5f;

}  // namespace

void OptimizeByDistance::OnEnable() {
    _select();
    toolkit::TeleportEvents::Current().OnPlayerTeleportEnded.Add(this, [this] { _restart(true); });
    CallEvery("pass", 0, forceUpdateDelay, {this, [this] { _restart(false); }});
    if (App::Current().Options().isDebugBuild) Log::Info("Mesh Count to be optimized: {}", _props.size());
}

void OptimizeByDistance::OnDisable() {
    toolkit::TeleportEvents::Current().OnPlayerTeleportEnded.RemoveAll(this);
    CancelCalls();
    _pass.Cancel();
}

void OptimizeByDistance::_select() {
    _props.clear();
    for (const Ref<scene::Node>& root : GetNode().GetScene().Roots()) {
        for (const auto& renderer : root->GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
            auto isInName = [&](const std::string& part) { return Contains(renderer->GetNode().name, part); };
            if (std::ranges::any_of(SearchStrings, isInName)) {
                // The range is fixed here, 1.2 * 8 = 9.6 by default. A later change of Distance
                // reaches the lines, but not the props until the next enabling.
                _props.push_back({renderer, renderer->WorldBounds().center, kPropRange * Distance});
            }
        }
    }
}

void OptimizeByDistance::_restart(bool instant) {
    _pass.Cancel();
    _pass = _sample(instant);
}

Task<> OptimizeByDistance::_sample(bool instant) {
    Ref<scene::Node> head = view::CameraManager::CurrentHead();
    Vec3 viewer = (head ? *head : GetNode()).Position();
    if (_previousPosition && Length(viewer - *_previousPosition) < moveThreshold) co_return;

    // A copy, so that the lines added below belong to this pass alone and do not pile up in
    // _props.
    std::vector<Item> items = _props;
    // Where each stands now: a text is laid out, and a thing placed, after it was picked.
    for (Item& item : items) {
        if (item.renderer) item.center = item.renderer->WorldBounds().center;
    }
    if (const auto& finished = Slot<Lines>().finished) {
        for (const Ref<graphics::Renderer>& line : finished()) {
            Bounds bounds = line->WorldBounds();
            if (Length(bounds.Extents()) <= kLargestLineExtent) items.push_back({line, bounds.center, Distance});
        }
    }
    for (int done = 0; const Item& item : items) {
        if (item.renderer) item.renderer->SetEnabled(Length(item.center - viewer) <= item.range);
        if (!instant && ++done % kBatchSize == 0) co_await Frames(2);
    }
    // Set only at the end, so a cancelled pass does not make the next one think its work is done.
    _previousPosition = viewer;
}

}  // namespace atrium::shell

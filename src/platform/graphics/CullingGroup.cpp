/*
 * Sorts spheres into distance bands and tests them against a camera's view before each render,
 * raising an event where a state differs from the stored one. `_states` runs parallel to
 * `spheres`, which callers may change freely, so it is resized before the two are used together.
 */
#include "platform/graphics/CullingGroup.h"

#include <algorithm>

#include "platform/base/App.h"

namespace atrium::graphics {

CullingGroup::CullingGroup() {
    App::Current().On(Phase::BeforeRender).Add(this, &CullingGroup::Update);
}

CullingGroup::State CullingGroup::StateOf(int index) const {
    return size_t(index) < _states.size() ? _states[index].value_or(State()) : State();
}

void CullingGroup::RemoveSwapBack(int index) {
    _states.resize(spheres.size());
    // The moved sphere takes its state along, so it is not reported as new.
    spheres.at(index) = spheres.back();
    _states[index] = _states.back();
    spheres.pop_back();
    _states.pop_back();
}

void CullingGroup::Update() {
    // A reference without a camera still gives bands, but no sphere is visible then.
    if (!enabled || (!camera && !reference)) return;
    Vec3 origin = reference ? reference->Position() : camera->GetNode().Position();
    std::optional<Frustum> frustum;
    if (camera) frustum = camera->GetFrustum();

    // A subscriber may change the spheres, or end the group.
    Ref<CullingGroup> self = this;
    for (size_t i = 0; self && i < spheres.size(); ++i) {
        _states.resize(spheres.size());
        auto [center, radius] = spheres[i];
        State state;
        // With distances {10, 20}, a surface at 10 is in band 0, at 15 in band 1 and at 25 in band
        // 2, which is out of range.
        state.band = int(std::ranges::lower_bound(distances, Distance(origin, center) - radius) - distances.begin());
        bool isInRange = distances.empty() || state.band < int(distances.size());
        state.isVisible = isInRange && frustum && frustum->Intersects(center, radius);
        if (_states[i] == state) continue;
        // The new state is stored before the event is raised, so `StateOf` already gives it to
        // subscribers.
        OnChanged({int(i), std::exchange(_states[i], state).value_or(State()), state});
    }
}

}  // namespace atrium::graphics

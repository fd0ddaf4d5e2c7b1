/*
 * Converts between snap axes and unit vectors, keeps the app-wide switch for dynamic snapping, and
 * moves one body along with another. The switch and its list of objects sit in one slot that the
 * manager's static methods share, so they work without a manager instance at hand. A toggle flips
 * the switch first and then passes the new value to the registered objects.
 */
#include "world/objects/snapping/SnapUtils.h"

#include <cmath>

#include "platform/physics/Body.h"
#include "world/objects/snapping/SnappableObject.h"

namespace atrium::objects {

using model::AxisEnum;

Vec3 SnapUtils::AxisToVector(AxisEnum axis) {
    switch (axis) {
        case AxisEnum::Right: return {1, 0, 0};
        case AxisEnum::Left: return {-1, 0, 0};
        case AxisEnum::Up: return {0, 1, 0};
        case AxisEnum::Down: return {0, -1, 0};
        case AxisEnum::Forward: return {0, 0, 1};
        case AxisEnum::Back: return {0, 0, -1};
        default: return {0, 0, 0};
    }
}

// Vectors shorter than 1e-5 have no usable direction and give None. The comparisons are strict, so
// (0.5, 0.5, 0.1) fails the x test, passes y > z and gives Up.
AxisEnum SnapUtils::VectorToAxis(Vec3 v) {
    if (glm::dot(v, v) < 1e-10f) return AxisEnum::None;
    float length = glm::length(v);
    v = length > 1e-5f ? v / length : Vec3{0};
    float x = std::abs(v.x), y = std::abs(v.y), z = std::abs(v.z);
    if (x > y && x > z) return v.x > 0 ? AxisEnum::Right : AxisEnum::Left;
    if (y > z) return v.y > 0 ? AxisEnum::Up : AxisEnum::Down;
    return v.z > 0 ? AxisEnum::Forward : AxisEnum::Back;
}

// Scales in double, so that the factor of a million costs no float precision: 0.12345678 becomes
// 123456.78, then 123457, then 0.123457.
Vec3 SnapUtils::RoundVector3(Vec3 v) {
    // The default rounding mode rounds halves to even.
    auto round = [](float value) { return float(std::nearbyint(double(value) * 1e6) / 1e6); };
    return {round(v.x), round(v.y), round(v.z)};
}

namespace {
struct DynamicSnapState {
    bool globalDynamicSnapEnabled = false;
    std::vector<Ref<SnappableObject>> dynamicSnappables;
};
DynamicSnapState& State() {
    return Slot<DynamicSnapState>();
}
}  // namespace

bool DynamicSnapManager::GetCurrentSnappingMode() {
    return State().globalDynamicSnapEnabled;
}

void DynamicSnapManager::RegisterSnappable(SnappableObject& snappable) {
    State().dynamicSnappables.emplace_back(snappable);
}

void DynamicSnapManager::UnregisterSnappable(SnappableObject& snappable) {
    auto& list = State().dynamicSnappables;
    // An object that was registered twice stays in the list until it is unregistered a second
    // time.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->Get() == &snappable) {
            list.erase(it);
            return;
        }
    }
}

void DynamicSnapManager::ToggleDynamicSnap() {
    DynamicSnapState& state = State();
    state.globalDynamicSnapEnabled = !state.globalDynamicSnapEnabled;
    // A copy: an object may register or leave while it hears of the change.
    std::vector<Ref<SnappableObject>> snappables = state.dynamicSnappables;
    for (const Ref<SnappableObject>& snappable : snappables) {
        // Empty references are skipped. The value is read from the shared state on each pass, so
        // if a listener toggles again, the remaining objects get the newest value.
        if (snappable) snappable->SetDynamicSnap(state.globalDynamicSnapEnabled);
    }
}

size_t DynamicSnapManager::RegisteredCount() {
    return State().dynamicSnappables.size();
}

void DynamicSnapManager::OnDestroy() {
    State().globalDynamicSnapEnabled = false;
    State().dynamicSnappables.clear();
}

FollowSnapTarget::FollowSnapTarget(Ref<physics::Body> current, Ref<physics::Body> target)
    : _currentObject(current), _target(target) {
    Log::Info("New Tracker {0}", _target->GetNode().name);
    // The offset is a world-space difference: a target at x = 5 and a body at x = 2 give 3, so
    // when the target reaches 9, UpdatePosition moves the body to 6.
    _positionOffset = _target->GetNode().Position() - _currentObject->GetNode().Position();
}

void FollowSnapTarget::UpdatePosition() {
    Vec3 position = _target->GetNode().Position();
    Log::Info("Tracking {0} ({1}, {2}, {3})", _target->GetNode().name, position.x, position.y, position.z);
    _currentObject->MovePosition(position - _positionOffset);
}

}  // namespace atrium::objects

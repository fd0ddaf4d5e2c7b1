/*
 * Keeps a table of slots in which entry and culling sphere share an index, and joins two answers
 * for each: the culling group's view and distance band, and whether rays find the way blocked.
 * `Update` moves the spheres and refreshes the occlusion, and `LateUpdate` then hands on what
 * changed in it. Changes of view or band come through the group's event instead. Both paths end in
 * `_handOn`, so a controller gets the joined state.
 */
#include "foundation/rendering/lod/CullingManager.h"

#include <algorithm>

#include "platform/graphics/Camera.h"
#include "platform/physics/Changes.h"

namespace atrium::rendering {
namespace {
// A sphere this large contains any camera within 50 m of its middle, so it is in view whichever
// way that camera faces.
constexpr float kOverrideRadius = 50;
/// The rays aim at these points around the middle, in metres.
constexpr Vec3 kAims[] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
constexpr size_t kRaysPerSlot = std::size(kAims);
/// The rays hold while the camera and each sphere stay this near where they were cast from and towards, in metres:
/// a head that is worn moves a little in every frame.
constexpr float kStillWithin = 0.02f;

// `then` is the place at the last cast, not in the last frame, so slow drift adds up: at 3 mm a
// frame, the seventh frame reaches 21 mm and the rays are cast again.
bool StaysNear(Vec3 now, Vec3 then) {
    return Distance(now, then) <= kStillWithin;
}
}  // namespace

CullingManager::CullingManager(int count, Ref<graphics::Camera> camera, std::vector<float> bands,
                               scene::LayerMask layerMask, bool checkOcclusion)
    : _entries(std::max(count, 0)), _layerMask(layerMask), _checkOcclusion(checkOcclusion) {
    _commands.reserve(_entries.size() * kRaysPerSlot);
    // Resized rather than reserved, because the ray batch writes into existing elements. 100 slots
    // need 600, enough for either pass.
    _results.resize(_entries.size() * kRaysPerSlot);
    _castSlots.reserve(_entries.size());
    _blockedSlots.reserve(_entries.size());
    _castTowards.reserve(_entries.size());
    _cullingGroup.distances = std::move(bands);
    _cullingGroup.OnChanged.Add(this, &CullingManager::StateChanged);
    SetCamera(std::move(camera));
}

void CullingManager::SetCamera(Ref<graphics::Camera> camera) {
    _camera = camera;
    // What the rays found holds for the former viewpoint only.
    _castIsStale = true;
    if (camera) _cullingGroup.camera = camera;
}

void CullingManager::OverrideSize(bool state) {
    _overridesSize = state;
    for (size_t slot = 0; slot < _cullingGroup.spheres.size(); ++slot) {
        // The entry keeps the radius it registered with, so switching the override off can restore
        // it. The rays go by the middles alone and need no new cast for a changed radius.
        _cullingGroup.spheres[slot].radius = state ? kOverrideRadius : _entries[slot].radius;
    }
}

int CullingManager::Register(LodController& controller, scene::Node& tracker, float radius) {
    auto free = std::ranges::find_if(_entries, [](const Entry& entry) { return !entry.controller; });
    if (free == _entries.end()) return -1;
    *free = {controller, tracker, radius};
    // Without this, a newcomer that takes over a freed slot at nearly the same place would pass
    // for its predecessor and inherit no rays of its own.
    _castIsStale = true;
    size_t slot = free - _entries.begin();
    auto& spheres = _cullingGroup.spheres;
    spheres.resize(std::max(spheres.size(), slot + 1));
    spheres[slot] = {tracker.Position(), _overridesSize ? kOverrideRadius : radius};
    return int(slot);
}

void CullingManager::Unregister(const LodController& controller) {
    _castIsStale = true;
    // Goes through the whole table, because `Register` does not look for duplicates. The sphere
    // stays in the group, so the indices of the others hold.
    for (Entry& entry : _entries) {
        if (entry.controller == &controller) entry = {};
    }
}

void CullingManager::Update() {
    if (!_camera) return;
    for (size_t slot = 0; slot < _cullingGroup.spheres.size(); ++slot) {
        if (const Ref<scene::Node>& tracker = _entries[slot].tracker)
            _cullingGroup.spheres[slot].center = tracker->Position();
    }
    // The flag lets one cast through until `LateUpdate` clears it, however often this is called in
    // between.
    if (_checkOcclusion && !std::exchange(_done, true)) _castRays();
}

void CullingManager::_castRays() {
    const Vec3 eye = _camera->GetNode().Position();
    _castSlots.clear();
    for (size_t slot = 0; slot < _cullingGroup.spheres.size(); ++slot) {
        Entry& entry = _entries[slot];
        if (!entry.controller) continue;
        // Out of view it is hidden anyway. It comes back as unblocked, and its next rays are handed on whatever
        // they find.
        if (!_cullingGroup.StateOf(int(slot)).isVisible) {
            entry.isOccluded = false;
            entry.wasOccluded.reset();
            continue;
        }
        _castSlots.push_back(slot);
    }
    const uint64_t changes = physics::SolidChanges(_layerMask);
    // The entries still hold their last `isOccluded`, so leaving here keeps the earlier findings.
    if (_castsAsBefore(eye, changes)) return;
    _castIsStale = false;
    _castFrom = eye;
    _castAmong = changes;
    _castTowards.clear();
    for (size_t slot : _castSlots) _castTowards.emplace_back(slot, _cullingGroup.spheres[slot].center);
    // One clear ray shows an avatar: each casts its first, and only those that it finds blocked cast the other five.
    _cast(eye, _castSlots, 0, 1);
    // The second cast overwrites `_results`, so the first cast's outcome must be sorted into slots
    // before it.
    _blockedSlots.clear();
    for (size_t i = 0; i < _castSlots.size(); ++i) {
        if (_results[i].collider) {
            _blockedSlots.push_back(_castSlots[i]);
        } else {
            _entries[_castSlots[i]].isOccluded = false;
        }
    }
    _cast(eye, _blockedSlots, 1, kRaysPerSlot);
    for (size_t i = 0; i < _blockedSlots.size(); ++i) {
        // Five results belong to each blocked slot: the third one, `i` = 2, owns results 10 to 14.
        // Its first ray is already known to be blocked.
        auto hits = std::span(_results).subspan(i * (kRaysPerSlot - 1), kRaysPerSlot - 1);
        _entries[_blockedSlots[i]].isOccluded =
            std::ranges::all_of(hits, [](const physics::Hit& hit) { return bool(hit.collider); });
    }
}

bool CullingManager::_castsAsBefore(Vec3 eye, uint64_t changes) const {
    if (_castIsStale || !StaysNear(eye, _castFrom) || changes != _castAmong) return false;
    return std::ranges::equal(_castSlots, _castTowards, [&](size_t slot, const std::pair<size_t, Vec3>& towards) {
        return slot == towards.first && StaysNear(_cullingGroup.spheres[slot].center, towards.second);
    });
}

void CullingManager::_cast(Vec3 eye, std::span<const size_t> slots, size_t firstAim, size_t endAim) {
    _commands.clear();
    for (size_t slot : slots) {
        // With the middle 10 m ahead along z, the first aim gives the direction (0, 1, 10), and
        // the length stays 10, so that things well behind the avatar do not count as blocking it.
        const Vec3 toMiddle = _cullingGroup.spheres[slot].center - eye;
        for (size_t aim = firstAim; aim < endAim; ++aim) {
            _commands.push_back(
                {{eye, toMiddle + kAims[aim]}, Length(toMiddle), {_layerMask, physics::Triggers::Ignore}});
        }
    }
    if (!_commands.empty()) physics::RaycastBatch(_commands, std::span(_results).first(_commands.size()));
}

void CullingManager::LateUpdate() {
    if (!std::exchange(_done, false)) return;
    for (size_t slot : _castSlots) {
        Entry& entry = _entries[slot];
        // An empty `wasOccluded` equals neither true nor false, so a newcomer, or one that is back
        // in view, is handed on even when its rays are clear.
        if (std::exchange(entry.wasOccluded, entry.isOccluded) != entry.isOccluded) _handOn(slot);
    }
}

void CullingManager::StateChanged(const graphics::CullingGroup::Change& change) {
    _handOn(change.index);
}

void CullingManager::_handOn(size_t slot) {
    graphics::CullingGroup::State state = _cullingGroup.StateOf(int(slot));
    const Entry& entry = _entries[slot];
    if (entry.controller) Guarded([&] { entry.controller->SetLod(state.isVisible && !entry.isOccluded, state.band); });
}

}  // namespace atrium::rendering

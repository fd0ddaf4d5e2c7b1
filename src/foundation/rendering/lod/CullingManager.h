#pragma once

#include "foundation/rendering/lod/LodController.h"
#include "platform/graphics/CullingGroup.h"
#include "platform/physics/Queries.h"

namespace atrium::rendering {

/// Tells a fixed number of `LodController`s whether they are seen, and from which distance band. One counts as hidden
/// when it is out of view, or when all six rays from the camera towards it are blocked: only those in view cast them,
/// and the last five only when the first is blocked. While the camera and those in view stay within a couple of
/// centimetres of where the rays were cast, and the colliders that may block them stand still, what the rays found
/// holds, and none are cast. A frame allocates nothing.
class CullingManager : public Object {
public:
    CullingManager(int count, Ref<graphics::Camera> camera, std::vector<float> bands, scene::LayerMask layerMask,
                   bool checkOcclusion);

    void SetCamera(Ref<graphics::Camera> camera);
    /// While on, every sphere is so large that it counts as in view: for a photo in another direction.
    void OverrideSize(bool state);

    /// The slot, or -1 when none is free.
    int Register(LodController& controller, scene::Node& tracker, float radius);
    void Unregister(const LodController& controller);

    // Each once a frame: the first casts the rays, the second hands on what they found.
    void Update();
    void LateUpdate();

private:
    struct Entry {
        Ref<LodController> controller;
        Ref<scene::Node> tracker;
        float radius = 1;
        bool isOccluded = false;
        /// What was last handed on; nothing for a newcomer.
        std::optional<bool> wasOccluded;
    };

    void StateChanged(const graphics::CullingGroup::Change& change);
    void _castRays();
    /// Casts the rays of those slots towards the aims of that range into `_results`, slot after slot.
    void _cast(Vec3 eye, std::span<const size_t> slots, size_t firstAim, size_t endAim);
    void _handOn(size_t slot);

    graphics::CullingGroup _cullingGroup;
    std::vector<Entry> _entries;
    Ref<graphics::Camera> _camera;
    scene::LayerMask _layerMask;
    bool _checkOcclusion;
    bool _overridesSize = false;
    bool _done = false;
    std::vector<physics::RayQuery> _commands;
    std::vector<physics::Hit> _results;
    std::vector<size_t> _castSlots, _blockedSlots;
    /// What the last rays were cast from and towards, and the colliders' changes then; stale after a registration.
    Vec3 _castFrom{};
    std::vector<std::pair<size_t, Vec3>> _castTowards;
    uint64_t _castAmong = 0;
    bool _castIsStale = true;

    /// Whether the slots to cast for now, and their spheres, are those of the last rays.
    bool _castsAsBefore(Vec3 eye, uint64_t changes) const;
};

}  // namespace atrium::rendering

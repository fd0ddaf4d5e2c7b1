#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "platform/physics/detail/Solid.h"
#include "platform/physics/detail/WorkList.h"

namespace atrium::physics::detail {

/// Finds colliders by place, for queries and triggers. A disabled collider keeps its leaf, so switching costs nothing.
class Index {
public:
    WorkList<Solid, &Solid::indexPlace> changed;

    void Refresh();
    void Remove(Solid& solid);
    /// As of the last refresh.
    uint64_t SolidChanges(scene::LayerMask layers) const {
        uint64_t changes = 0;
        for (size_t layer = 0; layer < _solidChanges.size(); ++layer) {
            if (layers & scene::MaskOf(int(layer))) changes += _solidChanges[layer];
        }
        return changes;
    }

    /// Visits the colliders that are on and whose extent passes `reaches`. It changes nothing, so workers may call it.
    void Search(bool triggers, auto reaches, auto visit) const {
        _search(_trees[triggers].m_root, reaches, visit);
        _search(_wideTrees[triggers].m_root, reaches, visit);
    }
    /// Visits the colliders, on or off, whose leaves meet the leaf of one that has one.
    void SearchAround(const Solid& solid, bool triggers, auto visit) const {
        const btDbvtVolume& around = solid.leaf->volume;
        auto reaches = [&](const Extent& extent) { return extent.Meets({around.Mins(), around.Maxs()}); };
        _visitLeaves(_trees[triggers].m_root, reaches, visit);
        _visitLeaves(_wideTrees[triggers].m_root, reaches, visit);
    }
    void Search(const Filter& filter, auto reaches, auto visit) const {
        auto filtered = [&](Solid& solid) {
            if (filter.layers & scene::MaskOf(solid.layer)) visit(solid);
        };
        Search(false, reaches, filtered);
        if (filter.triggers == Triggers::Include) Search(true, reaches, filtered);
    }
    /// Visits each collider that a convex shape would run into, with the touch.
    void Sweep(const Shape& mover, const btVector3& direction, double reach, const Filter& filter, auto wanted,
               auto visit) const {
        Extent start = mover.WorldExtent();
        const RayProbe probe(start.Center(), direction);
        Search(
            filter, [&](const Extent& extent) { return extent.Grown(start.Half()).IsCrossedBy(probe, reach); },
            [&](Solid& solid) {
                if (!wanted(solid)) return;
                if (auto touch = solid.shape.Sweep(mover, direction, reach)) visit(solid, *touch);
            });
    }

private:
    static void _search(const btDbvtNode* node, auto& reaches, auto& visit) {
        _visitLeaves(node, reaches, [&](Solid& solid) {
            if (solid.IsOn()) visit(solid);
        });
    }
    static void _visitLeaves(const btDbvtNode* node, auto& reaches, auto&& visit) {
        if (!node || !reaches(Extent{node->volume.Mins(), node->volume.Maxs()})) return;
        if (node->isinternal()) {
            _visitLeaves(node->childs[0], reaches, visit);
            _visitLeaves(node->childs[1], reaches, visit);
        } else {
            visit(*static_cast<Solid*>(node->data));
        }
    }
    void _place(Solid& solid, const btVector3& move);
    void _unsettle(Solid& solid, const btDbvtVolume& volume);
    btDbvt& _treeOf(const Solid& solid) { return (solid.leafIsWide ? _wideTrees : _trees)[solid.leafIsTrigger]; }

    btDbvt _trees[2];  // solid colliders, and triggers
    /// Colliders far wider than a room, such as a zone under the floor that catches what falls, lie apart: within
    /// the others' tree they would widen every node above them, and every search would go down to them.
    btDbvt _wideTrees[2];
    int _newLeaves = 0;
    /// By layer, the changes of colliders that are no triggers, or were none before.
    std::array<uint64_t, 32> _solidChanges{};

    void _countChange(int layer, bool isTrigger) {
        if (!isTrigger && layer >= 0 && size_t(layer) < _solidChanges.size()) ++_solidChanges[size_t(layer)];
    }
};

}  // namespace atrium::physics::detail

#include "platform/physics/detail/Index.h"

namespace atrium::physics::detail {
namespace {

/// Leaves are this much larger than their colliders, so that small moves leave the tree alone.
constexpr double kSlack = 0.03;
/// A leaf that its collider leaves reaches as many moves ahead in the way that it went, so that one that flies moves
/// its leaf every few steps rather than every one.
constexpr double kMovesAhead = 2;
/// A longer move is a jump, which says nothing of the next.
constexpr double kLongestMove = 1;
/// A collider that reaches farther than this from its middle, in any direction, is wide.
constexpr double kWideHalf = 50;

bool IsWide(const Extent& extent) {
    const btVector3 half = extent.Half();
    return half.x() > kWideHalf || half.y() > kWideHalf || half.z() > kWideHalf;
}

}  // namespace

void Index::Refresh() {
    if (changed.empty()) return;
    changed.DrainAhead<Solid::kAskSteps>(
        [this](Solid& solid) {
            const btVector3 before = solid.extent.Center();
            _countChange(solid.layer, solid.leaf && solid.leafIsTrigger);
            solid.Refresh();
            if (solid.IsOn()) _place(solid, solid.extent.Center() - before);
            _countChange(solid.layer, solid.IsTrigger());
        },
        [](const Solid& solid, int step) { solid.AskAhead(step); });
    // Colliders that arrive in rows would leave a tree as deep as they are many.
    if (_newLeaves > std::max(kFewestLeavesToBalance, (_trees[0].m_leaves + _trees[1].m_leaves) / 4)) {
        for (btDbvt& tree : _trees) tree.optimizeTopDown(kBottomUpLeaves);
        for (btDbvt& tree : _wideTrees) tree.optimizeTopDown(kBottomUpLeaves);
        _newLeaves = 0;
    }
}

void Index::_place(Solid& solid, const btVector3& move) {
    const bool wide = IsWide(solid.extent);
    if (solid.leafIsTrigger != solid.IsTrigger() || solid.leafIsWide != wide) Remove(solid);
    solid.leafIsTrigger = solid.IsTrigger();
    solid.leafIsWide = wide;
    btDbvt& tree = _treeOf(solid);
    btDbvtVolume volume = btDbvtVolume::FromMM(solid.extent.min, solid.extent.max);
    if (solid.leaf) {
        const bool flies = move.length2() < kLongestMove * kLongestMove;
        const btDbvtVolume before = solid.leaf->volume;
        if (!tree.update(solid.leaf, volume, flies ? move * kMovesAhead : kZero, kSlack)) return;
        _unsettle(solid, before);
    } else {
        volume.Expand(Splat(kSlack));
        solid.leaf = tree.insert(volume, &solid);
        ++_newLeaves;
    }
    _unsettle(solid, solid.leaf->volume);
}

/// The colliders whose leaves meet a place where a leaf of `solid` came, went or was, and it, look around again: any
/// other's leaves that meet theirs stay the same, and so do the lists of those around them. A collider that is no
/// trigger is kept only on the lists of triggers, so only theirs can change when it moves.
void Index::_unsettle(Solid& solid, const btDbvtVolume& volume) {
    solid.aroundIsStale = true;
    const Extent place{volume.Mins(), volume.Maxs()};
    auto reaches = [&](const Extent& extent) { return extent.Meets(place); };
    auto unsettle = [](Solid& other) { other.aroundIsStale = true; };
    for (bool triggers : {true, false}) {
        if (!triggers && !solid.leafIsTrigger) break;
        _visitLeaves(_trees[triggers].m_root, reaches, unsettle);
        _visitLeaves(_wideTrees[triggers].m_root, reaches, unsettle);
    }
}

void Index::Remove(Solid& solid) {
    _countChange(solid.layer, solid.leaf && solid.leafIsTrigger);
    changed.Remove(solid);
    if (!solid.leaf) return;
    _unsettle(solid, solid.leaf->volume);
    _treeOf(solid).remove(std::exchange(solid.leaf, nullptr));
}

}  // namespace atrium::physics::detail

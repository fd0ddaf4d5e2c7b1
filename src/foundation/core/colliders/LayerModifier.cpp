/*
 * Moves the nodes of a tree's colliders to another layer and keeps the first layer of each in a
 * shared map. Resetting goes through that map, so colliders it does not know are left alone.
 */
#include "foundation/core/colliders/LayerModifier.h"

#include "foundation/core/colliders/ColliderMap.h"

namespace atrium::core {

namespace {

struct OriginalLayers : ColliderMap<int> {};

void Restore(const std::vector<Ref<physics::Collider>>& colliders) {
    for (const auto& collider : colliders) {
        const int* layer = Slot<OriginalLayers>().Find(*collider);
        if (!layer) continue;
        collider->GetNode().SetLayer(*layer);
        // Comes last because layer points into the entry; a later SetLayer then records afresh.
        Slot<OriginalLayers>().Remove(*collider);
    }
}

}  // namespace

void LayerModifier::SetLayer(scene::Node& root, int newLayer, int exceptionLayer) {
    OriginalLayers& originals = Slot<OriginalLayers>();
    for (const auto& collider : root.GetAllInChildren<physics::Collider>(scene::Search::All)) {
        scene::Node& node = collider->GetNode();
        if (node.Layer() == exceptionLayer || node.Layer() == newLayer) continue;
        // Only the first move is recorded: a node taken from 3 to 5 and then to 7 still goes back
        // to 3.
        if (!originals.Find(*collider)) originals.Set(*collider, node.Layer());
        node.SetLayer(newLayer);
    }
}

void LayerModifier::ResetLayersForObject(scene::Node& root) {
    Restore(root.GetAllInChildren<physics::Collider>(scene::Search::All));
}

void LayerModifier::ResetLayers() {
    // Colliders() returns a list of its own, so Restore can remove entries while it walks.
    Restore(Slot<OriginalLayers>().Colliders());
}

}  // namespace atrium::core

#pragma once

#include "platform/scene/Node.h"

namespace atrium::core {

/// Moves the nodes of a tree that have a collider to another layer, and later back to where each first was.
struct LayerModifier {
    /// Nodes on `exceptionLayer` stay.
    static void SetLayer(scene::Node& root, int newLayer, int exceptionLayer = -1);
    static void ResetLayersForObject(scene::Node& root);
    static void ResetLayers();
};

}  // namespace atrium::core

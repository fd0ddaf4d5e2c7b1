#pragma once

#include "platform/graphics/SkinnedMeshRenderer.h"

namespace atrium::editor {

/// A lower level of detail of an editor mesh: it takes the main mesh's shape indices and finds its own by name.
class LodObjBlendshape {
public:
    LodObjBlendshape() = default;
    LodObjBlendshape(Ref<graphics::SkinnedMeshRenderer> main, Ref<graphics::SkinnedMeshRenderer> level);

    Ref<graphics::SkinnedMeshRenderer> mesh;
    /// For each index of the main mesh, this mesh's index of the same name, or -1.
    std::vector<int> indices;

    void SetBlendShape(int mainIndex, float value) const;
};

}  // namespace atrium::editor

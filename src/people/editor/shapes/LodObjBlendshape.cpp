/*
 * Passes a shape weight set on a main mesh on to a lower level of detail, through an index table
 * built once by name.
 */
#include "people/editor/shapes/LodObjBlendshape.h"

namespace atrium::editor {

LodObjBlendshape::LodObjBlendshape(Ref<graphics::SkinnedMeshRenderer> main, Ref<graphics::SkinnedMeshRenderer> level)
    : mesh(std::move(level)) {
    if (!main || !main->mesh || !mesh || !mesh->mesh) return;
    for (const graphics::BlendShape& shape : main->mesh->blendShapes)
        indices.push_back(mesh->mesh->FindBlendShape(shape.name));
}

void LodObjBlendshape::SetBlendShape(int mainIndex, float value) const {
    // The table stays empty when a mesh was missing at construction, and every call then ends
    // here.
    if (!mesh || mainIndex < 0 || size_t(mainIndex) >= indices.size() || indices[size_t(mainIndex)] < 0) return;
    mesh->SetBlendShapeWeight(indices[size_t(mainIndex)], value);
}

}  // namespace atrium::editor

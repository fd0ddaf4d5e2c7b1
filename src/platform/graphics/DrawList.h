#pragma once

#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"

namespace atrium::graphics {

/// One sub-mesh of one renderer, with its material.
struct DrawItem {
    const Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    /// The first of the sub-meshes that are drawn, and how many follow it in one range of indices.
    int subMesh = 0;
    int subMeshCount = 1;
    int slot = 0;
    std::span<const Mat4> bones;
    Mat4 toWorld{1};
    Vec3 center;
    bool isMirrored = false;
    bool receivesShadows = false;
    /// It has more of its own than a place and a colour, and so needs a draw call to itself.
    bool isUnique = false;

    int queue = 0;
    int outerOrder = 0;
    float distance = 0;
    uint32_t serial = 0;

    bool CanBeDrawnWith(const DrawItem& other) const;
};

/// What one pass draws, in the order it is drawn. It keeps its memory from one use to the next.
class DrawList {
public:
    /// What the shadow pass draws in place of the materials that neither cut out nor move their vertices: a depth
    /// is a depth whatever the colour, so such sub-meshes go together whatever their materials.
    static const Material& Depth();

    enum class Pass { Scene, Shadows, Screen };

    /// Chooses the levels of detail for the passes that follow, and whether they leave out what occlusion hides.
    void BeginView(const View& view, bool occlusionCulling = true);
    void Collect(Pass pass, const Mat4& worldToClip, scene::LayerMask layers);

    std::span<const DrawItem* const> Items() const { return _sorted; }
    int RendererCount() const { return _rendererCount; }

private:
    void _add(Renderer& renderer, Pass pass, Vec3 center);
    void _addCasters(const Renderer& renderer, DrawItem item, int subMeshes);

    std::vector<DrawItem> _items;
    std::vector<const DrawItem*> _sorted;
    Vec3 _eye;
    uint32_t _viewNumber = 0;
    bool _occlusionCulling = true;
    int _rendererCount = 0;
};

}  // namespace atrium::graphics

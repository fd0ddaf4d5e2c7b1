#pragma once

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {

class Roster;

/// Something that cameras see while it is enabled.
class Renderer : public scene::Component {
public:
    /// One for each sub-mesh; further ones draw the last sub-mesh again. They may be shared with other renderers.
    std::vector<std::shared_ptr<Material>> materials;
    bool castsShadows = true;
    bool receivesShadows = true;
    bool usesLightProbes = true;
    /// Where the probes are read, in place of its own middle.
    Ref<scene::Node> probeAnchor;
    /// Hides it without disabling it, for culling.
    bool forceHidden = false;
    /// Hidden by occlusion culling: from the cameras that use it (`Camera::useOcclusionCulling`).
    bool occluded = false;
    /// Into `Lighting::lightmaps`, or -1; and the scale (xy) and offset (zw) of its second UV set there.
    int lightmapIndex = -1;
    Vec4 lightmapScaleOffset{1, 1, 0, 0};

    /// Within a transparent queue, higher orders are drawn later, whatever their distance.
    int sortingOrder = 0;
    /// Renderers that name the same node are sorted as one thing at its place, and by `sortingOrder` among themselves.
    Ref<scene::Node> sortingRoot;
    /// Multiplies the alpha of transparent materials.
    float alpha = 1;
    /// Only what lies within, in the node's own x and y, is drawn.
    std::optional<Rect> clipRect;
    /// Drawn over the window's picture rather than by cameras: world x and y are pixels from its lower left corner.
    bool onScreen = false;

    /// Null for a slot that has none.
    std::shared_ptr<Material> SharedMaterial(int slot = 0) const;
    void SetMaterial(std::shared_ptr<Material> material, int slot = 0);
    /// This renderer's own copy, made at the first call. Throws for an empty slot.
    Material& OwnMaterial(int slot = 0);

    /// Values that override the materials', copied in. Slot -1 is the whole renderer; a slot's own values win.
    void SetPropertyBlock(const PropertyBlock& block, int slot = -1) { EditPropertyBlock(slot) = block; }
    const PropertyBlock& GetPropertyBlock(int slot = -1) const;
    PropertyBlock& EditPropertyBlock(int slot = -1);
    /// Overrides "_Color": the cheap way to recolour one object, which is still drawn together with its like.
    void SetColor(Color newColor) { EditPropertyBlock().Set(kMainColor, newColor); }
    Color GetColor() const;

    virtual Bounds LocalBounds() const = 0;
    virtual Bounds WorldBounds() const;
    /// Whether an enabled camera has it in view now.
    bool IsVisible() const;

    void ListFields(Fields& fields) override;

protected:
    /// What is drawn for a camera at `eye`; null for nothing.
    virtual const Mesh* MeshToDraw(Vec3 eye) = 0;
    /// Whether that mesh is in world space rather than the node's.
    virtual bool DrawsInWorldSpace() const { return false; }
    /// From the mesh's space to the world, for each bone.
    virtual std::span<const Mat4> BonesToDraw() { return {}; }
    /// Stands in while `materials` is empty.
    virtual const Material* DefaultMaterial() const { return nullptr; }

private:
    friend class DrawList;
    friend class LodGroup;
    friend class Roster;

    void OnEnable() final;
    void OnDisable() final;

    std::vector<PropertyBlock> _blocks;  // the whole renderer's, then the slots'
    std::vector<std::weak_ptr<Material>> _ownMaterials;
    Ref<Roster> _roster;
    uint32_t _place = 0;
    uint32_t _serial = 0;
    uint32_t _hiddenInView = 0;
};

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    Bounds LocalBounds() const override { return mesh ? mesh->GetBounds() : Bounds{}; }
    void ListFields(Fields& fields) override;

protected:
    const Mesh* MeshToDraw(Vec3 eye) override { return mesh.get(); }
};

/// Gives the node itself a renderer.
MeshRenderer& AddMesh(scene::Node& node, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

/// Static batching: merges the enabled, opaque mesh renderers below `root` into one child for each layer and way of
/// taking shadows, with a sub-mesh for each material, and hides them. They must not move against the root afterwards.
void CombineStatic(scene::Node& root);

}  // namespace atrium::graphics

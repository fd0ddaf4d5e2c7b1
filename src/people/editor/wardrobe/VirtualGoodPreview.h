#pragma once

#include "people/editor/tools/BaseInteractable.h"
#include "people/editor/wardrobe/VirtualGoodBase.h"
#include "platform/base/Cancellation.h"
#include "platform/graphics/PropertyBlock.h"

namespace atrium::graphics {
class Renderer;
class Texture;
}  // namespace atrium::graphics

namespace atrium::editor {

/// The 3D model of a good: the item of its package, a shirt for clothing, coloured and textured by its variant
/// through one block of values per material, so that the avatar's shared materials stay untouched.
class VirtualGoodPreview : public BaseInteractable {
public:
    static constexpr const char* kClothModel = "Products/Product_Cloth";

    /// The pose and alignment are the good's business.
    Task<> Init(std::shared_ptr<model::ModelPackage> modelPackage, std::shared_ptr<model::StyleObject> productVariant,
                Vec3 spawnPosition, Quat spawnRotation, AlignEnum alignment);
    void SetAlignment(AlignEnum alignment);
    void Dispose() override;

    const Bounds& GetBounds() const { return bounds; }
    const Ref<scene::Node>& SpawnedAsset() const { return spawnedAsset; }
    /// The block of each material slot, as the renderers were given it.
    const graphics::PropertyBlock& MaterialBlock() const { return _materialPropertyBlock; }
    /// The screen height of each level of a model's detail: it keeps its detailed levels at close range.
    static float TransitionHeight(int level);

    template <class T>
    static void _updateMaterialBlock(graphics::Renderer& renderer, graphics::PropertyBlock& block,
                                     std::string_view name, const T& value, int materialIndex, bool setAsMaterial);

private:
    Task<> _setProductVariant(std::shared_ptr<model::StyleObject> variant);
    void _setUpDetailAndLight();
    void _fitToRack();

    graphics::PropertyBlock _materialPropertyBlock;
    CancelSource _cancellationTokenSource;
    Task<> _variant;
};

/// A fixed set of textures for a model, through a block of values of its own.
class VirtualGoodPreviewMaps : public scene::Component {
public:
    struct MapItem {
        std::string id;
        std::shared_ptr<graphics::Texture> texture;
    };
    std::vector<MapItem> maps;
    bool layerCustom = false;
    bool applyOnAwake = false;

    void ApplyMaps(graphics::PropertyBlock* block);

private:
    void OnStart() override;
    graphics::PropertyBlock _materialPropertyBlock;
};

}  // namespace atrium::editor

/*
 * Loads the model of a good, shrinks it to rack size and gives it the colours, textures and shapes
 * of its variant. Init picks a model by category, fits it, waits briefly, begins the variant's
 * pass, puts on the fixed maps and sets up detail and light. The variant's pass opens with a pause
 * of its own, so its values land after the maps, on top of what each material slot already holds.
 * Dispose cancels the token that Init checks after its waits, so a load that finishes late drops
 * out.
 */
#include "people/editor/wardrobe/VirtualGoodPreview.h"

#include "people/avatar/body/MaterialUtil.h"
#include "people/avatar_api/assets/AssetCache.h"
#include "people/avatar_api/styles/StyleObjects.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/wardrobe/VirtualGoodSpawner.h"
#include "platform/base/Wait.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Template.h"

namespace atrium::editor {

using avatar_api::AssetCache;
using model::StyleObjectCategory;
using TemplatePtr = std::shared_ptr<scene::Template>;

namespace {

constexpr double kSettleSeconds = 0.01, kVariantDelaySeconds = 0.05;
constexpr float kNearestHeight = 0.125f, kFarthestHeight = 0.0001f;
// With its label 0.05 above it, a good leaves room below the next row, 0.2 above.
constexpr float kLargestOnRack = 0.12f;

/// A hat or a shirt is coloured by "_ColorCloth": a variant that names none is white.
void CompleteClothColor(model::StyleObject& variant) {
    // The variant is changed in place and may come through here again, so the list is searched
    // first: a second call finds the entry and adds no duplicate. A variant without shader
    // elements stays without them.
    if (!variant.shaderElements) return;
    auto& colors = variant.shaderElements->shaderColorElements;
    if (std::ranges::find(colors, "_ColorCloth", &model::ShaderColorElement::n) == colors.end())
        colors.push_back({"_ColorCloth", "#ffffff"});
}

Task<TemplatePtr> PackageModel(std::shared_ptr<model::ModelPackage> package) {
    // A good without a package yields a null template, which sends Init on to the stand of its
    // category.
    if (!package) co_return nullptr;
    co_return co_await avatar_api::GetModelAsync(*package);
}

bool SecondaryColorOn(const model::StyleObject& variant) {
    if (!variant.shaderElements) return false;
    for (const model::ShaderFloatElement& each : variant.shaderElements->shaderBoolElements) {
        // The first entry with this name decides: 1 or 0.5 means on, 0 or less means off. A
        // variant that lacks the entry counts as off.
        if (each.n == "_SecondaryColorOn") return each.f > 0;
    }
    return false;
}

}  // namespace

float VirtualGoodPreview::TransitionHeight(int level) {
    // Heights fall with the cube of the level and approach kFarthestHeight without reaching zero:
    // level 0 gives 0.125, level 1 gives 0.0001 + 0.1249 / 8, about 0.0157, and level 2 about
    // 0.0047.
    const float steps = float(level + 1);
    return kFarthestHeight + (kNearestHeight - kFarthestHeight) / (steps * steps * steps);
}

template <class T>
void VirtualGoodPreview::_updateMaterialBlock(graphics::Renderer& renderer, graphics::PropertyBlock& block,
                                              std::string_view name, const T& value, int materialIndex,
                                              bool setAsMaterial) {
    // A negative index looks at material 0 here but is passed on unchanged to SetPropertyBlock. If
    // the material lacks the property, nothing is written, so callers can offer values to every
    // slot without knowing its shader.
    const auto material = renderer.SharedMaterial(std::max(materialIndex, 0));
    if (!material || !material->HasProperty(name)) return;
    if constexpr (std::is_same_v<T, std::shared_ptr<graphics::Texture>>) {
        if (!value) {
            Log::Error("Can't apply null texture ({})", renderer.GetNode().Path());
        } else if (setAsMaterial) {
            // This path writes to the renderer's own material instead of the block, so the value
            // does not reach other users of the shared one.
            renderer.OwnMaterial(std::max(materialIndex, 0)).SetTexture(name, value);
        } else {
            block.SetTexture(name, value);
        }
    } else if (setAsMaterial) {
        renderer.OwnMaterial(std::max(materialIndex, 0)).Set(name, value);
    } else {
        block.Set(name, value);
    }
    renderer.SetPropertyBlock(block, materialIndex);
}

// The template's body lives in this source file, so other files can link only against the types
// instantiated here. A call from elsewhere with a further type needs its own line.
template void VirtualGoodPreview::_updateMaterialBlock(graphics::Renderer&, graphics::PropertyBlock&, std::string_view,
                                                       const float&, int, bool);
template void VirtualGoodPreview::_updateMaterialBlock(graphics::Renderer&, graphics::PropertyBlock&, std::string_view,
                                                       const Color&, int, bool);
template void VirtualGoodPreview::_updateMaterialBlock(graphics::Renderer&, graphics::PropertyBlock&, std::string_view,
                                                       const std::shared_ptr<graphics::Texture>&, int, bool);

Task<> VirtualGoodPreview::Init(std::shared_ptr<model::ModelPackage> modelPackage,
                                std::shared_ptr<model::StyleObject> productVariant, Vec3, Quat, AlignEnum) {
    _init(nullptr);
    _materialPropertyBlock = {};
    // Taken before the first wait: Dispose replaces the source, and only a token from the old one
    // tells this run that it was cancelled.
    const CancelToken cancelled = _cancellationTokenSource.Token();
    if (!productVariant) {
        _setUpDetailAndLight();
        co_return;
    }
    TemplatePtr model;
    switch (productVariant->category) {
        case StyleObjectCategory::Haircut:
        case StyleObjectCategory::EyeWear:
        case StyleObjectCategory::Lipstick:
        case StyleObjectCategory::HairColor:
        case StyleObjectCategory::Nailpaint: model = co_await PackageModel(modelPackage); break;
        case StyleObjectCategory::HeadWear:
            model = co_await PackageModel(modelPackage);
            CompleteClothColor(*productVariant);
            break;
        case StyleObjectCategory::Cloth:
            // Clothing is shown on the common shirt model whatever its package holds; the
            // package's own model is not loaded here.
            model = co_await AssetCache::LoadResourceAsync<scene::Template>(kClothModel);
            CompleteClothColor(*productVariant);
            break;
        case StyleObjectCategory::MakeUp:
            // The path is rewritten in the shared variant, so the prefix test keeps a second Init
            // from adding the folder twice: "a.png" becomes "MakeUp/Textures/a.png" and then stays
            // so.
            if (!productVariant->variantTexture.starts_with("MakeUp/"))
                productVariant->variantTexture = "MakeUp/Textures/" + productVariant->variantTexture;
            model = co_await PackageModel(modelPackage);
            break;
    }
    // Colours and make-up come without an item of their own: a stand of their kind shows them.
    if (!model && !modelPackage)
        model = co_await AssetCache::LoadResourceAsync<scene::Template>("Products/Product_" +
                                                                        EnumName(productVariant->category));
    // A package whose model failed to load gets no stand, since the fallback above is for goods
    // without a package; Init then ends with no item shown.
    if (!model || cancelled.IsCancelled()) co_return;
    _init(model.get());
    _fitToRack();
    co_await Seconds(kSettleSeconds);
    if (cancelled.IsCancelled()) {
        if (spawnedAsset) spawnedAsset->DestroyNow();
        co_return;
    }
    // The task is kept but not awaited, so Init can finish before the variant's colours and
    // textures are on the model.
    _variant = _setProductVariant(productVariant);
    if (const Ref<VirtualGoodPreviewMaps> maps = GetNode().GetInChildren<VirtualGoodPreviewMaps>(scene::Search::All))
        maps->ApplyMaps(&_materialPropertyBlock);
    _setUpDetailAndLight();
}

void VirtualGoodPreview::_fitToRack() {
    // Items are made for a head; on a rack with a place every 0.2 m each is shown smaller, about its middle.
    if (!spawnedAsset) return;
    // The longest side sets one scale for all axes, which keeps the proportions: a hat 0.24 wide
    // gets 0.12 / 0.24 = 0.5. Items already within 0.12 are not enlarged, and a size of zero
    // returns before the division.
    const float largest = std::max({bounds.size.x, bounds.size.y, bounds.size.z});
    if (largest <= kLargestOnRack) return;
    const float scale = kLargestOnRack / largest;
    spawnedAsset->SetLocalScale(spawnedAsset->LocalScale() * scale);
    // The offset shrinks with the model, or an item shifted to sit about its middle would end up
    // off its place. The bounds follow because SetAlignment takes its shift from them.
    spawnedAsset->SetLocalPosition(spawnedAsset->LocalPosition() * scale);
    bounds.center *= scale;
    bounds.size *= scale;
}

void VirtualGoodPreview::_setUpDetailAndLight() {
    if (spawnedAsset) {
        for (const Ref<graphics::LodGroup>& lods :
             spawnedAsset->GetAllInChildren<graphics::LodGroup>(scene::Search::All)) {
            for (size_t level = 0; level < lods->levels.size(); ++level)
                lods->levels[level].screenHeight = TransitionHeight(int(level));
        }
    }
    // All renderers below this node share the rack's node as probe anchor, so neighbouring goods
    // are lit from one point rather than each from its own. A preview outside a rack keeps its
    // anchors.
    const Ref<VirtualGoodSpawner> rack = GetNode().GetInParents<VirtualGoodSpawner>(scene::Search::All);
    if (!rack) return;
    for (const Ref<graphics::Renderer>& renderer : GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All))
        renderer->probeAnchor = rack->GetNode();
}

Task<> VirtualGoodPreview::_setProductVariant(std::shared_ptr<model::StyleObject> variant) {
    if (!variant || !spawnedAsset) co_return;
    co_await Seconds(kVariantDelaySeconds);
    // The model can be gone after the pause, so it is tested again before its renderers are
    // walked.
    if (!spawnedAsset) co_return;
    const auto emptyTextile =
        std::make_shared<graphics::Texture>(graphics::Image::Filled(2, 2, Color(0, 0, 0, 0)), false);
    const std::optional<Color> color =
        variant->variantColor.empty() ? std::nullopt : Color::Parse(variant->variantColor);
    const auto variantTexture = variant->variantTexture.empty()
                                    ? nullptr
                                    : AssetCache::LoadResource<graphics::Texture>(variant->variantTexture);
    const StyleObjectCategory category = variant->category;
    const bool textile = category == StyleObjectCategory::HeadWear || category == StyleObjectCategory::Cloth;
    const bool shaded = variant->shaderElements && category != StyleObjectCategory::EyeWear &&
                        category != StyleObjectCategory::Lipstick && category != StyleObjectCategory::Nailpaint &&
                        category != StyleObjectCategory::MakeUp;
    std::shared_ptr<graphics::Texture> main, normal, mask, motive;
    if (textile) {
        main = avatar_api::GetMainTexture(*variant);
        normal = avatar_api::GetNormalTexture(*variant);
        // The mask is fetched only when the second colour is on; otherwise the slots get a black
        // one below.
        mask = SecondaryColorOn(*variant) ? avatar_api::GetMaskTexture(*variant) : nullptr;
        if (!variant->motiveTexture.empty()) motive = avatar_api::GetMotiveTexture(*variant);
    }
    // This refers to the member, which is refilled for every slot; after the loops it holds the
    // values of the last slot visited.
    graphics::PropertyBlock& block = _materialPropertyBlock;
    for (const Ref<graphics::Renderer>& renderer :
         spawnedAsset->GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
        for (int index = 0; index < int(std::max<size_t>(renderer->materials.size(), 1)); ++index) {
            // Starting from the slot's present values keeps those set earlier, such as the fixed
            // maps on slot 0, because SetPropertyBlock hands over the whole block.
            block = renderer->GetPropertyBlock(index);
            if (color) _updateMaterialBlock(*renderer, block, "_ColorVariant", *color, index, false);
            if (variantTexture) {
                _updateMaterialBlock(*renderer, block, "_MapColorVariant", variantTexture, index, false);
                _updateMaterialBlock(*renderer, block, "_VariantTextureOnOff", 1.f, index, false);
            } else {
                // The switch is written as 0 too, since the block may still carry a 1 from a
                // variant shown before.
                _updateMaterialBlock(*renderer, block, "_VariantTextureOnOff", 0.f, index, false);
            }
            if (textile) {
                // Neutral values go in first and the variant's own textures over them, so a
                // missing motif or textile shows as black or transparent instead of whatever the
                // block held.
                _updateMaterialBlock(*renderer, block, "_MapMotive", graphics::Texture::Black(), index, false);
                _updateMaterialBlock(*renderer, block, "_MapTextile", emptyTextile, index, false);
                _updateMaterialBlock(*renderer, block, "_ColorCloth", kWhite, index, false);
                if (main) _updateMaterialBlock(*renderer, block, "_MapTextile", main, index, false);
                if (normal) _updateMaterialBlock(*renderer, block, "_MapNormals", normal, index, false);
                _updateMaterialBlock(*renderer, block, "_MapMaske", mask ? mask : graphics::Texture::Black(), index,
                                     false);
                if (motive) _updateMaterialBlock(*renderer, block, "_MapMotive", motive, index, false);
            }
            if (shaded) {
                // Runs after the white default above, so that a "_ColorCloth" among the variant's
                // elements has the last word.
                avatar::MaterialUtil::ApplyShaderElements(*variant->shaderElements, *renderer, block, index, false);
            }
        }
    }
    if (!variant->shapeElements.empty()) {
        // Shapes belong to a mesh, not to a material slot, so they are applied once per skinned
        // mesh outside the slot loop.
        for (const Ref<graphics::SkinnedMeshRenderer>& mesh :
             spawnedAsset->GetAllInChildren<graphics::SkinnedMeshRenderer>(scene::Search::All))
            BlendshapeHandler::ApplyBlendShapes(mesh, variant->shapeElements);
    }
}

void VirtualGoodPreview::SetAlignment(AlignEnum alignment) {
    if (!spawnedAsset) return;
    // Half the height brings the model's edge to its place: at 0.12 high, Top lowers it by 0.06
    // and Bottom raises it by 0.06. The shift adds to the current position, so a repeated call
    // moves the model again.
    const Vec3 shift = GetNode().Up() * (bounds.size.y * 0.5f);
    scene::Node& model = *spawnedAsset;
    if (alignment == AlignEnum::Top) model.SetPosition(model.Position() - shift);
    if (alignment == AlignEnum::Bottom) model.SetPosition(model.Position() + shift);
}

void VirtualGoodPreview::Dispose() {
    BaseInteractable::Dispose();
    _materialPropertyBlock.Clear();
    _cancellationTokenSource.Cancel();
    // A cancelled source stays cancelled; without a new one the next Init would stop at its first
    // check.
    _cancellationTokenSource = {};
}

void VirtualGoodPreviewMaps::OnStart() {
    if (applyOnAwake) ApplyMaps(nullptr);
}

void VirtualGoodPreviewMaps::ApplyMaps(graphics::PropertyBlock* given) {
    const std::vector<Ref<graphics::Renderer>> renderers =
        GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All);
    // A given block is filled in place, so the caller's copy holds the maps afterwards. Without
    // one, the values of the first renderer's slot 0 are the base, and every renderer receives
    // that same block on slot 0.
    graphics::PropertyBlock* block = given;
    if (!block) {
        _materialPropertyBlock = {};
        if (!renderers.empty()) _materialPropertyBlock = renderers.front()->GetPropertyBlock(0);
        block = &_materialPropertyBlock;
    }
    for (const MapItem& map : maps) {
        if (map.texture) block->SetTexture(map.id, map.texture);
    }
    block->SetFloat("_LayerCustom", layerCustom ? 1.f : 0.f);
    for (const Ref<graphics::Renderer>& renderer : renderers) renderer->SetPropertyBlock(*block, 0);
}

}  // namespace atrium::editor

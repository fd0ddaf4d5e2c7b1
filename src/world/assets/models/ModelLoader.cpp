/*
 * Builds a node tree from a cached model file. `Load` picks a loader by the file's name, parses on
 * a worker through `Import`, builds the tree under a dormant wrapper and lets the loader's
 * `_finish` adapt it before the collision data is baked. glTF models get their materials corrected
 * and levels of detail set up; other formats get trigger colliders. Errors end in one handler,
 * which destroys the wrapper and either passes a cancel on or returns the loader's text for the
 * user.
 */
#include "world/assets/models/ModelLoader.h"

#include "platform/base/Jobs.h"
#include "platform/base/Text.h"
#include "platform/bundles/Bundle.h"
#include "platform/graphics/LodGroup.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Resources.h"
#include "world/objects/colliders/MeshColliderBake.h"

namespace atrium::assets {

using namespace graphics;
using scene::Node;
using scene::Search;

namespace {

constexpr int kNamedLevels = 5;
constexpr int kLargestTexture = 2048;
constexpr const char* kMeshLabel = "ModelAsset Mesh: ";
/// Of the view's height: a model without levels is not drawn below it.
constexpr float kSmallestShown = 0.01f;

std::string_view FormatName(const Texture& texture) {
    if (texture.IsCompressed()) return "ASTC";
    constexpr std::string_view kNames[] = {"Srgb", "Linear", "Red", "RgbaHalf", "RgbaFloat", "RedFloat"};
    // The format's number is the index, so the names must keep the order of the enumerators.
    return kNames[int(texture.Layout().format)];
}

std::string TextureLabel(const std::string& name, const Texture& texture) {
    return fmt::format("ModelAsset Texture: {} - {}x{} - {}", name, texture.Width(), texture.Height(),
                       FormatName(texture));
}

/// Tells a model's meshes apart from the app's own in the statistics, by their names or else by `unnamed`.
void NameMeshes(const Node& root, const std::string& unnamed) {
    for (const auto& renderer : root.GetAllInChildren<MeshRenderer>(Search::All)) {
        Mesh& mesh = *renderer->mesh;
        // Renderers may share a mesh, and the test keeps a second visit from adding the label
        // again. A mesh "Seat" becomes "ModelAsset Mesh: Seat"; one without a name gets `unnamed`
        // after the label.
        if (!mesh.name.starts_with(kMeshLabel))
            mesh.name = std::string(kMeshLabel) + (mesh.name.empty() ? unnamed : mesh.name);
    }
}

Task<bundles::Model> Import(const ModelLoader::Source& source) {
    // The options are a copy, so the changes below do not reach the shared resource. Without the
    // resource the defaults serve.
    const auto base = scene::LoadResource<bundles::ImportOptions>("AssetLoaderOptions");
    bundles::ImportOptions options = base ? *base : bundles::ImportOptions();
    // Whatever the base says: textures of a model are capped, and its file's unit holds.
    options.maxTextureSide = kLargestTexture;
    options.useFileScale = true;
    // Textures are keyed by bare file name, so of two with the same name in different folders the
    // later one counts.
    std::map<std::string, Path> beside;
    for (const model::UrlObject& texture : source.textures)
        beside[bundles::FileNameOf(texture.url)] = texture.CacheFile();
    // `source` is captured by value because this function returns before the worker is done. The
    // files are read on the worker too, and one that cannot be read goes in as empty bytes.
    return OnWorker([source, beside, options]() mutable {
        for (const auto& [name, path] : beside) options.beside[name] = ReadFile(path).value_or(Bytes());
        return bundles::ImportModel(source.originalFileName, ReadFile(source.filePath).value_or(Bytes()),
                                    std::move(options));
    });
}

}  // namespace

Task<ModelLoader::Outcome> ModelLoader::Load(Source source, CancelToken token) {
    const std::string& name = source.originalFileName;
    std::unique_ptr<ModelLoader> loader = std::make_unique<TriLibLoader>();
    // The ending may stand anywhere in the name. A zip is judged by its own name, so "Packed
    // card.zip" goes to the general loader even with a glTF inside.
    if (Contains(name, ".glb") || Contains(name, ".gltf")) loader = std::make_unique<GltFastLoader>();

    Ref<Node> wrapper;
    try {
        bundles::Model model = co_await Import(source);
        token.ThrowIfCancelled();
        for (const std::string& warning : model.warnings) Log::Warning("{}: {}", name, warning);
        // Neither a root nor an error text is returned here, so the caller has to test the root as
        // well.
        if (model.parts.empty()) {
            Log::Error("GLTF does not contain any scenes");
            co_return Outcome{};
        }
        // Made after the import, so a file that fails to parse leaves no node to remove.
        wrapper = bundles::MakeDormantRoot("master_" + name);
        Node& root = wrapper->AddChild(name);
        const Materials materials = bundles::BuildModel(root, model);
        root.SetLocalScale(Vec3(source.preScaleFactor));
        _disableComponents(root);
        loader->_finish(root, model, materials, name);
        // The collision data of its meshes is made on the workers before the model is handed on.
        co_await objects::MeshColliderBake::Bake(root);
        token.ThrowIfCancelled();
        co_return Outcome{root};
    } catch (const std::exception& error) {
        // Both ways out of this handler leave the caller without a root, so the wrapper has to go
        // here. Once the token is cancelled, whatever was caught leaves as a cancel and is not
        // reported as a broken model.
        if (wrapper) wrapper->Destroy();
        if (token.IsCancelled()) Log::Info("Cancelling model loader");
        token.ThrowIfCancelled();
        loader->_logFailure(name, error.what());
        co_return Outcome{.error = loader->_errorText(name, error.what())};
    }
}

void ModelLoader::_disableComponents(Node& root) {
    for (const auto& light : root.GetAllInChildren<Light>(Search::All)) light->SetEnabled(false);
}

void ModelLoader::_setCollidersToTrigger(Node& root) {
    for (const auto& collider : root.GetAllInChildren<physics::Collider>(Search::All)) collider->SetTrigger();
}

void GltFastLoader::_finish(Node& root, const bundles::Model& model, const Materials& materials,
                            const std::string& fileName) const {
    _updateMaterials(model, materials);
    _setLodLevels(root);
    for (const auto& texture : model.textures) {
        if (!texture) {
            Log::Error("Texture failed to load");
            continue;
        }
        texture->name = TextureLabel(texture->name.empty() ? fileName : texture->name, *texture);
    }
    NameMeshes(root, fileName);
}

void GltFastLoader::_updateMaterials(const bundles::Model& model, const Materials& materials) {
    // Materials and looks belong together by index. The loop ends with the shorter list, and a
    // place without a material is skipped.
    for (size_t i = 0; i < materials.size() && i < model.looks.size(); ++i) {
        if (materials[i]) _fixBlendMode(*materials[i], model.looks[i]);
    }
}

void GltFastLoader::_fixBlendMode(Material& material, const bundles::Model::Look& look) {
    using enum bundles::Model::Alpha;
    if (look.alpha == Mask && !material.HasKeyword("_ALPHATEST_ON")) {
        // The glTF's "alphaCutoff", which the cut-out reads.
        material.SetFloat("_Cutoff", look.cutoff);
        material.SetKeyword("_ALPHATEST_ON", true);
        material.SetTag("RenderType", "TransparentCutout");
        material.SetInt("_ZTestGBuffer", int(DepthTest::Equal));
    }
    // The keyword alone does not settle it: a material that has the destination alpha property
    // with a value below 1 is set up again. Without that property the keyword is enough.
    const bool blendsAlready = material.HasKeyword("_SURFACE_TYPE_TRANSPARENT") &&
                               !(material.Has(k_DstBlendAlpha) && material.GetFloat(k_DstBlendAlpha) < 1);
    if (look.alpha != Blend || blendsAlready) return;
    material.SetTag("RenderType", "Transparent");
    for (const char* keyword : {"_SURFACE_TYPE_TRANSPARENT", "_DISABLE_SSR_TRANSPARENT", "_ENABLE_FOG_ON_TRANSPARENT"})
        material.SetKeyword(keyword, true);
    for (const char* keyword : {"_ALPHATEST_ON", "_ALPHABLEND_ON"}) material.SetKeyword(keyword, false);
    for (const char* pass : {"TransparentDepthPrepass", "TransparentDepthPostpass", "TransparentBackface",
                             "RayTracingPrepass", "DepthOnly"})
        material.SetShaderPassEnabled(pass, false);
    // Ordinary blending: at alpha 0.25 a quarter of the surface's colour is added to three
    // quarters of what lies behind.
    material.SetBlend(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
    material.SetInt("_ZTestGBuffer", int(DepthTest::Equal));
    material.SetInt("_AlphaDstBlend", int(BlendFactor::OneMinusSrcAlpha));
    for (const char* keyword : {"_ALPHAPREMULTIPLY_ON", "_ALPHAMODULATE_ON"}) material.SetKeyword(keyword, false);
    material.SetFloat(k_DstBlendAlpha, float(BlendFactor::OneMinusSrcAlpha));
    material.SetFloat(k_SurfacePropId, 1);
    // The surface leaves the depth buffer alone, so what lies behind it is not hidden by it.
    material.SetInt("_ZWrite", 0);
    material.SetQueue(queue::kTransparent);
}

void GltFastLoader::_setLodLevels(Node& root) {
    // A tree that already has a group keeps it as it is.
    if (root.GetInChildren<LodGroup>(Search::All)) return;
    std::vector<LodGroup::Level> levels;
    for (int number = 0; number < kNamedLevels; ++number) {
        // The step counts the levels found so far, not the number in the name. The heights run
        // 0.125, about 0.0157, then about 0.0047, and a model with just LOD0 and LOD2 gets the
        // first two without a gap.
        const float step = float(levels.size() + 1);
        LodGroup::Level level{0.0001f + 0.1249f / (step * step * step)};
        for (const Ref<Node>& node : root.Tree()) {
            if (!node->name.ends_with("LOD" + std::to_string(number))) continue;
            for (const auto& renderer : node->GetAllInChildren<Renderer>(Search::All))
                level.renderers.push_back(renderer);
        }
        if (!level.renderers.empty()) levels.push_back(std::move(level));
    }
    // Without named nodes, one level takes in the renderers of the whole tree.
    if (levels.empty()) levels.push_back({kSmallestShown, root.GetAllInChildren<Renderer>(Search::All)});
    auto& group = root.Add<LodGroup>();
    group.levels = std::move(levels);
    group.RecalculateBounds();
}

void GltFastLoader::_logFailure(const std::string&, const std::string& cause) const {
    // The cause goes to the log alone; the user's text from `_errorText` is the same for every
    // cause.
    Log::Info("{}", cause);
    Log::Error("Failed to load");
}

std::string GltFastLoader::_errorText(const std::string&, const std::string&) const {
    return "Failed to load";
}

void TriLibLoader::_finish(Node& root, const bundles::Model& model, const Materials&, const std::string&) const {
    // The materials stay as they were built; this kind changes colliders and names.
    _setCollidersToTrigger(root);
    // The label that every texture of such a model ends with.
    for (const auto& texture : model.textures) {
        if (texture)
            texture->name =
                fmt::format("ModelAsset: {}x{} | {}", texture->Width(), texture->Height(), FormatName(*texture));
    }
    NameMeshes(root, "");
}

void TriLibLoader::_logFailure(const std::string& fileName, const std::string& cause) const {
    Log::Error("An error occurred while loading your Model: {} \n{}", fileName, cause);
}

std::string TriLibLoader::_errorText(const std::string& fileName, const std::string& cause) const {
    // The cause is matched by parts of its text and the first match wins. Memory failures are
    // recognised by "bad_alloc", which common standard libraries put into the exception's message.
    if (Contains(cause, bundles::kAnimationFailure)) return fileName + "\n\nLoad Error:\nFailed to process animations";
    if (Contains(cause, "old format version"))
        return fileName + "\n\nLoad Error:\nOnly files generated with FBX SDK prior to version 7 can be loaded.";
    if (Contains(cause, "bad_alloc") || Contains(cause, "too much"))
        return fileName + "\n\nLoad Error:\nFile is too large.\nPlease reduce poly count and/or texture size.";
    return fileName + "\n\nAn error occurred while loading your Model";
}

}  // namespace atrium::assets

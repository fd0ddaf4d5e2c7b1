#include "world/assets/models/ModelLoader.h"

#include "platform/base/Jobs.h"
#include "platform/base/Text.h"
#include "platform/bundles/Bundle.h"
#include "platform/graphics/LodGroup.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Resources.h"

namespace atrium::assets {

using namespace graphics;
using scene::Node;
using scene::Search;

namespace {

constexpr int kNamedLevels = 5;
constexpr int kLargestTexture = 2048;
/// Tells a model's meshes apart from the app's own in the statistics.
constexpr const char* kMeshLabel = "ModelAsset Mesh: ";
/// Of the view's height: a model without levels is not drawn below it.
constexpr float kSmallestShown = 0.01f;

Task<bundles::Model> Import(const ModelLoader::Source& source) {
    const auto base = scene::LoadResource<bundles::ImportOptions>("AssetLoaderOptions");
    bundles::ImportOptions options = base ? *base : bundles::ImportOptions();
    // Whatever the base says: textures of a model are capped, and its file's unit holds.
    options.maxTextureSide = kLargestTexture;
    options.useFileScale = true;
    std::map<std::string, Path> beside;
    for (const model::UrlObject& texture : source.textures)
        beside[bundles::FileNameOf(texture.url)] = texture.CacheFile();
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
    if (Contains(name, ".glb") || Contains(name, ".gltf")) loader = std::make_unique<GltFastLoader>();

    Ref<Node> wrapper;
    try {
        bundles::Model model = co_await Import(source);
        token.ThrowIfCancelled();
        for (const std::string& warning : model.warnings) Log::Warning("{}: {}", name, warning);
        if (model.parts.empty()) {
            Log::Error("GLTF does not contain any scenes");
            co_return Outcome{};
        }
        wrapper = bundles::MakeDormantRoot("master_" + name);
        Node& root = wrapper->AddChild(name);
        bundles::BuildModel(root, model);
        for (const auto& renderer : root.GetAllInChildren<MeshRenderer>(Search::All)) {
            Mesh& mesh = *renderer->mesh;
            if (!mesh.name.starts_with(kMeshLabel))
                mesh.name = std::string(kMeshLabel) + (mesh.name.empty() ? name : mesh.name);
        }
        root.SetLocalScale(Vec3(source.preScaleFactor));
        for (const auto& light : root.GetAllInChildren<Light>(Search::All)) light->SetEnabled(false);
        loader->_finish(root);
        co_return Outcome{root};
    } catch (const std::exception& error) {
        if (wrapper) wrapper->Destroy();
        if (token.IsCancelled()) Log::Info("Cancelling model loader");
        token.ThrowIfCancelled();
        Log::Error("An error occurred while loading your Model: {} \n{}", name, error.what());
        co_return Outcome{.error = loader->_errorText(name, error.what())};
    }
}

void GltFastLoader::_finish(Node& root) const {
    std::vector<LodGroup::Level> levels;
    for (int number = 0; number < kNamedLevels; ++number) {
        const float step = float(levels.size() + 1);
        LodGroup::Level level{0.0001f + 0.1249f / (step * step * step)};
        for (const Ref<Node>& node : root.Tree()) {
            if (!node->name.ends_with("LOD" + std::to_string(number))) continue;
            for (const auto& renderer : node->GetAllInChildren<Renderer>(Search::All))
                level.renderers.push_back(renderer);
        }
        if (!level.renderers.empty()) levels.push_back(std::move(level));
    }
    if (levels.empty()) levels.push_back({kSmallestShown, root.GetAllInChildren<Renderer>(Search::All)});
    auto& group = root.Add<LodGroup>();
    group.levels = std::move(levels);
    group.RecalculateBounds();
}

std::string GltFastLoader::_errorText(const std::string&, const std::string&) const {
    return "Failed to load";
}

void TriLibLoader::_finish(Node& root) const {
    for (const auto& collider : root.GetAllInChildren<physics::Collider>(Search::All)) collider->SetTrigger();
}

std::string TriLibLoader::_errorText(const std::string& fileName, const std::string& cause) const {
    if (Contains(cause, bundles::kAnimationFailure)) return fileName + "\n\nLoad Error:\nFailed to process animations";
    if (Contains(cause, "old format version"))
        return fileName + "\n\nLoad Error:\nOnly files generated with FBX SDK prior to version 7 can be loaded.";
    if (Contains(cause, "bad_alloc") || Contains(cause, "too much"))
        return fileName + "\n\nLoad Error:\nFile is too large.\nPlease reduce poly count and/or texture size.";
    return fileName + "\n\nAn error occurred while loading your Model";
}

}  // namespace atrium::assets

/*
 * Imports a model once for an address and places copies of it. `_load` takes its root from
 * `_loadModel`: the first asset to claim an address in the cache imports the file, and a later one
 * waits in `_share` and takes over the importer's root and bounds. `_endLoad` follows success,
 * failure and cancellation alike; it frees the address of a failed import and lets a blocked queue
 * go on. `_instantiate` loads on demand before it places a copy.
 */
#include "world/assets/models/ModelAsset.h"

#include "foundation/core/DebugFlag.h"
#include "foundation/core/diagnostics/OptimizeMemory.h"
#include "platform/base/App.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Animator.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/models/ModelLoader.h"

namespace atrium::assets {

using scene::Node;

namespace {

/// The asset that imports, or has imported, each address.
struct AssetCache : std::map<std::string, Ref<ModelAsset>> {};

/// Gives every mesh a collider that is prepared but switched off.
Task<> BakeColliders(Node& root) {
    std::vector<std::shared_ptr<graphics::Mesh>> meshes;
    for (const auto& renderer : root.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
        physics::AddMeshCollider(renderer->GetNode(), renderer->mesh).SetEnabled(false);
        meshes.push_back(renderer->mesh);
    }
    return physics::BakeMeshes(std::move(meshes));
}

}  // namespace

void ModelAsset::Dispose() {
    if (isLoading) Cancel();
}

void ModelAsset::ResetCache() {
    // The cache is emptied before the first tree is destroyed. The model hangs under a wrapper, so
    // `Root()` is destroyed and not the model's own node.
    for (const auto& [url, asset] : std::exchange(Slot<AssetCache>(), {})) {
        if (!asset || !asset->_rootGameObject) continue;
        asset->_rootGameObject->Root().Destroy();
        asset->isLoaded = false;
    }
}

Task<> ModelAsset::_load() {
    try {
        _rootGameObject = co_await _loadModel();
    } catch (...) {
        Log::CurrentException();
        // `_import` stores the root before its last steps, so a failure or cancel during those
        // still finds the tree here.
        if (_rootGameObject) std::exchange(_rootGameObject, nullptr)->Root().Destroy();
    }
    // Comes before the cancel is passed on; otherwise the address would stay claimed and the queue
    // blocked.
    _endLoad();
    CancelTokenSource.Token().ThrowIfCancelled();
    isError = !isLoaded;
    OnLoadComplete(*this);
}

void ModelAsset::_endLoad() {
    isLoading = false;
    isLoaded = bool(_rootGameObject);
    if (!isLoaded && Slot<AssetCache>()[assetUrl.url] == this) Slot<AssetCache>().erase(assetUrl.url);
    if (std::exchange(_shouldBlockQueue, false)) ModelAssetDatabase::Current().IsProcessQueueBlocked = false;
}

Task<Ref<Node>> ModelAsset::_loadModel() {
    if (isLoaded && _rootGameObject) co_return _rootGameObject;
    co_await Until([] { return !ModelAssetDatabase::Current().IsProcessQueueBlocked; }, CancelTokenSource.Token());
    // Nothing suspends between this lookup and the claim below, so two assets cannot both become
    // the importer. `isLoading` is set in the same stretch, because `_share` takes an importer
    // that is not loading as finished.
    Ref<ModelAsset>& importer = Slot<AssetCache>()[assetUrl.url];
    if (importer && importer != this) co_return co_await _share(importer);
    importer = this;
    isLoading = true;
    co_return co_await _import();
}

Task<Ref<Node>> ModelAsset::_import() {
    std::vector<model::UrlObject> files = textures;
    files.insert(files.begin(), assetUrl);
    for (const model::UrlObject& file : files) {
        if (!file.HasCacheFile() && !(co_await _downloadFile(file)).empty()) co_return nullptr;
    }
    // A file of 3,145,728 bytes blocks the queue and one of 3,145,727 does not. The `|=` below
    // keeps a small file from lifting a block that another import has set.
    _shouldBlockQueue = std::filesystem::file_size(assetUrl.CacheFile()) >= kLargeFileSize;
    ModelAssetDatabase::Current().IsProcessQueueBlocked |= _shouldBlockQueue;

    CancelToken token = CancelTokenSource.Token();
    OnImportProgress(0);
    ModelLoader::Outcome outcome = co_await ModelLoader::Load(
        {assetUrl.CacheFile(), bundles::FileNameOf(assetUrl.url), textures, PreScaleFactor}, token);
    ErrorMessage = outcome.error;
    _rootGameObject = outcome.root;
    if (!ErrorMessage.empty()) {
        isError = true;
        if (App::Current().Options().isDebugBuild) Log::Error("{}", ErrorMessage);
        // What the large file's import left behind goes before the models that waited for it start.
        if (_shouldBlockQueue) core::OptimizeMemory::UnloadAllUnusedAssets();
    }
    if (!_rootGameObject) co_return nullptr;

    DynamicBoundsData = MeasureRenderers(*_rootGameObject);
    // A copy stands still in its first pose.
    if (auto animator = _rootGameObject->GetInChildren<scene::Animator>(scene::Search::All))
        animator->SetEnabled(false);
    co_await BakeColliders(*_rootGameObject);
    // A cancel during the baking surfaces here, and `_load` then destroys the finished tree.
    token.ThrowIfCancelled();
    OnImportProgress(1);
    co_return _rootGameObject;
}

Task<Ref<Node>> ModelAsset::_share(Ref<ModelAsset> importer) {
    co_await Until([importer] { return !importer || !importer->isLoading; }, CancelTokenSource.Token());
    if (!importer || !importer->isLoaded) {
        Log::Error("failed asset from cache {}", assetUrl.url);
        co_return nullptr;
    }
    DynamicBoundsData = importer->DynamicBoundsData;
    co_return importer->_rootGameObject;
}

Task<> ModelAsset::_instantiate(std::string subAsset, Place place, OnPlaced onPlaced) {
    try {
        if (!isLoaded || !_rootGameObject) co_await Load();
    } catch (const Cancelled&) {
        if (core::IsDebug()) Log::Info("Model asset loading cancelled.\n{}", assetUrl.url);
        throw;
    }
    if (isLoaded) co_return _placeCopy(*_rootGameObject, subAsset, place, onPlaced);
    // An import that failed has left its own message, which stays; the general one is for cases
    // without any, such as a failed download.
    if (ErrorMessage.empty()) _fail(ErrorMessage = "Asset not available. Can't load asset");
    onPlaced(nullptr);
}

}  // namespace atrium::assets

/*
 * Opens a bundle file and its dependencies, and closes them again. A table by address holds the
 * first object to open each address; later objects wait for that one and take its bundle. _load
 * gets the bundle, then its dependencies by name and by address, and only then reads which scenes
 * and templates there are. Unload closes the dependencies that no registered object shares, then
 * the bundle, and leaves the table.
 */
#include "world/assets/bundles/BundleBase.h"

#include <algorithm>

#include "foundation/model/media/ThreeDNode.h"
#include "platform/base/App.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "world/assets/bundles/AssetBundleDependencyHandler.h"
#include "world/assets/bundles/BundleScene.h"

namespace atrium::assets {

using bundles::Bundle;

namespace {

/// Gives whoever has the same bundle open time to name it.
constexpr double kFallbackDelaySeconds = 1;

struct AssetBundlesCache : std::map<std::string, Ref<BundleBase>> {};

std::string WithoutTemplateEnding(const std::string& path) {
    return Replace(Replace(path, ".prefab", ""), ".fbx", "");
}

// Makes builds for different platforms compare equal: "chair_iOS.assetbundle" and
// "chair_Android.assetbundle" both become "chair".
std::string BareName(const std::string& fileName) {
    return bundles::StemOf(AssetBundleDependencyHandler::CleanName(fileName));
}

}  // namespace

BundleBase::BundleBase(model::UrlObject url, std::vector<model::UrlObject> dependencyUrls)
    : AssetBase(std::move(url), std::move(dependencyUrls)) {
    IsBundle = true;
}

Ref<BundleBase> BundleBase::GetBundle(const std::string& url) {
    auto found = Slot<AssetBundlesCache>().find(url);
    return found == Slot<AssetBundlesCache>().end() ? nullptr : found->second;
}

std::string BundleBase::GetPlatform() {
    return std::string(model::kBundlePlatform);
}

Task<> BundleBase::_load() {
    isLoading = true;
    if (!bundle) bundle = co_await _loadBundle();
    if (!bundle) {
        isLoading = isLoaded = false;
        isError = true;
        // A failed object must not stay in the table, or others with this address would take its
        // missing bundle.
        _unregister();
        OnError(App::Current().Options().isDebugBuild ? "AssetBundle load failed: " + assetUrl.url
                                                      : "AssetBundle load failed");
        co_return;
    }
    // The result is not used: a bundle that the handler does not know gives false, and the load
    // goes on.
    co_await AssetBundleDependencyHandler::LoadDependencies(bundles::StemOf(bundle->name), {});
    co_await _loadDependencies();
    // Before the flags, so a cancelled load never reports itself as loaded.
    CancelTokenSource.Token().ThrowIfCancelled();

    isLoading = false;
    isLoaded = true;
    IsSceneBundle = bundle->HoldsScenes();
    // Needs the dependencies opened above, since the scenes may be in one of them.
    if (Ref<Bundle> scenes = _sceneBundle()) AvailableScenes = scenes->ScenePaths();
    _parseAssetNames();
    OnLoadComplete(*this);
}

Task<Ref<Bundle>> BundleBase::_loadBundle() {
    if (Ref<BundleBase> first = GetBundle(assetUrl.url); first && first != this) {
        // The first object may also vanish or fail during the wait; the result is null then.
        co_await Until([first] { return !first || !first->isLoading; }, CancelTokenSource.Token());
        co_return first ? first->bundle : nullptr;
    }
    // Entered before the first wait, so that an object which starts meanwhile finds this one and
    // does not open the file again.
    Slot<AssetBundlesCache>()[assetUrl.url] = this;
    if (!assetUrl.HasCacheFile() && !(co_await _downloadFile(assetUrl)).empty()) co_return nullptr;
    if (assetUrl.HasCacheFile()) co_return co_await _openCachedFile();
    Log::Error("File does not exist in cache");
    co_return nullptr;
}

Task<Ref<Bundle>> BundleBase::_openCachedFile() {
    const std::string fileName = bundles::FileNameOf(assetUrl.url);
    std::string cause;
    try {
        Ref<Bundle> opened = co_await Bundle::OpenFile(assetUrl.CacheFile(), CancelTokenSource.Token());
        opened->name = fileName;
        co_return opened;
    } catch (const bundles::FormatError& error) {
        // Kept for the log below, as the wait that follows can't stand in a handler: C++ allows no
        // co_await there.
        cause = error.what();
    }
    co_await Seconds(kFallbackDelaySeconds, CancelTokenSource.Token());
    // Looks for an open bundle with the same bare name in place of the file that would not open.
    // Unnamed ones can't be compared and are passed over.
    for (const Ref<Bundle>& open : Bundle::All()) {
        if (open->name.empty() || BareName(open->name) != BareName(fileName)) continue;
        Log::Warning("Found fallback ({}) - ({})", fileName, open->name);
        co_return open;
    }
    Log::Error("unable to load bundle: {} ({})", assetUrl.url, cause);
    co_return nullptr;
}

Task<> BundleBase::_loadDependencies() {
    // Starts after those already opened: with two of three in the list, a second load opens only
    // the third. A dependency that fails keeps its place, so that the count still matches the
    // addresses.
    for (size_t i = bundleDependencies.size(); i < assetDependencyUrls.size() && !isCancelled; ++i) {
        auto dependency = std::make_shared<BundleScene>(assetDependencyUrls[i]);
        bundleDependencies.push_back(dependency);
        co_await dependency->Load();
        if (!dependency->bundle) continue;
        dependency->bundle->name = "AssetBundle Dependency: " + dependency->assetUrl.url;
        if (dependency->IsSceneBundle) dependency->LoadSceneAsync(scene::LoadMode::Additive);
    }
}

void BundleBase::_cleanDependencies() {
    // The list is emptied first, because this object is still in the table and would otherwise
    // count as a user of its own dependencies.
    for (const auto& dependency : std::exchange(bundleDependencies, {})) {
        if (!dependency->bundle) continue;
        bool isShared = std::ranges::any_of(Slot<AssetBundlesCache>(), [&](const auto& other) {
            return other.second &&
                   std::ranges::count(other.second->bundleDependencies, dependency->bundle, &BundleBase::bundle) > 0;
        });
        if (isShared) {
            Log::Info("dep {} still in use", dependency->assetUrl.url);
        } else {
            dependency->Unload(false);
            Log::Info("unload done");
        }
    }
}

Ref<Bundle> BundleBase::_sceneBundle() const {
    if (bundle && bundle->HoldsScenes()) return bundle;
    for (const auto& dependency : bundleDependencies) {
        if (dependency->bundle && dependency->bundle->HoldsScenes()) return dependency->bundle;
    }
    return {};
}

void BundleBase::_parseAssetNames() {
    // The second kind counts only if there is none of the first: "a.prefab" and "b.fbx" give just
    // "a.prefab". The paths are fetched anew each round, as the filter has emptied the list.
    for (const char* kind : {".prefab", ".fbx"}) {
        assetPrefabs = bundle->TemplatePaths();
        std::erase_if(assetPrefabs, [&](const std::string& path) { return !Contains(path, kind); });
        if (!assetPrefabs.empty()) break;
    }
    assetPrefabSet.clear();
    for (const std::string& path : assetPrefabs) assetPrefabSet.insert(WithoutTemplateEnding(path));
}

bool BundleBase::_containsSubAsset(const std::string& asset) const {
    return assetPrefabSet.contains(WithoutTemplateEnding(asset));
}

std::string BundleBase::_getRootPrefab() const {
    return assetPrefabs.empty() ? "" : assetPrefabs[Random::Current().Range(0, int(assetPrefabs.size()))];
}

void BundleBase::Unload(bool) {
    _cleanDependencies();
    if (bundle) bundle->Close(true);
    isLoaded = false;
    _unregister();
}

void BundleBase::Cancel() {
    AssetBase::Cancel();
    _unregister();
}

void BundleBase::Dispose() {
    if (isLoading) Cancel();
    _unregister();
}

void BundleBase::_unregister() const {
    // An object that took its bundle from the first one is not in the table, and must not remove
    // the other's entry.
    if (GetBundle(assetUrl.url) == this) Slot<AssetBundlesCache>().erase(assetUrl.url);
}

}  // namespace atrium::assets

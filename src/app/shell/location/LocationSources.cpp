// The location loader's two sources of downloads: the workspace's catalogue, and the location's own folder.

#include "app/lobby/LocationConfig.h"
#include "app/shell/location/LocationLoader.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/session/Workspace.h"
#include "platform/scene/Animator.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/bundles/AssetBundleDependencyHandler.h"
#include "world/assets/bundles/BundleScene.h"

namespace atrium::shell {

using assets::AssetBase;
using assets::BundleScene;
using Dependencies = assets::AssetBundleDependencyHandler;

namespace {

// Zero and negative fractions are dropped, so listeners hear only of real headway. The fraction is
// passed on as it comes, for the one asset or bundle that reports it; with several in a row it is
// not scaled to the whole.
void ReportProgress(float fraction) {
    if (fraction > 0) session::LocationLoading::Current().onDownloadProgress(fraction);
}

void RepairMaterials(scene::Scene& loaded) {
    rendering::MaterialHelper::FixMissingMaterials(loaded);
}

/// A model add-on comes with its colliders and its animation running.
void MakeLive(Ref<scene::Node> copy) {
    if (!copy) return;
    for (const auto& collider : copy->GetAllInChildren<physics::MeshCollider>()) collider->SetEnabled(true);
    if (Ref<scene::Animator> animation = copy->GetInChildren<scene::Animator>(scene::Search::All))
        animation->SetEnabled(true);
}

}  // namespace

// Builds both lists afresh from the catalogue, so a second call replaces the first one's entries.
// It has to run before the methods that download or load catalogue assets, because they read the
// optionals without a check.
void LocationLoader::_refreshLocationAssets() {
    auto& catalogue = assets::ModelAssetDatabase::Current();
    _locationBundles.emplace();
    if (auto groups = catalogue.GetGroupsByType("locations"); !groups.empty()) {
        // Only the first item of the first group counts; further groups and items are passed over.
        // An asset that is not a bundle casts to null, which leaves the list set but empty.
        auto items = catalogue.GetGroupMediaById(groups.front()->uid);
        Ref<AssetBase> location =
            items.empty() ? nullptr : catalogue.FindAsset(items.front()->Uid).As<assets::BundleBase>();
        if (location) _locationBundles->push_back(location);
    }
    _locationAddonAssets.emplace();
    for (const auto& entry : catalogue.GetByType(model::MediaType::LocationAddon))
        if (entry->Asset) _locationAddonAssets->push_back(entry->Asset.get());
}

// Downloads one asset at a time, in list order, and stops at the first failure or cancellation.
// Assets that are already loaded are left out, so a repeated run fetches only what remains, and
// with nothing left it returns true at once.
Task<bool> LocationLoader::_downloadCatalogueLocation(CancelToken run) {
    std::vector<Ref<AssetBase>> work;
    // The work goes into a local list because the coroutine suspends below: a call of
    // _refreshLocationAssets during a wait replaces the member lists, and a loop over them would
    // break.
    for (const auto* list : {&*_locationBundles, &*_locationAddonAssets}) {
        for (const Ref<AssetBase>& asset : *list)
            if (asset && !asset->isLoaded) work.push_back(asset);
    }
    const double start = Time::Real();
    if (work.empty()) co_return true;
    if (core::IsDebug()) Log::Info("LocationLoader: Start location assets download");
    for (const Ref<AssetBase>& asset : work) {
        if (run.IsCancelled()) co_return false;
        // What is not a bundle is placed from the catalogue's own files, and nothing here starts it.
        if (!asset || !asset->IsBundle) continue;
        asset->OnDownloadProgress.Add(this, ReportProgress);
        co_await Quietly(asset->Load());
        // The reference is tested again after the wait, since the asset may have gone in the
        // meantime. The handler is taken off before the result is judged, so it goes on failure
        // and cancellation too.
        if (asset) asset->OnDownloadProgress.RemoveAll(this);
        // Success is read from the asset's own state, not from the awaited call.
        if (!asset || !asset->isLoaded || run.IsCancelled()) co_return false;
    }
    if (core::IsDebug()) Log::Info("LocationLoader: Location assets download time: {}s", int(Time::Real() - start));
    co_return true;
}

// Fetches the manifests first and the bundles second. False also covers a workspace with no
// environment, no location info or an empty bundle list. The run's token is looked at between the
// stages, not between single bundles.
Task<bool> LocationLoader::_downloadEnvironmentBundles(CancelToken run) {
    const auto& workspace = session::Workspace::Loaded();
    if (!workspace.Environment) Log::Error("Broken workspace environment config. Cannot load assetbundles");
    if (!workspace.Environment || !workspace.LocationInfo || workspace.Environment->AssetBundles.empty())
        co_return false;
    // Copied, because the loops below suspend and must not depend on the workspace's own list
    // staying as it is.
    const std::vector<std::string> names = workspace.Environment->AssetBundles;
    // For the id "oak", the folder's manifest is looked for at root + "oak/AssetBundles", and a
    // bundle's own at root + "oak/AssetBundles/", the platform, "/" and the bundle's name.
    const std::string folder = workspace.LocationInfo->id + "/AssetBundles",
                      root = model::AppConfig::StorageUrl() + "/GlobalResources/Locations/";

    bool succeeded = true;
    // One manifest for the whole folder is enough. Failing that, each bundle needs its own, and
    // the loop goes through all names before giving up, so that each one not found is noted.
    if (!co_await Dependencies::LoadManifest(root + folder)) {
        for (const std::string& name : names) {
            const std::string path = folder + "/" + assets::BundleBase::GetPlatform() + "/" + name;
            if (co_await Dependencies::LoadBundleManifest(root + path, ReportProgress)) continue;
            if (core::IsDebug()) Log::Error("Did not find manifest for bundle: {}", path);
            succeeded = false;
        }
        if (!succeeded) co_return false;
    }
    if (run.IsCancelled()) co_return false;
    for (const std::string& name : names) {
        // The right side of &= is evaluated whatever succeeded holds, so one failed bundle does
        // not keep the others from loading.
        succeeded &= co_await Dependencies::LoadDependencies(bundles::StemOf(name),
                                                             {.loadSelf = true, .onDownloadProgress = ReportProgress});
    }
    if (run.IsCancelled()) co_return false;
    // The names are stored only when all bundles are in and the run is still current; otherwise
    // the previous list stays. _loadGlobalResourcesScenes works from this list.
    if (succeeded) _globalResourcesBundles = names;
    if (succeeded && core::IsDebug()) Log::Info("Finished download global resources bundles");
    co_return succeeded;
}

// Succeeds only if the load callback ran for each entry. An entry that is null or not a
// BundleScene counts as a failure, while an empty list counts as success.
Task<bool> LocationLoader::_loadCatalogueScenes() {
    bool succeeded = true;
    for (const Ref<AssetBase>& entry : std::vector(*_locationBundles)) {
        if (core::IsDebug()) Log::Info("LocationLoader: Load location scene: {}", entry ? entry->assetUrl.url : "");
        // Cleared for each entry, or an earlier scene's success would be counted for one that
        // never loaded.
        _sceneLoaded = false;
        Ref<BundleScene> location = entry.As<BundleScene>();
        if (location) {
            co_await Quietly(location->LoadSceneAsync(scene::LoadMode::Additive, {this, [this](scene::Scene& loaded) {
                                                                                      _activeLocationScene = loaded;
                                                                                      _sceneLoaded = true;
                                                                                      RepairMaterials(loaded);
                                                                                  }}));
        }
        succeeded &= _sceneLoaded;
    }
    // Done once after the loop, with the scene that was loaded last.
    if (_activeLocationScene) lobby::LocationConfig::Setup(*_activeLocationScene);
    co_return succeeded;
}

Task<bool> LocationLoader::_loadGlobalResourcesScenes() {
    Log::Info("LocationLoader: start load global resources scene");
    constexpr double kPauseSeconds = 0.2;
    co_await Seconds(kPauseSeconds);
    for (const std::string& name : std::vector(_globalResourcesBundles)) {
        co_await Seconds(kPauseSeconds);
        // Names the same bundles as _downloadEnvironmentBundles did, but now asks for their scenes
        // to be added to those already open.
        if (co_await Dependencies::LoadDependencies(bundles::StemOf(name),
                                                    {.loadSelf = true, .loadScenesAdditive = true}))
            continue;
        Log::Info("LocationLoader: failed to load global resources scene");
        co_return false;
    }
    if (core::IsDebug()) Log::Info("LocationLoader: loaded global resources scene");
    co_return true;
}

// Places the add-ons one after another and reports no result, so a caller cannot tell from here
// whether one of them failed to appear.
Task<> LocationLoader::_loadLocationAddons() {
    for (const Ref<AssetBase>& addon : std::vector(*_locationAddonAssets)) {
        if (!addon) continue;
        if (core::IsDebug()) Log::Info("Load location addon: {}", addon->assetUrl.url);
        if (Ref<BundleScene> scenes = addon.As<BundleScene>()) {
            co_await Quietly(scenes->LoadSceneAsync(scene::LoadMode::Additive, RepairMaterials));
        } else {
            // An add-on from a bundle is placed with an empty callback; one from the catalogue's
            // own files has its colliders and animator switched on by MakeLive.
            addon->InstantiateRootPrefab(addon->IsBundle ? AssetBase::OnPlaced() : MakeLive);
            // The next add-on waits until this one has stopped loading. An add-on that disappears
            // meanwhile ends the wait as well.
            co_await Until([addon] { return !addon || !addon->isLoading; });
        }
    }
}

}  // namespace atrium::shell

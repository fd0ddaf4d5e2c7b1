// The location loader's two sources of downloads: the workspace's catalogue, and the location's own folder.

#include "app/lobby/LocationConfig.h"
#include "app/shell/location/LocationLoader.h"
#include "foundation/core/DebugFlag.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/session/Workspace.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/assets/bundles/AssetBundleDependencyHandler.h"
#include "world/assets/bundles/BundleScene.h"

namespace atrium::shell {

using assets::AssetBase;
using assets::BundleScene;
using Dependencies = assets::AssetBundleDependencyHandler;

namespace {

void ReportProgress(float fraction) {
    if (fraction > 0) session::LocationLoading::Current().onDownloadProgress(fraction);
}

void RepairMaterials(scene::Scene& loaded) {
    rendering::MaterialHelper::FixMissingMaterials(loaded);
}

void MakeSolid(Ref<scene::Node> copy) {
    if (!copy) return;
    for (const auto& collider : copy->GetAllInChildren<physics::MeshCollider>()) collider->SetEnabled(true);
}

}  // namespace

void LocationLoader::_refreshLocationAssets() {
    auto& catalogue = assets::ModelAssetDatabase::Current();
    _locationBundle = nullptr;
    if (auto groups = catalogue.GetGroupsByType("locations"); !groups.empty()) {
        auto items = catalogue.GetGroupMediaById(groups.front()->uid);
        if (!items.empty()) _locationBundle = catalogue.FindAsset(items.front()->Uid).As<assets::BundleBase>();
    }
    _locationAddonAssets.clear();
    for (const auto& entry : catalogue.GetByType(model::MediaType::LocationAddon))
        _locationAddonAssets.push_back(entry->Asset.get());
}

Task<bool> LocationLoader::_downloadCatalogueLocation() {
    std::vector<Ref<AssetBase>> work = _locationAddonAssets;
    work.insert(work.begin(), _locationBundle);
    const double start = Time::Real();
    if (core::IsDebug()) Log::Info("LocationLoader: Start location assets download");
    for (const Ref<AssetBase>& asset : work) {
        if (!asset || !asset->IsBundle || asset->isLoaded) continue;
        asset->OnDownloadProgress.Add(this, ReportProgress);
        co_await Quietly(asset->Load());
        if (!asset || !asset->isLoaded) co_return false;
        asset->OnDownloadProgress.RemoveAll(this);
    }
    if (core::IsDebug()) Log::Info("LocationLoader: Location assets download time: {}s", int(Time::Real() - start));
    co_return true;
}

Task<bool> LocationLoader::_downloadEnvironmentBundles() {
    const auto& workspace = session::Workspace::Loaded();
    if (!workspace.Environment) Log::Error("Broken workspace environment config. Cannot load assetbundles");
    if (!workspace.Environment || !workspace.LocationInfo || workspace.Environment->AssetBundles.empty())
        co_return false;
    const std::vector<std::string> names = workspace.Environment->AssetBundles;
    const std::string folder = workspace.LocationInfo->id + "/AssetBundles",
                      root = model::AppConfig::StorageUrl() + "/GlobalResources/Locations/";

    bool succeeded = true;
    if (!co_await Dependencies::LoadManifest(root + folder)) {
        for (const std::string& name : names) {
            const std::string path = folder + "/" + assets::BundleBase::GetPlatform() + "/" + name;
            if (co_await Dependencies::LoadBundleManifest(root + path, ReportProgress)) continue;
            if (core::IsDebug()) Log::Error("Did not find manifest for bundle: {}", path);
            succeeded = false;
        }
        if (!succeeded) co_return false;
    }
    for (const std::string& name : names) {
        succeeded &= co_await Dependencies::LoadDependencies(bundles::StemOf(name),
                                                             {.loadSelf = true, .onDownloadProgress = ReportProgress});
    }
    if (succeeded) _globalResourcesBundles = names;
    if (succeeded && core::IsDebug()) Log::Info("Finished download global resources bundles");
    co_return succeeded;
}

Task<bool> LocationLoader::_loadCatalogueScene() {
    Ref<BundleScene> location = _locationBundle.As<BundleScene>();
    if (!location) co_return false;
    if (core::IsDebug()) Log::Info("LocationLoader: Load location scene: {}", location->assetUrl.url);
    co_await Quietly(location->LoadSceneAsync(scene::LoadMode::Additive, {this, [this](scene::Scene& loaded) {
                                                                              _activeLocationScene = loaded;
                                                                              RepairMaterials(loaded);
                                                                          }}));
    if (_activeLocationScene) lobby::LocationConfig::Setup(*_activeLocationScene);
    co_return bool(_activeLocationScene);
}

Task<bool> LocationLoader::_loadGlobalResourcesScenes() {
    Log::Info("LocationLoader: start load global resources scene");
    for (const std::string& name : std::vector(_globalResourcesBundles)) {
        if (co_await Dependencies::LoadDependencies(bundles::StemOf(name),
                                                    {.loadSelf = true, .loadScenesAdditive = true}))
            continue;
        Log::Info("LocationLoader: failed to load global resources scene");
        co_return false;
    }
    if (core::IsDebug()) Log::Info("LocationLoader: loaded global resources scene");
    co_return true;
}

Task<> LocationLoader::_loadLocationAddons() {
    for (const Ref<AssetBase>& addon : std::vector(_locationAddonAssets)) {
        if (!addon) continue;
        if (core::IsDebug()) Log::Info("LocationLoader: Load location addon: {}", addon->assetUrl.url);
        if (Ref<BundleScene> scenes = addon.As<BundleScene>()) {
            co_await Quietly(scenes->LoadSceneAsync(scene::LoadMode::Additive, RepairMaterials));
        } else {
            addon->InstantiateRootPrefab(addon->IsBundle ? AssetBase::OnPlaced() : MakeSolid);
            co_await Until([addon] { return !addon || !addon->isLoading; });
        }
    }
}

}  // namespace atrium::shell

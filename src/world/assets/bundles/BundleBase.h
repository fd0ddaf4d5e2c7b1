#pragma once

#include <set>

#include "platform/bundles/Bundle.h"
#include "world/assets/AssetBase.h"

namespace atrium::assets {

/// A catalogue item whose file is a bundle. Objects with the same address share one open bundle.
class BundleBase : public AssetBase {
public:
    explicit BundleBase(model::UrlObject url, std::vector<model::UrlObject> dependencyUrls = {});

    /// The object that is opening, or has opened, that address.
    static Ref<BundleBase> GetBundle(const std::string& url);
    static std::string GetPlatform();

    Ref<bundles::Bundle> bundle;
    /// One for each dependency address, while they are open.
    std::vector<std::shared_ptr<BundleBase>> bundleDependencies;
    std::vector<std::string> AvailableScenes, assetPrefabs;
    /// The template paths without ".prefab" and ".fbx".
    std::set<std::string> assetPrefabSet;

    void Unload(bool force) override;
    void Cancel() override;
    /// Leaves the bundle open.
    void Dispose() override;

protected:
    Task<> _instantiate(std::string, Place, OnPlaced) override { co_return; }
    /// Its own bundle, or else the first dependency with scenes.
    Ref<bundles::Bundle> _sceneBundle() const;
    std::string _getRootPrefab() const;
    /// Whether a whole template path, with or without ".prefab" or ".fbx", is in the bundle.
    bool _containsSubAsset(const std::string& asset) const;

private:
    Task<> _load() override;
    Task<Ref<bundles::Bundle>> _loadBundle();
    Task<Ref<bundles::Bundle>> _openCachedFile();
    Task<> _loadDependencies();
    void _cleanDependencies();
    void _parseAssetNames();
    void _unregister() const;
};

}  // namespace atrium::assets

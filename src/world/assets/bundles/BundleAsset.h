#pragma once

#include "world/assets/bundles/BundleBase.h"

namespace atrium::assets {

/// A bundle of templates. It closes when its last copy is gone, and opens again for the next.
class BundleAsset final : public BundleBase {
public:
    using BundleBase::BundleBase;

    /// Measured when a template is first placed, by its identifier. The scale is the longest edge.
    std::map<std::string, float> prefabScale;
    std::map<std::string, Vec3> prefabCenter, dynamicBoundsSize;

    int BundleAssetCount() const { return int(assetPrefabs.size()); }
    /// Takes the last placed copy away, and closes the bundle when no other copy remains, forced or not.
    void Unload(bool force) override;
    void Dispose() override;

private:
    Task<> _instantiate(std::string subAsset, Place place, OnPlaced onPlaced) override;
    Ref<scene::Node> _loadAssetFromBundle(const std::string& asset);
    /// The first path that holds the whole target, or else the longest end of it.
    static std::string _findAssetPathInBundle(const std::string& target, const std::vector<std::string>& paths);
};

}  // namespace atrium::assets

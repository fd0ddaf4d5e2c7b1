#pragma once

#include "world/assets/AssetBase.h"

namespace atrium::assets {

/// A model file. Each address is downloaded and imported once, by whichever asset asks first; the others share its
/// root. Roots stay until `ResetCache`.
class ModelAsset final : public AssetBase {
public:
    /// While a file of this size is imported, other models wait.
    static constexpr uintmax_t kLargeFileSize = 3 * 1024 * 1024;

    using AssetBase::AssetBase;

    void Unload(bool force) override { Dispose(); }
    void Dispose() override;
    static void ResetCache();

private:
    Task<> _load() override;
    Task<> _instantiate(std::string subAsset, Place place, OnPlaced onPlaced) override;
    Task<Ref<scene::Node>> _loadModel();
    Task<Ref<scene::Node>> _import();
    Task<Ref<scene::Node>> _share(Ref<ModelAsset> importer);
    void _endLoad();

    Ref<scene::Node> _rootGameObject;
    bool _shouldBlockQueue = false;
};

}  // namespace atrium::assets

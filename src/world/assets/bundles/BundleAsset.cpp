/*
 * Places copies of the templates in a bundle. A request opens the bundle if needed, settles on a
 * template, finds its path, measures it the first time and passes it to _placeCopy. Unload closes
 * the bundle with its last copy, and the next request loads it again.
 */
#include "world/assets/bundles/BundleAsset.h"

#include "foundation/core/DebugFlag.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"

namespace atrium::assets {

void BundleAsset::Unload(bool) {
    if (InstantiatedObject) InstantiatedObject->Destroy();
    if (!_hasCopies()) BundleBase::Unload(false);
}

void BundleAsset::Dispose() {
    Log::Info("Dispose bundle");
    BundleBase::Dispose();
}

Task<> BundleAsset::_instantiate(std::string subAsset, Place place, OnPlaced onPlaced) {
    try {
        if (!isLoaded || !bundle) co_await Load();
    } catch (const Cancelled&) {
        if (core::IsDebug()) Log::Info("Bundle asset loading cancelled {} - {}", assetUrl.url, subAsset);
        throw;
    }
    if (!bundle || IsSceneBundle) {
        // Also takes this object out of the table of open addresses, so that the next object with
        // this address opens the file itself.
        Cancel();
        isError = true;
        std::string message = "Bundle not available. Can't load asset";
        if (App::Current().Options().isDebugBuild)
            message += fmt::format(": {}\n{}\n{}", assetUrl.CacheFile().string(), assetUrl.url, subAsset);
        co_return _fail(bundle ? "Invalid bundle type. The bundle contains a scene. Change settings in Zozeziv Izazar"
                               : message);
    }
    // Without an identifier, one of the bundle's templates is picked at random.
    if (subAsset.empty()) subAsset = _getRootPrefab();
    if (subAsset.empty()) co_return _fail("No asset specified");

    if (Ref<scene::Node> original = _loadAssetFromBundle(subAsset))
        co_return _placeCopy(*original, subAsset, place, onPlaced);
    Log::Error("Asset not found in bundle: {}", subAsset);
    OnError("Asset not found in bundle");
    onPlaced(nullptr);
}

Ref<scene::Node> BundleAsset::_loadAssetFromBundle(const std::string& asset) {
    Ref<scene::Node> original = bundle->LoadTemplate(_findAssetPathInBundle(asset, bundle->TemplatePaths()));
    if (!original) {
        if (core::IsDebug()) Log::Warning("no assetObject");
        return {};
    }
    OnImportProgress(1);
    // Measured once for each identifier; a template of 2 by 0.5 by 1 gets the scale 2.
    if (!prefabScale.contains(asset)) {
        DynamicBoundsData = MeasureRenderers(*original);
        const Vec3 size = dynamicBoundsSize[asset] = DynamicBoundsData.size;
        prefabScale[asset] = std::max({size.x, size.y, size.z});
        prefabCenter[asset] = DynamicBoundsData.center;
    }
    return original;
}

std::string BundleAsset::_findAssetPathInBundle(const std::string& target, const std::vector<std::string>& paths) {
    std::vector<std::string> parts = Split(Replace(target, "\\", "/"), "/");
    // Drops leading folders until some path contains the rest, whatever the case.
    // "Old\Kit\chair.prefab" is tried as "Old/Kit/chair.prefab", "Kit/chair.prefab" and
    // "chair.prefab". Empty pieces go first, so doubled or leading slashes don't matter. Among
    // several matches the first in the list wins.
    for (std::erase(parts, ""); !parts.empty(); parts.erase(parts.begin())) {
        for (const std::string& path : paths) {
            if (ContainsIgnoringCase(path, Join(parts, "/"))) return path;
        }
    }
    return target;
}

}  // namespace atrium::assets

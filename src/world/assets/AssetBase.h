#pragma once

#include <map>

#include "foundation/model/media/UrlObject.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

namespace atrium::assets {

/// Marks a placed copy, and keeps its bundle open while it exists.
class AssetInstance : public scene::Component {
public:
    /// The asset's address, and the template within it.
    std::string bundle, asset;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(bundle, asset); }

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Where a copy goes. Below a parent it keeps the original's local pose.
struct Place {
    Ref<scene::Node> parent;
    Vec3 position;
    Quat rotation;
};

/// One downloadable piece of 3D content, which is loaded once and placed many times.
class AssetBase : public Object {
public:
    /// Gets the copy, or nothing when none could be placed.
    using OnPlaced = Action<Ref<scene::Node>>;

    explicit AssetBase(model::UrlObject url, std::vector<model::UrlObject> dependencyUrls = {})
        : assetUrl(std::move(url)), assetDependencyUrls(std::move(dependencyUrls)) {}

    Event<float> OnDownloadProgress, OnImportProgress;
    Event<AssetBase&> OnLoadComplete;
    Event<const std::string&> OnError;
    /// A copy, a scene, or nothing.
    Event<Ref<Object>> OnInstantiated;

    model::UrlObject assetUrl;
    std::vector<model::UrlObject> assetDependencyUrls, textures;
    /// Shared by all assets. `Cancel` clears it.
    static bool& IsBusy() { return Slot<Busy>().value; }
    bool IsBundle = false, IsSceneBundle = false;
    /// The first is applied at import; the second is for whoever places a copy.
    float PreScaleFactor = 1, ScaleFactor = 1;
    /// Around what was loaded last.
    Bounds DynamicBoundsData;
    bool isLoading = false, isLoaded = false, isError = false, isCancelled = false;
    std::string ErrorMessage;
    Ref<scene::Node> InstantiatedObject;

    /// Joins the load that is under way, if there is one.
    Task<> Load();
    virtual void Unload(bool force) = 0;
    /// For good: nothing is loaded or placed afterwards.
    virtual void Cancel();
    virtual void Dispose() = 0;

    /// Loads first when it must. An empty identifier means the root.
    void Instantiate(std::string subAsset, Place place = {}, OnPlaced onPlaced = {});
    void InstantiateRootPrefab(OnPlaced onPlaced) { Instantiate("", {}, std::move(onPlaced)); }

    static void AddInstance(AssetInstance& instance);
    /// The last copy to go unloads the asset.
    void RemoveInstance(AssetInstance& instance);
    static void ResetCache();

protected:
    virtual Task<> _load() = 0;
    virtual Task<> _instantiate(std::string subAsset, Place place, OnPlaced onPlaced) = 0;

    void _placeCopy(const scene::Node& original, const std::string& subAsset, const Place& place,
                    const OnPlaced& onPlaced);
    /// Gives the error, or "". Throws `Cancelled`.
    Task<std::string> _downloadFile(model::UrlObject file);
    void _fail(const std::string& message);
    /// Forgets the copies that are gone.
    bool _hasCopies();

    CancelSource CancelTokenSource;

private:
    struct Busy {
        bool value = false;
    };

    Task<> _loading;
};

/// The box around a tree's renderers, in the world, whether it is active or not.
Bounds MeasureRenderers(const scene::Node& root);

}  // namespace atrium::assets

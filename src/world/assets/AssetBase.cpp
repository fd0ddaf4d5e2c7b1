/*
 * Holds what the kinds of asset have in common: joining loads, cancelling, downloading to the
 * cache, placing copies and counting them. The copies are counted in one table shared by all
 * assets and keyed by address. A placed copy carries a marker that enters itself there and leaves
 * when destroyed, and the departure of the last one triggers Unload. Loading and placing proper
 * are left to the virtual _load and _instantiate.
 */
#include "world/assets/AssetBase.h"

#include <algorithm>

#include "platform/graphics/Renderer.h"
#include "platform/net/Http.h"
#include "platform/scene/Template.h"
#include "world/assets/ModelAssetDatabase.h"
#include "world/objects/bounds/DynamicBoundsData.h"

namespace atrium::assets {
namespace {

/// The placed copies, by their asset's address.
struct AssetUsages : std::map<std::string, std::vector<Ref<AssetInstance>>> {};

}  // namespace

void AssetInstance::OnCreate() {
    ModelAssetDatabase::AddInstance(*this);
}

void AssetInstance::OnDestroy() {
    ModelAssetDatabase::RemoveInstance(*this);
}

Task<> AssetBase::Load() {
    // A running load is handed out again instead of being started twice. Once it has finished,
    // another call runs _load anew, which permits a retry after an error; after Cancel only the
    // old task is returned.
    if (_loading.IsDone() && !isCancelled) {
        isError = false;
        ErrorMessage.clear();
        _loading = _load();
    }
    return _loading;
}

void AssetBase::Cancel() {
    isLoading = false;
    isCancelled = true;
    // Listeners are dropped before the token is cancelled, so these three events tell them nothing
    // about the work being stopped. OnError keeps its listeners.
    OnInstantiated.Clear();
    OnDownloadProgress.Clear();
    OnLoadComplete.Clear();
    IsBusy() = false;
    // With the list gone, a marker destroyed later finds nothing to erase in RemoveInstance and so
    // causes no second Unload.
    Slot<AssetUsages>().erase(assetUrl.url);
    CancelTokenSource.Cancel();
}

void AssetBase::Instantiate(std::string subAsset, Place place, OnPlaced onPlaced) {
    // On a cancelled asset the request is dropped silently, and onPlaced is not called.
    if (!isCancelled) _instantiate(std::move(subAsset), std::move(place), std::move(onPlaced));
}

void AssetBase::AddInstance(AssetInstance& instance) {
    auto& copies = Slot<AssetUsages>()[instance.bundle];
    // The same marker can arrive twice, from _placeCopy and from its own OnCreate; a double entry
    // would distort the count.
    if (std::ranges::find(copies, Ref<AssetInstance>(instance)) == copies.end()) copies.push_back(instance);
}

void AssetBase::RemoveInstance(AssetInstance& instance) {
    // Only a marker that was really listed may trigger the unload. With two copies, removing the
    // first leaves one and nothing happens; removing the second calls Unload(false).
    if (std::erase(Slot<AssetUsages>()[instance.bundle], Ref<AssetInstance>(instance)) > 0 && !_hasCopies())
        Unload(false);
}

void AssetBase::ResetCache() {
    Slot<AssetUsages>().clear();
}

bool AssetBase::_hasCopies() {
    std::vector<Ref<AssetInstance>>& copies = Slot<AssetUsages>()[assetUrl.url];
    // A reference whose copy no longer exists tests false. Left in the list, it would keep the
    // asset loaded for nobody.
    std::erase_if(copies, [](const Ref<AssetInstance>& copy) { return !copy; });
    return !copies.empty();
}

void AssetBase::_placeCopy(const scene::Node& original, const std::string& subAsset, const Place& place,
                           const OnPlaced& onPlaced) {
    scene::Placement placement{.parent = place.parent, .prepare = [&](scene::Node& copy) {
                                   auto& marker = copy.Add<AssetInstance>();
                                   marker.bundle = assetUrl.url;
                                   marker.asset = subAsset;
                                   ModelAssetDatabase::AddInstance(marker);  // a copy that isn't active counts too
                               }};
    if (!place.parent) placement.pose = Pose{place.position, place.rotation};
    Ref<scene::Node> copy = InstantiatedObject = scene::Instantiate(original, placement);
    OnInstantiated(copy);
    onPlaced(copy);
}

Task<std::string> AssetBase::_downloadFile(model::UrlObject file) {
    file.ClearOld();
    CancelToken token = CancelTokenSource.Token();
    auto progress = std::make_shared<net::Progress>();
    Task<net::Response> request =
        net::Send({.url = file.url, .downloadTo = file.CacheFile(), .progress = progress, .token = token});
    while (request.IsRunning()) {
        OnDownloadProgress(progress->Fraction());
        co_await NextFrame(token);
    }

    net::Response response = request.Result();
    if (response.WasAnswered() && response.status == 200) {
        if (!file.HasCacheFile()) Log::Error("Download failed");
        OnDownloadProgress(1);  // also for a file that came between two looks
        co_return "";
    }
    // An answer without error text gets one made from its status, so 404 becomes "HTTP 404" and
    // the result can't be mistaken for the empty string of success.
    std::string error = response.Error().empty() ? fmt::format("HTTP {}", response.status) : response.Error();
    file.ClearOld();
    isError = true;
    Log::Error("{}", error);
    Log::Error("Failed to download file. \ncode:{} url:{}\nerror:{}", response.status, file.url, error);
    OnError(error);
    co_return error;
}

void AssetBase::_fail(const std::string& message) {
    Log::Error("{}: {}", message, assetUrl.url);
    OnError(message);
}

Bounds MeasureRenderers(const scene::Node& root) {
    // What the model marks as no part of its box, and its shadow planes, are left out.
    std::vector<const graphics::Renderer*> excluded;
    for (const auto& list : root.GetAllInChildren<objects::IIgnoreBoundCalculation>(scene::Search::All))
        for (const auto& renderer : list->ExcludedRenderers()) excluded.push_back(renderer.Get());
    std::optional<Bounds> all;
    for (const auto& renderer : root.GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
        if (std::ranges::count(excluded, renderer.Get()) > 0 ||
            objects::DynamicBoundsData::IsShadowSurface(renderer->GetNode().name))
            continue;
        // The first box is the starting value, so no default box gets mixed in: spans of 2 to 3
        // and 5 to 6 give 2 to 6. Without any counted renderer the result is a box at the root's
        // position.
        if (!all) all = renderer->WorldBounds();
        all->Include(renderer->WorldBounds());
    }
    return all.value_or(Bounds{root.Position()});
}

}  // namespace atrium::assets

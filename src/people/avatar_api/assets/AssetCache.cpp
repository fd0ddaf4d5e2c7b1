#include "people/avatar_api/assets/AssetCache.h"

#include "foundation/api/pictures/ZarnPictureInformationProvider.h"
#include "platform/base/Slot.h"
#include "platform/base/Text.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Template.h"

namespace atrium::avatar_api {
namespace {

constexpr double kWaiterPollSeconds = 0.02, kLoadPollSeconds = 0.025;

using Items = std::map<std::string, std::shared_ptr<AssetCacheItem>, std::less<>>;

Items& Cache() {
    return Slot<Items>();
}

std::shared_ptr<AssetCacheItem> EntryOf(const std::string& key) {
    std::shared_ptr<AssetCacheItem>& item = Cache()[key];
    if (!item) item = std::make_shared<AssetCacheItem>(AssetCacheItem{.key = key});
    return item;
}

std::shared_ptr<void> Finish(const std::shared_ptr<AssetCacheItem>& item, std::shared_ptr<void> loaded,
                             const std::type_info& type) {
    if (!loaded) {
        Cache().erase(item->key);
        item->isLoadFailed = true;
        item->isLoading = false;
        return nullptr;
    }
    // A texture carries a name of its own; a template keeps the one by which it is found.
    if (type == typeid(graphics::Texture))
        static_cast<graphics::Texture*>(loaded.get())->name = "Resource: " + item->key;
    item->asset = loaded;
    item->type = type;
    item->isLoadFailed = item->isLoading = false;
    item->isLoaded = true;
    return loaded;
}

}  // namespace

const AssetCacheItem* AssetCache::Find(std::string_view key) {
    const auto found = Cache().find(key);
    return found == Cache().end() ? nullptr : found->second.get();
}

std::shared_ptr<void> AssetCache::_load(const std::type_info& type, std::string path, Loader load) {
    const auto item = EntryOf(path);
    if (item->asset) return item->type == type ? item->asset : nullptr;
    item->isLoading = true;
    return Finish(item, load(Replace(Replace(path, ".png", ""), ".jpg", "")), type);
}

Task<std::shared_ptr<void>> AssetCache::_loadAsync(const std::type_info& type, std::string path, AssetSourceEnum source,
                                                   Loader load) {
    auto item = EntryOf(path);
    while (item->isLoading && !item->isLoaded && !item->isLoadFailed) co_await Seconds(kWaiterPollSeconds);
    if (item->asset) co_return item->type == type ? item->asset : nullptr;
    if (item->isLoadFailed) co_return nullptr;
    item->isLoading = true;
    // The load is the entry's, for all who wait for it: one who stops waiting leaves it running, or the entry would
    // stay loading and the others would wait for ever.
    Task<std::shared_ptr<void>> loading = _fill(std::move(item), type, std::move(path), source, load);
    loading.Detach();
    co_return co_await std::move(loading);
}

Task<std::shared_ptr<void>> AssetCache::_fill(std::shared_ptr<AssetCacheItem> item, const std::type_info& type,
                                              std::string path, AssetSourceEnum source, Loader load) {
    std::shared_ptr<void> loaded;
    if (source == AssetSourceEnum::Resource) {
        // The resource's maker runs in a later frame, as a load from disk would end.
        co_await Seconds(kLoadPollSeconds);
        loaded = load(path);
    } else if (source == AssetSourceEnum::Online && type == typeid(graphics::Texture)) {
        try {
            loaded = co_await api::ZarnPictureInformationProvider::GetTexture(path, false, "0");
        } catch (...) {
            // A provider that fails ends the entry as any failed download does, or its waiters would poll for ever.
        }
    }
    // Another source, or another type online, loads nothing.
    co_return Finish(item, std::move(loaded), type);
}

Task<std::shared_ptr<graphics::Texture>> AssetCache::DownloadAssetAsync(std::string url) {
    co_return std::static_pointer_cast<graphics::Texture>(
        co_await _loadAsync(typeid(graphics::Texture), std::move(url), AssetSourceEnum::Online,
                            [](std::string_view) -> std::shared_ptr<void> { return nullptr; }));
}

void AssetCache::Dispose() {
    for (auto& [key, item] : Cache()) item->asset.reset();
    Cache().clear();
}

}  // namespace atrium::avatar_api

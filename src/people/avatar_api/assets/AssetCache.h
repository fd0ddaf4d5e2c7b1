#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "platform/base/Action.h"
#include "platform/base/Asset.h"
#include "platform/base/Task.h"
#include "platform/scene/Resources.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::avatar_api {

enum class AssetSourceEnum { Online, Local, Resource };

/// One per key: the path or address exactly as it was asked for.
struct AssetCacheItem {
    std::string key;
    bool isLoading = false, isLoaded = false, isLoadFailed = false;
    std::shared_ptr<void> asset;
    std::type_index type = typeid(void);
    int instanceCount = 0;
};

/// Loads every avatar model and texture once for the app's life, and hands the same object to all who ask, also
/// while the first load still runs. A failed key is forgotten, so the next request tries again. Nothing is ever
/// unloaded by the cache itself.
class AssetCache {
public:
    /// A built-in resource, addressed without ".png" or ".jpg". Does not wait for a load that is running.
    template <class T>
    static std::shared_ptr<T> LoadResource(std::string path) {
        return std::static_pointer_cast<T>(_load(typeid(T), std::move(path), &LoadAs<T>));
    }
    template <class T>
    static Task<std::shared_ptr<T>> LoadResourceAsync(std::string path) {
        co_return std::static_pointer_cast<T>(
            co_await _loadAsync(typeid(T), std::move(path), AssetSourceEnum::Resource, &LoadAs<T>));
    }
    /// Whether one was loaded.
    template <class T>
    static Task<bool> LoadResourceAsync(std::string path, Action<const std::shared_ptr<T>&> onLoaded,
                                        Action<> onFailed) {
        const std::shared_ptr<T> resource = co_await LoadResourceAsync<T>(std::move(path));
        resource ? onLoaded(resource) : onFailed();
        co_return resource != nullptr;
    }
    /// A texture from an address, through the picture provider and its file cache.
    static Task<std::shared_ptr<graphics::Texture>> DownloadAssetAsync(std::string url);
    static void Dispose();

    /// The entry of a key, or null.
    static const AssetCacheItem* Find(std::string_view key);

private:
    using Loader = std::shared_ptr<void> (*)(std::string_view path);

    template <class T>
    static std::shared_ptr<void> LoadAs(std::string_view path) {
        return scene::LoadResource<T>(path);
    }
    static std::shared_ptr<void> _load(const std::type_info& type, std::string path, Loader load);
    static Task<std::shared_ptr<void>> _loadAsync(const std::type_info& type, std::string path, AssetSourceEnum source,
                                                  Loader load);
    static Task<std::shared_ptr<void>> _fill(std::shared_ptr<AssetCacheItem> item, const std::type_info& type,
                                             std::string path, AssetSourceEnum source, Loader load);
};

}  // namespace atrium::avatar_api

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/model/Record.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/base/Files.h"

namespace atrium::model {

/// The platform whose bundles this app loads.
inline constexpr std::string_view kBundlePlatform = "Android";

/// One platform's build of a bundle.
struct Platform {
    std::string name, path, fullPath;
    int64_t fileSize = 0;
    int lastModified = 0;
    void ListFields(Fields& fields);
};

/// A texture that belongs to a model.
struct TextureInfo {
    std::string uid, name;
    int fileSize = 0, lastModified = 0;
    std::string path, fullPath;
    /// Also writes "cacheFile" and "hasCacheFile", which are never read.
    void ListFields(Fields& fields);

    Path CacheFile() const;
    bool HasCacheFile() const;
};

/// What a stored file and its node both say about a 3D item.
struct ThreeDDetails {
    struct Info {
        std::string name, description;
        void ListFields(Fields& fields);
    };
    struct Meta {
        float preScaleFactor = 0, scaleFactor = 0;
        std::string upAxis;
        bool containsScene = false;
        void ListFields(Fields& fields);
    };

    std::string extension;
    /// It has one build for each platform.
    bool isBundle = false;
    bool hasWindows = false, hasAndroid = false, hasIOS = false, hasMacOS = false, hasVisionOS = false;
    std::optional<Platform> windows64, android, iOS, macOS, visionOS;
    std::optional<Info> info;
    std::optional<Meta> meta;
    std::vector<TextureInfo> textures;
    /// "globalResources", "team" or "workspace".
    std::string source;
    void ListFields(Fields& fields);
};

/// An item of the 3D catalogue.
struct ThreeDNode : MediaNode, ThreeDDetails {
    /// The catalogue loads the item, or its scene, as soon as it adds it.
    bool autoLoad = false, autoLoadScene = false;
    std::string type;
    void ListFields(Fields& fields) override;

    // Of the platform's build when there is one, else of the file itself.
    std::string GetUrl(std::string_view platform = kBundlePlatform) const;
    int64_t GetFileSize(std::string_view platform = kBundlePlatform) const;
    int GetLastModified(std::string_view platform = kBundlePlatform) const;

    Path CacheFile() const;
    bool HasCacheFile() const;
};

}  // namespace atrium::model

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/Files.h"

namespace atrium::model {

/// How cached downloads are named.
struct Utils {
    /// The MD5 of the whole text in Base64, made safe for a file name.
    static std::string GetFilePathHash(std::string_view text);
    /// The same after the current time in seconds and "_".
    static std::string GetFilePathWithDateHash(std::string_view text);
};

/// A file of the 3D catalogue, and its place in the asset cache. A new stamp gives a new place.
class UrlObject {
public:
    UrlObject(std::string url, int lastModified, int64_t size)
        : url(std::move(url)), size(size), _lastModified(lastModified) {}

    Path CacheFile() const;
    /// Only a copy of the announced size counts.
    bool HasCacheFile() const;
    /// Deletes the copies of this address, whatever their stamps.
    void ClearOld() const;

    std::string url;
    int64_t size;

private:
    int _lastModified;
};

}  // namespace atrium::model

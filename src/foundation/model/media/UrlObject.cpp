/*
 * Names cached downloads and looks after the copies of a catalogue file in the asset cache. A copy
 * is called by its stamp, "__" and the hash of its address, so stamp 12 gives "12__" and the hash.
 * `CacheFile` and `ClearOld` share the part after the stamp, which lets old copies be found
 * without knowing their stamps.
 */
#include "foundation/model/media/UrlObject.h"

#include <algorithm>

#include "foundation/model/config/AppConfig.h"
#include "platform/base/Crypto.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"

namespace atrium::model {
namespace {

std::string NameAfterStamp(std::string_view url) {
    return "__" + Utils::GetFilePathHash(url);
}

}  // namespace

std::string Utils::GetFilePathHash(std::string_view text) {
    std::string hash = ToBase64(Md5(AsBytes(text)));
    // Base64 uses '/' and '+'; a '/' would split the name into folders. Changing this mapping
    // would orphan the files already cached.
    std::ranges::replace_if(hash, [](char c) { return c == '/' || c == '+'; }, '-');
    return hash;
}

std::string Utils::GetFilePathWithDateHash(std::string_view text) {
    return fmt::format("{}_{}", Time::UtcNow().UnixSeconds(), GetFilePathHash(text));
}

Path UrlObject::CacheFile() const {
    return AppConfig::Instance().assetCacheDirectory / (std::to_string(_lastModified) + NameAfterStamp(url));
}

bool UrlObject::HasCacheFile() const {
    std::error_code missing;
    const auto length = int64_t(std::filesystem::file_size(CacheFile(), missing));
    // Must come before the comparison, because on an error the length is no real size. A missing
    // file is the normal case and is not logged.
    if (missing) return false;
    if (length != size) Log::Error("Asset filesize in cache does not match");
    return length == size;
}

void UrlObject::ClearOld() const {
    const std::string ending = NameAfterStamp(url);
    std::error_code ignored;
    for (const auto& file : std::filesystem::directory_iterator(AppConfig::Instance().assetCacheDirectory, ignored)) {
        // The ending has no stamp, so the copy with the current stamp goes too. A file that can't
        // be removed is skipped silently.
        if (file.path().filename().string().ends_with(ending)) std::filesystem::remove(file.path(), ignored);
    }
}

}  // namespace atrium::model

#include "platform/base/FileTimes.h"

#include <sys/stat.h>

#include "platform/base/Log.h"
#include "platform/base/Time.h"

namespace atrium::inline base {

std::optional<FileTimes> ReadFileTimes(const Path& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileTimes{DateTime::FromUnixSeconds(double(status.st_atime)),
                     DateTime::FromUnixSeconds(double(status.st_mtime))};
}

void ClearOldFiles(const Path& folder, double limitSeconds, bool byLastAccess) {
    const DateTime oldest = Time::UtcNow().AddSeconds(-limitSeconds);
    std::error_code listing;
    if (!std::filesystem::is_directory(folder, listing)) return;
    for (std::filesystem::directory_iterator file(folder, listing), end; file != end; file.increment(listing)) {
        std::error_code error;
        const std::optional<FileTimes> times = ReadFileTimes(file->path());
        if (!times || !file->is_regular_file(error)) continue;
        if ((byLastAccess ? times->accessed : times->written) < oldest || file->file_size(error) <= 1) {
            std::filesystem::remove(file->path(), error);
        }
        if (error) Log::Error("Cannot clear {}: {}", file->path().string(), error.message());
    }
    if (listing) Log::Error("Cannot list {}: {}", folder.string(), listing.message());
}

}  // namespace atrium::inline base

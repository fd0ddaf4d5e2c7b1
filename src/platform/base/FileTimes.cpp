#include "platform/base/FileTimes.h"

#include <sys/stat.h>

namespace atrium::inline base {

std::optional<FileTimes> ReadFileTimes(const Path& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return FileTimes{DateTime::FromUnixSeconds(double(status.st_atime)),
                     DateTime::FromUnixSeconds(double(status.st_mtime))};
}

}  // namespace atrium::inline base

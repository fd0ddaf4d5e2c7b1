#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Files.h"

namespace atrium::inline base {

/// In UTC, to the second.
struct FileTimes {
    DateTime accessed;
    DateTime written;
};

std::optional<FileTimes> ReadFileTimes(const Path& path);

/// Deletes the files directly in a folder that are older than the limit or hold at most one byte. Never throws.
void ClearOldFiles(const Path& folder, double limitSeconds, bool byLastAccess = true);

}  // namespace atrium::inline base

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

}  // namespace atrium::inline base

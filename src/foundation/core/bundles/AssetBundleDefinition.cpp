/*
 * Composes a bundle's name from its parts, and writes a build's details to a log file.
 */
#include "foundation/core/bundles/AssetBundleDefinition.h"

#include <fmt/format.h>

#include "platform/base/Files.h"

namespace atrium::core {

std::string AssetBundleDefinition::BundleName() const {
    std::string name = bundleName;
    // Two digits at least: 3 gives "_v03" and 120 gives "_v120"; a negative number adds nothing.
    if (includeVersionNumber && versionNumber >= 0) name += fmt::format("_v{:02}", versionNumber);
    if (includeBuildNumber && buildNumber >= 0) name += fmt::format("_b{:02}", buildNumber);
    return name;
}

void AssetBundleBuilder::AssetBundleBuildResult::WriteLog(const std::string& logPath) const {
    if (!logPath.empty()) WriteFile(logPath, AsBytes(AssetDetails));
}

}  // namespace atrium::core

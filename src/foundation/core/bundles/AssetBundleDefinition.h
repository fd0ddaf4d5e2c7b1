/*
 * Describes bundle builds as plain data: what goes into a bundle, the settings for a whole run,
 * and the result of a build. The settings hold their definitions in two lists, one for shared
 * bundles. Apart from `BundleName` and `WriteLog` there is no behaviour here. `ATRIUM_RECORD`
 * lists the fields of the definition and the settings, while the result is not a record.
 */
#pragma once

#include "platform/base/Fields.h"
#include "platform/scene/Template.h"

namespace atrium::core {

enum class CompressOptionsEnum { Uncompressed, StandardCompression, ChunkBasedCompression };

/// What goes into one bundle, for the tools that build it.
struct AssetBundleDefinition {
    std::string bundleName;
    // -1 stands for no number: `BundleName` leaves out a negative one even when its include flag
    // is set, while 0 counts as a number.
    int versionNumber = -1, buildNumber = -1;
    bool includeInBuild = false, includeBuildNumber = false, includeVersionNumber = false;
    std::string folderAsset, sceneAsset, assetPath;
    std::vector<scene::Template> templateAssets;
    std::string relativeOutputPath = "[BUNDLE]/AssetBundles/[PLATFORM]";
    CompressOptionsEnum compression = CompressOptionsEnum::ChunkBasedCompression;
    std::string assetBundleFile;
    // Names every field above, so a new one must be added here to be part of the record.
    ATRIUM_RECORD(bundleName, versionNumber, buildNumber, includeInBuild, includeBuildNumber, includeVersionNumber,
                  folderAsset, sceneAsset, assetPath, templateAssets, relativeOutputPath, compression, assetBundleFile)

    /// "rooms_v03_b12".
    std::string BundleName() const;
};

struct AssetBundleBuildSettings {
    std::string sharedBundlesDirectory = "SharedBundles/AssetBundles/[PLATFORM]";
    std::vector<AssetBundleDefinition> sharedBundles, assetBundles;
    bool keepSharedBundles = false, clearDestinationFolder = false, forceRebuild = false, copySharedBundles = true;
    bool buildWindows = true, buildAndroid = true, buildOSX = false, buildIOS = false, buildVisionOS = false;
    // Unset differs from an empty string, so a reader can tell no override from an empty one.
    std::optional<std::string> overrideTargetDirectory;
    bool addPlatformToFilename = false, useAssetBundleExtension = false;
    ATRIUM_RECORD(sharedBundlesDirectory, sharedBundles, assetBundles, keepSharedBundles, clearDestinationFolder,
                  forceRebuild, copySharedBundles, buildWindows, buildAndroid, buildOSX, buildIOS, buildVisionOS,
                  overrideTargetDirectory, addPlatformToFilename, useAssetBundleExtension)
};

/// The tools that build bundles report through this.
struct AssetBundleBuilder {
    struct AssetBundleBuildResult {
        // False until set, so a result that was never filled in reads as a failure.
        bool Successful = false;
        /// In seconds.
        float Duration = 0;
        Value Manifest;
        std::string AssetDetails, OutputFolder;

        /// Writes the details to that file, if one is named.
        void WriteLog(const std::string& logPath) const;
    };
};

}  // namespace atrium::core

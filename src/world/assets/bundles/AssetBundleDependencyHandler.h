#pragma once

#include "platform/bundles/Bundle.h"
#include "platform/scene/Component.h"

namespace atrium::assets {

/// A bundle that a manifest lists.
struct AssetBundleInfoObject {
    std::string Name, Hash, Url;
    /// The names of those that must be open before it.
    std::vector<std::string> Dependencies;
    Ref<bundles::Bundle> AssetBundle;
};

/// Knows the bundles that the storage host publishes, keeps them on the device by their hashes, and opens them in
/// the order of their dependencies. What it knows and has opened goes with the component.
class AssetBundleDependencyHandler : public scene::Component {
public:
    struct Opening {
        bool loadSelf = false;
        /// Also opens the scene of each scene bundle on the way.
        bool loadScenesAdditive = false;
        Action<float> onDownloadProgress;
        Action<> onError;
    };

    /// The back end's content directories have been read, or given up.
    static bool StartUpLoadDone();

    /// Reads a content directory's manifest. The first to list a name holds.
    static Task<bool> LoadManifest(std::string contentBaseUrl);
    /// Enters one bundle from its text manifest and opens it. True when the manifest was read.
    static Task<bool> LoadBundleManifest(std::string bundleUrl, Action<float> onDownloadProgress = {});
    /// False for an unknown name, and when a bundle fails.
    static Task<bool> LoadDependencies(std::string bundleName, Opening opening);

    /// Without ".assetbundle" and the platforms' suffixes.
    static std::string CleanName(std::string name);

private:
    void OnCreate() override;
    void OnStart() override { _startUpLoad(); }
    void OnDestroy() override;
    Task<> _startUpLoad();
};

}  // namespace atrium::assets

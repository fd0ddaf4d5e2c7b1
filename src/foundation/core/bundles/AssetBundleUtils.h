#pragma once

#include "platform/bundles/Bundle.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Brings a bundle into the world without catalogue or cache. A damaged one throws `bundles::FormatError`.
struct AssetBundleUtils {
    // With `loadContents`, its scenes are loaded, or else each of its templates is placed.
    static Task<Ref<bundles::Bundle>> DownloadBundle(std::string bundleUrl, bool loadContents, scene::LoadMode mode);
    /// Empty when there is no such file.
    static Ref<bundles::Bundle> LoadBundle(const Path& bundlePath, bool loadContents);
    /// Does nothing for a file without scenes, or one that can't be read.
    static void LoadSceneBundle(const Path& bundlePath, scene::LoadMode mode);
};

/// Loads one bundle with its contents, at the start.
class AssetBundleLoader : public scene::Component {
public:
    /// A file or an address. It is no field that a bundle can set: a download must not name local files.
    std::string path;

private:
    void OnStart() override { _load(); }
    Task<> _load();
};

}  // namespace atrium::core

/*
 * Opens bundles from an address or a file and, if asked, brings in what they hold. Both ways end
 * in a `Bundle` that `LoadContents` unpacks; `AssetBundleLoader` picks the way by its path.
 */
#include "foundation/core/bundles/AssetBundleUtils.h"

#include "platform/base/Text.h"
#include "platform/bundles/Download.h"

namespace atrium::core {

using bundles::Bundle;
using scene::LoadMode;

namespace {

void LoadScenes(Bundle& bundle, LoadMode mode) {
    for (const std::string& path : bundle.ScenePaths()) bundle.LoadScene(path, mode);
}

void LoadContents(Bundle& bundle, LoadMode mode) {
    // Scenes take precedence; `mode` has no effect on a bundle of templates.
    if (bundle.HoldsScenes()) return LoadScenes(bundle, mode);
    for (const std::string& path : bundle.TemplatePaths()) scene::Instantiate(*bundle.LoadTemplate(path));
}

}  // namespace

Task<Ref<Bundle>> AssetBundleUtils::DownloadBundle(std::string bundleUrl, bool loadContents, LoadMode mode) {
    if (bundleUrl.empty()) co_return nullptr;
    bundles::Download download = co_await bundles::DownloadBundle({.url = bundleUrl});
    if (!download.bundle) throw bundles::FormatError(download.error);
    if (loadContents) LoadContents(*download.bundle, mode);
    co_return download.bundle;
}

Ref<Bundle> AssetBundleUtils::LoadBundle(const Path& bundlePath, bool loadContents) {
    std::optional<Bytes> file = ReadFile(bundlePath);
    // A missing file gives an empty reference, but a damaged one throws from the decoding below.
    if (!file) return {};
    Bundle& bundle = Bundle::Open(Bundle::Decode(*file));
    if (loadContents) LoadContents(bundle, LoadMode::Additive);
    return bundle;
}

void AssetBundleUtils::LoadSceneBundle(const Path& bundlePath, LoadMode mode) {
    Guarded([&] {
        // Loaded without contents, so that templates are not placed; a bundle without scenes then
        // has no paths to go through.
        if (Ref<Bundle> bundle = LoadBundle(bundlePath, false)) LoadScenes(*bundle, mode);
    });
}

Task<> AssetBundleLoader::_load() {
    if (Contains(path, "http://") || Contains(path, "https://")) {
        co_await AssetBundleUtils::DownloadBundle(path, true, LoadMode::Additive);
        Log::Info("Done loading {}", path);
    } else if (!path.empty()) {
        AssetBundleUtils::LoadBundle(path, true);
    }
}

}  // namespace atrium::core

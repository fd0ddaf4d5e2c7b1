#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Frees what is no longer used, but not more often than every 20 s (assets) or 30 s (bundles), however many ask.
/// As a component it also answers the low-memory warning and the end of the app.
class OptimizeMemory : public scene::Component {
public:
    static void UnloadAllUnusedAssets(bool force = false);
    static void UnloadAllAssetBundles(bool unloadLoadedAssets, bool force = false);
    static void UnloadAssetBundle(std::string_view name, bool unloadLoadedAssets);

    /// An asset goes with its last user, so only caches have something to do: they drop what they alone hold.
    static Event<>& OnUnloadUnusedAssets();

private:
    void OnLowMemory() override;
    void OnQuit() override;
    void OnDestroy() override;
};

}  // namespace atrium::core

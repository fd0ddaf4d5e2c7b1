#pragma once

#include <optional>

#include "foundation/session/LocationLoading.h"
#include "platform/base/Cancellation.h"
#include "platform/base/Time.h"
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace atrium::assets {
class AssetBase;
}

namespace atrium::shell {

/// Fetches a workspace's location before the room is entered, and then puts it in the lobby's place.
/// Its flags and events are in `session::LocationLoading`.
class LocationLoader : public scene::Component, public session::ILocationLoader {
public:
    Task<bool> DownloadLocationAssets() override;
    Task<> LoadLocation() override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    Task<> _loadLocation();
    Task<> _unloadLobbyScenes();
    Task<bool> _loadLocationScenes();
    Task<> _endFade();
    Task<> _refreshDestinationPoints();
    void _checkLoadSuccessful();

    void _refreshLocationAssets();
    Task<bool> _downloadCatalogueLocation(CancelToken run);
    Task<bool> _downloadEnvironmentBundles(CancelToken run);
    Task<bool> _loadCatalogueScenes();
    Task<bool> _loadGlobalResourcesScenes();
    Task<> _loadLocationAddons();

    /// The catalogue's location (one entry), which goes before any other. Both lists stay unset until the catalogue is
    /// asked.
    std::optional<std::vector<Ref<assets::AssetBase>>> _locationBundles, _locationAddonAssets;
    /// The bundles of the location's own folder, once all are downloaded.
    std::vector<std::string> _globalResourcesBundles;
    bool _sceneLoaded = false;
    Ref<scene::Scene> _activeLocationScene;
    /// The current download run; a newer one cancels it.
    CancelSource _cancellationTokenSource;
    Stopwatch _locationLoadTimer;
};

}  // namespace atrium::shell

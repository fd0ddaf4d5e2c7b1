#pragma once

#include "foundation/session/LocationLoading.h"
#include "platform/base/Time.h"
#include "platform/scene/Component.h"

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

    Stopwatch _locationLoadTimer;
};

}  // namespace atrium::shell

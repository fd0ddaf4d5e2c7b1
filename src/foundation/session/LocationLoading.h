#pragma once

#include "platform/base/Event.h"
#include "platform/base/Slot.h"
#include "platform/base/Task.h"

namespace atrium::session {

/// What the start-up scene's location loader does for the room.
class ILocationLoader {
public:
    virtual ~ILocationLoader() = default;
    /// Before connecting. True when the location can be loaded.
    virtual Task<bool> DownloadLocationAssets() = 0;
    /// After joining. Ends once the fade has begun: wait for `LocationLoadFinished`.
    virtual Task<> LoadLocation() = 0;
};

/// How far the workspace's location has come. The flags are cleared with each start-up scene.
struct LocationLoading {
    static LocationLoading& Current() { return Slot<LocationLoading>(); }

    /// Empty without a start-up scene.
    Ref<ILocationLoader> loader;
    bool IsDownloading = false;
    /// From `LoadLocation` until the location is lit.
    bool IsLoading = false;
    bool AssetsCached = false, AssetsLoadFinished = false;
    bool LocationLoadFinished = false;
    Event<float> onDownloadProgress;
    Event<> onLocationLoadFinished;
};

}  // namespace atrium::session

#pragma once

#include "platform/scene/Component.h"

namespace atrium::media {

class MediaNodeSpawnItem;

/// Counts the pictures that users have put into the room, against the workspace's limit. The count is this client's:
/// whoever grabs a tile checks it against the pictures that it has.
class MediaNodeManager : public scene::Component {
public:
    /// Until the room's quality settings say otherwise.
    int mediaNodeLimit = 20;

    /// The limit in force.
    static int MediaNodeLimit();
    static int MediaNodeCount();
    static bool IsLimitReached();
    /// Once each.
    static void RegisterMediaNode(MediaNodeSpawnItem& item);
    static void UnregisterMediaNode(const MediaNodeSpawnItem& item);
    void Dispose();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(mediaNodeLimit); }

private:
    void OnStart() override;
    void OnDestroy() override { Dispose(); }
    Task<> _takeLimit();
};

}  // namespace atrium::media

#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::drawing {

class ToolSticky;

/// Counts the room's notes against the workspace's limit, which it takes anew in each room. Its registry lives from
/// the manager's first frame until the manager goes; meanwhile notes neither count nor are counted.
class StickyManager : public room::RoomBehaviour {
public:
    static constexpr int kDefaultLimit = 100;

    /// Used when the workspace names no limit.
    int stickyLimit = kDefaultLimit;

    /// The room's limit.
    static int& StickyLimit();
    static bool IsLimitReached();
    static int StickyCount();
    static void RegisterSticky(ToolSticky& sticky);
    static void UnregisterSticky(ToolSticky& sticky);
    static void Dispose();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(stickyLimit); }

private:
    void OnStart() override;
    void OnDestroy() override { Dispose(); }
    void OnJoinedRoom() override { _takeWorkspaceLimit(); }
    void _takeWorkspaceLimit();
};

}  // namespace atrium::drawing

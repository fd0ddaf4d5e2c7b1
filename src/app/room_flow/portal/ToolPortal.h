#pragma once

#include "foundation/model/workspace/WorkspaceJoinInfo.h"
#include "platform/physics/Listeners.h"
#include "platform/relay/Player.h"
#include "tools/content/wormholes/ToolWormhole.h"

namespace atrium::room_flow {

/// A trigger zone that takes those who stand in it to another workspace.
class ToolPortal : public scene::Component, public physics::ITriggerListener {
public:
    std::string workspaceIdExperimental, workspaceIdDevelopment, workspaceIdStaging, workspaceIdProduction;
    /// Where to arrive.
    model::WorkspaceJoinInfo::GeoLocation spawnLocation;
    float waitTime = 10;
    /// Also takes the other users in the zone along.
    bool joinOthers = false;
    /// What stands in the zone.
    std::vector<Ref<physics::Collider>> playerObjects;
    /// For one end of a wormhole: its access check, rather than the workspace's.
    std::string wormholeId;

    /// For the app's branch. Without one, the portal is hidden.
    const std::string& TargetId() const;
    /// Travels after `waitTime` (at once without one), unless it is called again before.
    void JoinViaPortal();
    /// For a touch: `JoinViaPortal` after `waitTime`, unless the touch ends before.
    void Ontrigg();
    void OnUntoucheddCallback();

    /// Obeys the command `JoinNewWorkspace`.
    static void ParsePortalEvent(const Value& payload, const relay::MessageInfo& info);

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    void ListFields(Fields& fields) override;

private:
    void OnStart() override;

    Task<std::string> _resolveTarget();
    Task<> _joinViaPortal();
    std::vector<int> _travellers();
    void _showRefusal(const std::string& reason);
};

/// A round platform with a button on a post, which leads to the same workspace on every branch.
ToolPortal& AddPortal(scene::Node& parent, const std::string& title, const std::string& workspaceId,
                      Vec3 position = {});

}  // namespace atrium::room_flow

#pragma once

#include <optional>
#include <vector>

#include "foundation/model/workspace/WorkspaceJoinInfo.h"
#include "foundation/model/workspace/WormholeConfig.h"
#include "platform/base/Action.h"
#include "platform/base/Ref.h"
#include "platform/base/Task.h"
#include "platform/base/Value.h"

namespace atrium::physics {
class Collider;
}
namespace atrium::relay {
struct MessageInfo;
}

namespace atrium::content {

struct WormholeTravel;

/// Takes users through a wormhole: the sender checks the destination and sends the command `JoinWormhole` to the
/// travellers, and each traveller's client checks its own access and leaves for the other workspace.
///
/// The command's payload: {31, wormhole id, destination id, true, actor numbers, position or null, Euler angles or
/// null}, reliable, to the travellers alone.
struct WormholeJoinUtil {
    using WorkspaceError = Action<std::string>;
    using AccessError = Action<std::string, std::string, int>;

    /// Places in the payload.
    static constexpr size_t kWormhole = 1, kDestination = 2, kGroup = 3, kTravellers = 4, kPosition = 5, kRotation = 6;
    /// How long the master's save has to get through before it leaves.
    static constexpr double kSaveSeconds = 5;
    static constexpr float kNoPlayersSeconds = 15, kStatusDistance = 0.5f;

    static Task<> JoinViaPortal(std::string wormholeId, std::string destinationWorkspace,
                                std::optional<model::WormholePortalConfig::GeoLocation> destinationLocation,
                                bool joinOthers, std::vector<int> players, WorkspaceError onWorkspaceError = {},
                                AccessError onAccessError = {});
    /// Takes the actor numbers from the users whose bodies the colliders are: the local user's, and the others'
    /// only when `joinOthers`. Colliders that are gone leave the list.
    static Task<> JoinViaPortal(std::string wormholeId, std::string destinationWorkspace,
                                std::optional<model::WormholePortalConfig::GeoLocation> destinationLocation,
                                bool joinOthers, std::vector<Ref<physics::Collider>>& playerObjects,
                                WorkspaceError onWorkspaceError = {}, AccessError onAccessError = {});
    /// What a port asks for: its failures, of either kind, end in `onFailed` with their message.
    static Task<> Travel(WormholeTravel travel);
    /// The handler of `JoinWormhole`, on each traveller's client.
    static void ParsePortalEvent(const Value& payload, const relay::MessageInfo& info);

    /// The payload without its command, as `JoinViaPortal` sends it.
    static Value::Array Payload(const std::string& wormholeId, const std::string& destination,
                                const std::vector<int>& travellers,
                                const std::optional<model::WormholePortalConfig::GeoLocation>& arrival);

private:
    static Task<> _receive(std::string wormholeId, std::string destination,
                           model::WorkspaceJoinInfo::GeoLocation arrival);
};

}  // namespace atrium::content

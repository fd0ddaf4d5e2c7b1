/*
 * Takes users to another workspace in two halves joined by a network command. On the sending side
 * the trigger keeps playerObjects up to date, and JoinViaPortal leads to _joinViaPortal, which
 * resolves the target, asks for access and sends the command to the travellers. On the receiving
 * side ParsePortalEvent checks the payload and, after a fade to black, hands over to Depart, which
 * records the destination in the login state before the room is left. The order in which the
 * payload is packed and the places from which it is read must stay in step.
 */
#include "app/room_flow/portal/ToolPortal.h"

#include <algorithm>
#include <ranges>

#include "foundation/api/ApiV2.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/relay/View.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/room/Connection.h"
#include "world/room/SystemCommands.h"

namespace atrium::room_flow {

using model::WorkspaceJoinInfo;
using relay::Client;
using room::Connection;

namespace {

// Places in the command's payload.
constexpr size_t kWorkspace = 1, kActors = 3, kPosition = 4, kRotation = 5;

/// Time for the master's save to get through.
constexpr double kSaveSeconds = 5;
constexpr float kRefusalSeconds = 5, kRefusalOffset = 0.1f;

// A payload that ends early and one with a null in this place both give nothing, so the arrival
// point is optional for the sender.
std::optional<Vec3> VectorAt(const Value& payload, size_t place) {
    if (place >= payload.Size() || payload.At(place).IsNull()) return {};
    return relay::FromWire<Vec3>(payload.At(place));
}

/// The user whom a collider belongs to: by the rig, or else by the view above it.
std::optional<int> ActorOf(const physics::Collider& collider) {
    // The local user's rig is tried first; other users are found by the owner of their view. A
    // collider with neither belongs to nobody.
    if (collider.GetNode().GetInParents<toolkit::Rig>()) return Client::Current().Me().ActorNumber();
    Ref<relay::View> view = relay::View::Of(collider);
    return view && view->Owner() ? std::optional(view->OwnerActor()) : std::nullopt;
}

Task<> Depart(std::string workspaceId, WorkspaceJoinInfo::GeoLocation arrival) {
    WorkspaceJoinInfo& join = session::LoginState::Current().WorkspaceJoinInfo;
    // The whole record is replaced, yet UserEntry survives, because the right-hand side is built
    // before the assignment takes place.
    join = {.IsActive = true,
            .IsWormHole = true,
            .Workspace = workspaceId,
            .SourceWorkspace = model::LoggedInIds::Current().LoggedInWorkspaceId,
            .SpawnLocation = arrival,
            .UserEntry = join.UserEntry};

    const auto& config = session::SessionManager::Current().SessionConfig;
    // Everyone leaves at once except a master whose session saves its state or is in tool edit
    // mode: that one goes on below to save first.
    if (!Client::Current().IsMaster() || !config || !(config->AutoSaveState || config->ToolEditMode)) {
        if (const Ref<session::ILoginActions>& login = session::LoginState::Current().actions)
            co_return login->PortalLogin();
        co_return Connection::LeaveRoom();
    }
    if (Connection::ActivePlayerCount() <= 1) {
        Log::Info("Closing room because of last player");
        Connection::CloseRoom();
    }
    if (App::Current().Options().isDebugBuild) Log::Info("Save before switching");
    Connection::Current().OnForceSave();
    co_await Seconds(kSaveSeconds);
    // The connection may have ended during the wait of 5 seconds, so it is looked at again before
    // leaving.
    if (Connection::IsConnectedJoined()) Connection::LeaveRoom();
}

}  // namespace

void ToolPortal::ListFields(Fields& fields) {
    ATRIUM_FIELDS(workspaceIdExperimental, workspaceIdDevelopment, workspaceIdStaging, workspaceIdProduction, waitTime,
                  joinOthers, wormholeId);
    fields("hasSpawnLocation", spawnLocation.IsActive);
    fields("spawnPosition", spawnLocation.Position);
    fields("spawnRotation", spawnLocation.Rotation);
}

const std::string& ToolPortal::TargetId() const {
    using enum model::DevelopmentBranchEnum;
    switch (model::AppConfig::DevelopmentBranch()) {
        case Experimental: return workspaceIdProduction.empty() ? workspaceIdStaging : workspaceIdProduction;
        case Staging: return workspaceIdStaging;
        case Production: return workspaceIdProduction;
        case Localhost: return workspaceIdExperimental;
        default: return workspaceIdDevelopment;
    }
}

void ToolPortal::OnStart() {
    // Without a workspace for the current branch the whole node is switched off, and with it the
    // zone and the button.
    if (TargetId().empty()) return GetNode().SetActive(false);
    // A portal that leads nowhere shows in the log before anyone tries it.
    if (api::ApiV2::IsAuthorized()) _resolveTarget();
}

void ToolPortal::OnTriggerEnter(physics::Collider& other) {
    // Removing the collider first prevents duplicates and moves one that enters again to the end,
    // on which the order in _travellers relies.
    OnTriggerExit(other);
    playerObjects.emplace_back(other);
}

void ToolPortal::OnTriggerExit(physics::Collider& other) {
    // Also sweeps out references whose collider no longer exists.
    std::erase_if(playerObjects, [&](const auto& each) { return !each || each == &other; });
}

// A touch counts only with a positive waitTime. Touching again starts the countdown afresh, and
// OnUntoucheddCallback calls it off.
void ToolPortal::Ontrigg() {
    if (waitTime <= 0) return;
    OnUntoucheddCallback();
    CallAfter("JoinViaPortal", waitTime, {this, &ToolPortal::JoinViaPortal});
}

void ToolPortal::OnUntoucheddCallback() {
    CancelCalls("JoinViaPortal");
}

void ToolPortal::JoinViaPortal() {
    // A second press during the wait replaces the pending journey, so only one command goes out.
    CancelCalls("_joinViaPortal");
    if (TargetId().empty()) return;
    waitTime > 0 ? CallAfter("_joinViaPortal", waitTime, {this, &ToolPortal::_joinViaPortal})
                 : void(Run(_joinViaPortal()));
}

// An error is only logged: the portal then falls back on its own configured id, as it does when
// the answer carries an empty one.
Task<std::string> ToolPortal::_resolveTarget() {
    const auto [config, error] = co_await api::Gateway().GetWorkspaceConfig(TargetId());
    if (!error.empty()) Log::Warning("The portal to {}: {}", TargetId(), error);
    co_return config && !config->id.empty() ? config->id : TargetId();
}

Task<> ToolPortal::_joinViaPortal() {
    const std::string workspaceId = co_await _resolveTarget();
    const api::AccessResult access =
        wormholeId.empty() ? co_await api::Gateway().ValidateWorkspaceAccess(workspaceId, "")
                           : co_await api::Gateway().ValidateWormholeAccess(wormholeId, workspaceId, "", false);
    if (!access.granted && !access.error.empty() && !ContainsIgnoringCase(access.error, "assigned"))
        co_return _showRefusal(access.error);

    // Gathered after the awaited requests, so whoever stepped out of the zone in the meantime
    // stays behind.
    const std::vector<int> actors = _travellers();
    if (actors.empty()) co_return;
    // Without a spawn location a null is packed, which keeps the number of values and their places
    // the same.
    const auto ifPlaced = [&](Vec3 vector) { return spawnLocation.IsActive ? Value(vector) : Value(); };
    // The receiver finds the workspace at place 1 and the actors at 3, so the packed values count
    // from 1: workspace, true, actors, position, rotation. Adding one in the middle would shift
    // the rest away from the constants above.
    room::SystemCommands::Send(
        model::SystemCommandEnum::JoinNewWorkspace,
        relay::Pack(workspaceId, true, actors, ifPlaced(spawnLocation.Position), ifPlaced(spawnLocation.Rotation)),
        {.receivers = relay::Receivers::Listed, .actors = actors});
}

std::vector<int> ToolPortal::_travellers() {
    // A collider can vanish without an exit event, and the loop below dereferences each one.
    std::erase_if(playerObjects, [](const Ref<physics::Collider>& each) { return !each; });
    std::vector<int> actors;
    // The last to come in goes first.
    for (const Ref<physics::Collider>& collider : playerObjects | std::views::reverse) {
        const std::optional<int> actor = ActorOf(*collider);
        // A user may have several colliders in the zone but is listed once. Entries of A, B and A
        // again, in that order, give A, B.
        if (!actor || std::ranges::count(actors, *actor) > 0) continue;
        // Unless joinOthers is set, only the local user travels, even when others stand in the
        // zone.
        if (joinOthers || *actor == Client::Current().Me().ActorNumber()) actors.push_back(*actor);
    }
    return actors;
}

void ToolPortal::_showRefusal(const std::string& reason) {
    // The refusal is shown beside the portal's button; a portal without one has nowhere to show it.
    Ref<interaction::ButtonBase> button = GetNode().GetInChildren<interaction::ButtonBase>();
    if (!button) return Log::Warning("The portal to {} refused: {}", TargetId(), reason);
    auto& messages = session::MessageQueue::Current();
    const scene::Node& node = button->GetNode();
    // Placed 0.1 to the left of the button, along its own axes, and turned a quarter about the
    // vertical.
    messages.SetTransform(node.Position() - kRefusalOffset * node.Right(), ToEuler(node.Rotation()) + Vec3(0, 90, 0));
    messages.QueueMessage(session::MessageFactory::CreateMessage("Workspace Access", reason, kRefusalSeconds));
}

void ToolPortal::ParsePortalEvent(const Value& payload, const relay::MessageInfo&) {
    const std::string workspaceId = payload.At(kWorkspace).AsText();
    if (workspaceId.empty()) throw ValueError("no workspace");
    // Only those whom the sender takes along go: a command that does not list this user is somebody else's.
    if (payload.Size() > kActors && !payload.At(kActors).IsNull()) {
        const int me = Client::Current().Me().ActorNumber();
        const auto listed = relay::FromWire<std::vector<int>>(payload.At(kActors));
        if (std::ranges::count(listed, me) == 0) return Log::Warning("A portal's command for others is ignored");
    }
    const std::optional<Vec3> position = VectorAt(payload, kPosition), rotation = VectorAt(payload, kRotation);
    // The arrival is active only when both vectors came; with just one of them it stays inactive.
    const WorkspaceJoinInfo::GeoLocation arrival{position && rotation, position.value_or(Vec3()),
                                                 rotation.value_or(Vec3())};
    // Copies are captured because these locals are gone if the fade calls back after this method
    // has returned.
    room::FadeToBlack([=] { Depart(workspaceId, arrival); });
}

}  // namespace atrium::room_flow

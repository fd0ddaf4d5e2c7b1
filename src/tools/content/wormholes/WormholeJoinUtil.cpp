/*
 * Carries users through a wormhole in two halves joined by a relay command. The sending half
 * resolves the destination, makes sure there are travellers, checks access and sends JoinWormhole
 * to the listed actors only. On each receiver, ParsePortalEvent unpacks the command and _receive
 * checks access for that user, writes the join information into the login state, and then either
 * logs in through the portal or saves and leaves the room. Payload and ParsePortalEvent share one
 * layout and have to change together.
 */
#include "tools/content/wormholes/WormholeJoinUtil.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/user/LoggedInIds.h"
#include "foundation/session/LoginState.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/WorkspaceAccessCheck.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/base/App.h"
#include "platform/base/Cancellation.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/relay/WireValue.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "world/room/Connection.h"
#include "world/room/SystemCommands.h"
#include "world/tooling/save/SessionStore.h"

namespace atrium::content {

using model::WormholePortalConfig;
using relay::Client;

namespace {

// Compares squares to avoid a root: 1e-10 squared means that a vector shorter than 0.00001 counts
// as zero.
bool IsZero(Vec3 vector) {
    return SquaredLength(vector) < 1e-10f;
}

std::string UserId() {
    const auto& user = session::SessionManager::Current().UserObject;
    return user ? user->user : std::string();
}

/// Puts the status box half a metre before the user's eyes, upright and turned to where they look.
void PlaceStatusBoxBeforeUser() {
    auto& messages = session::MessageQueue::Current();
    // A message that is already on show is cancelled before the box is moved.
    if (messages.Shown()) messages.CancelMessage(false);
    const Ref<graphics::Camera> camera = graphics::Camera::Main();
    if (!camera) return;
    const scene::Node& eye = camera->GetNode();
    // The position follows the full gaze, but only the turn about the vertical axis is kept for
    // the rotation. A user looking at the floor gets a lower box that still stands upright.
    messages.SetTransform(eye.Position() + WormholeJoinUtil::kStatusDistance * eye.Forward(),
                          Vec3(0, ToEuler(eye.Rotation()).y, 0));
}

}  // namespace

// The values are packed by place, not by name, so a missing position or rotation is sent as null
// to keep the places fixed. A port at (0, 0, 0) sends a null position with its rotation, and the
// receiver, which needs both, then sets no place of arrival.
Value::Array WormholeJoinUtil::Payload(const std::string& wormholeId, const std::string& destination,
                                       const std::vector<int>& travellers,
                                       const std::optional<WormholePortalConfig::GeoLocation>& arrival) {
    // A zero position is a port that was never placed. A zero rotation is a port that faces the room's z axis, and
    // is sent as one: leaving it out would drop the arrival at the port altogether.
    const Value position = arrival && !IsZero(arrival->position) ? relay::ToWire(arrival->position) : Value();
    const Value rotation = arrival ? relay::ToWire(arrival->rotation) : Value();
    return relay::Pack(wormholeId, destination, true, travellers, position, rotation);
}

Task<> WormholeJoinUtil::JoinViaPortal(std::string wormholeId, std::string destinationWorkspace,
                                       std::optional<WormholePortalConfig::GeoLocation> destinationLocation,
                                       bool joinOthers, std::vector<int> players, WorkspaceError onWorkspaceError,
                                       AccessError onAccessError) {
    static_cast<void>(joinOthers);  // The command always takes the group along: it goes only to the travellers.
    try {
        const auto [config, error] = co_await api::Gateway().GetWorkspaceConfig(destinationWorkspace, false);
        if (!error.empty()) {
            if (onWorkspaceError) onWorkspaceError(error);
            co_return Log::Error("{}", error);
        }
        // The id in the fetched record is preferred; the requested one serves when the answer
        // holds no record or an empty id.
        const std::string destination = config && !config->id.empty() ? config->id : destinationWorkspace;

        // An empty list would leave the command without receivers. The user is told instead, and
        // onAccessError is called from the message's callback, not from here.
        if (players.empty()) {
            session::MessageQueue::Current().QueueMessage(session::MessageFactory::CreateMessage(
                model::StatusMessageObject::kError, "Wormhole Access Denied", "No players found in the area",
                kNoPlayersSeconds, {[onAccessError](bool) {
                    Log::Error("No players found. Aborting portal join");
                    if (onAccessError) onAccessError("", "", -1);
                }}));
            co_return;
        }

        // The check shows the user why, when it refuses.
        if (!co_await session::WorkspaceAccessCheck::Check(destination, false, UserId(), true, wormholeId)) {
            if (onAccessError) onAccessError("", "", -1);
            co_return;
        }
        room::SystemCommands::Send(model::SystemCommandEnum::JoinWormhole,
                                   Payload(wormholeId, destination, players, destinationLocation),
                                   {.receivers = relay::Receivers::Listed, .actors = players});
    } catch (const Cancelled&) {
        // Passed on so that a cancelled task ends as cancelled and is not logged as a failed
        // journey.
        throw;
    } catch (const std::exception& error) {
        Log::Error("The journey through the wormhole {} failed: {}", wormholeId, error.what());
    }
}

// Turns colliders into actor numbers and hands them to the other overload. This one is not a
// coroutine: the caller's list is read and pruned before it returns, so the task keeps no
// reference to it.
Task<> WormholeJoinUtil::JoinViaPortal(std::string wormholeId, std::string destinationWorkspace,
                                       std::optional<WormholePortalConfig::GeoLocation> destinationLocation,
                                       bool joinOthers, std::vector<Ref<physics::Collider>>& playerObjects,
                                       WorkspaceError onWorkspaceError, AccessError onAccessError) {
    if (playerObjects.empty()) {
        Log::Info("WormholeJoinUtil.JoinViaPortal: playerObjects is null");
        return {};
    }
    const int me = Client::Current().Me().ActorNumber();
    std::vector<int> players;
    // Runs backwards so that an erase moves only entries already visited. With three entries and
    // the middle one empty, it visits 2, erases 1 and goes on to 0, skipping none.
    for (size_t i = playerObjects.size(); i-- > 0;) {
        if (!playerObjects[i]) {
            playerObjects.erase(playerObjects.begin() + std::ptrdiff_t(i));
            continue;
        }
        const Ref<relay::View> view = relay::View::Of(*playerObjects[i]);
        if (!view || !view->HasOwner()) continue;
        // Without joinOthers only the local user's own colliders count.
        if (view->OwnerActor() != me && !joinOthers) continue;
        players.push_back(view->OwnerActor());
    }
    // The choice about others has already been applied to the list, so the flag has no further
    // part to play.
    return JoinViaPortal(std::move(wormholeId), std::move(destinationWorkspace), std::move(destinationLocation), false,
                         std::move(players), std::move(onWorkspaceError), std::move(onAccessError));
}

Task<> WormholeJoinUtil::Travel(WormholeTravel travel) {
    // Moved into a local first because both callbacks below need a copy, while the other members
    // of travel are moved into the call.
    std::function<void(std::string)> failed = std::move(travel.onFailed);
    co_await JoinViaPortal(
        std::move(travel.wormholeId), std::move(travel.destinationWorkspaceId), std::move(travel.spawnLocation),
        travel.groupTravel, std::move(travel.travellers),
        [failed](std::string message) {
            if (failed) failed(std::move(message));
        },
        [failed](std::string, std::string message, int) {
            // A refused access check arrives here with an empty message, so onFailed can be called
            // with empty text and must still treat it as a failure.
            if (failed) failed(std::move(message));
        });
}

void WormholeJoinUtil::ParsePortalEvent(const Value& payload, const relay::MessageInfo&) {
    // The first five places are required, while vectorAt accepts a sixth that is missing or null.
    // The two ids must be text, as nothing can be joined without them.
    if (payload.Size() < 5 || !payload.At(kWormhole).Is(Value::Kind::Text) ||
        !payload.At(kDestination).Is(Value::Kind::Text))
        return Log::Error("A wormhole's command without its wormhole and destination is dropped");
    const auto vectorAt = [&](size_t place) -> std::optional<Vec3> {
        if (payload.Size() <= place || payload.At(place).IsNull()) return {};
        return relay::FromWire<Vec3>(payload.At(place));
    };
    model::WorkspaceJoinInfo::GeoLocation arrival;
    try {
        const std::optional<Vec3> position = vectorAt(kPosition), rotation = vectorAt(kRotation);
        // Position and rotation count only as a pair. With either one absent the journey goes on
        // without a place of arrival.
        if (position && rotation) arrival = {.IsActive = true, .Position = *position, .Rotation = *rotation};
    } catch (const ValueError& error) {
        // An unreadable place costs only the place: the journey still starts below.
        Log::Error("A wormhole's command with an unreadable place to arrive at: {}", error.what());
    }
    // No caller waits for the journey, so the task is detached and _receive logs its own failures.
    _receive(payload.At(kWormhole).AsText(), payload.At(kDestination).AsText(), arrival).Detach();
}

Task<> WormholeJoinUtil::_receive(std::string wormholeId, std::string destination,
                                  model::WorkspaceJoinInfo::GeoLocation arrival) {
    try {
        PlaceStatusBoxBeforeUser();
        if (!co_await session::WorkspaceAccessCheck::Check(destination, false, UserId(), true, wormholeId)) co_return;
        Log::Info("Access Check done");
        const auto& config = session::SessionManager::Current().SessionConfig;
        const bool keepsState = config && (config->AutoSaveState || config->ToolEditMode);

        model::WorkspaceJoinInfo& join = session::LoginState::Current().WorkspaceJoinInfo;
        // The new value is built completely before it is assigned, so UserEntry is read from the
        // old information and survives the replacement.
        join = {.IsActive = true,
                .IsWormHole = true,
                .Workspace = destination,
                .SourceWorkspace = model::LoggedInIds::Current().LoggedInWorkspaceId,
                .SpawnLocation = arrival,
                .UserEntry = join.UserEntry};

        if (const Ref<view::Analytics>& analytics = view::Analytics::Instance())
            analytics->SendPageView("/Wormhole/" + wormholeId, "Wormhole");

        // Only the master client of a session that keeps its state saves before leaving; everyone
        // else goes straight to the portal login below.
        if (Client::Current().IsMaster() && keepsState) {
            // A count of one means that nobody else stays behind, so the room is closed as well.
            if (room::Connection::ActivePlayerCount() == 1) {
                Log::Info("Closing room because of last player");
                room::Connection::CloseRoom();
            }
            if (App::Current().Options().isDebugBuild) Log::Info("Save before switching");
            if (const Ref<tooling::SessionStore>& store = tooling::SessionStore::Instance())
                store->SaveSessionData(true);
            // Leaves the save some time before the room is left. The connection may drop
            // meanwhile, so it is tested again before leaving.
            co_await Seconds(kSaveSeconds);
            if (room::Connection::IsConnectedJoined()) room::Connection::LeaveRoom();
            // This way ends without PortalLogin; the join information written above is already in
            // the login state when the room is left.
            co_return;
        }
        if (const Ref<session::ILoginActions>& login = session::LoginState::Current().actions) login->PortalLogin();
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error("Travelling through the wormhole {} failed: {}", wormholeId, error.what());
    }
}

}  // namespace atrium::content

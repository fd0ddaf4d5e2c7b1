/*
 * Reads the relay client's state into one shared statistics object, and judges from it whether the
 * room service can be reached. GetStats also steers the measuring, and Connect sends a probe whose
 * outcome shows in the client's state and last cause at later calls. Callers of GetStats hold a
 * reference that the next call overwrites.
 */
#include "app/room_flow/diagnostics/PhotonStats.h"

#include "foundation/core/DebugFlag.h"
#include "platform/base/Log.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"

namespace atrium::room_flow {

using relay::Client;
using relay::DisconnectCause;

namespace {

constexpr int kNoAnswer = 999;

}  // namespace

const NetworkStatsObject& PhotonStats::GetStats() {
    PhotonStats& self = Slot<PhotonStats>();
    Client& client = Client::Current();
    ToggleStats(!client.InRoom());
    if (!client.InRoom()) {
        client.traffic = {};
        // A new ping starts only when the last one is done, so frequent calls do not pile up. The
        // result arrives later, and until then RegionPing keeps its former value.
        if (self._measuring.IsDone()) self._measuring = self._measurePing();
    }
    const DisconnectCause cause = client.LastCause();
    // A disconnection that the client itself asked for is no fault, so the status still reads
    // "Connected".
    const bool isFine = cause == DisconnectCause::None || cause == DisconnectCause::DisconnectByClientLogic;

    NetworkStatsObject& stats = self._statsObject;
    stats.Region = client.settings.region;
    stats.RoundTripTime = client.RoundTripTime();
    stats.RoundTripTimeVariance = client.RoundTripVariance();
    stats.ConnectionStatus = isFine ? Connected : EnumName(room::Connection::Current().DisconnectCause);
    stats.ClientState = EnumName(client.State());
    return stats;
}

Task<> PhotonStats::_measurePing() {
    _statsObject.RegionPing = (co_await Client::Current().MeasurePing()).value_or(kNoAnswer);
}

void PhotonStats::ToggleStats(bool state) {
    Client& client = Client::Current();
    if (client.countsTraffic != state) client.countsTraffic = state;
}

bool PhotonStats::IsReachable() {
    using enum relay::ClientState;
    const Client& client = Client::Current();
    const relay::ClientState state = client.State();
    const DisconnectCause cause = client.LastCause();
    // Being inside a room is not among these states, so the answer is meant for a client still on
    // its way in. A deliberate disconnection passes in any state, but the two exception causes
    // below overrule everything.
    const bool isIdleOrNear = state == ConnectedToNameServer || state == ConnectingToNameServer ||
                              state == ConnectedToMasterServer || state == Disconnected || state == PeerCreated ||
                              state == JoinedLobby || cause == DisconnectCause::DisconnectByClientLogic;
    return isIdleOrNear && cause != DisconnectCause::ExceptionOnConnect && cause != DisconnectCause::Exception;
}

void PhotonStats::Connect() {
    using enum relay::ClientState;
    const relay::ClientState state = Client::Current().State();
    if (state == ConnectingToNameServer || state == ConnectedToNameServer) {
        if (core::IsDebug()) Log::Info("Connect still in progress");
        return;
    }
    // Only an idle client is probed; in any other state a probe would cut into what it is doing.
    if (state != Disconnected && state != PeerCreated) return;
    if (core::IsDebug()) Log::Info("Connect to name server");
    Client::Current().Probe();
}

}  // namespace atrium::room_flow

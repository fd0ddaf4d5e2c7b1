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
    if (!client.InRoom()) {
        client.traffic = {};
        if (self._measuring.IsDone()) self._measuring = self._measurePing();
    }
    const DisconnectCause cause = room::Connection::Current().DisconnectCause;
    const bool isFine = cause == DisconnectCause::None || cause == DisconnectCause::DisconnectByClientLogic;

    NetworkStatsObject& stats = self._statsObject;
    stats.Region = client.settings.region;
    stats.RoundTripTime = client.RoundTripTime();
    stats.RoundTripTimeVariance = client.RoundTripVariance();
    stats.ConnectionStatus = isFine ? Connected : EnumName(cause);
    stats.ClientState = EnumName(client.State());
    return stats;
}

Task<> PhotonStats::_measurePing() {
    _statsObject.RegionPing = (co_await Client::Current().MeasurePing()).value_or(kNoAnswer);
}

void PhotonStats::Connect() {
    using enum relay::ClientState;
    const relay::ClientState state = Client::Current().State();
    if (state == ConnectingToNameServer || state == ConnectedToNameServer) {
        if (core::IsDebug()) Log::Info("Connect still in progress");
        return;
    }
    if (state != Disconnected && state != PeerCreated) return;
    if (core::IsDebug()) Log::Info("Connect to name server");
    Client::Current().Probe();
}

}  // namespace atrium::room_flow

#pragma once

#include <string>

#include "platform/base/Task.h"

namespace atrium::room_flow {

struct NetworkStatsObject {
    std::string Region;
    /// In milliseconds.
    int RoundTripTime = 0, RoundTripTimeVariance = 0;
    /// -1 before the first measurement, and 999 when the server did not answer it.
    int RegionPing = -1;
    /// "Connected", or why the last connection ended.
    std::string ConnectionStatus;
    std::string ClientState;
};

/// How the link to the room service is doing.
class PhotonStats : public Object {
public:
    static constexpr const char* Connected = "Connected";

    /// Outside a room it also starts the traffic counters and a ping afresh.
    static const NetworkStatsObject& GetStats();
    /// Knocks at the server without logging in, unless the client is busy.
    static void Connect();
    /// Has the client count its traffic, or stop counting it.
    static void ToggleStats(bool state);
    /// Whether the service can be reached, by the client's state and why it was last cut off.
    static bool IsReachable();

private:
    Task<> _measurePing();

    NetworkStatsObject _statsObject;
    Task<> _measuring;
};

}  // namespace atrium::room_flow

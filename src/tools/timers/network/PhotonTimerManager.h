#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/relay/Vocabulary.h"
#include "platform/scene/Component.h"
#include "tools/timers/network/INetworkTimerSync.h"

namespace atrium::relay {
class Player;
}  // namespace atrium::relay

namespace atrium::timers {

class PhotonTimerSync;
class DebugOverlay;

/// A registry of named timer syncs that passes the room's news on to them, with helpers for the room's time. A timer
/// tool's sync does without it: it reads who is master from the room and hears its own news.
class PhotonTimerManager : public scene::Component {
public:
    bool autoHandleMasterSwitch = true;
    bool debugMode = false;

    /// The one there is, else one made on a node of its own that outlasts scene loads.
    static Ref<PhotonTimerManager> Instance();

    PhotonTimerManager();
    ~PhotonTimerManager() override;

    /// An empty name is refused; a taken one is replaced.
    void RegisterTimer(const std::string& timerName, INetworkTimerSync* timerSync);
    void UnregisterTimer(const std::string& timerName);
    INetworkTimerSync* GetTimer(const std::string& timerName) const;
    /// Registered, on the network and no longer waiting for the master.
    bool IsTimerSynchronized(const std::string& timerName) const;
    void ForceUpdateAllTimers();
    std::string GetStatus() const;
    std::vector<std::string> GetDebugOverlayLines() const;

    /// The room's time in seconds.
    static double NetworkTime();
    /// The server's clock in milliseconds, which wrap.
    static int32_t ServerTimestamp();
    static double LocalToNetworkTime(float localTime) { return NetworkTime() + double(localTime); }
    static double GetTimeDifference(double startTime, double endTime) { return endTime - startTime; }
    /// Gives the node a room view and a sync where it lacks them, and registers the sync under the name.
    static Ref<PhotonTimerSync> CreateNetworkedTimer(scene::Node& node, const std::string& timerName);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(autoHandleMasterSwitch, debugMode); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void _onConnected();
    void _onDisconnected(relay::DisconnectCause cause);
    void _onJoinedRoom();
    void _onLeftRoom();
    void _onMasterSwitched(relay::Player& master);
    void _onPlayerEntered(relay::Player& player);
    void _debug(std::string_view message) const;

    struct Entry {
        Ref<scene::Component> component;
        INetworkTimerSync* sync = nullptr;
        INetworkTimerSync* Get() const { return component ? sync : nullptr; }
    };
    std::map<std::string, Entry> _registeredTimers;
    /// In registration order; the news goes to these.
    std::vector<Entry> _timerSyncList;
    bool _wasConnected = false;
    std::unique_ptr<DebugOverlay> _overlay;
};

}  // namespace atrium::timers

#pragma once

#include <memory>
#include <string>

#include "platform/base/Event.h"
#include "tools/display/state/DisplayEnums.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::display {

class DisplaySyncState;

/// A screen's only door to the room. It turns what the screen means to do into remote calls on the screen's own
/// networked object, and the calls and room news that come back into events; it decides nothing.
///
/// Two kinds of call share their stems: a `Broadcast…` carries a decision to the screens that follow it, a
/// `Request…` asks the room's master to decide. Nothing is buffered, so a newcomer asks for the state with
/// `RequestCurrentState`. Offline, and without a view id, every send does nothing.
class IDisplaySyncManager {
public:
    virtual ~IDisplaySyncManager() = default;

    /// Connected and in a room.
    virtual bool IsOnline() const = 0;
    /// This client is the room's master.
    virtual bool IsMaster() const = 0;
    /// The local actor number, -1 when there is no local player.
    virtual int LocalPlayerId() const = 0;

    /// With the actor number.
    Event<int> OnPlayerJoined;
    Event<int> OnPlayerLeft;
    /// The master switched to this client.
    Event<> OnBecameMaster;
    /// This client came into the room; a screen already there hears it when its client comes back after a lost link.
    Event<> OnJoinedRoom;

    // Decisions, to the screens that follow. Times are seconds of the media.
    virtual void BroadcastPlay(float timestamp) = 0;
    virtual void BroadcastPause(float timestamp) = 0;
    virtual void BroadcastStop() = 0;
    virtual void BroadcastSeek(float timestamp) = 0;
    virtual void BroadcastVolume(float volume) = 0;
    virtual void BroadcastLoop(bool loop) = 0;
    /// To everyone, this client included.
    virtual void BroadcastMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay) = 0;
    virtual void BroadcastEnterTrigger(const std::string& triggerId, TriggerContext context,
                                       const std::shared_ptr<model::MediaNode>& media) = 0;
    virtual void BroadcastExitTrigger() = 0;
    virtual void BroadcastDisplayConfig(const std::string& configJson) = 0;
    virtual void BroadcastWebUrl(const std::string& url) = 0;
    virtual void BroadcastWebStreamUpdate(int viewId) = 0;
    virtual void BroadcastWebStreamStopped() = 0;
    virtual void BroadcastState(const DisplaySyncState& state) = 0;
    /// Logs an error when there is no such player in the room.
    virtual void SendStateTo(int playerId, const DisplaySyncState& state) = 0;
    virtual void BroadcastJoinGroup(const std::string& triggerId, int ping) = 0;
    virtual void BroadcastLeaveGroup(const std::string& triggerId) = 0;
    virtual void SendGroupStateTo(int playerId, const DisplaySyncState& state) = 0;
    /// Tells a newcomer to the group of a member who was there before it, with the ping that member announced.
    virtual void SendGroupMemberTo(int playerId, const std::string& triggerId, int ping) = 0;

    // Requests, to the master.
    virtual void RequestPlay(float timestamp) = 0;
    virtual void RequestPause() = 0;
    virtual void RequestStop() = 0;
    virtual void RequestSeek(float timestamp) = 0;
    virtual void RequestVolume(float volume) = 0;
    virtual void RequestLoop(bool loop) = 0;
    virtual void RequestMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay) = 0;
    virtual void RequestDisplayConfig(const std::string& configJson) = 0;
    virtual void RequestWebUrl(const std::string& url) = 0;
    virtual void RequestWebStreamStopped() = 0;
    virtual void RequestCurrentState() = 0;

    // Decisions that arrived. A play comes with the time it spent on the way added.
    Event<float> OnNetworkPlay;
    Event<float> OnNetworkPause;
    Event<> OnNetworkStop;
    Event<float> OnNetworkSeek;
    Event<float> OnNetworkVolume;
    Event<bool> OnNetworkLoop;
    /// Media or none, and whether it plays at once.
    Event<const std::shared_ptr<model::MediaNode>&, bool> OnNetworkMediaChange;
    Event<const DisplaySyncState&> OnStateReceived;
    Event<const std::string&, TriggerContext, const std::shared_ptr<model::MediaNode>&> OnNetworkEnterTrigger;
    Event<> OnNetworkExitTrigger;
    Event<const std::string&> OnNetworkDisplayConfig;
    Event<const std::string&> OnNetworkWebUrl;
    /// With the view id of the screen that streams.
    Event<int> OnNetworkWebStreamUpdate;
    Event<> OnNetworkWebStreamStopped;
    /// The sender, the trigger zone's id and the sender's ping.
    Event<int, const std::string&, int> OnPlayerJoinedGroup;
    Event<int, const std::string&> OnPlayerLeftGroup;
    /// An earlier member of the group, as `OnPlayerJoinedGroup`, answering this client's join.
    Event<int, const std::string&, int> OnGroupMemberAnnounced;
    Event<const DisplaySyncState&> OnGroupStateReceived;

    // Requests that arrived, only on the master; each with the sender's actor number first.
    Event<int, float> OnPlayRequested;
    Event<int> OnPauseRequested;
    Event<int> OnStopRequested;
    Event<int, float> OnSeekRequested;
    Event<int, float> OnVolumeRequested;
    Event<int, bool> OnLoopRequested;
    Event<int, const std::shared_ptr<model::MediaNode>&, bool> OnMediaChangeRequested;
    Event<int, const std::string&> OnDisplayConfigRequested;
    Event<int, const std::string&> OnWebUrlRequested;
    Event<int> OnWebStreamStoppedRequested;
    Event<int> OnCurrentStateRequested;
};

}  // namespace atrium::display

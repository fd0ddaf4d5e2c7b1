#pragma once

#include <functional>

#include "platform/scene/Component.h"
#include "tools/display/sync/IDisplaySyncManager.h"

namespace atrium::relay {
class Player;
class View;
struct MessageInfo;
}  // namespace atrium::relay

namespace atrium::display {

/// A screen's sync layer, on its networked object or below it. It keeps nothing but its subscribers.
///
/// A decision is taken only from the room's master: a peer who is not drives nobody's screen. Joining and leaving a
/// group, a group's state, the geometry and the stream's view come from anyone, and a page's address also from the
/// master of this client's trigger group.
class DisplaySyncManager final : public scene::Component, public IDisplaySyncManager {
public:
    /// This client's trigger-group master, as the screen knows it; unset or `relay::kNoActor` outside a group.
    std::function<int()> groupMaster;

    bool IsOnline() const override;
    bool IsMaster() const override;
    int LocalPlayerId() const override;
    /// Online, with a view that has an id.
    bool CanSend() const;

    void BroadcastPlay(float timestamp) override;
    void BroadcastPause(float timestamp) override;
    void BroadcastStop() override;
    void BroadcastSeek(float timestamp) override;
    void BroadcastVolume(float volume) override;
    void BroadcastLoop(bool loop) override;
    void BroadcastMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay) override;
    void BroadcastEnterTrigger(const std::string& triggerId, TriggerContext context,
                               const std::shared_ptr<model::MediaNode>& media) override;
    void BroadcastExitTrigger() override;
    void BroadcastDisplayConfig(const std::string& configJson) override;
    void BroadcastWebUrl(const std::string& url) override;
    void BroadcastWebStreamUpdate(int viewId) override;
    void BroadcastWebStreamStopped() override;
    void BroadcastState(const DisplaySyncState& state) override;
    void SendStateTo(int playerId, const DisplaySyncState& state) override;
    void BroadcastJoinGroup(const std::string& triggerId, int ping) override;
    void BroadcastLeaveGroup(const std::string& triggerId) override;
    void SendGroupStateTo(int playerId, const DisplaySyncState& state) override;
    void SendGroupMemberTo(int playerId, const std::string& triggerId, int ping) override;

    void RequestPlay(float timestamp) override;
    void RequestPause() override;
    void RequestStop() override;
    void RequestSeek(float timestamp) override;
    void RequestVolume(float volume) override;
    void RequestLoop(bool loop) override;
    void RequestMediaChange(const std::shared_ptr<model::MediaNode>& media, bool autoPlay) override;
    void RequestDisplayConfig(const std::string& configJson) override;
    void RequestWebUrl(const std::string& url) override;
    void RequestWebStreamStopped() override;
    void RequestCurrentState() override;
    /// The master, whose screen shows nothing, asks the others what theirs show; it takes the first answer that
    /// comes within a few seconds.
    void AskOthersForState();

    // The heartbeat of drift correction. Only the master sends a timestamp, and only others ask for one.
    void RequestVideoTimestamp();
    /// `serverTimestamp` is the server's time in ms when the position was read.
    void BroadcastVideoTimestamp(float timestamp, int32_t serverTimestamp, bool isPlaying);
    void SendVideoTimestampTo(int playerId, float timestamp, int32_t serverTimestamp, bool isPlaying);

    Event<int> OnVideoTimestampRequested;
    /// The position, the server time at which it was read, and whether the master plays; the receiver ages it.
    Event<float, int32_t, bool> OnVideoTimestampReceived;
    /// The master switched to another player.
    Event<> OnMasterChanged;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _bind(relay::View& view);
    /// Whether a decision from that sender may be applied here; a refusal is logged.
    bool _isFromMaster(std::string_view call, const relay::MessageInfo& info) const;

    void _onPlayerEntered(relay::Player& player);
    void _onPlayerLeft(relay::Player& player);
    void _onMasterSwitched(relay::Player& master);

    // The remote methods.
    void _receivePlay(float timestamp, const relay::MessageInfo& info);
    void _receivePause(float timestamp, const relay::MessageInfo& info);
    void _receiveStop(const relay::MessageInfo& info);
    void _receiveSeek(float timestamp, const relay::MessageInfo& info);
    void _receiveVolume(float volume, const relay::MessageInfo& info);
    void _receiveLoop(bool loop, const relay::MessageInfo& info);
    void _receiveMediaChange(std::string mediaJson, int mediaType, bool autoPlay, const relay::MessageInfo& info);
    void _receiveState(std::string stateJson, const relay::MessageInfo& info);
    void _receiveEnterTrigger(std::string triggerId, int context, std::string mediaJson, int mediaType,
                              const relay::MessageInfo& info);
    void _receiveExitTrigger(const relay::MessageInfo& info);
    void _receiveDisplayConfig(std::string configJson);
    void _receiveWebUrl(std::string url, const relay::MessageInfo& info);
    void _receiveWebStreamUpdate(int viewId);
    void _receiveWebStreamStopped(const relay::MessageInfo& info);
    void _receiveJoinGroup(std::string triggerId, int ping, const relay::MessageInfo& info);
    void _receiveLeaveGroup(std::string triggerId, const relay::MessageInfo& info);
    void _receiveGroupMember(std::string triggerId, int ping, const relay::MessageInfo& info);
    void _receiveGroupState(std::string stateJson);
    void _receiveVideoTimestamp(float timestamp, int32_t serverTimestamp, bool isPlaying,
                                const relay::MessageInfo& info);

    void _requestPlay(float timestamp, const relay::MessageInfo& info);
    void _requestPause(const relay::MessageInfo& info);
    void _requestStop(const relay::MessageInfo& info);
    void _requestSeek(float timestamp, const relay::MessageInfo& info);
    void _requestVolume(float volume, const relay::MessageInfo& info);
    void _requestLoop(bool loop, const relay::MessageInfo& info);
    void _requestMediaChange(std::string mediaJson, int mediaType, bool autoPlay, const relay::MessageInfo& info);
    void _requestDisplayConfig(std::string configJson, const relay::MessageInfo& info);
    void _requestWebUrl(std::string url, const relay::MessageInfo& info);
    void _requestWebStreamStopped(const relay::MessageInfo& info);
    void _requestCurrentState(const relay::MessageInfo& info);
    void _requestVideoTimestamp(const relay::MessageInfo& info);

    Ref<relay::View> _view;
    /// Until then, in the server's seconds, the master takes a state from another than itself.
    double _othersMayAnswerUntil = -1;
};

/// Seconds from one server time to a later one, over the counter's wrap; a later time that lies before the earlier
/// (clocks that disagree) counts as 0.
float ServerSecondsSince(int32_t earlier, int32_t now);

}  // namespace atrium::display

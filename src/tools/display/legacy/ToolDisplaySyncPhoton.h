/*
 * Pairs each Send_ method with a Receive_ method of the same suffix, so that a command given on
 * one client arrives on another as plain strings, numbers and flags. The sending half takes model
 * types and names its recipients by Targets, by a player number or by both. The receiving half
 * takes nodes as JSON text and enums as int, with a MessageInfo last, which is what _fromMaster
 * judges; _amMaster takes no sender, because it asks about this client. A change to one half's
 * arguments has to be matched in the other half.
 */
#pragma once

#include "platform/relay/Player.h"
#include "tools/display/legacy/IToolDisplaySync.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::display::legacy {

/// The older screens' messages as remote calls of the screen's view. A message that only the master client decides
/// is taken only from it; requests are taken from anyone, and only by the master client.
class ToolDisplaySyncPhoton : public room::RoomBehaviour, public IToolDisplaySync {
public:
    // Only reported through ExecuteLocal; nothing in this class declaration acts on it, so its
    // effect lies with whoever asks through IToolDisplaySync.
    bool localFirst = false;
    /// Anyone may take the view over.
    bool takeOwnership = true;

    /// The room service's target for one of ours.
    static relay::Target TargetOf(Targets targets);

    bool IsMasterClient() const override;
    bool ExecuteLocal() const override { return localFirst; }
    bool IsOnline() const override;
    int LocalPlayerId() const override;
    /// Once this client is the master, gives the view an id of the room's.
    void SetNetworkId();

    void Send_Play(Targets targets) override;
    void Send_Pause(Targets targets) override;
    void Send_Stop(Targets targets) override;
    void Send_Volume(Targets targets, int volumeIndex) override;
    void Send_ToggleLoop(Targets targets, model::LoopModeEnum loopMode) override;
    // The node is handed over as a model object but reaches Receive_SetVideo as JSON, so only what
    // the JSON form holds can arrive. playInstant travels beside it as its own argument.
    void Send_SetVideo(const model::VideoNode& node, bool playInstant, Targets targets) override;
    void Send_SetImage(const model::ImageNode& node, Targets targets) override;
    void Send_SetWebBrowser(const model::WebNode& node, Targets targets) override;
    // Takes a pointer, unlike the other node messages, so a caller can pass null here. The
    // receiving half gets the JSON and an int media type, but not the player number.
    void Send_SetGlobalMediaNode(const model::MediaNode* node, int player, Targets targets) override;
    void Send_Seek(float seconds, Targets targets) override;
    void Send_Show(Targets targets) override;
    void Send_Hide(Targets targets) override;
    // Addressed to one player by id instead of by Targets. The id is not among the arguments of
    // Receive_PlayerUpdate, which gets the media JSON, the play state, the loop mode, the time and
    // the configuration.
    void Send_PlayerUpdate(bool isGlobal, int playerId, const std::string& mediaJson, int playState,
                           model::LoopModeEnum loopMode, float time, const std::string& configurationJson) override;
    void Send_WebUrlUpdate(Targets targets, const std::string& url) override;
    void Send_WebStreamUpdate(Targets targets, int id) override;
    void Send_DisplayConfiguration(Targets targets, const std::string& configurationJson) override;
    void Send_TryRecoverSyncDisplay(Targets targets) override;
    void Send_SplitCurrentAndGlobalDisplay(Targets target) override;
    void Send_MergeCurrentAndGlobalDisplay(Targets target) override;
    void Send_EndCommand(Targets target) override;
    void Send_EndFinished(Targets targets) override;
    // Takes an actor number as well as targets, yet Receive_GlobalAndCurrentSame is given only the
    // flag and the message info.
    void Send_GlobalAndCurrentSame(bool same, int actorNumber, Targets targets) override;
    // From here on the messages ask for a change instead of announcing one. Their receiving halves
    // are the ones for which _amMaster matters, since a request is answered by the master client
    // alone.
    void Send_RequestPlay(Targets target) override;
    void Send_RequestPause(Targets target) override;
    void Send_RequestStop(Targets target) override;
    void Send_RequestVolume(int volumeIndex, Targets target) override;
    void Send_RequestToggleLoop(model::LoopModeEnum loopMode, Targets target) override;
    void Send_RequestSetVideo(const model::VideoNode& node, bool playInstant, Targets target) override;
    void Send_RequestSetImage(const model::ImageNode& node, Targets target) override;
    void Send_RequestSetWebBrowser(const model::WebNode& node, Targets target) override;
    // Takes a reference where Send_SetGlobalMediaNode takes a pointer, so a request always names a
    // node and cannot ask for none.
    void Send_RequestSetGlobalMediaNode(const model::MediaNode& node, Targets target) override;
    void Send_RequestWebUrlUpdate(const std::string& url, Targets target) override;
    void Send_RequestDisplayConfiguration(const std::string& configurationJson, Targets target) override;
    void Send_RequestMedia(int actorNumber) override;

    // What the calls arrive at; the sender's check comes first.
    void Receive_Play(relay::MessageInfo info);
    void Receive_Pause(relay::MessageInfo info);
    void Receive_Stop(relay::MessageInfo info);
    void Receive_Volume(int volumeIndex, relay::MessageInfo info);
    // The loop mode arrives as a bare int, so the numeric values of LoopModeEnum are part of what
    // clients agree on; renumbering the enum would change the meaning of a message between
    // differing builds.
    void Receive_ToggleLoop(int loopMode, relay::MessageInfo info);
    void Receive_SetVideo(std::string json, bool playInstant, relay::MessageInfo info);
    void Receive_SetImage(std::string json, relay::MessageInfo info);
    void Receive_SetWebBrowser(std::string json, relay::MessageInfo info);
    // The media type comes beside the JSON because a MediaNode may be of several kinds, whereas
    // the video, image and web messages already tell the kind by their name.
    void Receive_SetGlobalMediaNode(std::string json, int mediaType, relay::MessageInfo info);
    void Receive_Seek(float seconds, relay::MessageInfo info);
    void Receive_Show(relay::MessageInfo info);
    void Receive_Hide(relay::MessageInfo info);
    void Receive_PlayerUpdate(bool isGlobal, std::string json, int playState, int loopMode, float time,
                              std::string configurationJson, relay::MessageInfo info);
    void Receive_WebUrlUpdate(std::string url, relay::MessageInfo info);
    void Receive_WebStreamUpdate(int id, relay::MessageInfo info);
    void Receive_DisplayConfiguration(std::string configurationJson, relay::MessageInfo info);
    void Receive_TryRecoverSyncDisplay(relay::MessageInfo info);
    void Receive_SplitCurrentAndGlobalDisplay(relay::MessageInfo info);
    void Receive_MergeCurrentAndGlobalDisplay(relay::MessageInfo info);
    void Receive_EndCommand(relay::MessageInfo info);
    void Receive_EndFinished(relay::MessageInfo info);
    void Receive_GlobalAndCurrentSame(bool same, relay::MessageInfo info);
    void Receive_RequestPlay(relay::MessageInfo info);
    void Receive_RequestPause(relay::MessageInfo info);
    void Receive_RequestStop(relay::MessageInfo info);
    void Receive_RequestVolume(int volumeIndex, relay::MessageInfo info);
    void Receive_RequestToggleLoop(int loopMode, relay::MessageInfo info);
    void Receive_RequestSetVideo(std::string json, bool playInstant, relay::MessageInfo info);
    void Receive_RequestSetImage(std::string json, relay::MessageInfo info);
    void Receive_RequestSetWebBrowser(std::string json, relay::MessageInfo info);
    void Receive_RequestSetGlobalMediaNode(std::string json, int mediaType, relay::MessageInfo info);
    void Receive_RequestWebUrlUpdate(std::string url, relay::MessageInfo info);
    void Receive_RequestDisplayConfiguration(std::string configurationJson, relay::MessageInfo info);
    void Receive_RequestMedia(int actorNumber, relay::MessageInfo info);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(localFirst, takeOwnership); }

private:
    // These overrides are private, yet still reached through the base class's virtual calls; code
    // holding this type cannot call them directly.
    void OnCreate() override;
    void OnEnable() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    void OnMasterClientSwitched(relay::Player& master) override;
    // The previous owner comes as a Ref, not as a plain reference like the players above, so it
    // can be empty and needs a test before use.
    void OnOwnershipTransfered(Ref<relay::Player> previousOwner) override;

    bool _isConnected() const;
    bool _hasViewId() const;
    /// Whether a message that only the master decides came from it; a refusal is logged.
    bool _fromMaster(const relay::MessageInfo& info, std::string_view message) const;
    /// Whether this client answers requests.
    bool _amMaster(std::string_view message) const;
    // As a template it can only be instantiated where its definition is visible, so the Send_
    // methods that use it must be compiled together with that definition.
    template <class... Args>
    void _call(Targets targets, std::string_view name, const Args&... arguments);
    Task<> _setNetworkId();
};

}  // namespace atrium::display::legacy

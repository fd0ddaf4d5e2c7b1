#pragma once

#include <memory>
#include <string>

#include "foundation/model/media/MediaEnums.h"
#include "platform/base/Event.h"

namespace atrium::model {
struct MediaNode;
struct ImageNode;
struct VideoNode;
struct WebNode;
}  // namespace atrium::model

namespace atrium::display::legacy {

/// Who gets a message of the older screens. Any other value goes to all, through the server.
enum class Targets { All = 0, AllBuffered = 1, Others = 2, OthersBuffered = 3, Master = 4, Specific = 5 };

/// A player update: the screen's whole state, for one player.
struct PlayerUpdate {
    std::string mediaJson;
    /// 1 playing, 0 otherwise.
    int playState = 0;
    model::LoopModeEnum loopMode = model::LoopModeEnum::Off;
    /// Seconds into the media.
    float time = 0;
    /// When it was sent, in milliseconds of the room's server clock.
    int serverTimestamp = 0;
    std::string configurationJson;
};

/// How an older screen talks to the other clients. A request (`Send_Request…`) goes from any client to the master
/// client, whose record of the screen answers with the plain messages to all; a player update carries the screen's
/// whole state to one player. Every event is raised on the main thread.
class IToolDisplaySync {
public:
    virtual ~IToolDisplaySync() = default;

    virtual bool IsMasterClient() const = 0;
    virtual bool ExecuteLocal() const = 0;
    /// Connected and in a room.
    virtual bool IsOnline() const = 0;
    virtual int LocalPlayerId() const = 0;

    Event<> OnPlayReceived, OnPlayRequestReceived, OnPauseReceived, OnPauseRequestReceived, OnStopReceived,
        OnStopRequestReceived, OnMasterSwitched, OnTryRecoverReceived, OnSplitDisplaysReceived, OnMergeDisplaysReceived,
        OnEndCommandReceived, OnEndFinishedReceived, OnShowReceived, OnHideReceived;
    /// With the volume step's index.
    Event<int> OnVolumeReceived, OnVolumeRequestReceived;
    Event<model::LoopModeEnum> OnToggleLoopReceived, OnToggleLoopRequestReceived;
    /// With whether it plays at once.
    Event<std::shared_ptr<model::VideoNode>, bool> OnSetVideoReceived, OnSetVideoRequestReceived;
    Event<std::shared_ptr<model::ImageNode>> OnSetImageReceived, OnSetImageRequestReceived;
    Event<std::shared_ptr<model::WebNode>> OnSetWebBrowserReceived, OnSetWebBrowserRequestReceived;
    Event<const std::string&> OnSetWebUrlReceived, OnSetWebUrlRequestReceived;
    /// With the id of the streaming view.
    Event<int> OnSetWebStreamReceived, OnSetWebStreamRequestReceived;
    /// The node may be null.
    Event<std::shared_ptr<model::MediaNode>> OnSetGlobalMediaNodeReceived, OnSetGlobalMediaNodeRequestReceived;
    Event<float> OnSeekReceived;
    Event<const PlayerUpdate&> OnPlayerUpdateReceived, OnPlayerGlobalNodeReceived;
    /// With the configuration's JSON.
    Event<const std::string&> OnDisplayConfigurationReceived, OnDisplayConfigurationRequestReceived;
    /// With actor numbers.
    Event<int> OnPlayerJoined, OnPlayerLeft, OnOwnershipTransferred, OnPlayerRequestReceived;
    Event<bool> OnCurrentSameAsGlobalReceived;

    virtual void Send_Play(Targets targets) = 0;
    virtual void Send_Pause(Targets targets) = 0;
    virtual void Send_Stop(Targets targets) = 0;
    virtual void Send_Volume(Targets targets, int volumeIndex) = 0;
    virtual void Send_ToggleLoop(Targets targets, model::LoopModeEnum loopMode) = 0;
    virtual void Send_SetVideo(const model::VideoNode& node, bool playInstant, Targets targets) = 0;
    virtual void Send_SetImage(const model::ImageNode& node, Targets targets) = 0;
    virtual void Send_SetWebBrowser(const model::WebNode& node, Targets targets) = 0;
    /// To that actor when there is one (not −1), else by the targets.
    virtual void Send_SetGlobalMediaNode(const model::MediaNode* node, int player, Targets targets) = 0;
    virtual void Send_Seek(float seconds, Targets targets) = 0;
    virtual void Send_Show(Targets targets) = 0;
    virtual void Send_Hide(Targets targets) = 0;
    /// Only to that actor, and only while it is in the room.
    virtual void Send_PlayerUpdate(bool isGlobal, int playerId, const std::string& mediaJson, int playState,
                                   model::LoopModeEnum loopMode, float time, const std::string& configurationJson) = 0;
    virtual void Send_WebUrlUpdate(Targets targets, const std::string& url) = 0;
    virtual void Send_WebStreamUpdate(Targets targets, int id) = 0;
    virtual void Send_DisplayConfiguration(Targets targets, const std::string& configurationJson) = 0;
    virtual void Send_TryRecoverSyncDisplay(Targets targets) = 0;
    virtual void Send_SplitCurrentAndGlobalDisplay(Targets target) = 0;
    virtual void Send_MergeCurrentAndGlobalDisplay(Targets target) = 0;
    virtual void Send_EndCommand(Targets target) = 0;
    virtual void Send_EndFinished(Targets targets) = 0;
    /// To that actor, or by the targets with −1.
    virtual void Send_GlobalAndCurrentSame(bool same, int actorNumber, Targets targets) = 0;
    virtual void Send_RequestPlay(Targets target) = 0;
    virtual void Send_RequestPause(Targets target) = 0;
    virtual void Send_RequestStop(Targets target) = 0;
    virtual void Send_RequestVolume(int volumeIndex, Targets target) = 0;
    virtual void Send_RequestToggleLoop(model::LoopModeEnum loopMode, Targets target) = 0;
    virtual void Send_RequestSetVideo(const model::VideoNode& node, bool playInstant, Targets target) = 0;
    virtual void Send_RequestSetImage(const model::ImageNode& node, Targets target) = 0;
    virtual void Send_RequestSetWebBrowser(const model::WebNode& node, Targets target) = 0;
    virtual void Send_RequestSetGlobalMediaNode(const model::MediaNode& node, Targets target) = 0;
    virtual void Send_RequestWebUrlUpdate(const std::string& url, Targets target) = 0;
    virtual void Send_RequestDisplayConfiguration(const std::string& configurationJson, Targets target) = 0;
    /// Always to the master client.
    virtual void Send_RequestMedia(int actorNumber) = 0;
};

}  // namespace atrium::display::legacy

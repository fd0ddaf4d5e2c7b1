#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "tools/display/legacy/IToolDisplaySync.h"
#include "tools/display/legacy/MasterDisplay.h"

namespace atrium::media {
class IPlayControls;
}
namespace atrium::video {
class FramePlayer;
}

namespace atrium::display::legacy {

/// The master client's record of an older screen, which answers the others' requests and brings newcomers up to
/// date. It keeps the current record, what the screen shows, and while the screen shows something else than the
/// room (split), a frozen global record of the room's media.
class MasterDisplayControl : public scene::Component {
public:
    /// The screen's controller calls it right after adding this, and when the screen goes its own way or back.
    Action<bool> OnMasterIsAsync;

    /// Others while the screen runs by itself, else all.
    Targets CurrentTargets() const { return _isAsync ? Targets::Others : Targets::All; }

    /// The current record, from the screen's players when there are some.
    void SetMasterDisplay(model::DisplayTypeEnum type, std::shared_ptr<model::MediaNode> node,
                          media::IPlayControls* player, bool isLooping, float volumeIndex);
    void SetGlobalMediaNode(model::DisplayTypeEnum type, std::shared_ptr<model::MediaNode> node,
                            media::IPlayControls* player, bool isLooping, float volumeIndex);
    /// A state that another client sent.
    void InitMasterPlayerUpdate(const PlayerUpdate& update, bool isGlobal);
    /// Finds the video's length with a player of its own, and then puts it into the current record.
    void SetVideoDurationAsync(std::shared_ptr<model::VideoNode> videoNode);
    void InitAfterMasterSwitch(std::shared_ptr<model::MediaNode> globalMediaNode, bool areSame);
    void MergeDisplays();
    void SplitDisplays();
    float GetGlobalMediaNodeTimestamp();
    bool IsGlobalNodePlaying() const;

    const MasterDisplay& CurrentRecord() const { return *_currentMasterDisplay; }
    /// Null until the first split or master switch.
    const MasterDisplay* GlobalRecord() const { return _globalMasterDisplay ? &*_globalMasterDisplay : nullptr; }
    bool IsGlobalSynced() const { return _isGlobalSynced; }
    bool IsAsync() const { return _isAsync; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    /// The record that stands for the room: the global one while split.
    MasterDisplay* _roomRecord();
    std::string _configurationJson() const;
    std::string _name() const { return GetNode().name; }
    static double _now();

    void _executeFullPlayerUpdate(int playerId);
    void ReceivedRequestPlay();
    void ReceivedRequestPause();
    void ReceivedRequestStop();
    void ReceivedRequestVolume(int volumeIndex);
    void ReceivedRequestToggleLoop(model::LoopModeEnum mode);
    void ReceivedRequestSetVideo(std::shared_ptr<model::VideoNode> node, bool playInstant);
    void ReceivedRequestSetImage(std::shared_ptr<model::ImageNode> node);
    void ReceivedRequestSetWebBrowser(std::shared_ptr<model::WebNode> node);
    void ReceivedRequestSetGlobalMediaNode(std::shared_ptr<model::MediaNode> node);
    void ReceivedRequestWebUrlUpdate(const std::string& url);
    void _onDurationProbed(video::FramePlayer& probe);
    void _onDurationFailed(video::FramePlayer& probe, const std::string& message);

    std::optional<MasterDisplay> _currentMasterDisplay;
    std::optional<MasterDisplay> _globalMasterDisplay;
    bool _isAsync = false;
    bool _isGlobalSynced = false;
    Ref<IToolDisplaySync> _networkSync;
    std::shared_ptr<model::VideoNode> _probedNode;
};

}  // namespace atrium::display::legacy

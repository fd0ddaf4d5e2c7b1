#pragma once

#include "platform/graphics/TextRenderer.h"
#include "platform/relay/View.h"
#include "platform/voip/VoiceSession.h"

namespace atrium::voice {

class PhotonPlayer;

/// An on-off mark of the voice overlay.
struct VoiceMark {
    Ref<graphics::TextRenderer> icon;
    bool isOn = false;

    void Set(bool on);
};

/// Over an avatar, for voice diagnostics: what the voice chat knows of that user, once a second. It shows only
/// where the voice chat logs at length, or where the workspace asks for both audio and interface debugging.
class PlayerDebug : public scene::Component {
public:
    Ref<graphics::TextRenderer> textId, textPositional, textTracking, textVolume, textLoss, textMute, textConnected,
        textRooms, textChannels;
    VoiceMark togglePositional, toggleTracking, toggleMuted, toggleConnected, toggleSpeaking;
    /// The overlay's own card.
    Ref<scene::Node> canvas;

    void Activate();
    void Deactivate();
    bool IsActive() const { return _canvas && _canvas->IsActiveSelf(); }

private:
    void OnStart() override;
    void OnUpdate() override;
    void _updateValues();

    Ref<relay::View> _photonView;
    Ref<PhotonPlayer> _photonPlayer;
    Ref<voip::VoiceSession> _comms;
    Ref<voip::VoicePlayerState> _playerState;
    Ref<scene::Node> _canvas;
    bool _isSetUp = false;
};

/// Whether the voice diagnostics show: where the voice chat logs at length, or where the workspace asks for both
/// audio and interface debugging.
bool VoiceDiagnosticsShown();

/// The overlay over the avatar's name tag; hidden until it activates.
PlayerDebug& AddVoiceOverlay(scene::Node& avatar);

}  // namespace atrium::voice

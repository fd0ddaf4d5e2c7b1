#pragma once

#include <array>

#include "platform/graphics/TextRenderer.h"
#include "platform/relay/View.h"
#include "platform/voip/VoiceSession.h"

namespace atrium::voice {

class PhotonPlayer;

/// On every avatar: tells when its user speaks and is muted, and clocks how long the user has spoken.
class SpeakerIndicator : public scene::Component {
public:
    Event<> onStartSpeaking, onStopSpeaking, onStartMute, onStopMute;
    Ref<graphics::TextRenderer> speakTimeText;
    /// Raise the speaking events for the local avatar too.
    bool UpdateLocal = false;
    float VoiceThreshold = 0.001f;
    float IndicatorDelay = 0.3f;

    /// As published by the user's own client.
    double GetCurrentSpeaktime() const;
    bool IsMuted() const;
    bool IsSpeaking() const;
    double SpeakTime() const;
    /// The speaking level: the mean of the latest amplitudes.
    float Level() const { return _avarageVolume; }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    Task<> _setUp();
    void _onPlayerJoined(voip::VoicePlayerState& state);
    void _updateLabel();
    void _publish();
    void _report();
    void _startMute();
    void _stopMute();
    void _runStopwatch(bool running);
    bool _isLocal() const;

    Ref<voip::VoiceSession> _comms;
    Ref<PhotonPlayer> _player;
    Ref<voip::VoicePlayerState> _state;
    bool _isSpeaking = false;
    relay::Properties speakTimeProperty{{"SPKT", 0}};
    std::string _playerId;
    bool _cachedMuted = false;
    bool _hasState = false, _hasPlayback = false;
    int _previousSpeakTime = 0;
    Ref<relay::View> _pv;
    std::array<float, 15> _volumes{};
    size_t _curVolumeIndex = 0;
    float _avarageVolume = 0;
    // The stopwatch.
    double _spoken = 0;
    std::optional<double> _runningSince;
};

/// "Speak time 01:35": minutes of the hour and seconds.
std::string SpeakTimeLabel(int seconds);

}  // namespace atrium::voice

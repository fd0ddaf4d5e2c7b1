#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/audio/AudioSource.h"
#include "platform/voip/JitterBuffer.h"
#include "platform/voip/MicrophoneCapture.h"
#include "platform/voip/VoiceProcessor.h"

namespace atrium::voip {

class VoiceBroadcastTrigger;
class VoiceReceiptTrigger;
class VoiceTransport;
class VoiceEncoder;

/// What the session knows of one person's voice.
class VoicePlayerState : public Object {
public:
    const std::string& Name() const { return _name; }
    bool IsLocal() const { return _isLocal; }
    /// The level of the latest frame, from 0 to 1.
    float Amplitude() const { return _amplitude; }
    bool IsSpeaking() const { return _speaking; }
    /// The node that plays this voice, "Player <name> voice comms"; empty for the local player.
    Ref<audio::AudioSource> Playback() const { return _playback; }
    /// The tracked player, while there is one.
    IVoicePlayer* Tracked() const { return _trackedBy ? _tracked : nullptr; }
    /// The share of frames that never arrived, from 0 to 1; none before two frames have come.
    std::optional<float> PacketLoss() const;
    /// Whether its voice reaches this client: for the local player, whether the transport is up.
    bool IsConnected() const;
    /// The rooms this player listens to. Only known for the local player: others do not publish theirs.
    const std::set<std::string>& Rooms() const { return _rooms; }
    /// The rooms this player speaks into now: those of its latest frame while it speaks.
    const std::set<std::string>& SpeakingChannels() const { return _speakingChannels; }

private:
    friend class VoiceSession;

    std::string _name;
    bool _isLocal = false;
    float _amplitude = 0;
    bool _speaking = false;
    double _lastHeard = -1;
    int64_t _firstSequence = -1, _lastSequence = -1, _received = 0;
    std::set<std::string> _rooms, _speakingChannels;
    IVoicePlayer* _tracked = nullptr;
    Ref<scene::Component> _trackedBy;
    Ref<audio::AudioSource> _playback;
    std::unique_ptr<JitterBuffer> _buffer;
};

/// The local end of the voice chat: the microphone's way out through the broadcast triggers and the voices that
/// come in through the receipt triggers, each played from its speaker's place. Its node gets a child per voice.
class VoiceSession : public scene::Component {
public:
    static Ref<VoiceSession>& Current();

    VoiceQuality quality = VoiceQuality::Medium;
    FrameSize frameSize = FrameSize::Medium;
    VadSensitivity sensitivity = VadSensitivity::Low;
    /// An empty name is the default device.
    std::string microphoneName;
    bool isMuted = false;
    /// Nobody is heard.
    bool isDeafened = false;
    /// How far away a voice is still heard, until a player's playback is given another.
    float hearingDistance = 50;
    /// Gives a new voice's playback node what it carries besides its source.
    std::function<void(scene::Node& playback)> playbackPrefab;

    /// Raised with the new name, and when the session first has one.
    Event<const std::string&> OnLocalNameChanged;
    Event<VoicePlayerState&> OnPlayerJoined;
    Event<VoicePlayerState&> OnPlayerLeft;
    /// Each cleaned frame of the microphone: samples, channels, rate. Muting does not stop it.
    Event<std::span<const float>, int, int> OnRecordedFrame;
    /// Voice activity of the local user.
    Event<> OnSpeechStarted, OnSpeechStopped;

    /// A name of its own, made when the session is created.
    const std::string& LocalName() const { return _localName; }
    void SetLocalName(std::string name);

    // Tokens: a trigger that names any works only while the session holds one of them.
    const std::set<std::string>& Tokens() const { return _tokens; }
    bool HasToken(const std::string& token) const { return _tokens.contains(token); }
    void AddToken(const std::string& token) { _tokens.insert(token); }
    void RemoveToken(const std::string& token) { _tokens.erase(token); }
    bool ContainsAnyToken(const std::vector<std::string>& tokens) const;

    /// The one on this node or above, when not set.
    Ref<MicrophoneCapture> capture;
    Ref<MicrophoneCapture> Capture() const;
    /// Starts the capture over from nothing: a new reader, and the frames in progress dropped.
    void ResetMicrophoneCapture();
    /// Whether the local user is sending speech now.
    bool IsTransmitting() const { return _transmitting; }
    /// The rooms that the local user speaks into and hears now.
    const std::set<std::string>& SpeakingInto() const { return _speakingInto; }
    const std::set<std::string>& Hearing() const { return _hearing; }

    // Players: the session places their voices where they are.
    void TrackPlayer(IVoicePlayer& player);
    void StopTracking(IVoicePlayer& player);
    Ref<VoicePlayerState> FindPlayer(const std::string& name) const;
    Ref<VoicePlayerState> LocalPlayer() const { return FindPlayer(_localName); }
    std::vector<Ref<VoicePlayerState>> Players() const;
    /// Whether a collider belongs to the local player's tracked object.
    bool IsLocalVoice(const scene::Node& node) const;
    /// The nodes of the local player's tracked objects, at or below which a collider belongs to them: found once for
    /// a look at many colliders.
    void LocalVoiceNodes(std::vector<const scene::Node*>& nodes) const;

    /// From the transport: one packet of a voice.
    void Receive(const std::string& speaker, int32_t sequence, const std::vector<std::string>& rooms, Bytes packet);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    VoicePlayerState& _state(const std::string& name, bool isLocal);
    void _drop(const std::string& name);
    void _makePlayback(VoicePlayerState& state);
    void _capture();
    void _sendFrame(std::span<float> frame, bool speech);
    void _gatherRooms();
    void _onPlayed(std::span<const float> stereo);

    std::string _localName;
    std::set<std::string> _tokens;
    std::map<std::string, std::unique_ptr<VoicePlayerState>> _players;
    std::set<std::string> _speakingInto, _hearing;
    /// The triggers' names of this frame, kept to spare the heap.
    std::vector<const std::string*> _speakingNames, _hearingNames;

    std::unique_ptr<VoiceProcessor> _processor;
    std::unique_ptr<VoiceEncoder> _encoder;
    VoiceQuality _encoderQuality = VoiceQuality::Medium;
    std::vector<float> _pending;
    int32_t _sequence = 0;
    int _hangover = 0;
    bool _speaking = false;
    bool _transmitting = false;
};

}  // namespace atrium::voip

#pragma once

#include "platform/scene/Component.h"

namespace atrium::audio {
class AudioClip;
class AudioSource;
}  // namespace atrium::audio
namespace atrium::video {
class Loudspeaker;
class RadioPlayer;
}  // namespace atrium::video

namespace atrium::room_tools {

class MusicStationController;

/// A speaker of the room that replays the station's stream at the station's volume, heard only in a band in front of
/// it when it is directional. It looks for the station once a second, and gives up after ten tries.
class DirectionalAudioSource : public scene::Component {
public:
    static constexpr int kMostAttempts = 10;

    bool isDirectional = true;
    /// Along the speaker's forward axis, in metres.
    float behindDistance = 0, forwardDistance = 4.8f;

    float Directionality() const { return _directionality; }
    Ref<MusicStationController> Station() const { return _station; }
    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void _configureSpeaker();

    Ref<audio::AudioSource> _source;
    Ref<video::Loudspeaker> _speaker;
    Ref<scene::Node> _listener;
    Ref<MusicStationController> _station;
    Vec3 _speakerDirection, _speakerPosition;
    float _directionality = 0;
    int _counter = 0;
};

/// Hands the newest buffer of sound that the audio source on its node reads for the speakers to the frame loop:
/// the buffer and its channel count are the app's, whichever store took them last.
class AudioStore : public scene::Component {
public:
    /// The newest buffer, interleaved.
    static std::vector<float>& AudioData();
    static int& Channels();
    /// Once a frame in which a buffer was handed over, with the newest.
    static Event<const std::vector<float>&, int>& OnAudioReceived();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void _filter(std::span<const float> samples, int channels);

    Ref<audio::AudioSource> _source;
    bool _updated = false;
};

/// Starts a streamed clip of its own when a radio player starts. The clip reads no samples, so it plays silence.
class CloneAudioSource : public scene::Component {
public:
    Ref<video::RadioPlayer> player;

    const std::shared_ptr<audio::AudioClip>& Clip() const { return _clip; }
    /// The reader of the clone's clip.
    static void OnRead(std::span<float> samples);
    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void _onAudioStarted();
    void _onAudioReceived(const std::vector<float>& data, int channels);

    Ref<audio::AudioSource> _target;
    std::shared_ptr<audio::AudioClip> _clip;
    std::vector<float> _samples;
    bool _hasStarted = false;
};

}  // namespace atrium::room_tools

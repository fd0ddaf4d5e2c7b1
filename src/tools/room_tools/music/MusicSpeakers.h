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

/// Hands the newest sound of the audio source on its node to the frame loop: the output keeps what each source
/// played last (`AudioSource::ReadRecentSamples`), and this reads it once a frame while the source plays.
class AudioStore : public scene::Component {
public:
    static constexpr size_t kFrames = 1024;

    /// For each buffer handed over: the samples, and the channel count.
    Event<const std::vector<float>&, int> OnAudioReceived;

    const std::vector<float>& AudioData() const { return _data; }
    int Channels() const { return 1; }

private:
    void OnUpdate() override;

    Ref<audio::AudioSource> _source;
    std::vector<float> _data = std::vector<float>(kFrames);
};

/// Starts a streamed clip of its own when a radio player starts. The clip reads no samples, so it plays silence.
class CloneAudioSource : public scene::Component {
public:
    Ref<video::RadioPlayer> player;
    Ref<AudioStore> store;

    const std::shared_ptr<audio::AudioClip>& Clip() const { return _clip; }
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

#pragma once

#include <array>
#include <mutex>

#include "platform/audio/AudioSource.h"
#include "platform/base/Bytes.h"
#include "platform/scene/Component.h"

namespace atrium::voice {

/// Conversions of raw sound.
struct AudioConvert {
    /// Little-endian 16-bit samples, times 2^-15.
    static std::vector<float> Convert16BitToFloat(ByteView bytes);
    /// Every byte over 127.
    static std::vector<float> Convert8BitByteArrayToAudioClipData(ByteView bytes, size_t offset, size_t size);
    /// `size` / 2 little-endian 16-bit samples from `offset`, each over 32767.
    static std::vector<float> Convert16BitByteArrayToAudioClipData(ByteView bytes, size_t offset, size_t size);
};

/// The prototype's client of a stream of speech: its events, and the voice packets that it passes on. The
/// connection itself needs the stream's server, which this app does not have: `OnPacket` takes what it would
/// deliver.
class MicrophoneStreamSocket : public scene::Component {
public:
    /// The server's address; from the setting "speechStreamServer".
    std::string ioServer;
    Event<const std::string&> onLog;
    /// Little-endian 16-bit PCM at 16 kHz, mono.
    Event<ByteView> onVoiceData;

    /// A non-empty address replaces the setting's.
    void Init(const std::string& address);
    void OnConnect();
    void OnDisconnect();
    void OnError(const std::string& message);
    void OnServerSetup(const std::string& message);
    void OnPing(const std::string& message);
    void OnWelcome(const std::string& message);
    /// A "stream-speech-spread" packet: its first attachment is a WAV file, whose sound goes on. A packet without
    /// one, or one shorter than the WAV header, is dropped.
    void OnVoicePacket(const std::vector<Bytes>& attachments);

private:
    void OnCreate() override;
};

/// Plays the stream's speech through a ring of one second, from the audio thread.
class MicrophoneStreamPlayback : public scene::Component {
public:
    static constexpr int SampleRate = 16000;
    static constexpr int bufferSize = 16000;

    void OnVoiceData(ByteView bytes);
    /// Fills `samples` with the oldest unread sound, then silence.
    void Read(std::span<float> samples);
    int Unread() const;

private:
    void OnStart() override;
    void _createClip();

    Ref<audio::AudioSource> _audioSource;
    std::shared_ptr<audio::AudioClip> _audioClip;
    /// Shared with the audio thread.
    mutable std::mutex _lock;
    std::array<float, bufferSize> _buffer{};
    int64_t _dataReceived = 0;
    int64_t _dataPosition = 0;
    int _playbackBuffer = 0;
};

}  // namespace atrium::voice

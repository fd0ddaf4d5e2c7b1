#pragma once

#include <array>
#include <mutex>

#include "platform/audio/AudioSource.h"
#include "platform/base/Bytes.h"
#include "platform/base/Task.h"
#include "platform/net/EventSocket.h"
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

/// A client of the stream server: its connection, and its events in the log and `onLog`. The server's address is
/// the setting "speechStreamServer"; without one, it stays quiet. Before connecting, it asks the service that the
/// setting "publicIpService" names for this device's public address.
class SocketIO : public scene::Component {
public:
    std::string ioServer;
    net::EventSocket::LogLevel logLevel = net::EventSocket::LogLevel::Error;
    Event<const std::string&> onLog;
    /// Little-endian 16-bit PCM at 16 kHz, mono.
    Event<ByteView> onVoiceData;

    /// A non-empty address replaces the setting's.
    void Init(const std::string& address);
    bool IsConnected() const;
    const std::string& PublicIp() const { return _publicIp; }

protected:
    /// Finds the public address, then connects.
    virtual Task<> StartRoutine();
    virtual void OnConnect();
    virtual void OnDisconnect(const std::string& reason);
    virtual void OnError(const std::string& message);
    virtual void OnServerSetup(const net::EventPacket& packet);
    virtual void OnPing(const net::EventPacket& packet);
    virtual void OnWelcome(const net::EventPacket& packet);

    std::unique_ptr<net::EventSocket> _manager;
    std::string _publicIp;

private:
    void OnCreate() override;
    void OnStart() override;
};

/// The prototype's receiver of speech: joins the server's rooms once connected, and passes the sound of every voice
/// packet on.
class MicrophoneStreamSocket : public SocketIO {
public:
    /// A "stream-speech-spread" packet: its first attachment is a WAV file, whose sound goes on. A packet without
    /// one, or one shorter than the WAV header, is dropped.
    void OnVoicePacket(const net::EventPacket& packet);

protected:
    Task<> StartRoutine() override;
    void OnConnect() override;
};

/// Plays the stream's speech through a ring of one second, from the audio thread.
class MicrophoneStreamPlayback : public scene::Component {
public:
    static constexpr int SampleRate = 16000;
    static constexpr int SourceChannels = 1;
    static constexpr int optimalRate = 16000;
    static constexpr int bufferSize = 16000;

    void OnVoiceData(ByteView bytes);
    /// Plays the samples as a clip of their own, unless the source is playing.
    void OnVoiceSamples(std::span<const float> samples);
    /// Fills `samples` with the oldest unread sound, then silence.
    void Read(std::span<float> samples);
    int Unread() const;

private:
    void OnStart() override;
    void _createClip();

    Ref<audio::AudioSource> _audioSource;
    Ref<MicrophoneStreamSocket> _ioSocket;
    std::shared_ptr<audio::AudioClip> _audioClip;
    /// Shared with the audio thread.
    mutable std::mutex _lock;
    std::array<float, bufferSize> _buffer{};
    int64_t _dataReceived = 0;
    int64_t _dataPosition = 0;
    int _playbackBuffer = 0;
};

}  // namespace atrium::voice

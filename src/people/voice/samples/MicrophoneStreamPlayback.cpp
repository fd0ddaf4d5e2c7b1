#include "people/voice/samples/MicrophoneStreamPlayback.h"

#include "platform/base/Settings.h"

namespace atrium::voice {

namespace {

constexpr size_t kWavHeader = 44;

int16_t SampleAt(ByteView bytes, size_t at) {
    return int16_t(uint16_t(bytes[at]) | uint16_t(bytes[at + 1]) << 8);
}

}  // namespace

std::vector<float> AudioConvert::Convert16BitToFloat(ByteView bytes) {
    std::vector<float> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(SampleAt(bytes, 2 * i)) / 32768;
    return samples;
}

std::vector<float> AudioConvert::Convert8BitByteArrayToAudioClipData(ByteView bytes, size_t, size_t) {
    std::vector<float> samples(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) samples[i] = float(bytes[i]) / 127;
    return samples;
}

std::vector<float> AudioConvert::Convert16BitByteArrayToAudioClipData(ByteView bytes, size_t offset, size_t size) {
    std::vector<float> samples;
    if (offset >= bytes.size()) return samples;
    size = std::min(size, bytes.size() - offset);
    samples.resize(size / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(SampleAt(bytes, offset + 2 * i)) / 32767;
    return samples;
}

void MicrophoneStreamSocket::OnCreate() {
    if (ioServer.empty()) ioServer = Setting("speechStreamServer");
}

void MicrophoneStreamSocket::Init(const std::string& address) {
    if (!address.empty()) ioServer = address;
}

void MicrophoneStreamSocket::OnConnect() {
    Log::Info("Connect");
}

void MicrophoneStreamSocket::OnDisconnect() {
    Log::Info("Disconnect");
}

void MicrophoneStreamSocket::OnError(const std::string& message) {
    Log::Error("Error: {}", message);
    onLog(message);
}

void MicrophoneStreamSocket::OnServerSetup(const std::string& message) {
    Log::Info("{}", message);
    onLog(message);
}

void MicrophoneStreamSocket::OnPing(const std::string& message) {
    Log::Info("{}", message);
    onLog(message);
}

void MicrophoneStreamSocket::OnWelcome(const std::string& message) {
    onLog(message);
}

void MicrophoneStreamSocket::OnVoicePacket(const std::vector<Bytes>& attachments) {
    // A packet without its file, or with less than the file's header, carries no sound.
    if (attachments.empty() || attachments[0].size() < kWavHeader) return;
    onVoiceData(ByteView(attachments[0]).subspan(kWavHeader));
}

void MicrophoneStreamPlayback::OnStart() {
    _audioSource = Get<audio::AudioSource>();
    if (!_audioSource) _audioSource = GetNode().Add<audio::AudioSource>();
    if (auto socket = Get<MicrophoneStreamSocket>(); socket && socket->IsEnabled()) {
        socket->onVoiceData.Add(this, &MicrophoneStreamPlayback::OnVoiceData);
    }
    _createClip();
}

void MicrophoneStreamPlayback::_createClip() {
    _audioSource->Stop();
    Ref<MicrophoneStreamPlayback> self = this;
    _audioClip = audio::AudioClip::FromStream(
        "StreamingAudio",
        [self](std::span<float> samples) {
            if (self) self->Read(samples);
        },
        SampleRate);
    _audioSource->clip = _audioClip;
    _audioSource->loop = true;
    _audioSource->Play();
}

void MicrophoneStreamPlayback::OnVoiceData(ByteView bytes) {
    std::lock_guard lock(_lock);
    // A trailing odd byte is half a sample, and is dropped.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        _buffer[size_t(_dataReceived % bufferSize)] = float(SampleAt(bytes, at)) / 32767;
        ++_dataReceived;
        if (_playbackBuffer == bufferSize) {
            // The ring is full: the oldest unread sample gives way.
            ++_dataPosition;
        } else {
            ++_playbackBuffer;
        }
    }
}

void MicrophoneStreamPlayback::Read(std::span<float> samples) {
    std::lock_guard lock(_lock);
    for (float& sample : samples) {
        if (_playbackBuffer > 0) {
            sample = _buffer[size_t(_dataPosition % bufferSize)];
            ++_dataPosition;
            --_playbackBuffer;
        } else {
            sample = 0;
        }
    }
}

int MicrophoneStreamPlayback::Unread() const {
    std::lock_guard lock(_lock);
    return _playbackBuffer;
}

}  // namespace atrium::voice

/*
 * Receives speech from a stream server and plays it through a ring of samples. SocketIO asks a web
 * service for the public address and then opens the connection; MicrophoneStreamSocket adds the
 * voice event, cuts off the WAV header and raises `onVoiceData`. MicrophoneStreamPlayback writes
 * those samples into its ring, and the stream clip empties it through Read on the audio thread, so
 * `_lock` guards the ring and its counters. Without a server or a public address no socket is
 * made, and the playback sounds silence.
 */
#include "people/voice/samples/MicrophoneStreamPlayback.h"

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/net/Http.h"

namespace atrium::voice {

namespace {

constexpr size_t kWavHeader = 44;

// Low byte first; the shift binds before the or, and the signed cast restores the sign: the bytes
// 00 80 make 0x8000, which is -32768. The caller guarantees that `at + 1` is inside the view.
int16_t SampleAt(ByteView bytes, size_t at) {
    return int16_t(uint16_t(bytes[at]) | uint16_t(bytes[at + 1]) << 8);
}

}  // namespace

std::vector<float> AudioConvert::Convert16BitToFloat(ByteView bytes) {
    std::vector<float> samples(bytes.size() / 2);
    // Dividing by 32768 maps the lowest sample, -32768, to exactly -1 and keeps the highest just
    // below 1. An odd last byte was dropped by the halved size.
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
    // Tested before the subtraction below, which would wrap round for an offset past the end. The
    // size is then cut to what is left: of 10 bytes, offset 4 and size 100 leave 6 bytes, or 3
    // samples.
    if (offset >= bytes.size()) return samples;
    size = std::min(size, bytes.size() - offset);
    samples.resize(size / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(SampleAt(bytes, offset + 2 * i)) / 32767;
    return samples;
}

void SocketIO::OnCreate() {
    if (ioServer.empty()) ioServer = Setting("speechStreamServer");
}

void SocketIO::Init(const std::string& address) {
    // Counts only until StartRoutine builds the socket from `ioServer`; a later address does not
    // move an existing connection.
    if (!address.empty()) ioServer = address;
}

bool SocketIO::IsConnected() const {
    return _manager && _manager->IsConnected();
}

void SocketIO::OnStart() {
    // A developer sets a server to try the prototype; otherwise it stands by.
    if (!ioServer.empty()) Run(StartRoutine());
}

Task<> SocketIO::StartRoutine() {
    const std::string service = Setting("publicIpService");
    if (service.empty()) {
        Log::Error("No public address: the setting \"publicIpService\" is empty");
        co_return;
    }
    net::Response answer = co_await net::Send({.url = service, .timeoutSeconds = 10});
    if (!answer.IsSuccess()) {
        Log::Error("No public address from {}: {}", service, answer.Error());
        co_return;
    }
    std::string ip = answer.body.substr(0, std::min<size_t>(answer.body.size(), 64));
    while (!ip.empty() && (ip.back() == '\r' || ip.back() == '\n')) ip.pop_back();
    if (ip.empty()) {
        Log::Error("No public address from {}: the answer is empty", service);
        co_return;
    }
    // Stored before the socket opens, because MicrophoneStreamSocket::OnConnect sends it to join a
    // room.
    _publicIp = std::move(ip);

    _manager = std::make_unique<net::EventSocket>(ioServer, net::EventSocket::Options{.logLevel = logLevel});
    // The handlers are virtual, so these pointers reach the overrides of a derived class. They are
    // added before Open, so that the first events already find them.
    _manager->OnConnected.Add(this, &SocketIO::OnConnect);
    _manager->OnDisconnected.Add(this, &SocketIO::OnDisconnect);
    _manager->OnError.Add(this, &SocketIO::OnError);
    _manager->On("welcome").Add(this, &SocketIO::OnWelcome);
    _manager->On("server_setup").Add(this, &SocketIO::OnServerSetup);
    _manager->On("Pingu").Add(this, &SocketIO::OnPing);
    _manager->On("OnMessage").Add(this, &SocketIO::OnWelcome);
    _manager->Open();
}

void SocketIO::OnConnect() {
    Log::Info("Connect");
}

void SocketIO::OnDisconnect(const std::string&) {
    Log::Info("Disconnect");
}

void SocketIO::OnError(const std::string& message) {
    Log::Error("Error: {}", message);
    onLog(message);
}

void SocketIO::OnServerSetup(const net::EventPacket& packet) {
    if (const std::string* text = packet.FirstText()) {
        Log::Info("{}", *text);
        onLog(*text);
    }
}

void SocketIO::OnPing(const net::EventPacket& packet) {
    if (const std::string* text = packet.FirstText()) {
        Log::Info("{}", *text);
        onLog(*text);
    }
}

void SocketIO::OnWelcome(const net::EventPacket& packet) {
    if (const std::string* text = packet.FirstText()) onLog(*text);
}

Task<> MicrophoneStreamSocket::StartRoutine() {
    co_await SocketIO::StartRoutine();
    // The base routine creates `_manager`, and returns without one when it finds no public
    // address.
    if (_manager) _manager->On("stream-speech-spread").Add(this, &MicrophoneStreamSocket::OnVoicePacket);
}

void MicrophoneStreamSocket::OnConnect() {
    SocketIO::OnConnect();
    _manager->Emit("create", {"general"});
    _manager->Emit("join-private", {_publicIp});
    _manager->Emit("Hello from MiniClient");
}

void MicrophoneStreamSocket::OnVoicePacket(const net::EventPacket& packet) {
    // A packet without its file, or with less than the file's header, carries no sound.
    if (packet.attachments.empty() || packet.attachments[0].size() < kWavHeader) return;
    // A view into the packet, not a copy; OnVoiceData reads its samples out during the call. A
    // packet of exactly 44 bytes passes on an empty view.
    onVoiceData(ByteView(packet.attachments[0]).subspan(kWavHeader));
}

void MicrophoneStreamPlayback::OnStart() {
    _audioSource = Get<audio::AudioSource>();
    if (!_audioSource) _audioSource = GetNode().Add<audio::AudioSource>();
    _ioSocket = Get<MicrophoneStreamSocket>();
    // The socket has to be on the same node and enabled by now, or no packets reach the ring.
    if (_ioSocket && _ioSocket->IsEnabled()) _ioSocket->onVoiceData.Add(this, &MicrophoneStreamPlayback::OnVoiceData);
    _createClip();
}

void MicrophoneStreamPlayback::_createClip() {
    _audioSource->Stop();
    Ref<MicrophoneStreamPlayback> self = this;
    // Read fills up with silence when the ring is empty, so the clip can play from the start and
    // voice is heard once packets arrive.
    _audioClip = audio::AudioClip::FromStream(
        "StreamingAudio",
        [self](std::span<float> samples) {
            if (self) self->Read(samples);
        },
        SampleRate);
    _audioSource->clip = _audioClip;
    _audioSource->loop = true;
    _audioSource->pitch = 1;
    _audioSource->mute = false;
    _audioSource->Play();
}

// Puts a finished clip on the source in place of the stream clip, going round the ring and its
// lock.
void MicrophoneStreamPlayback::OnVoiceSamples(std::span<const float> samples) {
    // All of it: a clip of half the length would cut off the second half of the speech.
    _audioSource->clip =
        audio::AudioClip::FromSamples("VoiceData", {samples.begin(), samples.end()}, SampleRate, SourceChannels);
    if (!_audioSource->IsPlaying()) _audioSource->Play();
}

void MicrophoneStreamPlayback::OnVoiceData(ByteView bytes) {
    std::lock_guard lock(_lock);
    // A trailing odd byte is half a sample, and is dropped.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        // The counters run on without wrapping; only the index wraps. `_dataReceived -
        // _dataPosition` equals `_playbackBuffer` after each sample. If 16001 samples enter an
        // empty ring unread, the last overwrites slot 0, `_dataPosition` becomes 1 and 16000 stay
        // unread.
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
            // Moves only for samples really read, so sound that arrives after a gap is played from
            // its first sample.
            ++_dataPosition;
            --_playbackBuffer;
        } else {
            sample = 0;
        }
    }
}

int MicrophoneStreamPlayback::Unread() const {
    // The audio thread lowers the count in Read, hence the lock even for one number.
    std::lock_guard lock(_lock);
    return _playbackBuffer;
}

}  // namespace atrium::voice

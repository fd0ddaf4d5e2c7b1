#include "people/avatar/pose/AvatarModelObservable.h"

#include <algorithm>

#include "platform/relay/Client.h"
#include "platform/relay/View.h"

namespace atrium::avatar {

namespace {

constexpr size_t kMaxQueued = 120, kCatchUpFrom = 11, kCatchUpTo = 3;
/// A sender's pause, or a wild number, must not hold up the frames behind it.
constexpr int32_t kLongestFrameMs = 1000;

}  // namespace

void AvatarModelObservable::WriteStream(relay::StreamWriter& stream) {
    // The master also controls the view of an owner who is away.
    if (!_entity->isLocal) return;
    _isWriting = true;
    Bytes packet;
    Put(packet, _frames.empty() ? 0 : _packetTime);
    Put(packet, _sequence++);
    Put(packet, uint8_t(_frames.size()));
    for (const Frame& frame : _frames) {
        Put(packet, frame.durationMs);
        Put(packet, int64_t(frame.data.size()));
        packet.insert(packet.end(), frame.data.begin(), frame.data.end());
    }
    _frames.clear();
    stream.Write(packet);
}

void AvatarModelObservable::ReadStream(relay::StreamReader& stream, const relay::MessageInfo&) {
    if (_entity->isLocal) return;
    const auto packet = stream.Read<Bytes>();
    ByteView in = packet;
    // Frames play in the order of arrival, whatever the packet's time and number.
    Take<double>(in);
    Take<uint16_t>(in);
    std::vector<Frame> frames(Take<uint8_t>(in));
    for (Frame& frame : frames) {
        frame.durationMs = std::clamp(Take<int32_t>(in), 0, kLongestFrameMs);
        const auto length = Take<uint64_t>(in);
        if (length > in.size()) throw ValueError("A pose frame is longer than its packet");
        frame.data.assign(in.begin(), in.begin() + length);
        in = in.subspan(length);
    }
    if (_frames.size() > kMaxQueued) _frames.clear();
    std::ranges::move(frames, std::back_inserter(_frames));
}

void AvatarModelObservable::OnDisable() {
    _frames.clear();
    _hasPose = false;
}

void AvatarModelObservable::OnUpdate() {
    const relay::Client& client = relay::Client::Current();
    if (!_entity->isLocal) return _play(client.ServerTime());
    if (_isWriting && client.InRoom() && _frames.size() < kMaxQueued) return _sample(client.ServerTime());
    // The next stream starts afresh, perhaps on another server's clock.
    _isWriting = false;
    _lastFullUpdate.reset();
    _frames.clear();
}

void AvatarModelObservable::_sample(double time) {
    if (!_lastFullUpdate) {
        _lastFrameTime = time;
    } else if (time <= _lastFrameTime + updateRate) {
        return;
    }
    const bool isFull = !_lastFullUpdate || time > *_lastFullUpdate + fullUpdateThreshold;
    if (isFull) _lastFullUpdate = time;
    if (_frames.empty()) _packetTime = time;
    _frames.push_back({RoundToInt(float(time - _lastFrameTime) * 1000), {}});
    _entity->DataModel().Write(_frames.back().data, onChangeOnly && !isFull ? &_previous : nullptr);
    _previous = _entity->DataModel();
    _lastFrameTime = time;
}

void AvatarModelObservable::_play(double time) {
    const double playbackTime = time - playbackBufferMs / 1000.0;
    while (!_frames.empty() && (!_hasPose || playbackTime >= _lastFrameTime + _duration)) {
        const bool isFirst = !_hasPose;
        _previous = _next;
        _lastFrameTime += _duration;
        _decodeOldest();
        const bool isBehind = _frames.size() >= kCatchUpFrom;
        while (isBehind && _frames.size() > kCatchUpTo) _decodeOldest();
        if (isFirst || isBehind) {
            _previous = _next;
            _lastFrameTime = time;
        }
    }
    if (!_hasPose) return;
    const float t = _duration > 0 ? Clamp01(float((playbackTime - _lastFrameTime) / _duration)) : 1;
    _entity->Drive(AvatarDataModel::Interpolate(_previous, _next, t));
}

void AvatarModelObservable::_decodeOldest() {
    _duration = _frames.front().durationMs / 1000.0;
    _hasPose |= _next.Read(_frames.front().data);
    _frames.pop_front();
}

}  // namespace atrium::avatar

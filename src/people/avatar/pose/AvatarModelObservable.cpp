#include "people/avatar/pose/AvatarModelObservable.h"

#include <algorithm>
#include <bit>

#include "people/avatar/body/AvatarHandCollider.h"
#include "platform/base/Log.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"

namespace atrium::avatar {

namespace {

constexpr size_t kMaxQueued = 120, kCatchUpFrom = 11, kCatchUpTo = 3;
/// A sender's pause, or a wild number, must not hold up the frames behind it.
constexpr int32_t kLongestFrameMs = 1000;

Pose Blend(const JointPose& from, const JointPose& to, float t) {
    return {Lerp(from.Position, to.Position, t), Slerp(Normalized(from.Rotation), Normalized(to.Rotation), t)};
}

/// What a blend of two models changes as `t` runs: the rig, the body joints that both have, and each wrist that both
/// track. The rest of `result` must already be `to`, and so must each body joint that is the same in both, which is
/// left as it is.
void BlendMoving(const AvatarDataModel& from, const AvatarDataModel& to, float t, AvatarDataModel& result) {
    result.rig = Blend(from.rig, to.rig, t);
    for (size_t i = 0; i < to.body.size() && i < from.body.size(); ++i) {
        if (from.body[i].Position == to.body[i].Position && from.body[i].Rotation == to.body[i].Rotation) continue;
        result.body[i] = Blend(from.body[i], to.body[i], t);
        result.body[i].Updated = to.body[i].Updated;
    }
    const auto blendWrist = [t](const std::vector<JointPose>& from, bool fromTracked, const std::vector<JointPose>& to,
                                bool toTracked, std::vector<JointPose>& result) {
        if (fromTracked && toTracked && from.size() == to.size() && !to.empty()) result[0] = Blend(from[0], to[0], t);
    };
    blendWrist(from.handLeft, from.handLeftTracked, to.handLeft, to.handLeftTracked, result.handLeft);
    blendWrist(from.handRight, from.handRightTracked, to.handRight, to.handRightTracked, result.handRight);
}

/// Copies into `result` those joints of a hand that `unseen` names, and tells which of them were not there already.
/// The others must hold what `hand` does; all are copied when the lengths differ.
uint32_t CopyHand(const std::vector<JointPose>& hand, std::vector<JointPose>& result, uint32_t unseen) {
    if (result.size() != hand.size() || hand.size() > 32) {
        result.assign(hand.begin(), hand.end());
        return PoseChanges::kAll;
    }
    uint32_t changed = 0;
    for (uint32_t left = unseen & (hand.size() >= 32 ? ~0u : (1u << hand.size()) - 1); left; left &= left - 1) {
        const auto i = size_t(std::countr_zero(left));
        if (result[i].Position != hand[i].Position || result[i].Rotation != hand[i].Rotation) changed |= 1u << i;
        result[i] = hand[i];
    }
    return changed;
}

/// The joints of a hand that a frame just read into it may have changed: those it carried, and the wrist.
uint32_t DecodedJoints(const std::vector<JointPose>& hand) {
    if (hand.size() > 32) return PoseChanges::kAll;
    uint32_t decoded = 1;
    for (size_t i = 1; i < hand.size(); ++i) decoded |= uint32_t(hand[i].Updated) << i;
    return decoded;
}

/// `Interpolate`, telling which hand joints it changed. Of the hands, only the joints that `unseen` names are looked
/// at; the others must already hold what `to` does.
PoseChanges InterpolateChanges(const AvatarDataModel& from, const AvatarDataModel& to, float t, AvatarDataModel& result,
                               PoseChanges unseen = {}) {
    result.body.resize(to.body.size());
    std::ranges::copy(to.body, result.body.begin());
    PoseChanges changes;
    changes.handLeft = CopyHand(to.handLeft, result.handLeft, unseen.handLeft);
    changes.handRight = CopyHand(to.handRight, result.handRight, unseen.handRight);
    // A hand that starts or stops being tracked is shown or hidden as a whole.
    if (std::exchange(result.handLeftTracked, to.handLeftTracked) != to.handLeftTracked)
        changes.handLeft = PoseChanges::kAll;
    if (std::exchange(result.handRightTracked, to.handRightTracked) != to.handRightTracked)
        changes.handRight = PoseChanges::kAll;
    result.faceWeights.resize(to.faceWeights.size());
    std::ranges::copy(to.faceWeights, result.faceWeights.begin());
    BlendMoving(from, to, Clamp01(t), result);
    return changes;
}

/// Makes `start` the model that the next blend starts from. A blend reads of it only what it moves, and the sizes of
/// the hands, so that is all that is copied.
void KeepBlendStart(const AvatarDataModel& model, AvatarDataModel& start) {
    start.rig = model.rig;
    start.body.resize(model.body.size());
    std::ranges::copy(model.body, start.body.begin());
    start.handLeftTracked = model.handLeftTracked;
    start.handRightTracked = model.handRightTracked;
    for (auto [from, to] : {std::pair{&model.handLeft, &start.handLeft}, {&model.handRight, &start.handRight}}) {
        to->resize(from->size());
        if (!from->empty()) (*to)[0] = (*from)[0];
    }
}

}  // namespace

void AvatarModelObservable::Interpolate(const AvatarDataModel& from, const AvatarDataModel& to, float t,
                                        AvatarDataModel& result) {
    InterpolateChanges(from, to, t, result);
}

void AvatarModelObservable::FrameQueue::push_back(AvatarTransportPacketFrame&& frame) {
    // Those played already make room before the array grows.
    if (_head > 0 && _frames.size() == _frames.capacity()) {
        std::move(_frames.begin() + ptrdiff_t(_head), _frames.end(), _frames.begin());
        _frames.resize(_frames.size() - _head);
        _head = 0;
    }
    _frames.push_back(std::move(frame));
}

void AvatarModelObservable::FrameQueue::pop_front() {
    _frames[_head++].Dispose();
    if (_head == _frames.size()) clear();
}

void AvatarModelObservable::FrameQueue::clear() {
    _frames.clear();
    _head = 0;
}

void AvatarModelObservable::OnCreate() {
    for (AvatarDataModel* model : {&_previousModel, &_nextModel, &_interpolatedModel, &_receivedModel})
        *model = AvatarDataModel::Sized();
}

void AvatarModelObservable::OnEnable() {
    _entity = Get<AvatarEntity>();
    if (!_entity) _entity = GetNode().GetInParents<AvatarEntity>(scene::Search::All);
    _bodySync = GetNode().GetInChildren<AvatarBodySyncOculus>(scene::Search::All);
}

void AvatarModelObservable::OnDisable() {
    _playbackQueue.clear();
    _firstFrameReceived = false;
    _blendDriven = _skeletonFollows = false;
    _unseenJoints = {};
}

bool AvatarModelObservable::_isSender() const {
    return _entity && (_isWriting || _entity->AvatarType == AvatarTypeEnum::Dummy);
}

void AvatarModelObservable::WriteStream(relay::StreamWriter& stream) {
    // The master also controls the view of an owner who is away; only the owner's own avatar sends.
    if (!_entity || _entity->AvatarType != AvatarTypeEnum::Local) return;
    _isWriting = true;
    _packet.sequence = _sendSequence++;
    const ByteView bytes = _packet.Write();
    _sent.EditBytes().assign(bytes.begin(), bytes.end());
    stream.Write(_sent);
    _packet.Dispose();
}

void AvatarModelObservable::ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) {
    if (!_entity || _entity->AvatarType == AvatarTypeEnum::Local) return;
    if (_bodySync && _bodySync->IsEnabled()) _bodySync->SetEnabled(false);
    _isWriting = false;
    auto bytes = std::make_shared<const Bytes>(stream.Read<Bytes>());
    if (!AvatarTransportPacket::Read(std::move(bytes), _received))
        throw ValueError("A pose packet is cut short or its frames do not fit it");
    if (_playbackQueue.size() > kMaxQueued) _playbackQueue.clear();
    for (AvatarTransportPacketFrame& frame : _received.Frames) _playbackQueue.push_back(std::move(frame));
    const int frameCount = _received.frameCount;
    _received.Frames.clear();
    if (debugTiming) {
        const double now = relay::Client::Current().ServerTime();
        Log::Info("[AvatarSync] RX frames={0} q={1}{2}", frameCount, _playbackQueue.size(),
                  fmt::format(" arrivalGap={0:.0f}ms latency={1:.0f}ms", (now - _lastReceiveTime) * 1000,
                              (now - info.sendTime) * 1000));
        _lastReceiveTime = now;
    }
}

void AvatarModelObservable::OnUpdate() {
    if (!_entity) return;
    const relay::Client& client = relay::Client::Current();
    const double time = client.ServerTime();
    if (_entity->AvatarType == AvatarTypeEnum::Dummy) {
        _sample(time);
        return _loopThroughCodec();
    }
    if (!_isWriting) return _play(time);
    if (client.InRoom() && _packet.Frames.size() < kMaxQueued) return _sample(time);
    // The next stream starts afresh, perhaps on another server's clock.
    _isWriting = false;
    _lastFullUpdate.reset();
    _lastFrameTime = 0;
    _packet.Dispose();
}

void AvatarModelObservable::_sample(double time) {
    if (_lastFrameTime != 0 && time <= _lastFrameTime + updateRate) return;
    AvatarDataModel& sample = _sampled;
    sample = _entity->avatarDataModel;
    // The first sample is whole, so that a stream never starts with a delta against nothing.
    const bool isFull = !_lastFullUpdate || time > *_lastFullUpdate + fullUpdateThreshold;
    if (isFull) _lastFullUpdate = time;
    if (_packet.Frames.empty()) {
        _packet.deltaData = _previousSample;
        _packet.packetTime = _lastPacketTime = time;
        if (_lastFrameTime == 0) _lastFrameTime = time;
    }
    const int32_t duration = RoundToInt(float((time - _lastFrameTime) * 1000));
    _packet.Queue(sample, duration, !isFull && onChangeOnly);
    std::swap(_previousSample, sample);
    _lastFrameTime = time;
}

void AvatarModelObservable::_loopThroughCodec() {
    if (_packet.Frames.size() < 2) return;
    const ByteView written = _packet.Write();
    const auto packet = AvatarTransportPacket::Read(std::make_shared<const Bytes>(written.begin(), written.end()));
    _packet.Dispose();
    if (!packet) return;
    for (const AvatarTransportPacketFrame& frame : packet->Frames) {
        if (frame.Read(_receivedModel)) _entity->DrivePose(_receivedModel);
    }
}

void AvatarModelObservable::_takeOldest() {
    AvatarTransportPacketFrame& frame = _playbackQueue.front();
    _currentFrameDuration = float(std::clamp(frame.frameDurationMs, 0, kLongestFrameMs)) / 1000;
    _blendDriven = false;
    const bool read = frame.Read(_nextModel);
    // A hand that the frame tracks was decoded just now, so the look at its joints costs no reads from memory; one
    // that it does not track was left as it was.
    if (read && _nextModel.handLeftTracked) _unseenJoints.handLeft |= DecodedJoints(_nextModel.handLeft);
    if (read && _nextModel.handRightTracked) _unseenJoints.handRight |= DecodedJoints(_nextModel.handRight);
    if (read && !_firstFrameReceived) {
        _firstFrameReceived = true;
        KeepBlendStart(_nextModel, _previousModel);
        _lastFrameTime = _now;
        _nextFrameTimestamp = _now + _currentFrameDuration;
    }
    frame.Dispose();
    _playbackQueue.pop_front();
}

void AvatarModelObservable::_play(double time) {
    const double playbackTime = time - playbackBufferMs / 1000.0;
    int advanced = 0;
    bool overflowed = false;
    _now = time;
    while (!_playbackQueue.empty() && (!_firstFrameReceived || playbackTime >= _nextFrameTimestamp)) {
        const bool wasReceived = _firstFrameReceived;
        if (wasReceived) KeepBlendStart(_nextModel, _previousModel);
        _takeOldest();
        if (wasReceived) {
            _lastFrameTime = _nextFrameTimestamp;
            _nextFrameTimestamp += _currentFrameDuration;
        }
        ++advanced;
        if (_playbackQueue.size() >= kCatchUpFrom) {
            while (_playbackQueue.size() > kCatchUpTo) _takeOldest();
            KeepBlendStart(_nextModel, _previousModel);
            _lastFrameTime = time;
            _nextFrameTimestamp = time + _currentFrameDuration;
            overflowed = true;
        }
    }
    float t = 0;
    if (_firstFrameReceived) {
        t = _currentFrameDuration > 0 ? Clamp01(float((playbackTime - _lastFrameTime) / _currentFrameDuration)) : 1;
        // Between two frames only the blend moves: the fingers and the face stay as the last frame put them. A new
        // frame drives only the hand joints that it moved, once the skeleton has what the blend held before.
        if (_blendDriven) {
            BlendMoving(_previousModel, _nextModel, t, _interpolatedModel);
            _entity->DrivePose(_interpolatedModel, {.handLeft = 0, .handRight = 0, .onlyBlendMoved = true});
        } else {
            PoseChanges changes = InterpolateChanges(_previousModel, _nextModel, t, _interpolatedModel,
                                                     std::exchange(_unseenJoints, {0, 0}));
            if (!_skeletonFollows) changes = {};
            _entity->DrivePose(_interpolatedModel, changes);
            _blendDriven = _skeletonFollows = true;
        }
    }
    if (debugTiming && relay::Client::Current().InRoom()) {
        std::string line = fmt::format("[AvatarSync] t={0:.2f} q={1} adv={2}", t, _playbackQueue.size(), advanced);
        line += fmt::format(" dur={0:.0f}ms lag={1:.0f}ms", _currentFrameDuration * 1000,
                            (playbackTime - _nextFrameTimestamp) * 1000);
        line += fmt::format(" dtPhoton={0:.1f}ms dtRender={1:.1f}ms", (time - _previousTime) * 1000, 0.0);
        if (advanced >= 2) line += "  <SNAP>";
        if (overflowed) line += "  <OVERFLOW>";
        if (advanced == 0 && _playbackQueue.empty()) line += "  <STARVED>";
        Log::Info("{}", line);
    }
    _previousTime = time;
}

}  // namespace atrium::avatar

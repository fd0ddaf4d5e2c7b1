#include "people/avatar/pose/AvatarModelObservable.h"

#include <algorithm>
#include <bit>
#include <tuple>

#include "people/avatar/body/AvatarHandCollider.h"
#include "people/avatar/lod/AvatarLodController.h"
#include "platform/base/Log.h"
#include "platform/base/Memory.h"
#include "platform/base/Time.h"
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

using BlendStart = AvatarModelObservable::BlendStart;
using BlendMove = AvatarModelObservable::BlendMove;
using BlendMoves = AvatarModelObservable::BlendMoves;

bool SamePose(const JointPose& a, const JointPose& b) {
    return a.Position == b.Position && a.Rotation == b.Rotation;
}

/// The parts that a blend from `start` to `to` moves: the rig, the body joints that both have and that differ, and
/// each wrist that both track, where it differs.
void PlanBlend(const BlendStart& start, const AvatarDataModel& to, BlendMoves& plan) {
    plan.count = 0;
    const auto add = [&](const JointPose& from, const JointPose& to, int8_t part) {
        plan.moves[plan.count++] = {from, to, part};
    };
    add(start.rig, to.rig, int8_t(BlendMove::Part::Rig));
    for (size_t i = 0; i < start.bodyCount && i < to.body.size(); ++i) {
        if (!SamePose(start.body[i], to.body[i])) add(start.body[i], to.body[i], int8_t(i));
    }
    for (auto [side, hand, tracked, part] :
         {std::tuple{xr::Side::Left, &to.handLeft, to.handLeftTracked, BlendMove::Part::LeftWrist},
          {xr::Side::Right, &to.handRight, to.handRightTracked, BlendMove::Part::RightWrist}}) {
        if (!start.tracked[side] || !tracked || start.handSize[side] != hand->size() || hand->empty()) continue;
        if (!SamePose(start.wrist[side], (*hand)[0])) add(start.wrist[side], (*hand)[0], int8_t(part));
    }
}

/// Puts the blend of the planned parts into `result`, and tells which body joints and wrists it moved. The rest of
/// `result` must already be the blend's end.
PoseChanges BlendMoving(const BlendMoves& plan, float t, AvatarDataModel& result) {
    PoseChanges moved{.handLeft = 0, .handRight = 0, .onlyBlendMoved = true, .body = 0};
    for (size_t k = 0; k < plan.count; ++k) {
        const BlendMove& move = plan.moves[k];
        JointPose blended = Blend(move.from, move.to, t);
        if (move.part >= 0) {
            blended.Updated = move.to.Updated;
            JointPose& joint = result.body[size_t(move.part)];
            if (!SamePose(blended, joint)) moved.body |= 1u << move.part;
            joint = blended;
            continue;
        }
        if (move.part == int8_t(BlendMove::Part::Rig)) {
            result.rig = blended;
            continue;
        }
        const bool left = move.part == int8_t(BlendMove::Part::LeftWrist);
        JointPose& wrist = (left ? result.handLeft : result.handRight)[0];
        if (SamePose(blended, wrist)) continue;
        wrist = blended;
        (left ? moved.handLeft : moved.handRight) |= 1;
    }
    return moved;
}

/// Copies `from` into `result`, telling which joints were not there already.
uint32_t CopyBody(const std::vector<JointPose>& body, std::vector<JointPose>& result) {
    if (result.size() != body.size() || body.size() > 32) {
        result.assign(body.begin(), body.end());
        return PoseChanges::kAll;
    }
    uint32_t changed = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        if (!SamePose(result[i], body[i])) changed |= 1u << i;
        result[i] = body[i];
    }
    return changed;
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

/// `Interpolate`, telling which hand joints it changed. Of the hands, only the joints that `unseen` names are looked
/// at; the others must already hold what `to` does.
PoseChanges InterpolateChanges(const BlendStart& from, const AvatarDataModel& to, float t, AvatarDataModel& result,
                               BlendMoves& plan, PoseChanges unseen = {}) {
    PoseChanges changes;
    changes.body = CopyBody(to.body, result.body);
    changes.handLeft = CopyHand(to.handLeft, result.handLeft, unseen.handLeft);
    changes.handRight = CopyHand(to.handRight, result.handRight, unseen.handRight);
    // A hand that starts or stops being tracked is shown or hidden as a whole.
    if (std::exchange(result.handLeftTracked, to.handLeftTracked) != to.handLeftTracked)
        changes.handLeft = PoseChanges::kAll;
    if (std::exchange(result.handRightTracked, to.handRightTracked) != to.handRightTracked)
        changes.handRight = PoseChanges::kAll;
    result.faceWeights.resize(to.faceWeights.size());
    std::ranges::copy(to.faceWeights, result.faceWeights.begin());
    PlanBlend(from, to, plan);
    const PoseChanges moved = BlendMoving(plan, Clamp01(t), result);
    if (changes.body != PoseChanges::kAll) changes.body |= moved.body;
    if (changes.handLeft != PoseChanges::kAll) changes.handLeft |= moved.handLeft;
    if (changes.handRight != PoseChanges::kAll) changes.handRight |= moved.handRight;
    return changes;
}

/// Makes `start` what the next blend starts from.
void KeepBlendStart(const AvatarDataModel& model, BlendStart& start) {
    start.rig = model.rig;
    start.bodyCount = std::min(model.body.size(), start.body.size());
    std::copy_n(model.body.begin(), start.bodyCount, start.body.begin());
    for (auto [side, hand, tracked] : {std::tuple{xr::Side::Left, &model.handLeft, model.handLeftTracked},
                                       {xr::Side::Right, &model.handRight, model.handRightTracked}}) {
        start.tracked[side] = tracked;
        start.handSize[side] = hand->size();
        if (!hand->empty()) start.wrist[side] = (*hand)[0];
    }
}

/// As `KeepBlendStart`, where `plan` is the blend from `start` to `model`: `start` takes only what that blend moved,
/// since the rest of it is `model` already.
void AdvanceBlendStart(const AvatarDataModel& model, const BlendMoves& plan, BlendStart& start) {
    if (start.bodyCount != std::min(model.body.size(), start.body.size())) return KeepBlendStart(model, start);
    for (size_t k = 0; k < plan.count; ++k) {
        const BlendMove& move = plan.moves[k];
        if (move.part >= 0) {
            start.body[size_t(move.part)] = move.to;
        } else if (move.part == int8_t(BlendMove::Part::Rig)) {
            start.rig = move.to;
        } else {
            start.wrist[move.part == int8_t(BlendMove::Part::LeftWrist) ? xr::Side::Left : xr::Side::Right] = move.to;
        }
    }
    for (auto [side, hand, tracked] : {std::tuple{xr::Side::Left, &model.handLeft, model.handLeftTracked},
                                       {xr::Side::Right, &model.handRight, model.handRightTracked}}) {
        // A wrist that the blend did not look at may differ.
        const bool looked = start.tracked[side] && tracked && start.handSize[side] == hand->size() && !hand->empty();
        if (!looked && !hand->empty()) start.wrist[side] = (*hand)[0];
        start.tracked[side] = tracked;
        start.handSize[side] = hand->size();
    }
}

}  // namespace

void AvatarModelObservable::Interpolate(const AvatarDataModel& from, const AvatarDataModel& to, float t,
                                        AvatarDataModel& result) {
    BlendStart start;
    KeepBlendStart(from, start);
    BlendMoves plan;
    InterpolateChanges(start, to, t, result, plan);
}

void AvatarModelObservable::FrameQueue::push_back(AvatarTransportPacketFrame&& frame) {
    if (_count == _frames.size()) {
        // A full ring grows with its frames in order, oldest first.
        std::rotate(_frames.begin(), _frames.begin() + ptrdiff_t(_head), _frames.end());
        _head = 0;
        _frames.push_back(std::move(frame));
    } else {
        _frames[(_head + _count) % _frames.size()] = std::move(frame);
    }
    ++_count;
}

void AvatarModelObservable::FrameQueue::pop_front() {
    _frames[_head].Dispose();
    _head = (_head + 1) % _frames.size();
    if (--_count == 0) _head = 0;
}

void AvatarModelObservable::FrameQueue::clear() {
    for (AvatarTransportPacketFrame& frame : _frames) frame.Dispose();
    _head = _count = 0;
}

void AvatarModelObservable::OnCreate() {
    AskAhead();
    for (AvatarDataModel* model : {&_nextModel, &_interpolatedModel, &_receivedModel})
        *model = AvatarDataModel::Sized();
}

void AvatarModelObservable::OnAskAhead(int step) const noexcept {
    // What playback reads of the component lies together: what it reads in every frame, up to the first few parts
    // that a blend moves; then come the models' arrays, the frame that is next to be decoded, what a new frame
    // starts its blend from, and the entity; last, what the entity reads to drive the pose.
    const auto ask = [](const void* from, const void* to) {
        AskForLines(from, size_t(static_cast<const char*>(to) - static_cast<const char*>(from)));
    };
    if (step == 2) {
        ask(this, &_moves.moves[3]);
    } else if (_isHidden) {
        // A hidden avatar is driven only when a frame comes, and then little of it.
        return;
    } else if (step == 1) {
        for (const AvatarDataModel* model : {&_nextModel, &_interpolatedModel}) {
            __builtin_prefetch(model->body.data());
            __builtin_prefetch(model->handLeft.data());
            __builtin_prefetch(model->handRight.data());
            __builtin_prefetch(model->faceWeights.data());
        }
        if (_moves.count > 3) ask(&_moves.moves[3], &_moves.moves[_moves.count]);
        if (!_playbackQueue.empty()) {
            __builtin_prefetch(_playbackQueue.front().stream.data());
            ask(&_blendStart, &_blendStart + 1);
        }
        _entity.AskAhead();
        if (const void* entity = _entity.Key()) __builtin_prefetch(static_cast<const char*>(entity) + 64);
    } else if (const AvatarEntity* entity = _entity.Get()) {
        entity->AskForDrive();
    }
}

void AvatarModelObservable::OnEnable() {
    _entity = Get<AvatarEntity>();
    if (!_entity) _entity = GetNode().GetInParents<AvatarEntity>(scene::Search::All);
    _bodySync = GetNode().GetInChildren<AvatarBodySyncOculus>(scene::Search::All);
    _levelOfDetail = GetNode().GetInParents<AvatarLodController>(scene::Search::All);
    if (_levelOfDetail) {
        _levelOfDetail->OnUpdated.Add(this, &AvatarModelObservable::_onLevelOfDetail);
        _onLevelOfDetail(_levelOfDetail->isVisible, _levelOfDetail->lodDistance);
    }
}

void AvatarModelObservable::_onLevelOfDetail(bool isVisible, int) {
    // Until the controller has its first report, it hides the avatar's parts but has not looked.
    _isHidden = !isVisible && _levelOfDetail && _levelOfDetail->initialized && _entity &&
                _entity->AvatarType == AvatarTypeEnum::Remote;
}

void AvatarModelObservable::OnDisable() {
    if (_levelOfDetail) _levelOfDetail->OnUpdated.RemoveAll(this);
    _isHidden = false;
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
    const Bytes& arrived = stream.ReadBytes();
    // One far larger than a pose's gets bytes of its own, so that the buffers kept never grow to its size.
    constexpr size_t kLargestKept = 16 * 1024;
    std::shared_ptr<Bytes> bytes = arrived.size() <= kLargestKept ? _freePacketBuffer() : std::make_shared<Bytes>();
    bytes->assign(arrived.begin(), arrived.end());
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

std::shared_ptr<Bytes> AvatarModelObservable::_freePacketBuffer() {
    for (size_t looked = 0; looked < _packetBuffers.size(); ++looked) {
        _nextPacketBuffer = (_nextPacketBuffer + 1) % _packetBuffers.size();
        if (_packetBuffers[_nextPacketBuffer].use_count() == 1) return _packetBuffers[_nextPacketBuffer];
    }
    _nextPacketBuffer = _packetBuffers.size();
    return _packetBuffers.emplace_back(std::make_shared<Bytes>());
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
    const bool read = frame.Read(_nextModel, _nextMarked);
    // The joints that a frame may have changed: of a hand that it tracks, the wrist and those it carried; one that it
    // does not track was left as it was.
    if (read && _nextModel.handLeftTracked) _unseenJoints.handLeft |= _nextMarked.handLeft;
    if (read && _nextModel.handRightTracked) _unseenJoints.handRight |= _nextMarked.handRight;
    if (read && !_firstFrameReceived) {
        _firstFrameReceived = true;
        KeepBlendStart(_nextModel, _blendStart);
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
        // A frame that was blended to already has its plan, which tells what the next blend starts from.
        if (wasReceived && _blendDriven) {
            AdvanceBlendStart(_nextModel, _moves, _blendStart);
        } else if (wasReceived) {
            KeepBlendStart(_nextModel, _blendStart);
        }
        _takeOldest();
        if (wasReceived) {
            _lastFrameTime = _nextFrameTimestamp;
            _nextFrameTimestamp += _currentFrameDuration;
        }
        ++advanced;
        if (_playbackQueue.size() >= kCatchUpFrom) {
            while (_playbackQueue.size() > kCatchUpTo) _takeOldest();
            KeepBlendStart(_nextModel, _blendStart);
            _lastFrameTime = time;
            _nextFrameTimestamp = time + _currentFrameDuration;
            overflowed = true;
        }
    }
    float t = 0;
    if (_firstFrameReceived && _isHidden) {
        // Nothing of its pose shows: where its head and its voice are counts, and the frames give that, with the face
        // that its voice moves. The hands are left as they were, and the first frame that shows it drives it whole.
        if (advanced > 0 || _skeletonFollows)
            _entity->DrivePose(_nextModel, {.handLeft = 0, .handRight = 0, .handsStill = true});
        _blendDriven = _skeletonFollows = false;
    } else if (_firstFrameReceived) {
        t = _currentFrameDuration > 0 ? Clamp01(float((playbackTime - _lastFrameTime) / _currentFrameDuration)) : 1;
        // Between two frames only the blend moves: the fingers and the face stay as the last frame put them. A new
        // frame drives only the hand joints that it moved, once the skeleton has what the blend held before.
        if (_blendDriven) {
            _entity->DrivePose(_interpolatedModel, BlendMoving(_moves, t, _interpolatedModel));
        } else {
            PoseChanges changes = InterpolateChanges(_blendStart, _nextModel, t, _interpolatedModel, _moves,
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
        line += fmt::format(" dtPhoton={0:.1f}ms dtRender={1:.1f}ms", (time - _previousTime) * 1000,
                            Time::Delta() * 1000.0);
        if (advanced >= 2) line += "  <SNAP>";
        if (overflowed) line += "  <OVERFLOW>";
        if (advanced == 0 && _playbackQueue.empty()) line += "  <STARVED>";
        Log::Info("{}", line);
    }
    _previousTime = time;
}

}  // namespace atrium::avatar

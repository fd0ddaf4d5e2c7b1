/*
 * Runs a voice session around one map of player states, from microphone to transport and from
 * transport to speakers. Each update gathers the rooms of the active triggers, then cuts the
 * recorded samples into frames, cleans them, detects speech and sends what counts as speech.
 * Receive puts a remote packet into its speaker's jitter buffer, and that player's audio stream
 * pulls from the buffer as sound is needed. The late update moves the remote sources to their
 * tracked players. Played sound goes back to the voice processor as the echo to remove.
 */
#include "platform/voip/VoiceSession.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Speakers.h"
#include "platform/base/Random.h"
#include "platform/voip/VoiceCodec.h"
#include "platform/voip/VoiceTransport.h"
#include "platform/voip/VoiceTriggers.h"

namespace atrium::voip {

namespace {
/// Speech goes on being sent this long after the voice detection lets go, so that words keep their ends.
constexpr double kHangoverSeconds = 0.3;

// Loudness of a block: samples 0.5 and -0.5 give the square root of 0.25, so 0.5. Empty input
// gives 0 and avoids a division by zero.
float RootMeanSquare(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float sample : samples) sum += double(sample) * sample;
    return float(std::sqrt(sum / double(samples.size())));
}
}  // namespace

Ref<VoiceSession>& VoiceSession::Current() {
    return Slot<Ref<VoiceSession>>();
}

void VoiceSession::ListFields(Fields& fields) {
    ATRIUM_FIELDS(microphoneName, isMuted, isDeafened, hearingDistance);
}

// No tokens means no restriction; otherwise holding one of them is enough.
bool VoiceSession::ContainsAnyToken(const std::vector<std::string>& tokens) const {
    return tokens.empty() || std::ranges::any_of(tokens, [&](const std::string& token) { return HasToken(token); });
}

void VoiceSession::OnCreate() {
    // The first session keeps the slot; a later one takes it only when it is empty, here or on
    // enabling.
    if (!Current()) Current() = this;
    _localName = Random::Current().Uuid().substr(0, 8);
    _state(_localName, true);
}

void VoiceSession::OnEnable() {
    audio::Output::Current().OnPlayed.Add(this, &VoiceSession::_onPlayed);
    if (!Current()) Current() = this;
    OnLocalNameChanged(_localName);
}

void VoiceSession::OnDisable() {
    audio::Output::Current().OnPlayed.RemoveAll(this);
    if (auto transport = VoiceTransport::Current()) transport->Listen({});
    _pending.clear();
    _transmitting = false;
    // The exchange clears the flag before the event, so listeners hear of the stop once, and only
    // if speech was under way.
    if (std::exchange(_speaking, false)) OnSpeechStopped();
    // Who spoke is forgotten: the next start hears everyone afresh.
    std::vector<std::string> remote;
    // _drop erases from _players, so the names are copied out first and this loop walks a map that
    // does not change.
    for (auto& [name, state] : _players)
        if (!state->_isLocal) remote.push_back(name);
    for (const auto& name : remote) _drop(name);
}

void VoiceSession::OnDestroy() {
    if (Current() == this) Current() = {};
}

void VoiceSession::SetLocalName(std::string name) {
    if (name.empty() || name == _localName) return;
    // Extracting the map node renames the key without moving the state, so pointers and references
    // to it stay valid.
    auto node = _players.extract(_localName);
    _localName = std::move(name);
    if (node) {
        node.key() = _localName;
        node.mapped()->_name = _localName;
        _players.insert(std::move(node));
    }
    OnLocalNameChanged(_localName);
}

// Finds a player's state or creates it; isLocal counts only on creation. Remote players get their
// buffer and audio source before OnPlayerJoined, so listeners see a finished state.
VoicePlayerState& VoiceSession::_state(const std::string& name, bool isLocal) {
    auto& slot = _players[name];
    if (slot) return *slot;
    slot = std::make_unique<VoicePlayerState>();
    slot->_name = name;
    slot->_isLocal = isLocal;
    if (!isLocal) {
        slot->_buffer = std::make_unique<JitterBuffer>();
        _makePlayback(*slot);
    }
    OnPlayerJoined(*slot);
    return *slot;
}

// Compares the packets received with the span of sequence numbers. First 10, last 19 and 8
// received means 10 expected and a loss of 0.2. Duplicates can push the count past the span, hence
// the clamp; fewer than two packets give no answer.
std::optional<float> VoicePlayerState::PacketLoss() const {
    if (_received < 2) return std::nullopt;
    const double expected = double(_lastSequence - _firstSequence + 1);
    return float(std::clamp(1 - double(_received) / expected, 0.0, 1.0));
}

bool VoicePlayerState::IsConnected() const {
    // A remote player may exist only because it is tracked; a negative time means that no packet
    // has come from it yet.
    if (!_isLocal) return _lastHeard >= 0;
    const auto transport = VoiceTransport::Current();
    return transport && transport->IsReady();
}

void VoiceSession::_drop(const std::string& name) {
    auto found = _players.find(name);
    if (found == _players.end()) return;
    // The state leaves the map before OnPlayerLeft, so listeners no longer find the player, yet it
    // lives until this method returns and can still be read.
    std::unique_ptr<VoicePlayerState> state = std::move(found->second);
    _players.erase(found);
    OnPlayerLeft(*state);
    if (state->_playback) state->_playback->GetNode().Destroy();
}

void VoiceSession::_makePlayback(VoicePlayerState& state) {
    scene::Node& node = GetNode().AddChild(fmt::format("Player {} voice comms", state._name));
    auto& source = node.Add<audio::AudioSource>();
    source.spatialBlend = 1;
    source.rolloff = audio::Rolloff::Linear;
    source.minDistance = 1;
    source.maxDistance = hearingDistance;
    source.priority = 0;
    Ref<VoicePlayerState> held = &state;
    source.clip = audio::AudioClip::FromStream(
        node.name,
        [held](std::span<float> out) {
            // The stream's callback may outlast the player, so it checks its reference before
            // touching the state.
            if (!held) return;
            held->_buffer->Pull(out);
            // Read after Pull, because pulling is what starts and ends the buffer's playing.
            held->_speaking = held->_buffer->IsPlaying();
            held->_amplitude = RootMeanSquare(out);
        },
        kVoiceRate);
    source.Play();
    state._playback = &source;
    if (playbackPrefab) playbackPrefab(node);
}

void VoiceSession::TrackPlayer(IVoicePlayer& player) {
    const std::string name = player.PlayerId();
    if (name.empty()) return;
    VoicePlayerState& state = _state(name, player.Type() == PlayerType::Local);
    state._tracked = &player;
    // Null when the player is not a scene component; the searches for local voice nodes then pass
    // over it.
    state._trackedBy = dynamic_cast<scene::Component*>(&player);
}

void VoiceSession::StopTracking(IVoicePlayer& player) {
    // Matches by address and not by PlayerId, so it works even if the id has changed since
    // tracking began.
    for (auto& [name, state] : _players)
        if (state->_tracked == &player) state->_tracked = nullptr, state->_trackedBy = {};
}

Ref<VoicePlayerState> VoiceSession::FindPlayer(const std::string& name) const {
    auto found = _players.find(name);
    return found == _players.end() ? Ref<VoicePlayerState>() : Ref<VoicePlayerState>(found->second.get());
}

std::vector<Ref<VoicePlayerState>> VoiceSession::Players() const {
    std::vector<Ref<VoicePlayerState>> players;
    for (const auto& [name, state] : _players) players.emplace_back(state.get());
    return players;
}

bool VoiceSession::IsLocalVoice(const scene::Node& node) const {
    for (const auto& [name, state] : _players) {
        if (!state->_isLocal || !state->Tracked()) continue;
        const scene::Component* component = state->_trackedBy.Get();
        if (component && node.IsWithin(component->GetNode())) return true;
    }
    return false;
}

void VoiceSession::LocalVoiceNodes(std::vector<const scene::Node*>& nodes) const {
    nodes.clear();
    for (const auto& [name, state] : _players) {
        if (!state->_isLocal || !state->Tracked()) continue;
        if (const scene::Component* component = state->_trackedBy.Get()) nodes.push_back(&component->GetNode());
    }
}

Ref<MicrophoneCapture> VoiceSession::Capture() const {
    return capture ? capture : GetNode().GetInParents<MicrophoneCapture>(scene::Search::All);
}

void VoiceSession::ResetMicrophoneCapture() {
    _pending.clear();
    // The processor has adapted to the old recording's echo and noise; _capture makes a new one
    // for the next frames.
    _processor.reset();
    if (auto recorder = Capture(); recorder && recorder->IsRecording()) {
        recorder->StopCapture();
        recorder->StartCapture(microphoneName);
    }
}

void VoiceSession::Receive(const std::string& speaker, int32_t sequence, const std::vector<std::string>& rooms,
                           Bytes packet) {
    if (speaker.empty() || speaker == _localName || isDeafened || !IsActiveAndEnabled()) return;
    // One shared room is enough: the packet is dropped only when none of its rooms is being heard.
    if (std::ranges::none_of(rooms, [&](const std::string& room) { return _hearing.contains(room); })) return;
    VoicePlayerState& state = _state(speaker, false);
    // The name may belong to a state made as local, which has no jitter buffer to push into.
    if (state._isLocal) return;
    state._lastHeard = Time::UnscaledNow();
    if (state._firstSequence < 0) state._firstSequence = sequence;
    // Packets can arrive out of order, so the highest number is kept; an older one must not shrink
    // the span that PacketLoss uses.
    state._lastSequence = std::max<int64_t>(state._lastSequence, sequence);
    state._received++;
    state._speakingChannels = {rooms.begin(), rooms.end()};
    state._buffer->Push(sequence, std::move(packet), Time::UnscaledNow());
}

void VoiceSession::OnUpdate() {
    // Rooms come first, so that frames captured in this update go to the rooms that are open now.
    _gatherRooms();
    _capture();
}

void VoiceSession::OnLateUpdate() {
    for (auto& [name, state] : _players) {
        // The local player has no playback, so its speaking flag and level are left to _capture.
        if (!state->_playback) continue;
        if (!state->_buffer->IsPlaying()) {
            state->_speaking = false, state->_amplitude = 0;
            state->_speakingChannels.clear();
        }
        IVoicePlayer* tracked = state->Tracked();
        if (tracked) state->_playback->GetNode().SetWorldPose({tracked->Position(), tracked->Rotation()});
    }
}

namespace {

/// Makes the set hold just these names; it allocates only when they differ from what it holds.
void Assign(std::set<std::string>& set, std::vector<const std::string*>& names) {
    // Several triggers may name the same room: b, a, b becomes a, b. Sorting also gives the set's
    // own order, so the comparison below needs a single pass.
    std::ranges::sort(names, [](const std::string* a, const std::string* b) { return *a < *b; });
    const auto [end, last] =
        std::ranges::unique(names, [](const std::string* a, const std::string* b) { return *a == *b; });
    names.erase(end, last);
    if (std::ranges::equal(set, names, {}, {}, [](const std::string* name) -> const std::string& { return *name; }))
        return;
    set.clear();
    for (const std::string* name : names) set.insert(*name);
}

void Assign(std::set<std::string>& set, const std::set<std::string>& names) {
    if (set != names) set = names;
}

}  // namespace

void VoiceSession::_gatherRooms() {
    // These vectors hold pointers to the triggers' own names, so they are refilled in each call
    // and used before it ends.
    _speakingNames.clear();
    _hearingNames.clear();
    for (const auto& trigger : EnabledVoiceTriggers()) {
        if (!trigger || !trigger->IsActive()) continue;
        if (auto* broadcast = dynamic_cast<VoiceBroadcastTrigger*>(trigger.Get())) {
            if (!broadcast->isMuted) _speakingNames.push_back(&broadcast->roomName);
        } else {
            _hearingNames.push_back(&trigger->roomName);
        }
    }
    Assign(_speakingInto, _speakingNames);
    Assign(_hearing, _hearingNames);
    // A lasting empty set lets the choices below yield a reference, with no set copied on each
    // update.
    static const std::set<std::string> kNone;
    if (auto transport = VoiceTransport::Current(); transport && transport->IsReady())
        transport->Listen(isDeafened ? kNone : _hearing);
    if (auto found = _players.find(_localName); found != _players.end()) {
        Assign(found->second->_rooms, isDeafened ? kNone : _hearing);
        // _transmitting still holds the result of the last captured frame, so the channels shown
        // follow a change one update later.
        Assign(found->second->_speakingChannels, _transmitting ? _speakingInto : kNone);
    }
}

void VoiceSession::_capture() {
    auto recorder = Capture();
    VoicePlayerState& local = _state(_localName, true);
    if (!recorder || !recorder->IsRecording()) {
        local._amplitude = 0;
        return;
    }
    recorder->Read(_pending);
    // Low quality overrides the chosen frame size with the large one.
    const FrameSize size = quality == VoiceQuality::Low ? FrameSize::Large : frameSize;
    const int frame = FrameSamples(size);
    // A processor works on one frame length only, so a new size needs a new one.
    if (!_processor || _processor->FrameSamples() != frame) _processor = std::make_unique<VoiceProcessor>(frame);
    _processor->SetSensitivity(sensitivity);
    // Rounded up to whole frames: at 40 ms a frame, 0.3 s is 7.5 frames and becomes 8.
    const int hangover = int(std::ceil(kHangoverSeconds * kVoiceRate / frame));
    size_t used = 0;
    for (; _pending.size() - used >= size_t(frame); used += size_t(frame)) {
        std::span<float> samples(_pending.data() + used, size_t(frame));
        const bool speech = _processor->Process(samples);
        // Speech refills the count and each frame without it takes one off. From 8, seven quiet
        // frames still count as speaking and the eighth ends it.
        _hangover = speech ? hangover : std::max(0, _hangover - 1);
        const bool speaking = speech || _hangover > 0;
        // Process cleaned the samples in place, so the level, the recorded-frame event and the
        // encoder all get the cleaned sound.
        local._amplitude = RootMeanSquare(samples);
        if (speaking != _speaking) {
            _speaking = speaking;
            local._speaking = speaking;
            speaking ? OnSpeechStarted() : OnSpeechStopped();
        }
        OnRecordedFrame(samples, 1, kVoiceRate);
        // Called for quiet frames too, since this is what turns _transmitting off again.
        _sendFrame(samples, speaking);
    }
    // Less than one frame stays behind and is completed by the next read; erasing once after the
    // loop avoids shifting the samples for every frame.
    _pending.erase(_pending.begin(), _pending.begin() + std::ptrdiff_t(used));
}

void VoiceSession::_sendFrame(std::span<float> frame, bool speech) {
    auto transport = VoiceTransport::Current();
    _transmitting = speech && !isMuted && !_speakingInto.empty() && transport && transport->IsReady();
    if (!_transmitting) return;
    if (!_encoder || _encoderQuality != quality) {
        _encoder = std::make_unique<VoiceEncoder>(quality);
        _encoderQuality = quality;
    }
    Bytes packet = _encoder->Encode(frame);
    // Only packets that are sent use up a number, so a pause in speech leaves no gap that the
    // receiver would count as loss.
    if (!packet.empty()) transport->Send(_localName, _sequence++, _speakingInto, packet);
}

void VoiceSession::_onPlayed(std::span<const float> stereo) {
    // Without a processor, before the first captured frame or after a reset, played sound is not
    // kept.
    if (_processor) _processor->AddPlayed(stereo);
}

}  // namespace atrium::voip

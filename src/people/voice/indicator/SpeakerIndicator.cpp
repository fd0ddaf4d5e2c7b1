/*
 * Measures one avatar's voice each frame and turns it into speaking and mute events and a clock of
 * the time spoken. _setUp waits until the player and its voice state can be found, and OnUpdate
 * then averages the amplitudes, compares the mean with VoiceThreshold and runs the stopwatch. For
 * the local user, _publish writes the clock into a player property of the room and _report counts
 * it for analytics. The label reads that property, not the stopwatch, so it shows what the
 * avatar's owner published.
 */
#include "people/voice/indicator/SpeakerIndicator.h"

#include "foundation/model/wire/Vocabulary.h"
#include "foundation/view/analytics/Analytics.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "people/voice/players/PhotonPlayer.h"
#include "platform/base/App.h"
#include "platform/relay/Client.h"
#include "world/room/Connection.h"

namespace atrium::voice {

using model::player_key::kSpeakTime;

namespace {
constexpr float kLabelPeriod = 2.5f, kReportPeriod = 30;
constexpr double kStatePoll = 2.5;

/// The published seconds; nothing for what is not a number.
std::optional<double> SecondsIn(const Value& value) {
    if (value.Is(Value::Kind::Int32)) return value.AsInt32();
    if (value.Is(Value::Kind::Int64)) return double(value.AsInt64());
    if (value.Is(Value::Kind::Double) || value.Is(Value::Kind::Float)) return value.AsDouble();
    return std::nullopt;
}
}  // namespace

std::string SpeakTimeLabel(int seconds) {
    // The hours are dropped: 3695 seconds are 61 minutes and 35 seconds, shown as 01:35.
    return fmt::format("Speak time {:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

void SpeakerIndicator::ListFields(Fields& fields) {
    ATRIUM_FIELDS(speakTimeText, UpdateLocal, VoiceThreshold, IndicatorDelay);
}

double SpeakerIndicator::SpeakTime() const {
    return _spoken + (_runningSince ? Time::Now() - *_runningSince : 0);
}

void SpeakerIndicator::_runStopwatch(bool running) {
    if (running && !_runningSince) _runningSince = Time::Now();
    // _runningSince is both the start time and the running flag. Emptying it while adding the
    // interval makes a second stop add nothing, just as a second start keeps the first start time.
    if (!running && _runningSince) _spoken += Time::Now() - *std::exchange(_runningSince, std::nullopt);
}

bool SpeakerIndicator::IsMuted() const {
    return _player && _player->IsMuted;
}

bool SpeakerIndicator::_isLocal() const {
    // Until a player is found the avatar counts as local, so UpdateLocal decides whether it can
    // appear to speak.
    return !_player || _player->Type() == voip::PlayerType::Local;
}

bool SpeakerIndicator::IsSpeaking() const {
    if (!_isLocal()) return _state && _state->IsSpeaking();
    return UpdateLocal && _state && _state->IsSpeaking();
}

double SpeakerIndicator::GetCurrentSpeaktime() const {
    if (!_pv || !_pv->Owner() || !room::Connection::IsConnectedJoined()) return 0;
    return SecondsIn(_pv->Owner()->Property(kSpeakTime)).value_or(0);
}

void SpeakerIndicator::OnStart() {
    if (!_pv) _pv = GetNode().GetInParents<relay::View>(scene::Search::All);
    if (auto parent = GetNode().Parent()) _player = parent->GetInChildren<PhotonPlayer>(scene::Search::All);
    Run(_setUp());
    // Puts listeners into the silent state before anything is measured.
    onStopSpeaking();
}

Task<> SpeakerIndicator::_setUp() {
    co_await Seconds(0.2);
    // Scheduled before the session is looked for, since the label needs only the published
    // property and works without voice chat.
    CallEvery("label", 0, kLabelPeriod, {this, &SpeakerIndicator::_updateLabel});
    if (!_comms) _comms = DissonanceHandler::DissonanceComms();
    if (!_comms) co_return;
    _comms->OnPlayerJoined.Add(this, &SpeakerIndicator::_onPlayerJoined);
    while (!IsActiveAndEnabled() || !_player || (_isLocal() && !_player->IsTracking())) co_await Seconds(0.02);
    while (!_state) {
        if (!_player->PlayerId().empty()) _state = _comms->FindPlayer(_player->PlayerId());
        if (!_state) co_await Seconds(kStatePoll);
    }
    _playerId = _state->Name();
    if (_isLocal()) {
        CallEvery("publish", 0, kLabelPeriod, {this, &SpeakerIndicator::_publish});
        CallEvery("report", 0, kReportPeriod, {this, &SpeakerIndicator::_report});
    }
}

void SpeakerIndicator::_onPlayerJoined(voip::VoicePlayerState& state) {
    // _playerId is empty until _setUp has found the first state. After that, a state that joins
    // under the same name replaces the one held here.
    if (_playerId.empty() || state.Name() != _playerId) return;
    if (App::Current().Options().isDebugBuild) Log::Info("Dissonance - Assign new state to {}", state.Name());
    _state = &state;
}

void SpeakerIndicator::OnUpdate() {
    auto comms = DissonanceHandler::DissonanceComms();
    if (!room::Connection::IsConnectedJoined() || !comms || !comms->IsEnabled()) return;
    // A voice that was started again is a new state of the same name.
    if (!_state && !_playerId.empty()) _state = comms->FindPlayer(_playerId);
    _hasState = bool(_state);
    _hasPlayback = _hasState && _state->Playback();
    // Whose voice it is takes look-ups in the room: it is asked once a frame.
    const bool local = _isLocal();
    const bool muted = IsMuted();
    if (muted && !_cachedMuted) {
        _startMute();
    } else if (!muted) {
        if (_cachedMuted) _stopMute();
        // Without playback there is nothing to measure; the mute state is still taken, or the next mute goes unseen.
        if (!local && _hasState && !_hasPlayback) {
            _cachedMuted = muted;
            return;
        }
    }
    _cachedMuted = muted;
    if (_hasState && (local || _hasPlayback)) {
        // A ring of the last 15 amplitudes, zero at first. A single 0.03 after silence gives a
        // mean of 0.03 / 15 = 0.002, above the default threshold of 0.001, and keeps it there
        // until 15 samples later its slot is overwritten.
        _volumes[_curVolumeIndex] = _state->Amplitude();
        _curVolumeIndex = (_curVolumeIndex + 1) % _volumes.size();
        float sum = 0;
        for (float volume : _volumes) sum += volume;
        _avarageVolume = sum / float(_volumes.size());
    }
    const bool raises = !local || UpdateLocal;
    if (_avarageVolume > VoiceThreshold) {
        if (!_isSpeaking) {
            _isSpeaking = true;
            if (!muted) _runStopwatch(true);
            // Speech that resumes within IndicatorDelay cancels the pending stop event, so short
            // pauses do not make the indicator flicker.
            CancelCalls("stopSpeaking");
            if (raises) onStartSpeaking();
        }
    } else if (_isSpeaking) {
        _isSpeaking = false;
        _runStopwatch(false);
        CallAfter("stopSpeaking", IndicatorDelay, {this, [this] {
                                                       // Asked again when the delay is over, as UpdateLocal
                                                       // or the player may have changed since.
                                                       if (!_isLocal() || UpdateLocal) onStopSpeaking();
                                                   }});
    }
}

void SpeakerIndicator::_startMute() {
    if (App::Current().Options().isDebugBuild) Log::Info("Start mute");
    // _isSpeaking follows the amplitude during a mute as well, so _stopMute knows whether to
    // resume the clock. Speech from second 0 to 10 with a mute from 4 to 7 counts as 7 seconds.
    if (_isSpeaking) _runStopwatch(false);
    onStartMute();
}

void SpeakerIndicator::_stopMute() {
    if (App::Current().Options().isDebugBuild) Log::Info("Stop mute");
    if (_isSpeaking) _runStopwatch(true);
    onStopMute();
}

void SpeakerIndicator::_publish() {
    // Kept while not in a room, and sent with the next publication that is.
    speakTimeProperty[kSpeakTime] = int(SpeakTime());
    if (room::Connection::IsConnectedJoined()) relay::Client::Current().Me().SetProperties(speakTimeProperty);
}

void SpeakerIndicator::_report() {
    // Rounds down to whole blocks of 30: 95 gives 90. If the last step was 60, one block is
    // reported. The step is stored even without analytics, so that block is not reported later.
    const int step = int(SpeakTime()) / 30 * 30;
    if (step == _previousSpeakTime) return;
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportSpeakTime(30);
    _previousSpeakTime = step;
}

void SpeakerIndicator::_updateLabel() {
    if (!_pv || !_pv->Owner() || !speakTimeText) return;
    if (auto seconds = SecondsIn(_pv->Owner()->Property(kSpeakTime)); seconds && *seconds >= 0)
        speakTimeText->text = SpeakTimeLabel(int(*seconds));
}

void SpeakerIndicator::OnDestroy() {
    CancelCalls();
    if (_comms) _comms->OnPlayerJoined.RemoveAll(this);
}

}  // namespace atrium::voice

/*
 * Ties loose speakers to the music station and passes sound buffers from an audio source to the
 * frame loop. A DirectionalAudioSource meets the station through the spawn manager's MusicStation
 * entry, registers its speaker and source there, and then mutes itself by where the listener
 * stands. AudioStore copies the newest buffer into storage shared by the app and raises
 * OnAudioReceived from OnUpdate. CloneAudioSource listens to that event and, separately, starts a
 * clip of its own when its player starts.
 */
#include "tools/room_tools/music/MusicSpeakers.h"

#include "foundation/core/DebugFlag.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/video/Radio.h"
#include "tools/room_tools/music/MusicStationController.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::room_tools {

void DirectionalAudioSource::ListFields(Fields& fields) {
    ATRIUM_FIELDS(isDirectional, behindDistance, forwardDistance);
}

void DirectionalAudioSource::OnCreate() {
    _source = Get<audio::AudioSource>();
    _speaker = Get<video::Loudspeaker>();
    // Stays off until _configureSpeaker sees that it has a player.
    if (_speaker) _speaker->SetEnabled(false);
}

void DirectionalAudioSource::OnStart() {
    _configureSpeaker();
    if (!_speaker || !_speaker->player)
        CallEvery("Configure", 1, 1, {this, &DirectionalAudioSource::_configureSpeaker});
}

void DirectionalAudioSource::_configureSpeaker() {
    if (_counter > kMostAttempts) {
        if (_speaker) _speaker->SetEnabled(false);
        if (_source) _source->SetEnabled(false);
        SetEnabled(false);
        Log::Warning("Disabling Speaker. Did not find music station");
        return CancelCalls("Configure");
    }
    if (const Ref<tooling::SpawnManager>& spawner = tooling::SpawnManager::Instance()) {
        model::Tool& entry = spawner->SessionConfig.MusicStation;
        entry.AddInstance(GetNode());
        // Speakers and stations join the same entry, so this speaker's own node can turn up here;
        // it is passed over for having no MusicStationController. The loop walks a copy, so a
        // change to the entry during registration cannot break it.
        for (const Ref<scene::Node>& object : std::vector(entry.Objects)) {
            if (!object || !object->IsActive()) continue;
            const Ref<MusicStationController> station = object->Get<MusicStationController>();
            if (!station) continue;
            _station = station;
            // Gives the speaker the station's radio if it has no player yet, which is what the
            // test below waits for. While the station has no radio itself, the speaker stays
            // without one and the next call tries again.
            station->RegisterSpeaker(_speaker.Get());
            station->AddAudioSource(_source.Get());
        }
    }
    if (_speaker && _speaker->player) {
        _speaker->SetEnabled(true);
        _speakerDirection = GetNode().Forward();
        _speakerPosition = GetNode().Position();
        return CancelCalls("Configure");
    }
    ++_counter;
}

void DirectionalAudioSource::OnUpdate() {
    if (!isDirectional || !_source) return;
    if (!_listener) {
        if (const Ref<audio::AudioListener> ears = audio::AudioListener::Current()) _listener = ears->GetNode();
        return;
    }
    // With a forward axis of length 1 this is how many metres the listener is ahead of the
    // speaker, whatever the distance to the side. With the default band of 0 to 4.8, a value of 3
    // is heard, while -1 and 5 are muted.
    _directionality = glm::dot(_speakerDirection, _listener->Position() - _speakerPosition);
    _source->mute = _directionality < behindDistance || _directionality > forwardDistance;
}

void DirectionalAudioSource::OnDestroy() {
    if (_station) _station->RemoveAudioSource(_source.Get());
    CancelCalls("Configure");
}

namespace {

struct StoredAudio {
    std::vector<float> data;
    int channels = 0;
    Event<const std::vector<float>&, int> onReceived;
};

}  // namespace

std::vector<float>& AudioStore::AudioData() {
    return Slot<StoredAudio>().data;
}

int& AudioStore::Channels() {
    return Slot<StoredAudio>().channels;
}

Event<const std::vector<float>&, int>& AudioStore::OnAudioReceived() {
    return Slot<StoredAudio>().onReceived;
}

void AudioStore::OnEnable() {
    _source = Get<audio::AudioSource>();
    if (_source) _source->OnSamplesRead.Add(this, &AudioStore::_filter);
}

void AudioStore::OnDisable() {
    if (_source) _source->OnSamplesRead.Remove(this, &AudioStore::_filter);
}

void AudioStore::_filter(std::span<const float> samples, int channels) {
    // Replaces what was there: of several buffers within one frame, OnUpdate hands on the last.
    AudioData().assign(samples.begin(), samples.end());
    Channels() = channels;
    _updated = true;
}

void AudioStore::OnUpdate() {
    // Reads the flag and clears it in one go, so a buffer is announced once and frames without a
    // new one raise no event.
    if (!std::exchange(_updated, false)) return;
    OnAudioReceived()(AudioData(), Channels());
}

void CloneAudioSource::ListFields(Fields& fields) {
    ATRIUM_FIELDS(player);
}

void CloneAudioSource::OnStart() {
    if (player) player->OnAudioStart.Add(this, &CloneAudioSource::_onAudioStarted);
    AudioStore::OnAudioReceived().Add(this, &CloneAudioSource::_onAudioReceived);
    _target = Get<audio::AudioSource>();
}

void CloneAudioSource::_onAudioReceived(const std::vector<float>& data, int channels) {
    if (_hasStarted) _samples = data;
}

void CloneAudioSource::OnRead(std::span<float> samples) {
    // The clone's reader gives no samples of its own. It is read many times a second: only a developer's build says
    // so, or the log would hold little else while the music plays.
    if (!core::IsDebug()) return;
    Log::Info("{}", samples.size());
    if (!samples.empty()) Log::Info("update");
}

void CloneAudioSource::_onAudioStarted() {
    Log::Info("Start");
    _hasStarted = true;
    const auto& station = player->station;
    // A player without a station falls back to 48000 samples a second and the name "Radio".
    const int rate = station ? station->sampleRate : 48000;
    _clip = audio::AudioClip::FromStream(station ? station->name : "Radio", &CloneAudioSource::OnRead, rate, 1);
    if (!_target) return;
    _target->clip = _clip;
    _target->Play();
}

}  // namespace atrium::room_tools

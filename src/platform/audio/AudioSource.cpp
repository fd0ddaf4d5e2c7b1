/*
 * Turns calls on a source into playback records that it shares with the player. Starting a sound
 * adds a record to the player's list, which keeps it alive, and a weak pointer to the source's
 * own. After that the source steers a sound only by changing its record: stopping and pausing set
 * flags on it. `_main` points to the record of the last `Play`, while one-shots are found only
 * through `_playbacks`.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/detail/Player.h"

namespace atrium::audio {
namespace {

using detail::Playback;

void ForEachLive(const std::vector<std::weak_ptr<Playback>>& playbacks, auto visit) {
    for (const std::weak_ptr<Playback>& each : playbacks) {
        if (auto playback = each.lock(); playback && !playback->isOver) visit(*playback);
    }
}

/// Removes its node when the source on it has finished.
class Fleeting final : public scene::Component {
    void OnUpdate() override {
        if (!Require<AudioSource>()->IsPlaying()) GetNode().Destroy();
    }
};

}  // namespace

std::shared_ptr<Playback> AudioSource::_start(std::shared_ptr<AudioClip> sound) {
    // The callers must expect null here, for a missing clip or a source that is not active.
    if (!sound || !IsActiveAndEnabled()) return nullptr;
    auto playback = std::make_shared<Playback>(*this, std::move(sound));
    // Forgets records that the player has let go, or the list would grow with each sound played.
    std::erase_if(_playbacks, [](const auto& each) { return each.expired(); });
    _playbacks.push_back(playback);
    detail::Player::Current().playbacks.push_back(playback);
    return playback;
}

void AudioSource::Play(float delaySeconds) {
    if (auto last = _main.lock(); last && !last->isOver) {
        // Playing a paused source again takes its place along: paused at 3 seconds, the new record
        // starts at 3. This must come before `isOver` is set, after which `PlaybackTime` no longer
        // looks at the record.
        if (last->isPaused && last->clip == clip) _startTime = PlaybackTime();
        last->isOver = true;
    }
    std::shared_ptr<Playback> playback = _start(clip);
    _main = playback;
    if (!playback) return;
    playback->delay = std::max(0.f, delaySeconds);
    // Taking the start time also clears it, so that the next `Play` begins at 0. When nothing
    // could start, the return above has left it for a later try.
    playback->Seek(std::exchange(_startTime, std::nullopt).value_or(0));
    Output::Current().OnClipStarted(*this, *playback->clip);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    std::shared_ptr<Playback> playback = _start(std::move(shot));
    if (!playback) return;
    playback->isOneShot = true;
    playback->volumeScale = std::max(0.f, volumeScale);
    Output::Current().OnClipStarted(*this, *playback->clip);
}

void AudioSource::Stop() {
    ForEachLive(_playbacks, [](Playback& playback) { playback.isOver = true; });
    _startTime.reset();
}

void AudioSource::Pause() {
    ForEachLive(_playbacks, [](Playback& playback) { playback.isPaused = true; });
}

void AudioSource::Resume() {
    ForEachLive(_playbacks, [](Playback& playback) { playback.isPaused = false; });
}

bool AudioSource::IsPlaying() const {
    bool playing = false;
    ForEachLive(_playbacks, [&](const Playback& playback) { playing |= !playback.isPaused; });
    return playing;
}

float AudioSource::PlaybackTime() const {
    auto playback = _main.lock();
    return playback && !playback->isOver ? float(playback->position / playback->clip->Rate()) : _startTime.value_or(0);
}

void AudioSource::SetPlaybackTime(float seconds) {
    seconds = std::max(0.f, seconds);
    // A record of a clip that has since been exchanged is not moved; the time waits for the next
    // `Play`.
    if (auto playback = _main.lock(); playback && !playback->isOver && playback->clip == clip) {
        playback->Seek(seconds);
    } else {
        _startTime = seconds;
    }
}

void AudioSource::ReadRecentSamples(std::span<float> samples) const {
    std::ranges::fill(samples, 0);
    ForEachLive(_playbacks, [&](const Playback& playback) {
        if (playback.IsRunning()) playback.ReadRecent(samples);
    });
}

float AudioSource::GainAt(Vec3 point) const {
    if (mute) return 0;
    // Example for distances 1 and 500: at 4 the logarithmic fade is 1 / 4 = 0.25, and from 500 on
    // it stays at 0.002. With a blend of 0.5, 0.25 becomes 0.625.
    float distance = std::min(Distance(GetNode().Position(), point), maxDistance);
    float fade = distance <= minDistance      ? 1
                 : rolloff == Rolloff::Linear ? InverseLerp(maxDistance, minDistance, distance)
                                              : minDistance / distance;
    return Clamp01(volume) * Lerp(1.f, fade, spatialBlend);
}

void AudioSource::ListFields(Fields& fields) {
    ATRIUM_FIELDS(clip, volume, pitch, loop, mute, playOnEnable, spatialBlend, minDistance, maxDistance, rolloff,
                  priority);
}

void AudioSource::OnEnable() {
    if (playOnEnable) Play();
}

void PlayClipAt(std::shared_ptr<AudioClip> clip, Vec3 position, float volume) {
    if (!clip) return;
    scene::Node& node = scene::Node::Create("Sound " + clip->name);
    node.SetPosition(position);
    node.Add<Fleeting>();
    auto& source = node.Add<AudioSource>();
    source.spatialBlend = 1;
    // The shot has to start before the first update of `Fleeting`, which would find a silent
    // source and destroy the node.
    source.PlayOneShot(std::move(clip), volume);
}

}  // namespace atrium::audio

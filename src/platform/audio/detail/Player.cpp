/*
 * Takes in what the speakers have played, moves the playbacks on by the clock and then gives at
 * most 48 of them a voice, all in the BeforeRender phase. Playbacks advance even without speakers;
 * only voices need a mixer. The voice of a clip that has ended moves to `_tails`, where it stays
 * until its queue is empty or the speakers change.
 */
#include "platform/audio/detail/Player.h"

#include "platform/base/App.h"

namespace atrium::audio::detail {
namespace {

constexpr size_t kMaxVoices = 48;
/// Nearer than this, a sound drifts into the middle of the head, so that it does not jump from ear to ear.
constexpr float kHeadRadius = 0.1f;

Vec3 DirectionOf(const AudioSource& source, const Pose& ears) {
    if (source.spatialBlend <= 0) return {};
    Vec3 offset = ears.Inverted() * source.GetNode().Position();
    // At 0.05 from the head and a blend of 1 the weight is 0.5, halfway between straight ahead and
    // the true direction.
    return Lerp(kForward, Normalized(offset), source.spatialBlend * std::min(1.f, Length(offset) / kHeadRadius));
}

}  // namespace

Player::Player() {
    App::Current().On(Phase::BeforeRender).Add(this, &Player::_update);
}

void Player::_update() {
    _runSpeakers();
    // By index, since a stream's reader may start further sounds.
    for (size_t i = 0; i < playbacks.size(); ++i) {
        // The vector may grow during Advance, but it holds pointers, so this reference stays good.
        Playback& playback = *playbacks[i];
        playback.Advance(output.paused);
        if (playback.isOver && playback.voice) _tails.push_back(std::move(playback.voice));
    }
    std::erase_if(playbacks, [](const auto& playback) { return playback->isOver; });
    if (_mixer && !output.paused) _giveVoices();
}

void Player::_runSpeakers() {
    ISpeakers* speakers = FindPort<ISpeakers>();
    if (speakers != std::exchange(_connected, speakers)) {
        // Voices belong to the old mixer, so they go with it; Sound makes new ones for the new
        // mixer.
        for (const auto& playback : playbacks) playback->voice.reset();
        _tails.clear();
        _mixer.reset();
        if (speakers) {
            _mixer = std::make_shared<Mixer>();
            // The callback shares ownership, so the mixer lives as long as the speakers may still
            // call it, even after `_mixer` is reset.
            speakers->Connect([mixer = _mixer](std::span<float> stereo) { mixer->Render(stereo); });
        }
    }
    if (!_mixer) return;
    speakers->Advance(Time::UnscaledDelta());
    std::erase_if(_tails, [](const auto& voice) { return voice->SecondsQueued() == 0; });
    _mixer->TakeRendered(_played);
    if (!_played.empty()) output.OnPlayed(_played);
}

void Player::_giveVoices() {
    Ref<AudioListener> listener = AudioListener::Current();
    Pose ears = listener ? listener->GetNode().WorldPose() : Pose();
    float master = Clamp01(output.volume) * Clamp01(output.systemVolume);
    auto gainOf = [&](const Playback& playback) {
        return playback.source->GainAt(ears.position) * playback.volumeScale * master;
    };
    auto isRunning = [](const auto& playback) { return playback->IsRunning() && playback->source; };
    if (playbacks.size() > kMaxVoices) {
        // Lower priority numbers come first, then louder sounds: at priority 10, gains of 0.9 and
        // 0.2 give (10, -0.9) before (10, -0.2). Playbacks that are not running may land in front,
        // yet use up no voice below.
        std::ranges::stable_sort(playbacks, {}, [&](const auto& playback) {
            return isRunning(playback) ? std::pair(playback->source->priority, -gainOf(*playback)) : std::pair(0, 0.f);
        });
    }
    for (size_t i = 0, voices = 0; i < playbacks.size(); ++i) {
        Playback& playback = *playbacks[i];
        if (isRunning(playbacks[i]) && voices++ < kMaxVoices) {
            playback.Sound(_mixer, gainOf(playback), DirectionOf(*playback.source, ears));
        } else {
            playback.voice.reset();
        }
    }
}

}  // namespace atrium::audio::detail

/*
 * Plays a clip by driving a `Movie` from the component's update, and shows its state through small
 * views that read the same movie. What the movie reports is translated and queued in `_pending`,
 * and handed to `OnEvent` at the end of an update, after the movie and the sound have moved on.
 * The picture is set up once the movie is prepared. Sound goes the other way: an audio source
 * pulls samples through a stream, which reaches the player by a link that `OnDestroy` cuts.
 */
#include "platform/video/ClipPlayer.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Speakers.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/ComponentChanges.h"
#include "platform/video/MediaCache.h"

namespace atrium::video {

/// What the sound's stream reads through: the clip may outlive the player.
struct ClipPlayer::SoundLink {
    ClipPlayer* player = nullptr;
};

bool ClipControl::IsPlaying() const {
    return _player._movie && _player._movie->IsPlaying();
}

bool ClipControl::IsPaused() const {
    return _player._movie && _player._movie->IsPaused();
}

bool ClipControl::IsSeeking() const {
    return _player._movie && _player._movie->IsSeeking();
}

bool ClipControl::IsBuffering() const {
    return _player._movie && _player._movie->IsBuffering();
}

double ClipControl::GetCurrentTime() const {
    return _player._movie ? _player._movie->Time() : 0;
}

void ClipControl::SeekFast(double seconds) {
    // Before the movie is prepared a seek is dropped without any event. Otherwise the end of the
    // seek is told later, through `_onMovie`.
    if (!_player._movie || !_player._movie->IsPrepared()) return;
    _player._movie->Seek(seconds);
    _player._tell(ClipEvent::StartedSeeking);
}

void ClipControl::SeekToFrame(int64_t frame) {
    if (!_player._movie || !_player._movie->IsPrepared()) return;
    _player._movie->SeekToFrame(frame);
    _player._tell(ClipEvent::StartedSeeking);
}

void ClipControl::SetLooping(bool looping) {
    // Kept in the player, so it holds with nothing open and for the next clip. An open movie gets
    // it at once, without waiting for the update.
    _player.loop = looping;
    if (_player._movie) _player._movie->loop = looping;
}

bool ClipControl::IsLooping() const {
    return _player.loop;
}

void ClipControl::SetPlaybackRate(float rate) {
    // Unlike looping, the rate is kept only by the movie: set while nothing is open, it is
    // dropped.
    if (_player._movie) _player._movie->SetRate(rate);
}

float ClipControl::GetPlaybackRate() const {
    return _player._movie ? _player._movie->Rate() : 1;
}

int ClipControl::GetLastExtendedErrorCode() const {
    return _player._movie ? ErrorCode(_player._movie->Error()) : 0;
}

double ClipInfo::GetDuration() const {
    return _player._movie ? _player._movie->Duration() : 0;
}

int64_t ClipInfo::GetMaxFrameNumber() const {
    // 250 frames give 249. A count of 0 would give -1 and is held at 0.
    return _player._movie ? std::max<int64_t>(_player._movie->Format().frameCount - 1, 0) : 0;
}

double ClipInfo::GetFrameRate() const {
    return _player._movie ? _player._movie->Format().frameRate : 0;
}

int ClipInfo::GetVideoWidth() const {
    return _player._movie ? _player._movie->Format().width : 0;
}

int ClipInfo::GetVideoHeight() const {
    return _player._movie ? _player._movie->Format().height : 0;
}

bool ClipInfo::HasAudio() const {
    return _player._movie && _player._movie->Format().hasAudio;
}

std::string ClipInfo::GetPlayerDescription() const {
    return "Atrium clip decoder";
}

void ClipPlayer::OpenMedia(std::string path, bool autoPlay) {
    // This also drops news of the old clip that has not been told, so that it is not taken for
    // news of the new one.
    CloseMedia();
    MediaCache* cache = Cache();
    std::string kept = cache ? cache->CachedFile(path) : "";
    _movie = std::make_unique<Movie>(kept.empty() ? path : kept);
    _movie->loop = loop;
    _movie->OnEvent.Add(this, &ClipPlayer::_onMovie);
    // An error from opening came up before the handler was added, so it is queued here by hand.
    if (_movie->Error() != StreamError::None) _tell(ClipEvent::Error, ClipError::LoadFailed);
    if (autoPlay) _movie->Play();
}

void ClipPlayer::CloseMedia() {
    if (_playing) _playing->Stop();
    _playing = {};
    _movie.reset();
    _pending.clear();
    _hasStarted = false;
    _hasFirstFrame = false;
}

const std::string& ClipPlayer::MediaPath() const {
    // The function returns a reference, so the empty answer has to outlive the call.
    static const std::string kNone;
    return _movie ? _movie->Address() : kNone;
}

void ClipPlayer::Play() {
    if (_movie) _movie->Play();
}

void ClipPlayer::Pause() {
    if (!_movie || !_movie->IsPlaying()) return;
    _movie->Pause();
    _tell(ClipEvent::Paused);
}

void ClipPlayer::Stop() {
    if (!_movie) return;
    _movie->Stop();
    // The next start is then told as `Started` and not as `Unpaused`. `_hasFirstFrame` stays set,
    // as the first frame is told once for each opening.
    _hasStarted = false;
}

MediaCache* ClipPlayer::Cache() const {
    MediaCache& cache = MediaCache::Current();
    return cache.IsCachingSupported() ? &cache : nullptr;
}

void ClipPlayer::OnUpdate() {
    if (_movie) {
        // `loop` is a public field that may be set without `SetLooping`, so it is passed on in
        // each update.
        _movie->loop = loop;
        // By the wall clock, as its sound and the room go: the app's own time slows down when its frames are long.
        _movie->Update(Time::UnscaledDelta());
        _routeSound();
    }
    // What a handler causes is told after what caused it, in the same update.
    for (size_t i = 0; i < _pending.size(); ++i) {
        // Copied out, because a handler may queue more news and so move the list's storage.
        auto [event, error] = _pending[i];
        OnEvent(*this, event, error);
    }
    _pending.clear();
}

void ClipPlayer::OnDisable() {
    // Pauses the movie directly, so no `Paused` is told. Enabling the player again does not resume
    // it.
    if (_movie) _movie->Pause();
    if (_playing) _playing->Pause();
}

void ClipPlayer::OnDestroy() {
    if (_link) _link->player = nullptr;
    _movie.reset();
}

void ClipPlayer::_onMovie(MovieEvent event) {
    switch (event) {
        case MovieEvent::Prepared:
            _showPicture();
            _tell(ClipEvent::ReadyToPlay);
            break;
        case MovieEvent::FirstFrame:
            if (std::exchange(_hasFirstFrame, true)) break;
            _tell(ClipEvent::FirstFrameReady);
            break;
        case MovieEvent::Started:
            // The exchange gives the old value: false at the first start, true after a pause, and
            // false again after `Stop`.
            _tell(std::exchange(_hasStarted, true) ? ClipEvent::Unpaused : ClipEvent::Started);
            break;
        case MovieEvent::SeekCompleted: _tell(ClipEvent::FinishedSeeking); break;
        case MovieEvent::Finished: _tell(ClipEvent::FinishedPlaying); break;
        case MovieEvent::Stalled: _tell(ClipEvent::Stalled); break;
        case MovieEvent::Error:
            _tell(ClipEvent::Error,
                  _movie->Error() == StreamError::DecodeFailed ? ClipError::DecodeFailed : ClipError::LoadFailed);
            break;
        case MovieEvent::FrameReady:
        case MovieEvent::LoopPoint: break;
    }
}

void ClipPlayer::_showPicture() {
    if (!targetRenderer) return;
    graphics::Material& material = targetRenderer->OwnMaterial();
    material.SetMainTexture(_movie->Picture());
    // The decoder's frame is larger than the picture: sample only the picture, half a texel inside its edges.
    const VideoFormat& format = _movie->Format();
    // At least 1, so that sizes not yet known do not lead to a division by zero.
    Vec2 frame{float(std::max(format.frameWidth, 1)), float(std::max(format.frameHeight, 1))};
    Vec2 picture{float(std::max(format.width, 1)), float(std::max(format.height, 1))};
    // For a picture of 1920 x 1080 in a frame of 1920 x 1088, v runs from 0.5 / 1088 to 1079.5 /
    // 1088, so filtering never mixes in the unused rows.
    material.SetTextureScale((picture - Vec2(1)) / frame);
    material.SetTextureOffset(Vec2(0.5f) / frame);
}

Ref<audio::AudioSource> ClipPlayer::_soundTarget() {
    if (audioMode == ClipAudioMode::Scene) {
        // Looked for again only when components come or go, or nodes move to other parents.
        if (const uint64_t changes = scene::ComponentChanges(); changes != _outputFoundAt) {
            _output = Get<ClipAudioOutput>();
            if (!_output) _output = GetNode().GetInChildren<ClipAudioOutput>(scene::Search::All);
            _outputFoundAt = changes;
        }
        const Ref<ClipAudioOutput>& output = _output;
        // Asked every time and not kept with the search, since an output can be disabled or given
        // another player without any component coming or going.
        if (!output || !output->IsActiveAndEnabled() || output->player.Get() != this) return {};
        return output->source;
    }
    // Made when first needed, then kept for later clips.
    if (!_systemSound) {
        scene::Node& node = GetNode().AddChild("Clip sound");
        _systemSound = node.Add<audio::AudioSource>();
        _systemSound->spatialBlend = 0;
    }
    return _systemSound;
}

void ClipPlayer::_routeSound() {
    Ref<audio::AudioSource> target = _movie->Format().hasAudio ? _soundTarget() : Ref<audio::AudioSource>();
    // The source that is no longer the target would otherwise go on reading the same stream.
    if (target != _playing && _playing) _playing->Stop();
    _playing = target;
    if (!target || !target->IsActiveAndEnabled()) return;
    // One stream serves all clips of this player, since `_readSound` reads whichever movie is
    // open. It holds the link and not the player.
    if (!_sound) {
        _link = std::make_shared<SoundLink>(this);
        _sound = audio::AudioClip::FromStream(
            "Clip",
            [link = _link](std::span<float> stereo) {
                if (link->player) link->player->_readSound(stereo);
            },
            audio::kOutputRate, 2);
    }
    if (target->clip != _sound) {
        target->clip = _sound;
        target->loop = true;
    }
    // The source is matched to the movie in each update, so `Play` and `Pause` need not touch the
    // sound.
    if (_movie->IsPlaying() && !target->IsPlaying()) target->Play();
    if (!_movie->IsPlaying() && target->IsPlaying()) target->Pause();
}

void ClipPlayer::_readSound(std::span<float> stereo) {
    if (!_movie || audioMuted) return;
    _movie->ReadSound(stereo);
    // The field can hold any number: 1.5 plays as 1, which needs no scaling.
    float volume = std::clamp(audioVolume, 0.f, 1.f);
    if (volume != 1) {
        for (float& sample : stereo) sample *= volume;
    }
}

void ClipPlayer::ListFields(Fields& fields) {
    ATRIUM_FIELDS(targetRenderer, audioMode, audioVolume, audioMuted, loop);
}

void ClipAudioOutput::ListFields(Fields& fields) {
    ATRIUM_FIELDS(player, source);
}

}  // namespace atrium::video

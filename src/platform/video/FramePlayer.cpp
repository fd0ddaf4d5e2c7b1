/*
 * Wraps one Movie at a time as a scene component. Prepare opens it, OnUpdate hands it the current
 * settings and moves its clock, and what happens inside comes back through _onMovie, which drives
 * the audio source and raises the public events. Stop, OnDestroy and a Prepare for another url
 * drop the movie, while Pause and OnDisable keep it open where it stands.
 */
#include "platform/video/FramePlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

namespace atrium::video {

void FramePlayer::Prepare() {
    // A movie that failed is opened anew even at the same address, so calling Prepare or Play
    // again is a retry.
    if (_movie && _movie->Address() == url && _movie->Error() == StreamError::None) return;
    _movie = std::make_unique<Movie>(url);
    _movie->loop = isLooping;
    _movie->OnEvent.Add(this, &FramePlayer::_onMovie);
    // An address that is refused fails inside Movie's constructor, before OnEvent has a listener,
    // so no Error event comes for it.
    if (_movie->Error() != StreamError::None) {
        // Told in the next frame, as any other failure.
        _failedAt = Time::Frame();
    }
}

void FramePlayer::Play() {
    Prepare();
    if (!IsPrepared()) _playAskedAt = Time::UnscaledNow();
    _movie->Play();
}

void FramePlayer::Pause() {
    if (!_movie) return;
    _movie->Pause();
    if (audioOutput) audioOutput->Pause();
}

void FramePlayer::Stop() {
    if (audioOutput) audioOutput->Stop();
    _movie.reset();
    _playAskedAt.reset();
}

void FramePlayer::StepForward() {
    if (!IsPrepared()) return;
    // Seeking leaves a playing movie playing, so the pause is what makes it stay on the new frame.
    _movie->SeekToFrame(_movie->Frame() + 1);
    _movie->Pause();
}

void FramePlayer::SetTime(double seconds) {
    if (IsPrepared()) _movie->Seek(seconds);
}

void FramePlayer::SetFrame(int64_t frame) {
    if (IsPrepared()) _movie->SeekToFrame(frame);
}

std::shared_ptr<graphics::Texture> FramePlayer::FrameTexture() const {
    return IsPrepared() ? _movie->Picture() : nullptr;
}

void FramePlayer::OnUpdate() {
    if (!_movie) return;
    if (_failedAt && *_failedAt < Time::Frame()) {
        _failedAt.reset();
        OnErrorReceived(*this, _movie->ErrorText());
        return;
    }
    _movie->loop = isLooping;
    _movie->waitsForDecoder = !skipOnDrop;
    _movie->SetRate(playbackSpeed);
    // The movie's own stream already follows the speed at an unchanged pitch; a source pitch other
    // than 1 would alter it again.
    if (audioOutput) audioOutput->pitch = 1;
    // By the wall clock, as its sound and the room go: the app's own time slows down when its frames are long.
    _movie->Update(Time::UnscaledDelta());
    // A source that was switched on after the start catches up.
    if (_movie && _movie->IsPlaying() && audioOutput && audioOutput->IsActiveAndEnabled() && !audioOutput->IsPlaying())
        _startSound();
}

void FramePlayer::OnDisable() {
    if (_movie) _movie->Pause();
    if (audioOutput) audioOutput->Pause();
}

void FramePlayer::_onMovie(MovieEvent event) {
    switch (event) {
        case MovieEvent::Prepared:
            if (output == Output::Renderer && targetRenderer && targetRenderer->SharedMaterial()) {
                // Once is enough: preparing made a new texture, and later frames swap their pixels
                // into that same one.
                targetRenderer->SharedMaterial()->SetMainTexture(_movie->Picture());
            }
            OnPrepareCompleted(*this);
            // Asked to play before there was a frame, and not to wait for it: the clock has run since.
            if (_playAskedAt && !waitForFirstFrame) _movie->Seek(Time::UnscaledNow() - *_playAskedAt);
            _playAskedAt.reset();
            break;
        case MovieEvent::Started:
            _startSound();
            OnStarted(*this);
            break;
        case MovieEvent::FirstFrame:
        case MovieEvent::FrameReady:
            if (sendFrameReadyEvents) OnFrameReady(*this, _movie->Frame());
            break;
        case MovieEvent::SeekCompleted:
            if (_movie->IsPlaying()) _startSound();
            OnSeekCompleted(*this);
            break;
        case MovieEvent::LoopPoint: OnLoopPointReached(*this); break;
        case MovieEvent::Finished:
            if (audioOutput) audioOutput->Stop();
            // The end counts as a loop point too, so a listener hears of it whether or not the
            // video loops.
            OnLoopPointReached(*this);
            break;
        case MovieEvent::Stalled: OnFrameDropped(*this); break;
        case MovieEvent::Error:
            if (audioOutput) audioOutput->Stop();
            OnErrorReceived(*this, _movie->ErrorText());
            break;
    }
}

void FramePlayer::_startSound() {
    if (!audioOutput || !HasAudio()) return;
    // Each movie makes its own clip, so a different one here means that the source is not yet on
    // this movie's sound.
    if (audioOutput->clip != _movie->Sound()) {
        audioOutput->clip = _movie->Sound();
        audioOutput->loop = true;
        audioOutput->Play();
    } else if (!audioOutput->IsPlaying()) {
        audioOutput->Play();
    }
}

void FramePlayer::ListFields(Fields& fields) {
    ATRIUM_FIELDS(url, targetRenderer, audioOutput, isLooping, waitForFirstFrame, skipOnDrop, sendFrameReadyEvents,
                  playbackSpeed);
}

}  // namespace atrium::video

/*
 * Players for tests that decode nothing. They keep what they are told in public fields, which a
 * test reads or sets, and the video ones raise the events of playing, pausing and stopping at
 * once, inside the call. Loading is left to a class on top: StandIn, laid over one of them as a
 * template, notes the load, show and enable calls and becomes ready when the test calls Answer.
 * Players that share one log give the order of calls among them.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/model/media/MediaNode.h"
#include "tools/display/players/VideoAdapter.h"
#include "tools/display/players/WebPlayer.h"

namespace atrium::display::fixture {

/// What the players of a screen were told, in order, as "name: call".
using CallLog = std::vector<std::string>;

/// A player that notes every call and loads only when told to answer.
template <class Base>
class StandIn : public Base {
public:
    std::string name;
    // Not owned, so the log has to outlive the player. Null means that nothing is noted.
    CallLog* log = nullptr;
    bool ready = false, shown = false, enabled = false;
    std::shared_ptr<model::MediaNode> media;

    bool IsReady() const override { return ready; }
    // Leaves `ready` alone: after an answer it stays true through a second init until Dispose.
    void Initialize(std::shared_ptr<model::MediaNode> node) override {
        media = std::move(node);
        Note("init");
    }
    void Enable() override { enabled = true, Note("enable"); }
    void Disable() override { enabled = false, Note("disable"); }
    void Show() override { shown = true, Note("show"); }
    void Hide() override { shown = false, Note("hide"); }
    void Dispose() override { ready = false, Note("dispose"); }

    void Answer() {
        // Set before the event, so a listener that asks IsReady() gets true.
        ready = true;
        this->OnReady();
    }
    void Fail(const std::string& message) { this->OnError(message); }
    void Note(const std::string& call) {
        if (log) log->push_back(name + ": " + call);
    }
};

class ImagePlayer : public scene::Component, public IMediaPlayer {};

// Play, Pause and Stop change the flag and raise no event, unlike the video's; time and duration
// stay 0.
class WebPlayer : public scene::Component, public IWebPlayer {
public:
    bool rendererVisible = true;
    bool playing = false;

    void SetRendererVisible(bool visible) override { rendererVisible = visible; }
    bool IsPlaying() const override { return playing; }
    bool IntendedIsPlaying() const override { return playing; }
    float CurrentTime() const override { return 0; }
    float Duration() const override { return 0; }
    void Play() override { playing = true; }
    void Pause() override { playing = false; }
    void Stop() override { playing = false; }
};

/// A video on the engine's decoder.
class VideoPlayer : public VideoAdapter {
public:
    bool playing = false, looping = false, seeking = false;
    float time = 0, duration = 60, volume = 1;
    std::vector<float> exactSeeks;
    /// Leaves each exact seek running until `exactSeek` is finished by hand.
    bool holdsExactSeeks = false;
    Completion<> exactSeek;

    bool IsPlaying() const override { return playing; }
    bool IntendedIsPlaying() const override { return playing; }
    float CurrentTime() const override { return time; }
    float Duration() const override { return duration; }
    void Play() override {
        playing = true;
        OnStarted();
    }
    void Pause() override {
        playing = false;
        OnPaused();
    }
    void Stop() override {
        playing = false;
        time = 0;
        OnStopped();
    }
    bool IsSeeking() const override { return seeking; }
    // Takes the timestamp as given, without a clamp, and raises no event. An empty `playAfterSeek`
    // leaves `playing` as it was.
    void Seek(float timestamp, std::optional<bool> playAfterSeek) override {
        time = timestamp;
        if (playAfterSeek) playing = *playAfterSeek;
    }
    bool IsLooping() const override { return looping; }
    void SetLoop(bool loop) override { looping = loop; }
    float Volume() const override { return volume; }
    void SetVolume(float value) override { volume = value; }
    Task<> SeekToExactFrame(float targetTime) override {
        exactSeeks.push_back(targetTime);
        // A seek still running is cancelled before its completion is replaced, so whoever awaits
        // it is not left waiting. With `holdsExactSeeks` the new one stays open, and a test has to
        // finish the latest `exactSeek`; the wished time goes into `exactSeeks` and `time` does
        // not move.
        exactSeek.Cancel();
        exactSeek = {};
        if (!holdsExactSeeks) exactSeek.Complete();
        return exactSeek.GetTask();
    }
    std::shared_ptr<graphics::Texture> GetPausedFrameBackup() const override { return nullptr; }
    bool HasPausedFrameBackup() const override { return false; }
};

/// A video on the clip decoder, which corrects its rate and pauses when hidden.
class ClipPlayer : public VideoPlayer, public IDecoderControls {
public:
    float rate = 1;
    bool hasAudio = true, waitingForTexture = false, pausedForOcclusion = false;
    double lastFrameTime = 0;

    /// Paused for occlusion, the decoder stands while the clip's clock runs on.
    bool IsPlaying() const override { return playing && !pausedForOcclusion; }
    void SetPlaybackRate(float value) override { rate = value; }
    bool HasAudio() const override { return hasAudio; }
    // The assignment is also the result, so the pause is granted each time. Both reasons share one
    // flag, and one clearing ends either.
    bool PauseDecoderForOcclusion() override { return pausedForOcclusion = true; }
    bool PauseDecoderForDistance() override { return pausedForOcclusion = true; }
    void ClearOcclusionPauseFlag() override { pausedForOcclusion = false; }
    bool IsDecoderPausedForOcclusion() const override { return pausedForOcclusion; }
    bool IsWaitingForTextureUpdate() const override { return waitingForTexture; }
    double LastFrameTime() const override { return lastFrameTime; }
};

}  // namespace atrium::display::fixture

#pragma once

#include "platform/scene/Component.h"
#include "tools/display/players/MediaPlayers.h"

namespace atrium::display {

class IPlaybackManager {
public:
    virtual ~IPlaybackManager() = default;

    virtual bool CanPlay() const = 0;
    virtual bool CanSeek() const = 0;
    virtual bool CanAdjustVolume() const = 0;
    virtual bool CanLoop() const = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsSeeking() const = 0;
    /// 0 without a time line.
    virtual float CurrentTime() const = 0;
    virtual float Duration() const = 0;
    /// As the user chose it.
    virtual float Volume() const = 0;
    virtual bool IsLooping() const = 0;
    /// Only once the player is ready.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    /// Only once the player is ready.
    virtual void Seek(float timestamp, std::optional<bool> playAfterSeek = std::nullopt) = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual void SetPlayer(IMediaPlayer* player) = 0;
    virtual void ClearPlayer() = 0;

    Event<> OnReady;
    Event<> OnPlaybackStarted;
    Event<> OnPlaybackPaused;
    Event<> OnPlaybackStopped;
    Event<> OnPlaybackFinished;
    Event<> OnSeekStarted;
    Event<> OnSeekCompleted;
    Event<const std::string&> OnError;
};

class IDecoderControls;

/// The screen's current player, seen through what it can do: calls it cannot perform are ignored, and the volume and
/// loop flag that the user chose are kept across players.
class PlaybackManager : public scene::Component, public IPlaybackManager {
public:
    bool CanPlay() const override { return _playableMedia; }
    bool CanSeek() const override { return _seekableMedia; }
    bool CanAdjustVolume() const override { return _audioMedia; }
    bool CanLoop() const override { return _loopableMedia; }
    bool IsReady() const override;
    bool IsPlaying() const override;
    bool IsSeeking() const override;
    float CurrentTime() const override;
    float Duration() const override;
    float Volume() const override { return _volume; }
    bool IsLooping() const override { return _isLooping; }
    void Play() override;
    void Pause() override;
    void Stop() override;
    void Seek(float timestamp, std::optional<bool> playAfterSeek = std::nullopt) override;
    /// Clamped to 0..1.
    void SetVolume(float volume) override;
    void SetLoop(bool loop) override;
    void SetPlayer(IMediaPlayer* player) override;
    void ClearPlayer() override;

    bool IntendedIsPlaying() const;
    /// Of the clip decoder's media; false for every other player.
    bool HasAudio() const;
    bool IsWaitingForTextureUpdate() const;
    /// Of the last new video frame on the clip decoder; otherwise now.
    double LastFrameTime() const;
    /// Only the clip decoder changes its rate.
    void SetPlaybackRate(float rate);
    /// Silence the player for a while; the stored volume stays.
    void MuteAudio();
    void UnmuteAudio();

private:
    void OnDestroy() override { ClearPlayer(); }

    IDecoderControls* _decoder() const;
    bool _hasPlayer() const { return _currentPlayer && _currentComponent; }

    IAudioMedia* _audioMedia = nullptr;
    IMediaPlayer* _currentPlayer = nullptr;
    ILoopableMedia* _loopableMedia = nullptr;
    IPlayableMedia* _playableMedia = nullptr;
    ISeekableMedia* _seekableMedia = nullptr;
    /// Keeps the views honest when the player's component goes.
    Ref<scene::Component> _currentComponent;
    float _volume = 0.25f;
    bool _isLooping = false;
};

}  // namespace atrium::display

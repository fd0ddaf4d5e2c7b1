#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Event.h"

namespace atrium::model {
struct MediaNode;
}

// What the players of a screen offer. Every player is an `IMediaPlayer`; the others are capabilities that only some
// have. Times are in seconds from the start of the media. Everything runs, and every event is raised, on the main
// thread.
namespace atrium::display {

class IMediaPlayer {
public:
    virtual ~IMediaPlayer() = default;

    /// Loaded far enough to be shown.
    virtual bool IsReady() const = 0;
    /// Starts loading; the answer comes later, as `OnReady` or `OnError`.
    virtual void Initialize(std::shared_ptr<model::MediaNode> media) = 0;
    /// Switches the player's component, and its decoder's, on or off.
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Cancels all work and releases the media and its textures.
    virtual void Dispose() = 0;

    /// `IsReady` already holds when it is raised.
    Event<> OnReady;
    Event<const std::string&> OnError;
    /// 0 to 1.
    Event<float> OnLoadProgress;
};

class IPlayableMedia {
public:
    virtual ~IPlayableMedia() = default;

    /// The decoder runs.
    virtual bool IsPlaying() const = 0;
    /// What was last asked for: true after `Play`, false after `Pause`, `Stop` or the end.
    virtual bool IntendedIsPlaying() const = 0;
    virtual float CurrentTime() const = 0;
    /// 0 while unknown.
    virtual float Duration() const = 0;
    /// Now, or as soon as the player is ready or its seek ends.
    virtual void Play() = 0;
    /// Keeps the picture.
    virtual void Pause() = 0;
    /// Back to the start.
    virtual void Stop() = 0;

    Event<> OnStarted;
    /// Also at the end of a seek that leaves it paused.
    Event<> OnPaused;
    Event<> OnStopped;
    /// The end was reached without looping.
    Event<> OnFinished;
};

class ISeekableMedia {
public:
    virtual ~ISeekableMedia() = default;

    virtual bool IsSeeking() const = 0;
    /// Afterwards it plays or stays paused; without `playAfterSeek` it keeps `IntendedIsPlaying`.
    virtual void Seek(float timestamp, std::optional<bool> playAfterSeek = std::nullopt) = 0;

    Event<> OnSeekStarted;
    /// The new picture is on the screen.
    Event<> OnSeekCompleted;
};

class ILoopableMedia {
public:
    virtual ~ILoopableMedia() = default;

    virtual bool IsLooping() const = 0;
    virtual void SetLoop(bool loop) = 0;
};

class IAudioMedia {
public:
    virtual ~IAudioMedia() = default;

    /// 0 to 1.
    virtual float Volume() const = 0;
    /// Clamped to 0..1.
    virtual void SetVolume(float volume) = 0;
};

}  // namespace atrium::display

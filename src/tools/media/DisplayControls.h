#pragma once

#include <memory>

#include "platform/base/Event.h"
#include "platform/base/Math.h"

namespace atrium::model {
struct MediaNode;
}

// What a screen's control drives its faces through. A face (picture, video, web page, stream) is found among the
// screen's children; a video face gives all five.
namespace atrium::media {

/// One face of a screen.
class IDisplay {
public:
    virtual ~IDisplay() = default;

    virtual void Init(std::shared_ptr<model::MediaNode> mediaNode) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Width and height, in metres.
    virtual void SetSize(Vec2 size) = 0;
};

/// Playing a screen's media. The events arrive on the main thread.
class IPlayControls {
public:
    virtual ~IPlayControls() = default;

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    /// It can be played.
    virtual bool IsLoaded() const = 0;
    /// In seconds.
    virtual float Time() const = 0;
    /// It is to play as soon as it can.
    virtual bool PlayAfterInit() const = 0;
    virtual void SetPlayAfterInit(bool play) = 0;
    /// In seconds.
    virtual float Duration() const = 0;

    Event<> OnLoaded;
    Event<> OnStarted;
    Event<> OnPaused;
    Event<> OnStopped;
    Event<> OnFinished;
    Event<> OnError;
};

class IVolumeControls {
public:
    virtual ~IVolumeControls() = default;
    virtual void SetVolume(float volume) = 0;
};

class ILoopControls {
public:
    virtual ~ILoopControls() = default;
    virtual void ToggleLoop(bool doLoop) = 0;
    virtual bool IsLooping() const = 0;
};

class ISeekControls {
public:
    virtual ~ISeekControls() = default;

    virtual bool IsSeeking() const = 0;
    virtual void SetIsSeeking(bool seeking) = 0;
    virtual void SeekSeconds(float seconds) = 0;
    /// To a time in seconds, wrapped into the duration: the screen's control passes positions this way.
    virtual void SeekNormalized(float seconds) = 0;
};

}  // namespace atrium::media

#pragma once

#include <memory>
#include <string>

#include "platform/base/EnumNames.h"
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

/// How a screen follows the room: with it, by itself, with a group, or as the one that decides.
enum class SyncMode { Synchronized, Asynchronous, GroupSync, Master };
ATRIUM_ENUM_NAMES(SyncMode, Synchronized, Asynchronous, GroupSync, Master)
/// The kind of zone that the screen's user stands in.
enum class TriggerContext { Outside, InsideSync, InsideAsync, InsideGroup };
ATRIUM_ENUM_NAMES(TriggerContext, Outside, InsideSync, InsideAsync, InsideGroup)

/// The screen that a web face belongs to, as the face sees it; the display tool fills it. The face finds it among its
/// parents, or else under its root.
class IDisplayFacade {
public:
    virtual ~IDisplayFacade() = default;

    /// Null when it shows nothing.
    virtual std::shared_ptr<model::MediaNode> CurrentMedia() const = 0;
    virtual SyncMode CurrentSyncMode() const = 0;
    virtual TriggerContext CurrentTriggerContext() const = 0;
    /// Shares a page's address with the room by the screen's rules; the others' faces open it with `SetUrlRemote`.
    /// An empty one is ignored.
    virtual void BroadcastWebUrlChange(const std::string& url) = 0;
    /// Tells everyone, this client too, that the stream of that view has a new frame.
    virtual void BroadcastWebStreamUpdate(int viewId) = 0;
    /// This screen no longer streams: for a while it ignores its own frames, and a screen that shows the stream puts
    /// its page back.
    virtual void NotifyStreamingStopped() = 0;

    /// With the new media, or null.
    Event<const std::shared_ptr<model::MediaNode>&> OnMediaChanged;
};

}  // namespace atrium::media

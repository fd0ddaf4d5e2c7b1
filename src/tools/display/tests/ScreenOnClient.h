/*
 * Builds a whole screen on a simulated client: the display's own managers, state machine, sync
 * manager and facade stand above a clip, picture and page that open no file. Opening is a delayed
 * call that ends in OnReady or OnError, and from then on the clip works out its position from
 * Time::Now(). Screen makes its client current before it builds or reads anything, so several
 * screens can be used in turn in one test. Its players come first, then the managers that refer to
 * them, then the facade that refers to the managers.
 */
#pragma once

#include <cmath>

#include "foundation/model/media/MediaNode.h"
#include "foundation/session/SessionManager.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/loading/DisplayLoadQueue.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/tests/StandInPlayers.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/GroupTriggerManager.h"
#include "tools/media/mirrors/WebStream.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::display::fixture {

using namespace std::chrono_literals;

/// A clip on the rate-correcting decoder whose picture runs with the app's clock, as fast as this machine's clock
/// goes. Its media is ready a little after it is opened; one whose path names "broken" fails instead.
class Clip final : public ClipPlayer {
public:
    /// This machine's clock against the master's: 1.002 runs 0.2% fast.
    float clockRate = 1;
    float openSeconds = 0.3f;
    /// How long a seek takes, as a real decoder's does; none by default.
    float seekSeconds = 0;
    /// Every file fails on this client alone.
    bool failsHere = false;
    bool ready = false;
    std::shared_ptr<model::MediaNode> media;
    int opened = 0;

    bool IsReady() const override { return ready; }
    void Initialize(std::shared_ptr<model::MediaNode> node) override {
        media = std::move(node);
        ready = playing = false;
        time = 0;
        ++opened;
        // Drops the pending opening of an earlier clip; otherwise that call would make this one
        // ready before its own time was up.
        CancelCalls("Open");
        CallAfter("Open", openSeconds, {this, &Clip::_open});
    }
    void Enable() override {}
    void Disable() override {}
    /// Shown again, a decoder paused for occlusion resumes.
    void Show() override { shown = true, pausedForOcclusion = false; }
    void Hide() override { shown = false; }
    void Dispose() override {
        CancelCalls("Open");
        ready = playing = false;
    }
    /// The decoder's clock runs on between frames, as a sound clock does.
    float CurrentTime() const override {
        if (!playing || !ready) return time;
        // With `time` 10, 2 s since `_since`, a rate of 1 and a clock rate of 1.002, this gives
        // 12.004. Nothing is stored, so it may be read many times in one frame.
        return time + float(Time::Now() - _since) * rate * clockRate;
    }
    void Play() override {
        // The count starts anew, or the time spent paused would be added to the position.
        _since = Time::Now();
        ClipPlayer::Play();
    }
    void SetPlaybackRate(float value) override {
        // The position is settled at the old rate first. From 10, after 2 s at rate 1, it becomes
        // 12; had the rate been set to 1.1 before that, the clip would jump to 12.2.
        time = CurrentTime();
        _since = Time::Now();
        rate = value;
    }
    void Seek(float timestamp, std::optional<bool> playAfterSeek) override {
        OnSeekStarted();
        _since = Time::Now();
        // With the default duration of 60, a seek to -1 lands on 0 and one to 65 on 60. An empty
        // `playAfterSeek` leaves the clip playing or paused as it was.
        time = std::clamp(timestamp, 0.f, duration);
        if (playAfterSeek) playing = *playAfterSeek;
        if (seekSeconds > 0) {
            seeking = true;
            CallAfter("Seek", seekSeconds, Action<>{[this] {
                          seeking = false;
                          _since = Time::Now();
                          OnSeekCompleted();
                          // Read when the seek ends, so a clip paused during a slow seek does not
                          // report a start.
                          if (playing) OnStarted();
                      }});
            return;
        }
        OnSeekCompleted();
        if (playing) OnStarted();
    }

    bool shown = false;

private:
    void _open() {
        if (failsHere || (media && media->FilePath.find("broken") != std::string::npos)) {
            OnError("The file is not a video");
            return;
        }
        ready = true;
        OnReady();
    }
    void OnUpdate() override {
        if (!playing || !ready) return;
        time = CurrentTime();
        _since = Time::Now();
        lastFrameTime = Time::Now();
        if (time < duration) return;
        if (looping) {
            // Keeps the part that ran past the end: 61.5 in a clip of 60 s goes on at 1.5.
            time = std::fmod(time, duration);
        } else {
            time = duration;
            // Cleared before OnFinished, so that a listener finds the clip standing at its end.
            playing = false;
            OnFinished();
        }
    }

    // The moment for which `time` holds. Whatever moves `time` while the clip plays has to move
    // this too, or the same stretch is counted twice.
    double _since = 0;
};

/// Whether the screen is in view, as the test says.
class Sight final : public scene::Component, public ILoadPriorityProvider {
public:
    bool visible = true;

    bool IsVisibleForLoading() const override { return visible; }
    Ref<scene::Node> Transform() const override { return GetNode(); }
    void Set(bool value) {
        visible = value;
        OnVisibilityChangedForLoading(value);
    }
};

/// A picture or a page that is ready a frame after it is opened.
template <class Base>
class Quick final : public StandIn<Base> {
public:
    /// Every file fails on this client alone, as when its back end does not answer.
    bool failsHere = false;
    float openSeconds = 0.05f;

    void Initialize(std::shared_ptr<model::MediaNode> node) override {
        StandIn<Base>::Initialize(std::move(node));
        // StandIn leaves `ready` as it was, so a player that has shown one file would still count
        // as ready while the next opens.
        this->ready = false;
        this->CallAfter(
            "Open", openSeconds, Action<>{[this] {
                if (failsHere || (this->media && this->media->FilePath.find("broken") != std::string::npos)) {
                    this->Fail("The file does not open");
                } else {
                    this->Answer();
                }
            }});
    }
};

/// The same screen on a client of the room, whole but for its faces.
struct Screen {
    static constexpr int kView = 971;

    explicit Screen(test::Client& user, int viewId = kView, bool loadDefaultMedia = false) : user(user) {
        user.Use();
        scene::Node& node = scene::Node::Create("Screen");
        node.Add<relay::View>([viewId](relay::View& view) { view.sceneId = viewId; });
        clip = node.AddChild("Clip").Add<Clip>();
        image = node.AddChild("Image").Add<Quick<ImagePlayer>>();
        web = node.AddChild("Web").Add<Quick<WebPlayer>>();
        stream = node.AddChild("Stream").Add<media::WebStream>();
        Ref<DisplayLoadingIndicator> indicator = node.AddChild("Loading").Add<DisplayLoadingIndicator>();
        media = node.Add<MediaManager>([&](MediaManager& manager) {
            manager.videoBackend = VideoBackend::AVPro;
            // Both video slots get the same clip, so `clip` is the one to look at whichever of
            // them the manager drives.
            manager.videoPlayer = *clip;
            manager.avProPlayer = *clip;
            manager.imagePlayer = *image;
            manager.webPlayer = *web;
            manager.loadingIndicator = *indicator;
        });
        playback = node.Add<PlaybackManager>();
        states = node.Add<DisplayStateMachine>();
        tracker = node.Add<GlobalMediaTracker>();
        group = node.Add<GroupTriggerManager>();
        sync = node.AddChild("Sync").Add<DisplaySyncManager>();
        shape = node.Add<DisplayConfig>();
        facade = node.Add<DisplayFacade>([&](DisplayFacade& display) {
            display.stateMachine = *states;
            display.mediaManager = *media;
            display.playbackManager = *playback;
            display.displaySyncManager = *sync;
            display.globalMediaTracker = *tracker;
            display.groupTriggerManager = *group;
            display.displayConfig = *shape;
            display.loadDefaultMediaOnStart = loadDefaultMedia;
        });
    }

    /// Runs as this client.
    template <class F>
    auto Do(F function) {
        user.Use();
        return function(*facade);
    }
    // Gives the stored time as of the last update, seek or rate change, without what CurrentTime()
    // adds since then.
    float Time() const {
        user.Use();
        return clip->time;
    }
    // Reads the flag itself, so a decoder paused for occlusion still counts as playing, unlike in
    // IsPlaying().
    bool Playing() const {
        user.Use();
        return clip->playing;
    }
    std::string Shows() const {
        user.Use();
        const auto current = facade->CurrentMedia();
        return current ? current->FilePath : "nothing";
    }
    DisplayState State() const {
        user.Use();
        return facade->CurrentState();
    }
    VideoSyncState Gate() const {
        user.Use();
        return facade->videoSyncState();
    }

    test::Client& user;
    Ref<Clip> clip;
    Ref<Quick<ImagePlayer>> image;
    Ref<Quick<WebPlayer>> web;
    Ref<media::WebStream> stream;
    Ref<MediaManager> media;
    Ref<PlaybackManager> playback;
    Ref<DisplayStateMachine> states;
    Ref<GlobalMediaTracker> tracker;
    Ref<GroupTriggerManager> group;
    Ref<DisplaySyncManager> sync;
    Ref<DisplayConfig> shape;
    Ref<DisplayFacade> facade;
};

inline std::shared_ptr<model::VideoNode> Video(std::string path = "clock.mp4") {
    auto node = std::make_shared<model::VideoNode>(std::move(path));
    // `path` has been moved from, so the name is read back from the node. Two videos of one path
    // get the same Uid.
    node->Uid = node->FilePath;
    node->FileName = node->FilePath;
    return node;
}

inline std::shared_ptr<model::ImageNode> Picture(std::string path) {
    return std::make_shared<model::ImageNode>(std::move(path));
}

}  // namespace atrium::display::fixture

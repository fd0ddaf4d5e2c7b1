/*
 * Drives the video queue and the playback managers with fake players, so that the test decides
 * when a load ends. Init puts a player in the queue; one at a time is told to load, and its turn
 * passes on when it starts, fails, stops or goes away. The fakes write down the addresses they
 * were given and the events they raised, and the tests compare these in order. The managers are a
 * separate matter: they choose which of several players may play, and pause the one before it.
 */
#include <gmock/gmock.h>

#include "foundation/model/config/AppConfig.h"
#include "foundation/model/media/MediaNode.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"
#include "tools/media/video/VRVideoPlaybackManager.h"
#include "tools/media/video/VideoPlayback.h"
#include "tools/media/video/VideoPlaybackManager.h"

namespace atrium::media {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

/// A player that loads when told to, so that the queue can be watched.
class FakePlayback : public VideoPlayback {
public:
    // Addresses in the order the queue asked for them; a player that still waits has none.
    std::vector<std::string> loads;
    std::vector<std::string> events;
    bool loaded = false, playing = false, surfaceShown = false;

    bool IsLoaded() const override { return loaded; }
    bool IsPlaying() const override { return playing; }
    bool IsPaused() const override { return loaded && !playing; }
    float Time() const override { return 0; }
    // CalculateTimestamp is tested against this length of 10 s.
    float Duration() const override { return 10; }
    bool IsSeeking() const override { return false; }
    void SetIsSeeking(bool) override {}
    void SetVolume(float) override {}
    void SeekSeconds(float) override {}
    void SeekNormalized(float) override {}

    /// As an adapter does once its video plays.
    void Start() {
        // The flags are set before the calls below, so whoever hears of the start finds the player
        // loaded and playing.
        loaded = playing = true;
        OnVideoLoadingComplete();
        VideoPlaybackStarted();
        OnVideoReady();
    }
    bool IsIndicatorShown() const { return loadingIndicator->IsEnabled(); }
    std::string IndicatorText() const { return LoadingIndicatorText->text; }

private:
    void OnCreate() override {
        for (auto [event, name] :
             {std::pair{&OnLoaded, "loaded"}, {&OnStarted, "started"}, {&OnStopped, "stopped"}, {&OnError, "error"}}) {
            event->Add(this, [this, name] { events.push_back(name); });
        }
    }
    // Only notes the address. The load stays open until the test calls Start or the time limit
    // ends it.
    void LoadVideo(const std::string& url) override { loads.push_back(url); }
    void PlayVideo() override { playing = true; }
    void StopVideo() override {
        // The flags fall before the base does its part, so the player already counts as stopped by
        // then.
        loaded = playing = false;
        VideoPlayback::StopVideo();
    }
    void EnableRenderTarget() override { surfaceShown = true; }
    void DisableRenderTarget() override { surfaceShown = false; }
};

std::shared_ptr<model::VideoNode> Video(std::string path, model::FileLocation location = model::FileLocation::Web) {
    return std::make_shared<model::VideoNode>(std::move(path), location);
}

class Queue : public testing::Test {
protected:
    FakePlayback& Screen(std::string name) {
        scene::Node& node = scene::Node::Create(std::move(name));
        auto& text = node.AddChild("Loading").Add<graphics::TextRenderer>();
        // The indicator is handed over while the player is being added, so its text node has to
        // exist first.
        return node.Add<FakePlayback>([&](FakePlayback& player) { player.loadingIndicator = text; });
    }

    Stage stage;
};

TEST_F(Queue, ScreensLoadOneAtATimeAndANewerNodeTakesThePlaceOfTheOld) {
    FakePlayback &a = Screen("A"), &b = Screen("B");
    // Nothing else is loading, so A gets its turn inside Init, without a step of the stage; B has
    // to wait.
    a.Init(Video("https://site/a.mp4"));
    b.Init(Video("https://site/b.mp4"));
    EXPECT_THAT(a.loads, ElementsAre("https://site/a.mp4"));
    EXPECT_THAT(b.loads, IsEmpty());
    EXPECT_TRUE(b.IsIndicatorShown());
    EXPECT_EQ(b.IndicatorText(), "Loading...");
    EXPECT_FALSE(b.surfaceShown);

    // Waiting, B will load its newest node; loading, A starts again with its own.
    b.Init(Video("https://site/b2.mp4"));
    a.Init(Video("https://site/a2.mp4"));
    // A keeps its turn with the new node. Its first load is stopped on the way, which is the
    // "stopped" that opens A's events below.
    EXPECT_THAT(a.loads, ElementsAre("https://site/a.mp4", "https://site/a2.mp4"));
    stage.Run(15s);
    a.Start();
    // The address B was first given is never loaded.
    EXPECT_THAT(b.loads, ElementsAre("https://site/b2.mp4"));
    EXPECT_FALSE(a.IsIndicatorShown());
    EXPECT_TRUE(a.surfaceShown);
    EXPECT_THAT(a.events, ElementsAre("stopped", "loaded", "started"));

    // B's limit runs from its own start.
    stage.Run(15s);
    // B has waited 30 s in all but loaded for only 15 s, so there is no error yet; 6 s more make
    // 21 s and pass the limit of 20 s.
    EXPECT_THAT(b.events, IsEmpty());
    stage.Run(6s);
    EXPECT_THAT(b.events, ElementsAre("error"));
    EXPECT_THAT(a.events, ElementsAre("stopped", "loaded", "started"));
}

TEST_F(Queue, ALoadThatNeverEndsGivesWayAfterTwentySecondsAndTheNextKeepsItsTurn) {
    FakePlayback &a = Screen("A"), &b = Screen("B"), &c = Screen("C");
    a.Init(Video("https://site/a.mp4"));
    b.Init(Video("https://site/b.mp4"));
    stage.Run(19.9s);
    EXPECT_THAT(b.loads, IsEmpty());
    // 19.9 s and 0.2 s make 20.1 s, just past the limit.
    stage.Run(0.2s);
    EXPECT_THAT(a.events, ElementsAre("error"));
    EXPECT_FALSE(a.IsInQueue());
    EXPECT_FALSE(a.IsIndicatorShown());
    EXPECT_THAT(b.loads, ElementsAre("https://site/b.mp4"));

    // B still loads, so C waits for it.
    c.Init(Video("https://site/c.mp4"));
    EXPECT_THAT(c.loads, IsEmpty());
    b.Start();
    EXPECT_THAT(c.loads, ElementsAre("https://site/c.mp4"));
    // The timeout reaches listeners as an event and is not logged as an error.
    EXPECT_THAT(stage.log.Errors(), IsEmpty());
}

TEST_F(Queue, AStoppedHiddenOrDestroyedPlayerLeavesTheQueueAtOnce) {
    for (const char* way : {"stop", "hide", "destroy"}) {
        FakePlayback &a = Screen("A"), &b = Screen("B"), &c = Screen("C");
        a.Init(Video("https://site/a.mp4"));
        b.Init(Video("https://site/b.mp4"));
        c.Init(Video("https://site/c.mp4"));
        // One that waits goes, and one that loads gives way.
        b.Stop();
        if (way == std::string("stop")) a.Stop();
        if (way == std::string("hide")) a.Hide();
        if (way == std::string("destroy")) a.GetNode().Destroy();
        stage.Step();
        EXPECT_THAT(b.loads, IsEmpty()) << way;
        EXPECT_THAT(c.loads, ElementsAre("https://site/c.mp4")) << way;
        EXPECT_FALSE(b.IsIndicatorShown()) << way;
        // 19 s keeps C within its limit. The 30 s after its start then show that no limit still
        // runs for a load that has ended.
        stage.Run(19s);
        c.Start();
        stage.Run(30s);
        EXPECT_THAT(b.events, ElementsAre("stopped")) << way;
        EXPECT_EQ(std::ranges::count(c.events, "error"), 0) << way;
        for (const char* name : {"A", "B", "C"}) {
            // The next round uses the same names, so the old screens must go; A may be gone
            // already.
            if (Ref<scene::Node> node = scene::FindNode(name)) node->Destroy();
        }
        stage.Step();
    }
}

TEST_F(Queue, TimesArePutIntoTheVideoAndTheStartStaysTheStart) {
    FakePlayback& a = Screen("A");
    // With a length of 10 s, 12.5 wraps to 2.5 and 25 to 5, while a time before the start becomes
    // 0. Whole multiples above zero give the end, not the start: 20 becomes 10.
    for (auto [seconds, expected] : std::vector<std::pair<float, float>>{
             {0, 0}, {-3, 0}, {2.5f, 2.5f}, {12.5f, 2.5f}, {25, 5}, {10, 10}, {20, 10}}) {
        EXPECT_EQ(a.CalculateTimestamp(seconds), expected) << seconds;
    }
}

TEST_F(Queue, AVideoComesFromTheStorageOrTheWebAndNothingElseIsOpened) {
    const std::string storage = model::AppConfig::StorageUrl();
    struct Case {
        std::shared_ptr<model::VideoNode> node;
        std::string url;
    };
    auto full = Video("videos/a.mp4", model::FileLocation::Remote);
    // The full path takes precedence over the plain one, which would have led to /videos/a.mp4.
    full->FullFilePath = storage + "/teams/t/videos/a.mp4";
    for (const Case& c : std::vector<Case>{
             {Video("videos/a.mp4", model::FileLocation::Remote), storage + "/videos/a.mp4"},
             {Video(storage + "/videos/a.mp4", model::FileLocation::Remote), storage + "/videos/a.mp4"},
             {full, storage + "/teams/t/videos/a.mp4"},
             {Video("https://elsewhere/a.mp4"), "https://elsewhere/a.mp4"},
             {Video("file:///etc/passwd"), ""},
             {Video("javascript:alert(1)"), ""},
             {Video("/home/me/a.mp4", model::FileLocation::Local), ""},
         }) {
        FakePlayback& screen = Screen("Screen");
        screen.Init(c.node);
        if (c.url.empty()) {
            // A refused address is never passed to the player; it raises an error and frees the
            // queue.
            EXPECT_THAT(screen.loads, IsEmpty()) << c.node->FilePath;
            EXPECT_THAT(screen.events, ElementsAre("error")) << c.node->FilePath;
            EXPECT_FALSE(screen.IsInQueue());
        } else {
            EXPECT_THAT(screen.loads, ElementsAre(c.url));
        }
        // An accepted video is still loading here and would hold the turn, and the next screen is
        // expected to load at once.
        screen.GetNode().Destroy();
        stage.Step();
    }
    EXPECT_TRUE(stage.log.Has("only http and https"));

    // Pictures and empty nodes are not for this face.
    FakePlayback& screen = Screen("Screen");
    // Neither call may enter the queue, as there is no video to load.
    screen.Init(std::make_shared<model::ImageNode>("https://site/a.jpg"));
    screen.Init(nullptr);
    EXPECT_FALSE(screen.IsInQueue());
}

/// A player of either manager, which raises each event before its call returns.
template <class Interface>
class Turn : public scene::Component, public Interface {
public:
    std::string state = "idle";
    // The events belong to a base that depends on the template parameter, so they are found only
    // through this->.
    void ExecutePlay() override { Set("playing", this->OnPlaybackStarted); }
    void ExecutePause() override { Set("paused", this->OnPlaybackPaused); }
    void ExecuteStop() override { Set("stopped", this->OnPlaybackStopped); }

private:
    void Set(std::string now, Event<>& event) {
        // The state changes before the event is raised, so a manager that reacts to it sees the
        // new state.
        state = std::move(now);
        event();
    }
};

class NoteTurn : public Turn<IVRVideoPlayback> {
public:
    // The attempts go through the manager, which decides and calls the Execute methods back.
    void AttemptPlay() override { VRVideoPlaybackManager::Instance()->RequestVideoPlayback(*this); }
    void AttemptStop() override { VRVideoPlaybackManager::Instance()->RequestVideoStop(*this); }
    void AttemptPause() override { VRVideoPlaybackManager::Instance()->RequestVideoPause(*this); }
    void SetVideoUrl(const std::string&) override {}
};

TEST_F(Queue, ManagersLetOnePlayAtATimeAndOnlyItMayStopOrPause) {
    scene::Node& room = scene::Node::Create("Room");
    // Held by a Ref because the second manager destroys this one: the Ref then reads as empty,
    // where a plain reference would dangle.
    Ref<VideoPlaybackManager> first = room.Add<VideoPlaybackManager>();
    auto& manager = room.AddChild("Second").Add<VideoPlaybackManager>();
    stage.Step();
    EXPECT_FALSE(first);
    EXPECT_EQ(VideoPlaybackManager::Instance(), &manager);
    EXPECT_TRUE(stage.log.Has("There are two Video Managers in the Scene, destroying the old one"));

    auto& a = room.AddChild("A").Add<Turn<IVideoPlayback>>();
    auto& b = room.AddChild("B").Add<Turn<IVideoPlayback>>();
    manager.RequestVideoPlayback(a);
    manager.RequestVideoPlayback(b);
    EXPECT_EQ(a.state, "paused");
    EXPECT_EQ(b.state, "playing");
    // B is the one playing, so A's request is turned down with a log line and A stays paused.
    manager.RequestVideoStop(a);
    EXPECT_EQ(a.state, "paused");
    EXPECT_TRUE(stage.log.Has("An external video stop was requested from a video that should not be playing"));
    manager.RequestVideoStop(b);
    EXPECT_FALSE(manager.IsPlaying());
    // Stopping B doesn't bring A back by itself; that takes ResumePausedPlay.
    EXPECT_EQ(a.state, "paused");
    manager.ResumePausedPlay();
    EXPECT_EQ(a.state, "playing");
    manager.RequestVideoPause(b);
    EXPECT_TRUE(stage.log.Has("An external video pause was requested from a video that should not be playing"));

    // The notes' manager works the same, by itself.
    room.Add<VRVideoPlaybackManager>();
    auto& x = room.AddChild("X").Add<NoteTurn>();
    auto& y = room.AddChild("Y").Add<NoteTurn>();
    x.AttemptPlay();
    y.AttemptPlay();
    EXPECT_EQ(x.state, "paused");
    EXPECT_EQ(y.state, "playing");
    // A plays on although X and Y have played since, so the two managers don't pause each other's
    // players.
    EXPECT_EQ(a.state, "playing");
}

}  // namespace
}  // namespace atrium::media

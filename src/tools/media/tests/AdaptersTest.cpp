/*
 * Tests the video faces of both players and the notes' playback manager with clips served from the
 * fixture's table of files. The clips carry their frame number in the picture, so a test can
 * compare what a player reports with what is really shown. `Screens` creates the faces, records
 * their events in order and finds their parts. Most tests start a load, run the stage until a
 * condition holds, and then check events, frames and the loading indicator.
 */
#include <gmock/gmock.h>

#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FrameCode.h"
#include "platform/video/FramePlayer.h"
#include "platform/video/MediaCache.h"
#include "platform/video/tests/Videos.h"
#include "tools/media/video/VRVideoPlaybackManager.h"
#include "tools/media/video/VideoFaces.h"
#include "tools/media/video/VideoPlaybackAVPro.h"
#include "tools/media/video/VideoPlaybackNative.h"

namespace atrium::media {
namespace {

using namespace std::chrono_literals;
using graphics::Image;
using graphics::RenderTexture;
using graphics::Texture;
namespace theme = graphics::theme;
using testing::ElementsAre;
using testing::IsEmpty;

// The tests count on this clip being 160x90 with 30 frames a second and frame 119 as its last,
// which makes 120 frames or four seconds.
constexpr const char* kClock = "https://site/clock.mp4";

// The file name is the same for every address; the cache test expects it as the title.
std::shared_ptr<model::VideoNode> Video(std::string url) {
    auto node = std::make_shared<model::VideoNode>(std::move(url), model::FileLocation::Web);
    node->FileName = "clock.mp4";
    return node;
}

/// What a copy of the picture shows.
int64_t IndexIn(const RenderTexture& texture) {
    // Reads the pixels back first, because `ReadIndex` takes a `Texture`.
    return video::ReadIndex(Texture(graphics::ReadBack(texture), false));
}

class Screens : public video::Videos {
protected:
    // Adds a clip of another size, for the test that the copy is made anew, and an address in
    // `silent`, for the one whose video never gets ready.
    Screens() {
        Path small = stage.folder / "small.mp4";
        video::WriteVideo(small, {.width = 128, .height = 72, .seconds = 1, .withSound = false});
        files->files["https://site/small.mp4"] = *ReadFile(small);
        files->silent.insert("https://site/never.mp4");
    }

    // Subscribes to six events and returns the same face, so that creating and listening fit in
    // one expression. The fixture must outlive the events, since the handlers write into its map.
    template <class Face>
    Face& Listen(Face& face) {
        for (auto [event, name] : {std::pair{&face.OnLoaded, "loaded"},
                                   {&face.OnStarted, "started"},
                                   {&face.OnPaused, "paused"},
                                   {&face.OnStopped, "stopped"},
                                   {&face.OnFinished, "finished"},
                                   {&face.OnError, "error"}}) {
            event->Add([this, &face, name] { events[&face].push_back(name); });
        }
        return face;
    }
    // Faces made through these two helpers are listened to from the start, before a test calls
    // `Init`.
    VideoPlaybackNative& Native(std::string name) { return Listen(AddNativeVideoFace(scene::Node::Create(name))); }
    VideoPlaybackAVPro& AVPro(std::string name) { return Listen(AddAVProVideoFace(scene::Node::Create(name))); }

    bool Until(const std::function<bool()>& condition, test::Duration limit = 10s) {
        return stage.RunUntil(condition, limit);
    }
    // This helper and the next three find the parts by the child names "Loading", "Surface" and
    // "Speaker", so renaming a child breaks them.
    static bool IndicatorShown(const VideoPlayback& face) {
        return face.GetNode().Find("Loading")->Get<graphics::Renderer>()->IsEnabled();
    }
    static std::string IndicatorText(const VideoPlayback& face) {
        return face.GetNode().Find("Loading")->Get<graphics::TextRenderer>()->text;
    }
    static Ref<graphics::Renderer> Surface(const VideoPlayback& face) {
        return face.GetNode().Find("Surface")->Get<graphics::Renderer>();
    }
    static Ref<audio::AudioSource> Speaker(const VideoPlayback& face) {
        return face.GetNode().Find("Speaker")->Get<audio::AudioSource>();
    }

    // Keyed by the address of the base class, which lets faces of both types share the map.
    std::map<const VideoPlayback*, std::vector<std::string>> events;
};

TEST_F(Screens, TheEnginePlayersFaceShowsThePictureAndNoneOfTheRowsThatTheDecoderAdds) {
    // A frame as the decoder makes it: the picture in the lower rows, and red that must never show above.
    Image image = Image::Filled(video::kWidth, 96, kRed);
    // Four bytes for each pixel; the loop below reads the first of each four to choose white or
    // black.
    std::vector<uint8_t> code(size_t(video::kWidth) * 4);
    video::PaintFrameCodeRow(37, code);
    for (int y = 0; y < video::kHeight; ++y) {
        for (int x = 0; x < video::kWidth; ++x) {
            // The code takes the lowest rows of the picture. Rows from `kHeight` up to 95 are not
            // painted and stay red.
            bool isCode = y < video::FrameCodeRows(video::kHeight);
            image.Set(x, y, !isCode ? theme::kStone : code[size_t(x) * 4] ? kWhite : kBlack);
        }
    }
    RenderTexture copy(video::kWidth, video::kHeight);
    VideoPlaybackNative::BlitFrame(std::make_shared<Texture>(image, false), video::kWidth, video::kHeight, copy);
    Image copied = graphics::ReadBack(copy);
    for (int y = 0; y < copied.height; ++y) {
        for (int x = 0; x < copied.width; ++x) {
            Color pixel = copied.At(x, y);
            // The limit for red is low, so a pixel into which red was only partly blended can fail
            // as well.
            ASSERT_FALSE(pixel.r > 0.2f && pixel.g < 0.1f) << x << ", " << y;
        }
    }
    // The number painted above must survive the copy, which shows that the lower rows arrive where
    // the reader looks for them.
    EXPECT_EQ(video::ReadIndex(Texture(copied, false)), 37);

    // A real video's copy is of the picture's size, kept while the size stays, and made anew for another.
    VideoPlaybackNative& face = Native("Screen");
    face.Init(Video(kClock));
    ASSERT_TRUE(Until([&] { return face.IsLoaded(); }));
    std::shared_ptr<RenderTexture> first = face.FrameTexture();
    EXPECT_EQ(std::pair(first->Width(), first->Height()), std::pair(160, 90));
    EXPECT_EQ(IndexIn(*first), 0);
    const Vec2 scale = Surface(face)->SharedMaterial()->TextureScale();
    // Half a texel off both ends of 90 rows leaves 89 of them, about 0.9889 of the height.
    EXPECT_NEAR(scale.y, 89.f / 90, 1e-5f) << "a half texel in on each side of the copy, not of the frame";
    face.Init(Video(kClock));
    ASSERT_TRUE(Until([&] { return face.IsLoaded(); }));
    // `first` still owns the earlier copy, so equal pointers mean that it was really reused.
    EXPECT_EQ(face.FrameTexture(), first);
    face.Init(Video("https://site/small.mp4"));
    ASSERT_TRUE(Until([&] { return face.IsLoaded(); }));
    EXPECT_EQ(std::pair(face.FrameTexture()->Width(), face.FrameTexture()->Height()), std::pair(128, 72));
    EXPECT_TRUE(stage.log.Has("[RT] Released"));
}

TEST_F(Screens, TheEnginePlayersFaceLetsTheNextLoadOnceReadyAndSeeksExactly) {
    // Both are told to load in the same step, so `b` has to wait its turn and shows its indicator
    // meanwhile.
    VideoPlaybackNative &a = Native("A"), &b = Native("B");
    a.Init(Video(kClock));
    b.Init(Video(kClock));
    EXPECT_TRUE(IndicatorShown(b));
    EXPECT_EQ(IndicatorText(b), "Loading...");
    ASSERT_TRUE(Until([&] { return a.IsLoaded(); }));
    EXPECT_FALSE(a.IsInQueue()) << "ready, though not played";
    EXPECT_FALSE(IndicatorShown(a));
    ASSERT_TRUE(Until([&] { return b.IsLoaded(); }));
    EXPECT_THAT(events[&a], ElementsAre("loaded"));

    a.Pause();
    EXPECT_THAT(events[&a], ElementsAre("loaded")) << "no pause of what does not play";
    a.Play();
    stage.Run(1s);
    EXPECT_THAT(events[&a], ElementsAre("loaded", "started"));
    EXPECT_TRUE(a.IsPlaying());
    EXPECT_TRUE(Speaker(a)->IsEnabled());
    EXPECT_TRUE(Speaker(a)->IsPlaying());
    EXPECT_EQ(Surface(a)->SharedMaterial()->MainColor(), kWhite);
    // At 30 frames a second, a time of 1.0 s belongs to frame 30; the shown one may be up to 1.5
    // frames off.
    EXPECT_NEAR(double(IndexIn(*a.FrameTexture())), a.Time() * 30, 1.5);

    // Played, it plays on from the sought frame; paused, it stands on it.
    a.SeekNormalized(2.5f);
    EXPECT_TRUE(a.IsSeeking());
    EXPECT_TRUE(IndicatorShown(a));
    ASSERT_TRUE(Until([&] { return !a.IsSeeking(); }));
    stage.Step(3);
    EXPECT_TRUE(a.IsPlaying());
    // Beyond 75, not equal to it: playback has to have gone on after the seek.
    EXPECT_GT(a.videoPlayer->Frame(), 75);
    a.Pause();
    EXPECT_EQ(events[&a].back(), "paused");
    // One second is frame 30, and 100 s, far past the end, stops at the last frame, 119. The
    // player's own number and the one read from the picture are both checked, so a copy that lags
    // behind fails.
    for (auto [seconds, frame] : {std::pair(1.f, 30), {100.f, 119}, {0.f, 0}}) {
        a.SeekNormalized(seconds);
        ASSERT_TRUE(Until([&] { return !a.IsSeeking(); }));
        stage.Step(3);
        EXPECT_FALSE(a.IsPlaying()) << seconds;
        EXPECT_EQ(a.videoPlayer->Frame(), frame) << seconds;
        EXPECT_EQ(IndexIn(*a.FrameTexture()), frame) << seconds;
        EXPECT_FALSE(IndicatorShown(a)) << seconds;
    }
    // Waits for the frame itself, 2.5 x 30 = 75, rather than for the end of the seek.
    a.SeekSeconds(2.5f);
    ASSERT_TRUE(Until([&] { return a.videoPlayer->Frame() == 75; }));
}

TEST_F(Screens, ASeekThatFindsNoVideoEndsAndSaysSo) {
    VideoPlaybackNative& face = Native("Screen");
    face.Init(Video("https://site/never.mp4"));
    face.SetPlayAfterInit(true);
    face.SeekNormalized(1);
    // The two runs enclose the limit: still seeking after 4.9 s, given up by 5.1 s. Changing the
    // face's limit means changing these numbers.
    stage.Run(4.9s);
    EXPECT_TRUE(face.IsSeeking());
    stage.Run(0.2s);
    EXPECT_FALSE(face.IsSeeking());
    EXPECT_FALSE(IndicatorShown(face));
    EXPECT_TRUE(stage.log.Has("[FAST_SEEK] Video failed to prepare in time"));
}

TEST_F(Screens, TheSecondPlayersFaceLetsTheNextLoadAtItsFirstFrameAndPlaysInTheRoom) {
    VideoPlaybackAVPro &a = AVPro("A"), &b = AVPro("B");
    a.Init(Video(kClock));
    b.Init(Video(kClock));
    // Set to play at once, and paused before its first frame: it does not start there.
    b.SetPlayAfterInit(true);
    b.Pause();
    ASSERT_TRUE(Until([&] { return a.IsLoaded(); }));
    EXPECT_FALSE(a.IsInQueue());
    EXPECT_TRUE(Surface(a)->IsEnabled());
    ASSERT_TRUE(Until([&] { return b.IsLoaded(); }));
    stage.Step(3);
    EXPECT_FALSE(b.IsPlaying());
    // Neither "started" nor "paused" may appear, since playback never began.
    EXPECT_THAT(events[&b], ElementsAre("loaded"));

    // Volume and loop are set before `Play`, and the checks below expect both to have reached the
    // player.
    a.SetVolume(0.5f);
    a.ToggleLoop(true);
    a.Play();
    stage.Run(1s);
    EXPECT_THAT(events[&a], ElementsAre("loaded", "started"));
    EXPECT_EQ(a.videoPlayer->audioMode, video::ClipAudioMode::Scene) << "its speaker stands in the room";
    EXPECT_TRUE(Speaker(a)->IsPlaying());
    EXPECT_EQ(a.videoPlayer->audioVolume, 0.5f);
    EXPECT_TRUE(a.videoPlayer->Control()->IsLooping());

    // The start is the start; the length and its multiples are the last frame.
    const auto movie = [&] { return a.videoPlayer->GetMovie(); };
    // Looping is still on, yet twice the length must give frame 119, not 0 as a remainder would.
    for (auto [seconds, frame] : {std::pair(0.f, 0), {2.5f, 75}, {a.Duration() * 2, 119}, {a.Duration(), 119}}) {
        // Paused before each seek, so that the frame stands still while it is compared.
        a.Pause();
        a.SeekNormalized(seconds);
        ASSERT_TRUE(Until([&] { return !movie()->IsSeeking(); }));
        EXPECT_EQ(movie()->Frame(), frame) << seconds;
    }
    a.SeekSeconds(0);
    // Checked without a step in between: this call must leave no seek running when it returns.
    EXPECT_FALSE(movie()->IsSeeking());

    // Not looping, it tells of the end; played there, it starts again.
    a.ToggleLoop(false);
    a.Play();
    ASSERT_TRUE(Until([&] { return events[&a].back() == "finished"; }));
    EXPECT_FALSE(a.IsPlaying());
    a.Play();
    stage.Step(2);
    EXPECT_TRUE(a.IsPlaying());
    // Near zero again, where a player resumed at its end would report about four seconds.
    EXPECT_LT(a.Time(), 0.2f);
}

// Each round puts a good video behind a bad one, to show that a failed load also gives up its
// place in the queue. The two players report the failure in opposite orders, and the table fixes
// both.
TEST_F(Screens, AVideoThatCannotBePlayedEndsItsLoadWithTheFailure) {
    struct Case {
        const char* url;
        bool native;
        std::vector<std::string> events;
    };
    for (const Case& c : std::vector<Case>{{"https://site/broken.mp4", true, {"stopped", "error"}},
                                           {"https://site/broken.mp4", false, {"error", "stopped"}},
                                           {"https://site/missing.mp4", false, {"error", "stopped"}}}) {
        // The faces of the previous round are gone, and a new one may get the same address, and
        // with it the old entries.
        events.clear();
        // The cast gives both branches the base type, so that the reference binds to the face
        // itself.
        VideoPlayback& face = c.native ? static_cast<VideoPlayback&>(Native("Screen")) : AVPro("Screen");
        VideoPlayback& next = Native("Next");
        face.Init(Video(c.url));
        next.Init(Video(kClock));
        ASSERT_TRUE(Until([&] { return !events[&face].empty(); })) << c.url;
        // The wait ends at the first event; one more step leaves room for the second.
        stage.Step();
        EXPECT_EQ(events[&face], c.events) << c.url;
        EXPECT_EQ(IndicatorText(face), VideoPlayback::kFailureText) << c.url;
        EXPECT_FALSE(face.IsInQueue());
        EXPECT_TRUE(Until([&] { return next.IsLoaded(); })) << "the next one loads at once";
        // Both go before the next round, which creates nodes of the same names.
        face.GetNode().Destroy();
        next.GetNode().Destroy();
        stage.Step();
    }
}

TEST_F(Screens, TheSecondPlayerKeepsItsVideosOnTheDeviceUnlessTold) {
    video::MediaCache& cache = video::MediaCache::Current();
    VideoPlaybackAVPro& face = AVPro("Screen");
    face.Init(Video(kClock));
    // Being loaded and being cached are separate conditions, so both are awaited before the cache
    // is examined.
    ASSERT_TRUE(
        Until([&] { return face.IsLoaded() && cache.GetCachedStatus(kClock) == video::CachedMediaStatus::Cached; }));
    EXPECT_EQ(cache.Title(kClock), "clock.mp4");

    VideoPlaybackAVPro& other = AVPro("Other");
    other.cacheVideos = false;
    other.Init(Video(kClock));
    // Checked right after `Init`: opening the video with caching off must drop the copy that the
    // first face stored.
    EXPECT_EQ(cache.GetCachedStatus(kClock), video::CachedMediaStatus::NotCached);
    ASSERT_TRUE(Until([&] { return other.IsLoaded(); }));
    // The path is the web address itself, so the video is not played from a stored file.
    EXPECT_EQ(other.videoPlayer->MediaPath(), kClock);
}

/// A note's player: the picture on a quad, the sound from its own source.
VRVideoPlayback& Note(std::string name) {
    scene::Node& node = scene::Node::Create(std::move(name));
    auto& quad = theme::AddPicture(node, "Quad", {0.3f, 0.2f});
    auto& speaker = node.Add<audio::AudioSource>();
    auto& player = node.Add<video::FramePlayer>([&](video::FramePlayer& player) {
        player.targetRenderer = quad;
        player.audioOutput = speaker;
    });
    return node.Add<VRVideoPlayback>([&](VRVideoPlayback& note) { note.videoPlayer = player; });
}

// Follows two notes through playing, being paused by the other, stopping and resuming. `widths`
// gets an entry for each start that `a` reports, so its length tells a fresh start from a
// resumption.
TEST_F(Screens, StartingASecondNotesVideoPausesTheFirst) {
    // Nothing else in this test connects the two notes.
    scene::Node::Create("Room").Add<VRVideoPlaybackManager>();
    VRVideoPlayback &a = Note("A"), &b = Note("B");
    std::vector<int> widths;
    a.OnVideoPlaybackStarted.Add([&](video::FramePlayer& player) { widths.push_back(player.Width()); });
    a.SetVideoUrl(kClock);
    b.SetVideoUrl(kClock);
    stage.Step();
    // Setting the address alone must not switch the player on.
    EXPECT_FALSE(a.videoPlayer->IsEnabled());

    a.AttemptPlay();
    ASSERT_TRUE(Until([&] { return a.videoPlayer->IsPlaying(); }));
    // A width of 160 shows that the video's size is already known when the event is raised.
    EXPECT_THAT(widths, ElementsAre(160));
    b.AttemptPlay();
    ASSERT_TRUE(Until([&] { return b.videoPlayer->IsPlaying(); }));
    EXPECT_TRUE(a.videoPlayer->IsPaused());

    // `a` was paused when `b` took over, so this request is only logged, and `b` is still there to
    // be stopped next.
    a.AttemptStop();
    EXPECT_TRUE(stage.log.Has("An external video stop was requested from a video that should not be playing"));
    b.AttemptStop();
    EXPECT_FALSE(b.videoPlayer->IsEnabled());
    EXPECT_TRUE(a.videoPlayer->IsPaused()) << "the first stays paused";
    a.AttemptPlay();
    stage.Step();
    // Resumes the paused player; the list of widths must not grow.
    EXPECT_TRUE(a.videoPlayer->IsPlaying());
    EXPECT_THAT(widths, ElementsAre(160)) << "a resumed player is not started anew";

    b.SetVideoUrl("file:///etc/passwd");
    // A refused address leaves the earlier one in place.
    EXPECT_EQ(b.videoPlayer->url, kClock);
    EXPECT_TRUE(stage.log.Has("only http and https"));
}

}  // namespace
}  // namespace atrium::media

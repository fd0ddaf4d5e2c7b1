/*
 * Works the developer hall's video screens and video notes by hand, with a real clip and a virtual
 * network. The hall fixture writes one short clip, offers it at each of the exhibits' addresses,
 * puts in decoders that stall for one host, and only then loads the scene. The tests poke buttons
 * and run frames until a condition holds or a limit passes. Frames run through the fixture's own
 * stepping also call `watch`, which catches states that are gone again by the time a poke returns.
 * The clip carries its frame number in its pixels, so a test can check the picture and not just
 * the player's clock.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "app/scenes/Register.h"
#include "app/scenes/developer/VideoExhibit.h"
#include "foundation/model/config/AppConfig.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/net/Url.h"
#include "platform/scene/Scenes.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FrameCode.h"
#include "platform/video/FramePlayer.h"
#include "platform/video/Writer.h"
#include "tests/network/VirtualNetwork.h"
#include "tests/puppet/Puppet.h"
#include "tests/stage/Stage.h"
#include "tools/media/video/VRVideoPlayback.h"
#include "tools/media/video/VideoPlaybackAVPro.h"
#include "tools/media/video/VideoPlaybackNative.h"

namespace atrium::scenes {
namespace {

using namespace test;
using scene::FindNode;

/// A video that is asked for and never comes.
class StuckStream final : public video::IVideoStream {
public:
    void Advance(double) override {}
    // With no format, no error and no end, this stream looks like one that is still opening.
    // Nothing in it ever ends the wait, so whoever opened it needs a time limit of its own.
    const video::VideoFormat* Format() const override { return nullptr; }
    video::StreamError Error() const override { return video::StreamError::None; }
    std::string ErrorText() const override { return {}; }
    void Seek(double) override {}
    bool TakeFrame(double, video::DecodedFrame&) override { return false; }
    bool HasFrameAt(double) const override { return false; }
    bool IsAtEnd() const override { return false; }
    size_t ReadSound(std::span<float>) override { return 0; }
};

/// The system's decoders, except that no host of the documentation's range ever sends anything.
class Decoders final : public video::IVideoDecoders {
public:
    std::unique_ptr<video::IVideoStream> Open(std::string address) override {
        // Expects an address that parses as a URL. Only this one host gets the stalled stream; any
        // other address goes on to the system's decoders unchanged.
        if (net::Url::Parse(address)->host == "192.0.2.1") return std::make_unique<StuckStream>();
        return _system->Open(std::move(address));
    }

private:
    std::shared_ptr<video::IVideoDecoders> _system = video::MakeSystemDecoders();
};

/// The developer hall, with a storage that has the exhibits' videos and the display's poster.
struct Hall {
    // The component types, network, decoders and files are set up before the scene is loaded, so
    // that whatever the exhibits ask for while they start finds them in place.
    Hall() {
        Register();
        network.Attach();
        Provide<video::IVideoDecoders>(std::make_shared<Decoders>());
        Path made = stage.folder / "made.mp4";
        video::WriteVideo(made, {.width = 160, .height = 90, .seconds = 4, .paint = [](int64_t frame, auto rgba) {
                                     // Each frame's code along its foot.
                                     const size_t row = 160 * 4;
                                     // A row is 160 × 4 = 640 bytes, so row y begins at byte y ×
                                     // 640. The code fills the lowest rows of the 90, as many as
                                     // `FrameCodeRows` gives for that height, which is also the
                                     // size the test later reads it back with.
                                     for (int y = 90 - video::FrameCodeRows(90); y < 90; ++y)
                                         video::PaintFrameCodeRow(frame, rgba.subspan(y * row, row));
                                 }});
        const Bytes video = *ReadFile(made);
        const std::string storage = model::AppConfig::StorageUrl();
        for (const char* path : {"/GlobalResources/Tools/videos/Valley.mp4", "/Workspaces/studio/videos/Clock.mp4",
                                 "/Workspaces/studio/videos/Silent%20Clock.mp4"}) {
            // The keys are whole addresses in their encoded form, with "%20" for a space, because
            // the handler below compares them with the request's address as it stands.
            files[storage + path] = video;
        }
        files[storage + "/GlobalResources/Images/display_posterframe.jpg"] =
            graphics::Image::Filled(64, 36, Color::Rgb(0xF2A93B)).EncodeJpeg();
        // Answers by exact address, and with 404 for whatever is not in `files`. The handler holds
        // `this`, so the fixture must stay where it was built.
        network.ServeHttp(net::Url::Parse(storage)->host, [this](const net::Request& request) {
            auto found = files.find(request.url);
            if (found == files.end()) return net::Response{404};
            return net::Response{.status = 200, .body = std::string(found->second.begin(), found->second.end())};
        });
        stage.Await(scene::LoadScene("Developer")->done);
        user.Step(3);
    }

    // A missing node fails the test but ends only this function, as an ASSERT does, so the test's
    // next steps still run. The user is placed before the node first, to have it within reach.
    void Poke(std::string_view path) {
        Ref<scene::Node> node = FindNode(path);
        ASSERT_TRUE(node) << path;
        user.StandBefore(*node, 0.45f);
        user.Poke(*node);
    }
    bool RunUntil(const std::function<bool()>& condition, Duration limit = 10s) {
        return stage.RunUntil(
            [&] {
                // `watch` looks before the condition is asked, so it also sees the frame on which
                // the condition comes true.
                if (watch) watch();
                return condition();
            },
            limit);
    }
    void Step() {
        stage.Step();
        if (watch) watch();
    }

    // The order of these members counts, since they are built from top to bottom: the network
    // takes the stage's clock, and so needs the stage first.
    Stage stage;
    VirtualNetwork network{stage.clock, 1};
    std::map<std::string, Bytes> files;
    /// Looks at each frame.
    std::function<void()> watch;
    // The puppet advances time through `Step`, so frames that pass during a poke are watched as
    // well.
    Puppet user{[this] { Step(); }};
};

constexpr std::string_view kPanel = "Screens/Two screens, one load at a time/";

// Tells whether the part's renderer is enabled, not whether its node is active. The part must
// exist and have a renderer.
bool IsShown(const scene::Node& face, std::string_view part) {
    return face.Find(part)->Get<graphics::Renderer>()->IsEnabled();
}

TEST(Videos, TwoScreensLoadInTurnPlayPauseSeekLoopAndSetTheirVolume) {
    Hall hall;
    auto a = FindNode("Screens/Screen A/VideoPlaybackNative")->Get<media::VideoPlaybackNative>();
    auto b = FindNode("Screens/Screen B/VideoPlaybackAVPro")->Get<media::VideoPlaybackAVPro>();
    ASSERT_TRUE(a && b);

    // The second waits, with its words up, until the first is ready.
    int waited = 0, shown = 0;
    // Counts the frames in which the second screen queues while the first still loads, and those
    // of them in which the second shows its loading words. Equal counts mean that the words never
    // dropped out, and the check that `waited` is above zero keeps 0 == 0 from passing.
    hall.watch = [&] {
        if (a->IsLoaded() || !b->IsInQueue()) return;
        ++waited;
        shown += !b->IsLoaded() && IsShown(b->GetNode(), "Loading") &&
                 b->GetNode().Find("Loading")->Get<graphics::TextRenderer>()->text == "Loading...";
    };
    hall.Poke(std::string(kPanel) + "Both/Show");
    ASSERT_TRUE(hall.RunUntil([&] { return a->IsLoaded(); }));
    EXPECT_GT(waited, 0);
    EXPECT_EQ(shown, waited);
    hall.watch = {};
    ASSERT_TRUE(hall.RunUntil([&] { return b->IsLoaded(); }));
    EXPECT_FALSE(IsShown(b->GetNode(), "Loading"));

    // Both players go through the same steps by their common base. The buttons are found by the
    // name of the screen's node, which is the parent of the player's node.
    for (media::VideoPlayback* face : std::vector<media::VideoPlayback*>{a.Get(), b.Get()}) {
        const std::string controls = std::string(kPanel) + face->GetNode().Parent()->name + "/";
        hall.Poke(controls + "Play");
        // One second leaves the 4 s clip well short of its end, so the player must still be
        // playing. The same button then pauses it, which is why its label has to change to
        // "Pause".
        hall.stage.Run(1s);
        EXPECT_TRUE(face->IsPlaying()) << controls;
        EXPECT_EQ(FindNode(controls + "Play/Cap/Label")->Get<graphics::TextRenderer>()->text, "Pause");
        hall.Poke(controls + "Play");
        EXPECT_FALSE(face->IsPlaying()) << controls;
        hall.Poke(controls + "2.5 s");
        // The time alone could match while the seek is still under way, so both are awaited. The
        // three frames after it give a paused player the chance to start again by mistake, which
        // the next check would notice.
        ASSERT_TRUE(hall.RunUntil([&] { return !face->IsSeeking() && std::abs(face->Time() - 2.5f) < 0.02f; }));
        hall.stage.Step(3);
        EXPECT_FALSE(face->IsPlaying()) << controls;
        EXPECT_NEAR(face->Time(), 2.5f, 0.02f) << controls;
        // The first's copy lives only where it is drawn.
        const std::shared_ptr<graphics::Texture> picture =
            face == a.Get() ? std::make_shared<graphics::Texture>(graphics::ReadBack(*a->FrameTexture()), false)
                            : b->videoPlayer->GetMovie()->Picture();
        // Reads the number out of the picture itself: 2.5 s at 30 frames a second is frame 75. A
        // player that moved its clock but kept the old picture would fail here.
        EXPECT_EQ(video::ReadFrameCode(*picture, 160, 90), 75) << controls;
        hall.Poke(controls + "Loop");
        EXPECT_TRUE(face->IsLooping()) << controls;
        hall.Poke(controls + "Volume");
    }
    // Loop and volume are checked separately for each player, because they keep them in different
    // places: the first has its volume on an audio source, the second on the player itself.
    EXPECT_TRUE(a->videoPlayer->isLooping);
    EXPECT_EQ(a->audioSource->volume, 0.5f);
    EXPECT_TRUE(b->videoPlayer->Control()->IsLooping());
    EXPECT_EQ(b->videoPlayer->audioVolume, 0.5f);
}

TEST(Videos, AVideoThatNeverLoadsGivesWayToThePosterAfterTwentySeconds) {
    Hall hall;
    auto b = FindNode("Screens/Screen B/VideoPlaybackAVPro")->Get<media::VideoPlaybackAVPro>();
    Ref<scene::Node> screen = FindNode("Screens/Screen B");
    hall.Poke(std::string(kPanel) + "Both/Offline");
    // Nineteen seconds is just short of the limit, so the loading words must still be up and the
    // poster hidden. The poster then has two more seconds to appear, which pins the limit from
    // both sides.
    hall.stage.Run(19s);
    EXPECT_TRUE(IsShown(*screen, "VideoPlaybackAVPro/Loading"));
    EXPECT_FALSE(IsShown(*screen, "Poster"));
    ASSERT_TRUE(hall.RunUntil([&] { return IsShown(*screen, "Poster"); }, 2s));
    EXPECT_FALSE(IsShown(*screen, "VideoPlaybackAVPro/Loading"));
    EXPECT_FALSE(b->IsInQueue());
    auto poster = screen->Find("Poster")->Get<graphics::Renderer>()->SharedMaterial()->MainTexture();
    // The fixture stored an image of 64 × 36, so this width shows that the poster came from there
    // and is not some other texture.
    EXPECT_EQ(poster->Width(), 64) << "the display's poster, from the storage";
}

TEST(Videos, StartingASecondNotesVideoPausesTheFirst) {
    Hall hall;
    auto one = FindNode("Notes/Note 1")->Get<media::VRVideoPlayback>();
    auto two = FindNode("Notes/Note 2")->Get<media::VRVideoPlayback>();
    hall.Poke("Notes/Notes with videos/Note 1/Play");
    ASSERT_TRUE(hall.RunUntil([&] { return one->videoPlayer->IsPlaying(); }));
    EXPECT_TRUE(one->videoPlayer->targetRenderer->IsEnabled());
    // The picture is 0.26 wide and takes its height from the clip's shape: 0.26 × 90 / 160 =
    // 0.14625.
    EXPECT_LT(Distance(FindNode("Notes/Note 1/Picture")->LocalScale(), Vec3(0.26f, 0.26f * 90 / 160, 1)), 1e-5f);
    hall.Poke("Notes/Notes with videos/Note 2/Play");
    ASSERT_TRUE(hall.RunUntil([&] { return two->videoPlayer->IsPlaying(); }));
    EXPECT_TRUE(one->videoPlayer->IsPaused());
    hall.Poke("Notes/Notes with videos/Note 2/Stop");
    EXPECT_FALSE(two->videoPlayer->IsPlaying());
    // Stopping the second video must not set the first going again: it stays paused until someone
    // plays it.
    EXPECT_TRUE(one->videoPlayer->IsPaused());
}

}  // namespace
}  // namespace atrium::scenes

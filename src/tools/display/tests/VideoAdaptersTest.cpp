#include <gmock/gmock.h>

#include "foundation/model/media/MediaNode.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Tasks.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FramePlayer.h"
#include "platform/video/StandIn.h"
#include "platform/video/tests/Videos.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/display/players/VideoPictures.h"
#include "tools/display/players/VideoPlayerAdapter.h"

namespace atrium::display {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

std::shared_ptr<model::VideoNode> Clip(std::string name) {
    return std::make_shared<model::VideoNode>("https://site/" + name, model::FileLocation::Web);
}

/// A screen with a video adapter of either kind, the stand-in decoders (or the real ones), and what it told.
template <class Adapter>
class Screen : public video::Videos {
protected:
    explicit Screen(bool realDecoders = false) {
        if (!realDecoders) Provide<video::IVideoDecoders>(std::make_shared<video::StandInDecoders>());
        scene::Node& node = scene::Node::Create("Screen");
        screen = &graphics::AddMesh(node.AddChild("Surface"), graphics::shapes::Quad({1.6f, 0.9f}),
                                    graphics::Material::Create(graphics::shader::kUnlit));
        sound = &node.AddChild("Sound").Add<audio::AudioSource>();
        adapter = &node.Add<Adapter>([&](Adapter& made) {
            // The two adapters name their decoder field differently. With a plain if, both
            // branches would have to compile for both adapters.
            if constexpr (std::is_same_v<Adapter, AVProPlayerAdapter>) {
                made.mediaPlayer = node.Add<video::ClipPlayer>();
            } else {
                made.videoPlayer = node.Add<video::FramePlayer>();
            }
            made.audioSource = *sound;
            made.renderTarget = *screen;
        });
        adapter->OnReady.Add([this] { told.push_back("ready"); });
        adapter->OnError.Add([this](const std::string& message) { told.push_back("error " + message); });
        adapter->OnStarted.Add([this] { told.push_back("started"); });
        adapter->OnPaused.Add([this] { told.push_back("paused"); });
        adapter->OnStopped.Add([this] { told.push_back("stopped"); });
        adapter->OnFinished.Add([this] { told.push_back("finished"); });
        adapter->OnSeekStarted.Add([this] { told.push_back("seek"); });
        adapter->OnSeekCompleted.Add([this] { told.push_back("sought"); });
        adapter->OnRecoveryStarted.Add([this] { told.push_back("recovering"); });
        adapter->OnRecoveryCompleted.Add([this] { told.push_back("recovered"); });
    }

    // Returned as a plain component, because the tests only switch it off and on: a decoder that
    // is switched off stands still, as a frozen video does.
    scene::Component& Decoder() {
        if constexpr (std::is_same_v<Adapter, AVProPlayerAdapter>) {
            return *adapter->mediaPlayer;
        } else {
            return *adapter->videoPlayer;
        }
    }
    void Open(const std::string& name = "clock.mp4") {
        adapter->Initialize(Clip(name));
        ASSERT_TRUE(stage.RunUntil([&] { return adapter->IsReady(); }));
    }
    std::shared_ptr<graphics::Texture> Shown() const {
        return screen->GetPropertyBlock().GetTexture(graphics::kMainTexture);
    }
    // Waits for the texture as well as the seek, since a picture can still be due when the
    // position is already right.
    bool SeekEnded() {
        return stage.RunUntil([&] { return !adapter->IsSeeking() && !adapter->IsWaitingForTextureUpdate(); });
    }
    std::vector<std::string> Told() { return std::exchange(told, {}); }

    graphics::Renderer* screen;
    audio::AudioSource* sound;
    Adapter* adapter;
    std::vector<std::string> told;
};

class Clips : public Screen<AVProPlayerAdapter> {};

TEST_F(Clips, OpenPausedOnTheFirstPictureAndPlayWhatWasAskedBeforeReady) {
    adapter->Initialize(Clip("clock.mp4"));
    adapter->Play();
    adapter->Seek(2);
    EXPECT_TRUE(adapter->SeekToExactFrame(2).IsDone()) << "not ready: at once";
    ASSERT_TRUE(stage.RunUntil([&] { return adapter->IsReady(); }));
    EXPECT_THAT(Told(), ElementsAre("ready")) << "the seek before ready did nothing";
    EXPECT_TRUE(adapter->IntendedIsPlaying());
    EXPECT_EQ(Shown(), adapter->RenderTexture());
    EXPECT_GE(adapter->RenderTexture()->Width(), 256) << "a small video takes a texture of at least 256";
    EXPECT_EQ(adapter->mediaPlayer->audioVolume, 1) << "unmuted";
    // The health monitor starts a decoder that ought to play.
    stage.Run(1.1s);
    EXPECT_TRUE(adapter->IsPlaying());

    adapter->Pause();
    EXPECT_TRUE(adapter->HasPausedFrameBackup());
    // No "started" comes before it: the start by the health monitor is not told as an event.
    EXPECT_THAT(Told(), ElementsAre("paused"));
    // The volume is kept while paused and reaches the decoder with the next Play: 0 until then,
    // 0.8 after.
    adapter->SetVolume(0.8f);
    EXPECT_EQ(adapter->mediaPlayer->audioVolume, 0) << "paused stays silent";
    adapter->Play();
    EXPECT_FLOAT_EQ(adapter->mediaPlayer->audioVolume, 0.8f);
    EXPECT_FLOAT_EQ(sound->volume, 0.8f);
    EXPECT_FALSE(adapter->HasPausedFrameBackup());
    adapter->Stop();
    EXPECT_THAT(Told(), ElementsAre("started", "stopped"));
    EXPECT_FALSE(adapter->IntendedIsPlaying());
}

TEST_F(Clips, SeeksLeaveTheRightPictureAndEndAsAskedEvenWhenPausedMeanwhile) {
    Open();
    Told();
    // Targets outside the clip are pulled in: -3 becomes 0, and 100 becomes the length less 0.05
    // s. The tolerance of 0.04 is a little more than one frame at 30 a second, 0.033 s.
    adapter->Seek(-3);
    ASSERT_TRUE(SeekEnded());
    EXPECT_NEAR(adapter->CurrentTime(), 0, 0.04);
    adapter->Seek(100);
    ASSERT_TRUE(SeekEnded());
    EXPECT_NEAR(adapter->CurrentTime(), adapter->Duration() - 0.05f, 0.04);
    EXPECT_THAT(Told(), ElementsAre("seek", "sought", "paused", "seek", "sought", "paused"));
    EXPECT_TRUE(adapter->HasPausedFrameBackup());

    // A seek that was to play, paused on the way, ends paused: its pause is told at the end.
    adapter->Seek(1.5f, true);
    adapter->Pause();
    EXPECT_THAT(Told(), ElementsAre("seek"));
    ASSERT_TRUE(SeekEnded());
    EXPECT_THAT(Told(), ElementsAre("sought", "paused"));
    EXPECT_FALSE(adapter->IntendedIsPlaying());
    EXPECT_FALSE(adapter->IsPlaying());

    adapter->Seek(1, true);
    ASSERT_TRUE(SeekEnded());
    EXPECT_THAT(Told(), ElementsAre("seek", "sought", "started"));
    EXPECT_TRUE(adapter->IsPlaying());

    // To the exact frame, which leaves it paused there.
    const Task<> seek = adapter->SeekToExactFrame(2.5f);
    ASSERT_TRUE(stage.RunUntil([&] { return seek.Succeeded(); }));
    EXPECT_THAT(Told(), ElementsAre("seek", "sought", "paused"));
    // The frame itself is compared, without tolerance: at 30 frames a second, 2.5 s is frame 75.
    EXPECT_EQ(adapter->mediaPlayer->GetMovie()->Frame(), 75);
    EXPECT_FALSE(adapter->IsPlaying());
    EXPECT_TRUE(adapter->IntendedIsPlaying()) << "the caller plays on when it wants to";
}

TEST(SeekTargets, StayInsideTheVideoAndOnlyAfterTheStartWhileItsLengthIsUnknown) {
    // A length of 0 means not yet known, so 7 stays 7 and only the lower bound holds. Otherwise
    // the upper bound is the length less 0.05 s: 4 becomes 3.95. For a clip of 0.03 s that bound
    // would be -0.02, so the target is 0.
    const struct {
        float target, duration, expected;
    } cases[] = {{-3, 4, 0}, {4, 4, 3.95f}, {2, 4, 2}, {7, 0, 7}, {-1, 0, 0}, {0.02f, 0.03f, 0}};
    for (const auto& each : cases)
        EXPECT_FLOAT_EQ(ClampSeekTarget(each.target, each.duration), each.expected)
            << each.target << " " << each.duration;
}

TEST_F(Clips, AFrozenVideoIsReopenedWhereItWasTenTimesAtMost) {
    Open();
    adapter->Play();
    stage.Run(1.5s);
    Told();
    const float position = adapter->CurrentTime();
    for (int attempt = 1; attempt <= 10; ++attempt) {
        Decoder().SetEnabled(false);
        ASSERT_TRUE(stage.RunUntil([&] { return !adapter->IsReady(); }, 5s)) << attempt;
        Decoder().SetEnabled(true);
        ASSERT_TRUE(stage.RunUntil([&] { return adapter->IsPlaying() && !adapter->IsSeeking(); })) << attempt;
        // The order matters: the clip is open again before the seek back to its place, and it
        // plays only after that.
        EXPECT_THAT(Told(), ElementsAre("recovering", "recovered", "seek", "sought", "started")) << attempt;
        EXPECT_GE(adapter->CurrentTime(), position) << attempt;
    }
    // The eleventh freeze is past the limit: no "recovering" is told, only the error, yet the
    // attempt is counted, hence 11. The ten successes before it did not reset the count.
    Decoder().SetEnabled(false);
    stage.Run(6.5s);
    EXPECT_THAT(Told(), ElementsAre("error Video recovery failed after multiple attempts"));
    EXPECT_EQ(adapter->RecoveryAttempts(), 11);
}

TEST_F(Clips, ARecoveryCutShortByANewItemLeavesTheNewItemAlone) {
    Open();
    adapter->Seek(2, true);
    ASSERT_TRUE(SeekEnded());
    Decoder().SetEnabled(false);
    ASSERT_TRUE(stage.RunUntil([&] { return !adapter->IsReady(); }, 5s));
    // The new item is opened from inside the recovered event, just before the recovery would seek
    // back to the old place and play. Neither may happen to the new item, which stays paused at
    // its start.
    adapter->OnRecoveryCompleted.Add([this] { adapter->Initialize(Clip("silent.mp4")); });
    Decoder().SetEnabled(true);
    ASSERT_TRUE(stage.RunUntil([&] { return adapter->IsReady(); }));
    stage.Run(1s);
    EXPECT_EQ(adapter->mediaPlayer->MediaPath(), "https://site/silent.mp4");
    EXPECT_FALSE(adapter->IsSeeking());
    EXPECT_FALSE(adapter->IntendedIsPlaying());
    EXPECT_LT(adapter->CurrentTime(), 0.1f) << "the old item's position stays with it";
}

TEST_F(Clips, AHiddenOrDistantScreenPausesItsDecoderWhileItsTimeRunsOn) {
    Open();
    EXPECT_FALSE(adapter->PauseDecoderForOcclusion()) << "not playing";
    adapter->SetLoop(true);
    adapter->Play();
    stage.Run(1s);
    ASSERT_TRUE(adapter->IsPlaying());
    const float playedFor = adapter->CurrentTime();
    ASSERT_TRUE(adapter->PauseDecoderForOcclusion());
    EXPECT_FALSE(adapter->PauseDecoderForDistance()) << "already paused";
    // The sound fades before the decoder stops. After 1.5 s it is below 0.2 and the decoder still
    // runs; 1.6 s later, 3.1 s in all, the decoder stands.
    stage.Run(1.5s);
    EXPECT_TRUE(adapter->IsPlaying()) << "fading out";
    EXPECT_LT(sound->volume, 0.2f);
    stage.Run(1.6s);
    EXPECT_FALSE(adapter->IsPlaying());
    EXPECT_EQ(adapter->mediaPlayer->audioVolume, 0);
    // The decoder stands, so this is the adapter's own running time: where the clip was, plus the
    // 3.1 s since, wrapped at its length because it loops.
    const float virtualTime = adapter->CurrentTime();
    EXPECT_NEAR(virtualTime, std::fmod(playedFor + 3.1f, adapter->Duration()), 0.15f);
    adapter->Hide();
    stage.Run(2s);
    EXPECT_EQ(Shown(), graphics::Texture::Black());
    EXPECT_TRUE(adapter->IsReady()) << "no recovery while hidden";

    // Shown again: at the running time, modulo the length, with the sound fading in.
    adapter->Show();
    ASSERT_TRUE(stage.RunUntil([&] { return adapter->IsPlaying() && !adapter->IsSeeking(); }));
    EXPECT_NEAR(adapter->CurrentTime(), std::fmod(virtualTime + 2, adapter->Duration()), 0.2f);
    stage.Run(1.6s);
    EXPECT_FLOAT_EQ(sound->volume, 1);
}

TEST_F(Clips, OutOfSightTheClipsPositionIsSoughtPausedAndPlayedOutAsTheDecodersWouldBe) {
    Open();
    adapter->Play();
    stage.Run(1s);
    ASSERT_TRUE(adapter->PauseDecoderForOcclusion());
    // Outlasts the fade, so the decoder is paused and the position is the adapter's own from here
    // on.
    stage.Run(3.5s);
    ASSERT_FALSE(adapter->IsPlaying());
    Told();

    // Sought, it plays on from there; paused, it stands; played again, it runs on from where it stood.
    adapter->Seek(2, true);
    ASSERT_TRUE(SeekEnded());
    stage.Run(1s);
    // Sought to 2, one second on is 3; the paused second adds nothing; the second after the next
    // Play gives 4.
    EXPECT_NEAR(adapter->CurrentTime(), 3, 0.1f);
    adapter->Pause();
    stage.Run(1s);
    EXPECT_NEAR(adapter->CurrentTime(), 3, 0.1f);
    adapter->Play();
    stage.Run(1s);
    EXPECT_NEAR(adapter->CurrentTime(), 4, 0.1f);
    EXPECT_FALSE(adapter->IsPlaying()) << "the decoder still waits";

    // Near the end of a clip that does not loop, it plays out and stands there, as the decoder would have.
    const float duration = adapter->Duration();
    // One second is left and 1.5 s are run, so the end is passed. The position stops at the length
    // exactly, and no tolerance is needed because it does not come from a decoded frame.
    adapter->Seek(duration - 1, true);
    ASSERT_TRUE(SeekEnded());
    Told();
    stage.Run(1.5s);
    EXPECT_THAT(Told(), ElementsAre("finished"));
    EXPECT_FALSE(adapter->IntendedIsPlaying());
    EXPECT_FLOAT_EQ(adapter->CurrentTime(), duration);

    // Seen again, the picture goes there and stays.
    adapter->Show();
    ASSERT_TRUE(SeekEnded());
    stage.Run(1s);
    EXPECT_FALSE(adapter->IsPlaying());
    EXPECT_NEAR(adapter->CurrentTime(), duration, 0.1f);
}

TEST_F(Clips, BrokenAndForbiddenAddressesEndInAnErrorWithTheDecodersCode) {
    adapter->Initialize(Clip("broken.mp4"));
    ASSERT_TRUE(stage.RunUntil([&] { return !told.empty(); }));
    EXPECT_THAT(Told(), ElementsAre("error AVPro Error: DecodeFailed"));
    // The same code stands in the log twice, in hexadecimal and in decimal: 0x387 is 3 x 256 + 8 x
    // 16 + 7 = 903.
    EXPECT_TRUE(stage.log.Has("  ExtendedErrorCode (HRESULT): 0x00000387 (903)\n  URL: https://site/broken.mp4\n"));

    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "ftp://site/clock.mp4"}) {
        adapter->Initialize(std::make_shared<model::VideoNode>(address, model::FileLocation::Web));
        // The refusal comes from Initialize itself; the stage does not run in between.
        EXPECT_THAT(Told(), ElementsAre("error Media URL is not allowed")) << address;
    }
    adapter->Initialize(nullptr);
    adapter->Initialize(std::make_shared<model::VideoNode>());
    EXPECT_THAT(Told(), ElementsAre("error Media is null", "error Media URL is empty"));
}

class Frames : public Screen<VideoPlayerAdapter> {};

TEST_F(Frames, PlaysSeeksAndFinishesOnTheFrameDecoder) {
    Open("silent.mp4");
    EXPECT_THAT(Told(), ElementsAre("ready"));
    // This adapter rests on a copy of the first frame, where the one in Clips showed its render
    // texture when ready. The live texture is shown once it plays.
    EXPECT_TRUE(adapter->HasPausedFrameBackup());
    EXPECT_EQ(Shown(), adapter->GetPausedFrameBackup());
    adapter->Play();
    stage.Run(0.5s);
    EXPECT_TRUE(adapter->IsPlaying());
    EXPECT_EQ(Shown(), adapter->RenderTexture());

    // The clip is playing here, and the false makes the seek end paused; that is the "paused"
    // between the two starts in the list below.
    adapter->Seek(1.5f, false);
    ASSERT_TRUE(stage.RunUntil([&] { return !adapter->IsSeeking(); }));
    EXPECT_NEAR(adapter->CurrentTime(), 1.5f, 0.1f);
    EXPECT_FALSE(adapter->IsPlaying());
    adapter->Play();
    ASSERT_TRUE(stage.RunUntil([&] { return !told.empty() && told.back() == "finished"; }, 3s));
    EXPECT_THAT(Told(), ElementsAre("started", "seek", "sought", "paused", "started", "finished"));
    EXPECT_FALSE(adapter->IntendedIsPlaying());
}

// A caller that waits for an exact seek. The parameters are copied into the coroutine and outlast
// its suspension; the adapter pointed to has to live as long.
Task<> AwaitSeek(VideoAdapter* adapter, float target) {
    co_await Quietly(adapter->SeekToExactFrame(target));
}

TEST_F(Frames, AnExactSeekEndsWhenAnotherTakesOverAndGoesOnWhenItsWaiterEnds) {
    Open("clock.mp4");
    const Task<> superseded = adapter->SeekToExactFrame(3);
    // The new seek cancels the older task at once, with no time run, so a waiter is not left
    // hanging on a seek that has been replaced.
    adapter->Seek(1, false);
    EXPECT_TRUE(superseded.WasCancelled()) << "whoever waits for it goes on";

    Task<> waiter = AwaitSeek(adapter, 2);
    waiter.Cancel();
    EXPECT_TRUE(adapter->IsSeeking()) << "the seek is the player's";
    ASSERT_TRUE(stage.RunUntil([&] { return !adapter->IsSeeking(); }, 5s));
    EXPECT_NEAR(adapter->CurrentTime(), 2, 0.1f);
}

TEST_F(Frames, AFrameExactSeekOnADecoderThatStandsStillEndsAfterItsFrames) {
    Open("clock.mp4");
    const Task<> seek = adapter->SeekToExactFrame(3);
    // Switched off after the seek has begun, so no new frame comes. The wait takes 300 + 600 + 30
    // = 930 frames, which fit into the 25 s below at anything above 37.2 frames a second.
    Decoder().SetEnabled(false);
    // 300 frames for the first frame, 600 of playing on, 30 for the last: then it gives up, paused.
    ASSERT_TRUE(stage.RunUntil([&] { return seek.Succeeded(); }, 25s));
    EXPECT_FALSE(adapter->IsSeeking());
    EXPECT_THAT(Told(), ElementsAre("ready", "seek", "sought", "paused"));
}

class RealClips : public Screen<AVProPlayerAdapter> {
protected:
    RealClips() : Screen(true) {}
};

TEST_F(RealClips, TheRealDecoderFillsTheScreensTexture) {
    Open();
    adapter->Play();
    stage.Run(1s);
    EXPECT_NEAR(adapter->CurrentTime(), 1, 0.1);
    adapter->Pause();
    ASSERT_TRUE(adapter->HasPausedFrameBackup());
    // The backup is read back as an image, so that its pixels and not merely its presence are
    // checked.
    const graphics::Image still = adapter->GetPausedFrameBackup()->ToImage();
    EXPECT_EQ(still.width, adapter->RenderTexture()->Width());
    EXPECT_NE(still.At(still.width / 2, still.height / 2), kBlack) << "the picture was copied";
}

}  // namespace
}  // namespace atrium::display

#include <gmock/gmock.h>

#include "platform/scene/Scenes.h"
#include "tests/stage/Stage.h"
#include "tools/display/loading/DisplayLoadingIndicator.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/tests/StandInPlayers.h"

namespace atrium::display {
namespace {

using namespace fixture;
using atrium::test::Stage;
using model::MediaType;
using testing::ElementsAre;
using testing::IsEmpty;

std::shared_ptr<model::MediaNode> Item(MediaType type, std::string name = "item") {
    auto node = std::make_shared<model::MediaNode>();
    node->MediaType = type;
    node->FileName = std::move(name);
    return node;
}

/// A screen with the four players, its loading sign and both managers.
class Display : public testing::Test {
protected:
    explicit Display(VideoBackend backend = VideoBackend::Native) {
        scene::Node& node = scene::Node::Create("Display");
        video = &Player<VideoPlayer>(node, "video");
        clip = &Player<ClipPlayer>(node, "clip");
        image = &Player<ImagePlayer>(node, "image");
        web = &Player<WebPlayer>(node, "web");
        // On a child node of its own, so a test can destroy the sign and leave the display
        // standing.
        indicator = &node.AddChild("Loading").Add<DisplayLoadingIndicator>();
        media = &node.Add<MediaManager>([&](MediaManager& manager) {
            manager.videoBackend = backend;
            manager.videoPlayer = *video;
            manager.avProPlayer = *clip;
            manager.imagePlayer = *image;
            manager.webPlayer = *web;
            manager.loadingIndicator = *indicator;
        });
        playback = &node.Add<PlaybackManager>();
        media->OnLoadCompleted.Add([this](auto& item) { events.push_back("completed " + item->FileName); });
        media->OnLoadFailed.Add([this](const std::string& message) { events.push_back("failed " + message); });
        stage.Step();
        // Drops what the players logged while starting up, since a test compares the log call by
        // call.
        log.clear();
    }

    template <class Base>
    StandIn<Base>& Player(scene::Node& node, std::string name) {
        return node.Add<StandIn<Base>>([&](StandIn<Base>& player) {
            player.name = std::move(name);
            player.log = &log;
        });
    }

    Stage stage;
    CallLog log;
    std::vector<std::string> events;
    // Borrowed from the scene, which owns the components; each is valid as long as its node.
    StandIn<VideoPlayer>* video;
    StandIn<ClipPlayer>* clip;
    StandIn<ImagePlayer>* image;
    StandIn<WebPlayer>* web;
    DisplayLoadingIndicator* indicator;
    MediaManager* media;
    PlaybackManager* playback;
};

TEST_F(Display, EachTypeGoesToItsPlayerAndOtherTypesFail) {
    struct Case {
        MediaType type;
        IMediaPlayer* player;
    };
    for (Case each : std::initializer_list<Case>{{MediaType::Image, image},
                                                 {MediaType::Video, video},
                                                 {MediaType::Web, web},
                                                 {MediaType::WebStream, web},
                                                 {MediaType::WebClone, web},
                                                 {MediaType::Audio, nullptr}}) {
        // Cleared on each pass, so the check after the loop sees the events of the Audio pass
        // alone. Audio has to stay last for that check and for the one on CurrentMediaType.
        events.clear();
        media->Load(Item(each.type), LoadContext::Immediate);
        EXPECT_EQ(media->GetActivePlayer(), each.player) << EnumName(each.type);
        EXPECT_EQ(media->IsLoading(), each.player != nullptr);
        EXPECT_EQ(indicator->IsVisible(), each.player != nullptr);
    }
    EXPECT_THAT(events, ElementsAre("failed No player available for media type: Audio"));
    // The type is taken over even though the load failed for want of a player.
    EXPECT_EQ(media->CurrentMediaType(), MediaType::Audio);

    events.clear();
    media->Load(nullptr, LoadContext::Immediate);
    EXPECT_THAT(events, ElementsAre("failed Media is null"));
}

class ClipDisplay : public Display {
protected:
    // TEST_F creates its fixture without arguments, so another backend needs a class of its own.
    ClipDisplay() : Display(VideoBackend::AVPro) {}
};

TEST_F(ClipDisplay, VideosGoToTheClipDecoderWhichAloneCorrectsTheRateAndPausesWhenHidden) {
    media->Load(Item(MediaType::Video), LoadContext::Immediate);
    EXPECT_EQ(media->GetActivePlayer(), clip);
    clip->Answer();
    playback->SetPlayer(clip);
    playback->SetPlaybackRate(1.05f);
    EXPECT_EQ(clip->rate, 1.05f);
    EXPECT_TRUE(playback->HasAudio());
    // The clip player's own frame time comes through; with the native video player the same call
    // gives the current time.
    clip->lastFrameTime = 4;
    EXPECT_EQ(playback->LastFrameTime(), 4);
    EXPECT_TRUE(media->PauseVideoDecoderForOcclusion());
    media->ClearOcclusionPauseFlag();
    EXPECT_FALSE(clip->pausedForOcclusion);
}

TEST_F(Display, ANewLoadCleansUpThePreviousPlayerFirstAndOnlyTheNewOneCompletes) {
    media->Load(Item(MediaType::Video, "first"), LoadContext::Immediate);
    log.clear();
    media->Load(Item(MediaType::Image, "second"), LoadContext::Immediate);
    // The old player is disposed, hidden and disabled first. Then all four are hidden, which is
    // why the video player's hide appears twice, and only after that is the new player enabled and
    // initialised.
    EXPECT_THAT(log, ElementsAre("video: dispose", "video: hide", "video: disable", "video: hide", "clip: hide",
                                 "image: hide", "web: hide", "image: enable", "image: init"));

    // The replaced player answers late: its result must neither complete the new load nor raise an
    // event of its own.
    video->Answer();
    EXPECT_THAT(events, IsEmpty());
    image->Answer();
    EXPECT_THAT(events, ElementsAre("completed second"));
    EXPECT_TRUE(image->shown);
    EXPECT_FALSE(indicator->IsVisible());
    EXPECT_FALSE(media->IsLoading());

    // The error callback stays for playback errors, and goes with the next load.
    image->Fail("decoder died");
    EXPECT_THAT(events, ElementsAre("completed second", "failed decoder died"));
    media->Load(Item(MediaType::Web), LoadContext::Immediate);
    image->Fail("late");
    // Looking at the last event is enough: had "late" come through, it would stand there instead.
    EXPECT_EQ(events.back(), "failed decoder died");

    media->Unload();
    EXPECT_EQ(media->GetActivePlayer(), nullptr);
    EXPECT_EQ(media->CurrentMedia(), nullptr);
    // Web was loaded last, so Image is what the manager reports with no media and not a leftover.
    EXPECT_EQ(media->CurrentMediaType(), MediaType::Image);
    EXPECT_FALSE(web->enabled);
}

TEST_F(Display, ACancelledLoadKeepsItsPlayerButItsAnswersAreDropped) {
    media->Load(Item(MediaType::Image), LoadContext::Immediate);
    media->CancelPendingLoad();
    EXPECT_FALSE(media->IsLoading());
    EXPECT_FALSE(indicator->IsVisible());
    // Success and failure are both tried after the cancel. The empty list also shows that
    // cancelling does not itself count as a failed load.
    image->Answer();
    image->Fail("too late");
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(image->shown);
    EXPECT_EQ(media->GetActivePlayer(), image);
}

TEST_F(Display, ASuppressedLoadCompletesHiddenUntilTheCallerShowsIt) {
    media->Load(Item(MediaType::Video, "clip"), LoadContext::ForExactSeek);
    EXPECT_TRUE(indicator->IsVisible());
    video->Answer();
    // Completion is reported while the player is still hidden and the loading sign still up, so a
    // listener must not take the event to mean that the picture can be seen.
    EXPECT_THAT(events, ElementsAre("completed clip"));
    EXPECT_FALSE(video->shown);
    EXPECT_TRUE(indicator->IsVisible());
    video->Play();
    EXPECT_FALSE(video->shown);

    media->SetOccluded(true);
    // Ending the suppression does not show a covered screen. The player appears once the cover is
    // gone and ShowActivePlayer is called.
    media->ClearSuppressAutoShow();
    EXPECT_FALSE(video->shown);
    media->SetOccluded(false);
    media->ShowActivePlayer();
    EXPECT_TRUE(video->shown);
}

TEST_F(Display, AForcedSuppressionSurvivesOnlyASuppressingLoad) {
    media->Load(Item(MediaType::Image), LoadContext::Immediate);
    image->Answer();
    media->SuppressAutoShow();
    media->Load(Item(MediaType::Video), LoadContext::ForExactSeek);
    EXPECT_TRUE(media->IsSuppressingAutoShow());
    // Cleared and set again, so the flag that meets the next load is the caller's own and not one
    // left by the ForExactSeek load. The Immediate load must drop even that one, or its picture
    // would stay hidden.
    media->ClearSuppressAutoShow();
    media->SuppressAutoShow();
    media->Load(Item(MediaType::Image), LoadContext::Immediate);
    EXPECT_FALSE(media->IsSuppressingAutoShow());
    image->Answer();
    EXPECT_TRUE(image->shown);
}

TEST_F(Display, TheLoadingSignHidesTheScreenAndNeverLeavesItHidden) {
    scene::Node& surface = scene::Node::Create("Surface");
    auto& renderer = surface.Add<graphics::MeshRenderer>();
    indicator->display = renderer;
    indicator->Show();
    EXPECT_FALSE(renderer.IsEnabled());
    // Hide is never called: the sign's teardown alone has to turn the renderer on again, or the
    // screen would stay dark for good.
    indicator->GetNode().Destroy();
    stage.Step();
    EXPECT_TRUE(renderer.IsEnabled());
}

TEST_F(Display, PlaybackKeepsTheUsersVolumeAndLoopAcrossPlayersAndIgnoresWhatAPlayerCannotDo) {
    EXPECT_EQ(playback->Volume(), 0.25f);
    // Set before there is a player: 1.7 is limited to 1.0, kept by the manager and handed over
    // with the loop setting in SetPlayer.
    playback->SetVolume(1.7f);
    playback->SetLoop(true);
    EXPECT_EQ(playback->Volume(), 1.0f);

    playback->SetPlayer(video);
    EXPECT_EQ(video->volume, 1.0f);
    EXPECT_TRUE(video->looping);
    // The player is not ready yet, so the call is dropped and not kept for later; Play has to be
    // called again below.
    playback->Play();
    EXPECT_FALSE(video->playing);
    video->ready = true;
    std::vector<std::string> raised;
    playback->OnPlaybackStarted.Add([&] { raised.push_back("started"); });
    playback->OnPlaybackPaused.Add([&] { raised.push_back("paused"); });
    playback->Play();
    playback->Pause();
    EXPECT_THAT(raised, ElementsAre("started", "paused"));
    // Muting sets the player's volume to 0 but leaves the user's volume alone, which is how
    // unmuting finds its way back to 1.0.
    playback->MuteAudio();
    EXPECT_EQ(video->volume, 0);
    playback->UnmuteAudio();
    EXPECT_EQ(video->volume, 1.0f);

    // Neither the engine's decoder nor a page corrects the rate.
    playback->SetPlaybackRate(0.95f);
    EXPECT_FALSE(playback->HasAudio());
    // Exact equality holds because the stage does not step between the two readings.
    EXPECT_EQ(playback->LastFrameTime(), Time::Now());
    playback->SetPlayer(web);
    EXPECT_TRUE(playback->CanPlay());
    EXPECT_FALSE(playback->CanSeek() || playback->CanAdjustVolume() || playback->CanLoop());
    playback->SetPlayer(image);
    EXPECT_FALSE(playback->CanPlay());
    // Stop and CurrentTime must be harmless on a player without playback; the time is then 0.
    playback->Stop();
    EXPECT_EQ(playback->CurrentTime(), 0);

    // The old player's events no longer arrive.
    video->Play();
    EXPECT_THAT(raised, ElementsAre("started", "paused"));
}

}  // namespace
}  // namespace atrium::display

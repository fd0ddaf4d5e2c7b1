/*
 * Runs a ClipPlayer and a MediaCache on a stage with an in-memory web server and checks the
 * events, errors, texture mapping, sound and cache states that result. The Clips fixture gathers
 * what the player tells in two lists, in order; a test steps the stage until the wanted event is
 * there, then compares the whole list. The lists grow until a test clears them, which it does
 * before a stretch that it checks by itself. A second MediaCache made in the same test stands for
 * a later run over the same folder.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "platform/audio/AudioSource.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/MediaCache.h"
#include "platform/video/tests/Videos.h"

namespace atrium::video {
namespace {

using testing::ElementsAre;

class Clips : public Videos {
protected:
    Clips() {
        node = scene::Node::Create("Player");
        player = node->Add<ClipPlayer>();
        player->OnEvent.Add([this](ClipPlayer&, ClipEvent event, ClipError error) {
            events.push_back(event);
            // A code of None is left out, so an empty list means that no event so far carried an
            // error.
            if (error != ClipError::None) errors.push_back(error);
        });
    }

    // Looks through the whole list, so an event told before the call counts too. Clear the list
    // first to wait for a new one.
    bool RunUntilTold(ClipEvent wanted, test::Duration limit = 10s) {
        return stage.RunUntil([&] { return std::ranges::count(events, wanted) > 0; }, limit);
    }

    Ref<scene::Node> node;
    Ref<ClipPlayer> player;
    std::vector<ClipEvent> events;
    std::vector<ClipError> errors;
};

TEST_F(Clips, OpensWithoutPlayingAndTellsEachChangeOnce) {
    EXPECT_FALSE(player->Control());
    player->OpenMedia("https://site/clock.mp4");
    ASSERT_TRUE(RunUntilTold(ClipEvent::FirstFrameReady));
    EXPECT_THAT(events, ElementsAre(ClipEvent::ReadyToPlay, ClipEvent::FirstFrameReady));
    ClipControl& control = *player->Control();
    EXPECT_FALSE(control.IsPlaying());
    EXPECT_TRUE(control.IsPaused());
    EXPECT_NEAR(player->Info()->GetDuration(), 4, 0.05);
    // Frames count from 0: 4 s at 30 a second are 120 frames, the last of them 119.
    EXPECT_EQ(player->Info()->GetMaxFrameNumber(), 119);

    events.clear();
    player->Play();
    stage.Run(1s);
    player->Pause();
    stage.Step();
    player->Play();
    stage.Step();
    EXPECT_THAT(events, ElementsAre(ClipEvent::Started, ClipEvent::Paused, ClipEvent::Unpaused));
    EXPECT_NEAR(control.GetCurrentTime(), 1, 0.05);

    events.clear();
    // The last frame begins at 119 / 30 = 3.97 s of 4, and the player still plays since the last
    // Play, so the end follows right after the seek.
    control.SeekToFrame(119);
    EXPECT_TRUE(control.IsSeeking());
    ASSERT_TRUE(RunUntilTold(ClipEvent::FinishedPlaying));
    EXPECT_THAT(events, ElementsAre(ClipEvent::StartedSeeking, ClipEvent::FinishedSeeking, ClipEvent::FinishedPlaying));

    // A looping clip never finishes; a stopped one starts afresh.
    events.clear();
    control.SetLooping(true);
    player->Play();
    // Five seconds are more than the clip's four, so it passes its end at least once without
    // telling that it finished.
    stage.Run(5s);
    EXPECT_THAT(events, ElementsAre(ClipEvent::Unpaused));
    player->Stop();
    player->Play();
    stage.Step();
    EXPECT_EQ(events.back(), ClipEvent::Started);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Clips, APictureIsCutToItsOwnSizeAndTheSoundGoesWhereItIsSent) {
    auto& screen = graphics::AddMesh(node->AddChild("Screen"), graphics::shapes::Quad({1.6f, 0.9f}),
                                     graphics::Material::Create(graphics::shader::kUnlit));
    player->targetRenderer = screen;
    player->audioMode = ClipAudioMode::Scene;
    auto& output = node->Add<ClipAudioOutput>();
    output.player = player;
    output.source = node->AddChild("Speaker").Add<audio::AudioSource>();
    output.source->spatialBlend = 1;

    player->OpenMedia("https://site/clock.mp4", true);
    ASSERT_TRUE(RunUntilTold(ClipEvent::Started));
    const graphics::Material& material = *screen.SharedMaterial();
    EXPECT_EQ(material.MainTexture(), player->GetMovie()->Picture());
    // 160 × 90 in a frame of 160 × 96, half a texel inside.
    EXPECT_EQ(material.TextureScale(), Vec2(159.f / 160, 89.f / 96));
    // Half a texel is left out on each side, so the scale loses a whole one: 160 - 1 = 159 across
    // and 90 - 1 = 89 up, both over the size of the frame, not of the picture.
    EXPECT_EQ(material.TextureOffset(), Vec2(0.5f / 160, 0.5f / 96));

    stage.Step(2);
    EXPECT_TRUE(output.source->IsPlaying());
    std::vector<float> sound(4800);
    // Set after the last step, so the volume has to take effect in the read itself. The made tone
    // peaks at 0.5, which half the volume brings to 0.25; the upper bound leaves a little for the
    // encoding, the lower one rules out silence.
    player->audioVolume = 0.5f;
    output.source->clip->ReadStream(sound);
    EXPECT_GT(*std::ranges::max_element(sound), 0.1f);
    EXPECT_LT(*std::ranges::max_element(sound), 0.26f) << "at half the volume";

    // Without the output, it is silent; by itself, it is heard the same everywhere.
    output.SetEnabled(false);
    stage.Step(2);
    EXPECT_FALSE(output.source->IsPlaying());
    player->audioMode = ClipAudioMode::System;
    stage.Step(2);
    // In System mode the sound comes from a source on a node of this name below the player's, with
    // no spatial blend, and not from the output's source.
    Ref<audio::AudioSource> own = node->Find("Clip sound")->Get<audio::AudioSource>();
    EXPECT_TRUE(own->IsPlaying());
    EXPECT_EQ(own->spatialBlend, 0);
    player->Pause();
    stage.Step();
    EXPECT_FALSE(own->IsPlaying());
}

TEST_F(Clips, WhatCannotBePlayedEndsInAnErrorWithItsCode) {
    struct Case {
        std::string address;
        ClipError error;
    };
    for (const Case& c : std::vector<Case>{{"file:///etc/passwd", ClipError::LoadFailed},
                                           {"https://site/missing.mp4", ClipError::LoadFailed},
                                           {"https://site/broken.mp4", ClipError::DecodeFailed}}) {
        // One player opens all the addresses in turn. Without clearing, the Error of the case
        // before would end the wait at once, and the list would hold more than one code.
        events.clear();
        errors.clear();
        player->OpenMedia(c.address, true);
        ASSERT_TRUE(RunUntilTold(ClipEvent::Error)) << c.address;
        EXPECT_THAT(errors, ElementsAre(c.error)) << c.address;
        EXPECT_FALSE(player->Control()->IsPlaying());
        EXPECT_EQ(std::ranges::count(events, ClipEvent::Started), 0);
    }
}

TEST_F(Clips, TheCacheKeepsAVideoUnderItsAddressAcrossRuns) {
    MediaCache& cache = *player->Cache();
    const std::string url = "https://site/clock.mp4";
    EXPECT_EQ(cache.GetCachedStatus(url), CachedMediaStatus::NotCached);
    EXPECT_FALSE(cache.AddMediaToCache("file:///etc/passwd"));
    ASSERT_TRUE(cache.AddMediaToCache(url, {}, {.title = "clock.mp4"}));
    EXPECT_EQ(cache.GetCachedStatus(url), CachedMediaStatus::Caching);
    ASSERT_TRUE(stage.RunUntil([&] { return cache.GetCachedStatus(url) == CachedMediaStatus::Cached; }));
    std::string file = cache.CachedFile(url);
    EXPECT_TRUE(file.starts_with(CacheFolder()));
    EXPECT_EQ(ReadFile(file), files->files[url]);
    EXPECT_EQ(cache.Title(url), "clock.mp4");

    // Played from the device, it asks the server for nothing.
    size_t asked = files->requests.size();
    player->OpenMedia(url);
    ASSERT_TRUE(RunUntilTold(ClipEvent::FirstFrameReady));
    EXPECT_EQ(player->MediaPath(), file);
    EXPECT_EQ(files->requests.size(), asked);

    // Accepted, since that the server lacks the file shows only once it has answered 404.
    ASSERT_TRUE(cache.AddMediaToCache("https://site/missing.mp4"));
    ASSERT_TRUE(
        stage.RunUntil([&] { return cache.GetCachedStatus("https://site/missing.mp4") == CachedMediaStatus::Failed; }));
    // The stage does not step after this, so the download is still under way when the next cache
    // reads what was kept. That is why it finds this video Paused, while the failed one has left
    // no trace.
    ASSERT_TRUE(cache.AddMediaToCache("https://site/broken.mp4"));

    // The next run knows what was kept, and what was left half done.
    MediaCache next;
    EXPECT_EQ(next.GetCachedStatus(url), CachedMediaStatus::Cached);
    EXPECT_EQ(next.GetCachedStatus("https://site/broken.mp4"), CachedMediaStatus::Paused);
    EXPECT_EQ(next.GetCachedStatus("https://site/missing.mp4"), CachedMediaStatus::NotCached);

    // The first call takes away both the entry and its file, so the second finds nothing to remove
    // and returns false.
    EXPECT_TRUE(cache.RemoveMediaFromCache(url));
    EXPECT_FALSE(cache.RemoveMediaFromCache(url));
    EXPECT_EQ(cache.GetCachedStatus(url), CachedMediaStatus::NotCached);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Clips, AnUnreadableListOfKeptVideosStartsAfresh) {
    std::filesystem::create_directories(CacheFolder());
    // The list is well-formed JSON, and it is the entries that must not be taken over: one names a
    // file outside the cache folder, the other an address that is no web address.
    WriteFile(CacheFolder() + "index.json",
              AsBytes(std::string(R"([{"url":"https://site/a.mp4","file":"../../settings.json","complete":true},)"
                                  R"({"url":"file:///etc/passwd","file":"0123456789abcdef0123456789abcdef.mp4"}])")));
    MediaCache cache;
    EXPECT_EQ(cache.GetCachedStatus("https://site/a.mp4"), CachedMediaStatus::NotCached);
    EXPECT_EQ(cache.CachedFile("file:///etc/passwd"), "");
    WriteFile(CacheFolder() + "index.json", AsBytes(std::string("{broken")));
    MediaCache again;
    EXPECT_EQ(again.GetCachedStatus("https://site/a.mp4"), CachedMediaStatus::NotCached);
    EXPECT_TRUE(stage.log.Has("unreadable"));
}

}  // namespace
}  // namespace atrium::video

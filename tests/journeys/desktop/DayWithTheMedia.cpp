// The working day's steps with the media: a video on the screen.
#include <thread>

#include "platform/audio/AudioSource.h"
#include "tests/journeys/desktop/Desks.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/players/DecoderAdapter.h"
#include "tools/media/list/MediaNodeElementHighlighter.h"
#include "tools/media/tests/AtTheMediaList.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::test {

using namespace std::chrono_literals;

namespace {

/// Whether all see the same picture in the box at once, give or take a frame of theirs: their pictures, taken one
/// right after the other, are nearer to each other than one is to itself a little later.
bool SeeTheSameFrame(std::span<RealApp* const> apps, Vec2 from, Vec2 to) {
    for (auto end = std::chrono::steady_clock::now() + 90s; std::chrono::steady_clock::now() < end;) {
        std::vector<Picture> shots;
        for (RealApp* app : apps) shots.push_back(app->display.Shot());
        Seconds frames{0};
        for (RealApp* app : apps) frames = std::max(frames, app->FrameTime());
        std::this_thread::sleep_for(std::max(Seconds(1), 2 * frames));
        const float later = apps[0]->display.Shot().ChangeFrom(shots[0], from, to).share;
        float apart = 0;
        for (const Picture& shot : shots) apart = std::max(apart, shot.ChangeFrom(shots[0], from, to).share);
        if (later > 0.01f && apart < later / 2) return true;
    }
    return false;
}

}  // namespace

void PlayTheClockOnTheScreen(WorkingDay& day) {
    Client& twin = day.hostTwin;
    const auto pixelOf = [&](const Ref<scene::Node>& node) { return twin.Ask([&] { return PixelOf(*node); }); };
    const Ref<tooling::ToolSelector> slot = twin.Ask([] { return tooling::ToolManager::GetToolSelectorById("Front"); });
    const Ref<display::DisplayFacade> screen = ScreenOf(twin, *slot);
    ASSERT_TRUE(screen);
    const auto [screenFrom, screenTo] = twin.Ask([&] { return ScreenBox(screen->GetNode()); });
    // The clock's face and digits fill the upper left of the picture.
    const Vec2 clockFrom = screenFrom + (screenTo - screenFrom) * Vec2(0.05f, 0.1f),
               clockTo = screenFrom + (screenTo - screenFrom) * Vec2(0.6f, 0.6f);

    // The host opens the screen's list of videos, and presses the clock's tile: its menu opens. Its button puts the
    // clock on the screen, and plays it.
    const Ref<display::DisplayUIController> panel =
        twin.Ask([&] { return screen->GetNode().GetInChildren<display::DisplayUIController>(); });
    PressWhenShown(day.desks.host, day.hands,
                   pixelOf(twin.Ask([&] { return Ref<scene::Node>(panel->buttonBrowserVideosAll->GetNode()); })));
    ASSERT_TRUE(day.desks.sim.RunUntil(
        [&] { return !ShownTiles(twin).empty() && ShownTiles(twin)[0]->IsInteractable(); }, 20s));
    Ref<media::MediaNodeElement> clock;
    for (const Ref<media::MediaNodeElement>& tile : ShownTiles(twin)) {
        if (twin.Ask([&] { return tile->MediaNode()->FilePath.ends_with("/Clock.mp4"); })) clock = tile;
    }
    ASSERT_TRUE(clock) << "The list has no clock";
    PressWhenShown(day.desks.host, day.hands, pixelOf(twin.Ask([&] { return Ref<scene::Node>(clock->GetNode()); })));
    const Ref<scene::Node> menu = twin.Ask([&] { return TheList(twin)->Highlighter()->videoNodeMenu; });
    ASSERT_TRUE(day.desks.sim.RunUntil([&] { return twin.Ask([&] { return menu->IsActive(); }); }, 5s))
        << "The clock's menu does not open";
    PressWhenShown(day.desks.host, day.hands, pixelOf(twin.Ask([&] { return menu->Find("ShowOnDisplay"); })));
    day.hands.MoveMouse(kAway);
    EXPECT_TRUE(day.desks.sim.RunUntil([&] { return twin.Ask([&] { return screen->IsPlaying(); }); }, 30s));

    // The clock runs for everybody, at the same time.
    for (RealApp* app : day.apps) {
        const Picture first = app->display.Shot();
        const auto runs = [&](const Picture& shot) { return shot.ChangeFrom(first, clockFrom, clockTo).share > 0.01f; };
        EXPECT_TRUE(runs(app->display.AwaitShot(runs))) << app->Profile() << " sees no clock run";
    }
    EXPECT_TRUE(SeeTheSameFrame(day.apps, clockFrom, clockTo)) << "They see the clock at different times";

    // Its sound comes from the screen. The apps have no speakers here: the twin, which plays it as they do, tells.
    const Ref<display::DecoderAdapter> player =
        twin.Ask([&] { return screen->GetNode().GetInChildren<display::DecoderAdapter>(scene::Search::All); });
    ASSERT_TRUE(player && player->audioSource);
    twin.Ask([&] {
        const audio::AudioSource& sound = *player->audioSource;
        EXPECT_TRUE(sound.IsPlaying() && sound.clip) << "The clock is not heard";
        EXPECT_GT(sound.spatialBlend, 0.5f) << "Its sound comes from nowhere";
        EXPECT_LT(Distance(sound.GetNode().Position(), screen->GetNode().Position()), 1.5f)
            << "Its sound comes from elsewhere";
    });
    for (RealApp* app : day.apps) {
        EXPECT_FALSE(app->Has("Video recovery failed")) << app->Profile();
    }
}

}  // namespace atrium::test

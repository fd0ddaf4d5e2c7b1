#include "foundation/model/media/MediaContainer.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Json.h"
#include "tools/display/tests/RoomOfScreens.h"

namespace atrium::display {
namespace {

using namespace fixture;
using testing::ElementsAre;

/// The master alone in the room, with screens of its own to save and restore.
class Restore : public RoomOfScreens {
protected:
    Restore() { Arrive("host"); }
    Screen& Another(int viewId) {
        extra.push_back(std::make_unique<Screen>(screens[0]->user, viewId));
        sim.Run(0.2s);
        return *extra.back();
    }
    static Value::Array Saved(Screen& screen) {
        return screen.Do([](DisplayFacade& display) { return display.GetConfig(); }).AsArray();
    }
    static void Restored(Screen& screen, const Value::Array& config) {
        screen.Do([&](DisplayFacade& display) { display.SetConfig(config); });
    }
    /// A save that holds nothing but the media the screen showed, as JSON.
    static Value::Array SaveOf(std::string media) {
        Value::Array config(9, Value(std::string()));
        config[3] = std::move(media);
        return config;
    }
    /// Restores a video that takes its time to open, until the screen is loading it.
    bool RestoredUntilLoading(Screen& screen, const char* file, double openSeconds) {
        screen.clip->openSeconds = openSeconds;
        Restored(screen, SaveOf(ToJson(*Video(file))));
        return sim.RunUntil([&] { return screen.State() == DisplayState::Loading; }, 5s);
    }

    std::vector<std::unique_ptr<Screen>> extra;
};

TEST_F(Restore, AScreenComesBackWithItsMediaAndLoopFlagAndVideosLoadOneAtATime) {
    Screen& first = *screens[0];
    first.Do([](DisplayFacade& screen) {
        screen.LoadMedia(Video(), true);
        screen.SetLoop(true);
    });
    ASSERT_TRUE(sim.RunUntil([&] { return first.Playing(); }, 5s));
    const Value::Array saved = Saved(first);
    ASSERT_EQ(saved.size(), 9u);
    EXPECT_EQ(saved[2].AsText(), "clock.mp4");
    EXPECT_EQ(saved[4].AsInt32(), 1);
    EXPECT_EQ(FromJson<model::VideoNode>(saved[3].AsText()).FilePath, "clock.mp4");

    // Three screens come back at once; their uid is no longer in the workspace, so each looks three times and then
    // takes the node that was saved. The queue opens one video at a time, some time apart.
    std::vector<Screen*> restored = {&Another(981), &Another(982), &Another(983)};
    std::vector<double> opened;
    for (Screen* screen : restored) Restored(*screen, saved);
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            int open = 0;
            for (Screen* screen : restored) open += screen->clip->opened;
            while (int(opened.size()) < open) opened.push_back(Time::Now());
            return open == 3;
        },
        20s));
    for (size_t i = 1; i < opened.size(); ++i) {
        EXPECT_GE(opened[i] - opened[i - 1], DisplayLoadQueue::DelayAfterVisibleVideoLoadSeconds - 0.05);
    }
    for (Screen* screen : restored) {
        ASSERT_TRUE(sim.RunUntil([&] { return screen->Playing(); }, 5s));
        EXPECT_EQ(screen->Shows(), "clock.mp4");
        EXPECT_TRUE(screen->clip->looping);
    }
}

TEST_F(Restore, TheSavedLoopModeReadsAsAnyWholeNumberOrTruthValue) {
    Screen& screen = Another(984);
    struct Case {
        Value loop;
        bool loops;
    };
    for (const Case& each : std::initializer_list<Case>{{Value(int32_t(1)), true},
                                                        {Value(int64_t(1)), true},
                                                        {Value(true), true},
                                                        {Value("1"), true},
                                                        {Value(), false},
                                                        {Value(int32_t(0)), false}}) {
        Value::Array config = SaveOf(ToJson(*Video("loop.mp4")));
        config[4] = each.loop;
        Restored(screen, config);
        ASSERT_TRUE(sim.RunUntil([&] { return screen.Playing(); }, 10s)) << WriteJson(each.loop);
        EXPECT_EQ(screen.clip->looping, each.loops) << WriteJson(each.loop);
        screen.Do([](DisplayFacade& display) { display.Stop(); });
        sim.Run(0.5s);
    }
    // A loop mode that is no number ends the restore before anything is applied; a short array is no save at all.
    for (Value::Array config :
         {Value::Array{Value(""), Value(""), Value("x"), Value(ToJson(*Video("no.mp4"))), Value("often")},
          Value::Array{Value(""), Value(""), Value("x")}}) {
        Restored(screen, config);
        sim.Run(1s);
        EXPECT_NE(screen.Shows(), "no.mp4");
    }
}

TEST_F(Restore, AStreamComesBackAsTheStartPageAndABrokenVideoEndsInThePoster) {
    Screen& screen = Another(985);
    session::SessionManager::Current().SessionConfig->browserStartUrl = "https://start.test/";
    Restored(screen, SaveOf(ToJson(model::WebNode("0:12_webstream.jpg", model::MediaType::WebStream))));
    ASSERT_TRUE(sim.RunUntil([&] { return screen.Shows() == "https://start.test/"; }, 5s))
        << screen.Shows() << testing::PrintToString(screen.user.log.Errors());

    // The users browse on; the page they reached is saved, even once the screen is blank for a clean-up.
    screen.Do([](DisplayFacade& display) { display.BroadcastWebUrlChange("https://start.test/notes"); });
    EXPECT_EQ(screen.Shows(), "https://start.test/notes");
    screen.Do([](DisplayFacade& display) { display.BroadcastWebUrlChange("about:blank"); });
    const Value::Array saved = Saved(screen);
    EXPECT_EQ(FromJson<model::WebNode>(saved[3].AsText()).FilePath, "https://start.test/notes");
    // Nor does a page other than http or https reach the screen, from a peer or a save.
    screen.Do([](DisplayFacade& display) { display.BroadcastWebUrlChange("file:///etc/passwd"); });
    EXPECT_EQ(screen.Shows(), "about:blank");

    Restored(screen, SaveOf(ToJson(*Video("broken.mp4"))));
    ASSERT_TRUE(sim.RunUntil([&] { return screen.Shows() == kPoster; }, 10s));
    sim.Run(1s);
    EXPECT_EQ(screen.Shows(), kPoster) << "the failure fell back once, after the unload";
    EXPECT_EQ(screen.State(), DisplayState::Ready);
}

TEST_F(Restore, AVideoThatNeverOpensTimesOutOnceIntoThePoster) {
    Screen& screen = Another(986);
    ASSERT_TRUE(RestoredUntilLoading(screen, "slow.mp4", 1000));
    ASSERT_TRUE(sim.RunUntil([&] { return screen.Shows() == kPoster; }, 40s));
    sim.Run(1s);
    EXPECT_EQ(screen.Shows(), kPoster);
    EXPECT_EQ(screen.State(), DisplayState::Ready) << "not left loading";
    EXPECT_EQ(screen.user.log.Count("[DisplayFacade] Queued load failed for Display_986"), 1);
}

TEST_F(Restore, ALoadThatGivesWayToANewerOneOfItsScreenFreesTheQueueAtOnce) {
    Screen& screen = Another(988);
    Screen& next = Another(989);
    ASSERT_TRUE(RestoredUntilLoading(screen, "first.mp4", 2));
    // Its media again, as when a second answer comes, and another screen's video waits in the queue behind it.
    const Value::Array config = SaveOf(ToJson(*Video("second.mp4")));
    Restored(screen, config);
    Restored(next, config);
    EXPECT_TRUE(sim.RunUntil([&] { return screen.Playing() && next.Playing(); }, 10s));
    EXPECT_EQ(screen.Shows(), "second.mp4");
    sim.Run(30s);
    EXPECT_EQ(screen.user.log.Count("Load wait timeout"), 0);
}

TEST_F(Restore, APageFromAnOlderSaveWaitsForTheWorkspacesBrowserSwitchToo) {
    Screen& screen = Another(987);
    session::Workspace::Loaded().Config->browser = false;
    model::MediaContainer older;
    older.AddMedia(std::make_shared<model::WebNode>("https://start.test/old", model::MediaType::Web));
    Value::Array config = SaveOf("");
    config[1] = ToJson(older);
    Restored(screen, config);
    sim.Run(2s);
    EXPECT_NE(screen.Shows(), "https://start.test/old");
    EXPECT_EQ(screen.Shows(), kPoster) << "the screen's default media instead";

    session::Workspace::Loaded().Config->browser = true;
    Restored(screen, config);
    ASSERT_TRUE(sim.RunUntil([&] { return screen.Shows() == "https://start.test/old"; }, 5s));
}

}  // namespace
}  // namespace atrium::display

/*
 * Tests the older display code, from the record of what a screen shows up to a whole screen that
 * runs offline. The record tests pass clock readings in by hand, so each expected time can be
 * worked out on paper. The control tests move media between a screen's own record and the room's,
 * and the sync tests check what is translated on the way: targets, time differences, JSON and
 * addresses. The offline tests send requests or received updates to a ToolDisplayControl and read
 * the outcome from the calls that a FakeVideo notes. There the order matters: requests made while
 * the controls are locked wait or are dropped, so tests run the stage until they open.
 */
#include <gmock/gmock.h>

#include <climits>

#include "foundation/model/media/MediaNode.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tests/stage/Stage.h"
#include "tools/display/legacy/LegacyMedia.h"
#include "tools/display/legacy/MasterDisplay.h"
#include "tools/display/legacy/MasterDisplayControl.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/display/legacy/ToolDisplaySyncPhoton.h"
#include "tools/media/DisplayControls.h"
#include "tools/media/webdisplay/RoomKeyboard.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::display::legacy {
namespace {

using namespace std::chrono_literals;
using atrium::test::Stage;
using model::FileLocation;
using model::MediaType;
using testing::ElementsAre;

// Makes a new node at each call, so tests compare clips by their path; where the very same node
// must come back, they keep it in a variable and compare the pointer.
std::shared_ptr<model::VideoNode> Clip(std::string path = "Workspaces/studio/videos/Clock.mp4") {
    return std::make_shared<model::VideoNode>(std::move(path));
}

// The clock is a plain argument in seconds, so nothing has to wait. A record keeps a position and
// the reading at which it began to play, and works out the rest when asked.
TEST(MasterDisplay, ItsTimeRunsOnTheRealClockWrapsWhenLoopingAndStopsAtTheEndOtherwise) {
    MasterDisplay looping(false, "Screen"), once(false, "Screen");
    for (MasterDisplay* record : {&looping, &once}) {
        // Position 50 of a 60 s clip, started when the clock reads 100.
        record->Init(Clip(), 50, 60);
        record->Play(100);
    }
    looping.ToggleLoop(true);
    // At 120 the position would be 50 + 20 = 70. The looping record wraps it to 70 - 60 = 10, the
    // other stops at its length, 60.
    EXPECT_FLOAT_EQ(looping.GetCurrentTimestamp(120), 10);
    EXPECT_TRUE(looping.GetPlayState(120));
    EXPECT_FLOAT_EQ(once.GetCurrentTimestamp(120), 60);
    // Nobody paused this record: the play state follows from the time, so it turns false by itself
    // once the end is passed.
    EXPECT_FALSE(once.GetPlayState(121));
    EXPECT_FLOAT_EQ(once.GetCurrentTimestamp(500), 60);

    // A pause freezes the time, and a play goes on from there.
    MasterDisplay paused(false, "Screen");
    paused.Init(Clip(), 0, 60);
    paused.Play(100);
    paused.Pause(130);
    // Played from 100 to 130, the record stands at 30, and the 70 s until the next play do not
    // count. From 200 to 210 it gains 10 more and tells 40.
    EXPECT_FLOAT_EQ(paused.GetCurrentTimestamp(190), 30);
    paused.Play(200);
    EXPECT_FLOAT_EQ(paused.GetCurrentTimestamp(210), 40);

    // A received state counts the way it took; one of unknown length tells 0 while it plays.
    MasterDisplay received(false, "Screen");
    // This form of Init takes no length but a delay, here 0.25 s. The delay is added to the
    // position of a playing state, 12 + 0.25 = 12.25, which shows once the record no longer plays.
    // The state below arrives stopped, so its 12 stays as sent.
    received.Init(Clip(), true, false, 12, 0.25f);
    EXPECT_FLOAT_EQ(received.GetCurrentTimestamp(0), 0);
    received.SetIsPlaying(false);
    EXPECT_FLOAT_EQ(received.GetCurrentTimestamp(5), 12.25f);
    MasterDisplay stopped(false, "Screen");
    stopped.Init(Clip(), false, false, 12, 0.25f);
    EXPECT_FLOAT_EQ(stopped.GetCurrentTimestamp(9), 12);
}

TEST(MasterDisplay, CopiesKeepTheirNameAndOnlyAWebMediaTakesAnAddress) {
    MasterDisplay current(false, "Screen"), global(true, "Global");
    current.Init(Clip(), 5, 60);
    current.ToggleLoop(true);
    current.SetVolume(2);
    current.Play(10);
    // The copy brings media, position, play state, loop and volume, but leaves name and
    // isGlobalDisplay alone, so the room's record stays recognisable. The start reading comes
    // along too: at 12 the copy tells 5 + (12 - 10) = 7.
    global.CopyStateFrom(current);
    EXPECT_EQ(global.name, "Global");
    EXPECT_TRUE(global.isGlobalDisplay);
    EXPECT_TRUE(global.IsPlaying() && global.IsLooping);
    EXPECT_FLOAT_EQ(global.GetCurrentTimestamp(12), 7);
    EXPECT_FLOAT_EQ(global.Volume(), 2);

    current.SetWebUrl("https://example.org/");
    // The record holds a video, so the address is ignored and the path stays. After Init with a
    // web node the same call replaces it.
    EXPECT_EQ(current.MediaNode->FilePath, "Workspaces/studio/videos/Clock.mp4");
    current.Init(std::make_shared<model::WebNode>("https://a.example/", MediaType::Web), 0, 0);
    current.SetWebUrl("https://example.org/");
    EXPECT_EQ(current.MediaNode->FilePath, "https://example.org/");
    // Stop lets go of the media as well, unlike Pause, so code that reads a record must expect a
    // null MediaNode.
    current.Stop();
    EXPECT_FALSE(current.MediaNode);
    EXPECT_FALSE(current.IsPlaying());
}

TEST(MasterDisplayControl, ASplitFreezesTheRoomsMediaOnceAndAMergeBringsItBack) {
    Stage stage;
    auto& control = scene::Node::Create("Screen").Add<MasterDisplayControl>();
    const auto picture = std::make_shared<model::ImageNode>("Workspaces/studio/images/Pond.jpg");
    control.SetMasterDisplay(model::DisplayTypeEnum::Video, Clip(), nullptr, false, 1);
    // No room record exists until the first split; null here means that the screen and the room
    // show the same.
    EXPECT_FALSE(control.GlobalRecord());
    EXPECT_EQ(control.CurrentTargets(), Targets::All);

    // The split moves the media: the room's record takes the clip, and the current one is left
    // empty under its own name, ready for something else.
    control.SplitDisplays();
    ASSERT_TRUE(control.GlobalRecord());
    EXPECT_EQ(control.GlobalRecord()->MediaNode->FilePath, "Workspaces/studio/videos/Clock.mp4");
    EXPECT_FALSE(control.CurrentRecord().MediaNode);
    EXPECT_EQ(control.CurrentRecord().name, "Screen");

    // Split already, the room's media stays what it was.
    control.SetMasterDisplay(model::DisplayTypeEnum::Picture, picture, nullptr, false, 1);
    // Were the copy made again here, the picture would take the clip's place in the room's record
    // and a merge could no longer bring the clip back.
    control.SplitDisplays();
    EXPECT_EQ(control.GlobalRecord()->MediaNode->FilePath, "Workspaces/studio/videos/Clock.mp4");
    EXPECT_EQ(control.CurrentRecord().MediaNode, picture);

    // The merge drops the picture and restores the display type along with the media, so the two
    // cannot disagree.
    control.MergeDisplays();
    EXPECT_TRUE(control.IsGlobalSynced());
    EXPECT_EQ(control.CurrentRecord().MediaNode->FilePath, "Workspaces/studio/videos/Clock.mp4");
    EXPECT_EQ(control.CurrentRecord().DisplayType(), model::DisplayTypeEnum::Video);

    // A new master that shows something else than the room keeps the room's media apart.
    control.InitAfterMasterSwitch(picture, false);
    EXPECT_FALSE(control.IsGlobalSynced());
    EXPECT_EQ(control.GlobalRecord()->MediaNode, picture);
    // While the master is on its own, what it sends goes to the others and no longer to itself;
    // before the split the target was All.
    control.OnMasterIsAsync(true);
    EXPECT_EQ(control.CurrentTargets(), Targets::Others);
}

TEST(MasterDisplayControl, AnUpdateKeepsWhatReadsOfItsMediaAndOneThatReadsAsNothingChangesNothing) {
    Stage stage;
    auto& control = scene::Node::Create("Screen").Add<MasterDisplayControl>();
    const auto picture = std::make_shared<model::ImageNode>("Workspaces/studio/images/Pond.jpg");
    control.SetMasterDisplay(model::DisplayTypeEnum::Picture, picture, nullptr, false, 1);

    // Neither text yields a node, and neither may throw out of the update. The picture set above
    // must survive both, even though the update asks to play.
    for (const char* json : {"", "{broken"}) {
        control.InitMasterPlayerUpdate({.mediaJson = json, .playState = 1}, false);
        EXPECT_EQ(control.CurrentRecord().MediaNode, picture) << json;
    }
    EXPECT_TRUE(stage.log.Has("[SYNC_DEBUG] Screen InitMasterPlayerUpdate: Received empty update"));

    // A field that a picture cannot hold costs the picture's reading (and the web page's), not the video's.
    const int32_t sent = relay::Client::Current().ServerTimestamp() - 250;
    // The reading is tried per kind of node. ImageWidth is text here, which fails for kinds that
    // have this field as a number, while the video reading succeeds and its node is the one kept.
    control.InitMasterPlayerUpdate(
        {.mediaJson = R"({"FilePath":"clip.mp4","MediaType":3,"ImageWidth":"wide"})", .serverTimestamp = sent}, false);
    const auto& media = control.CurrentRecord().MediaNode;
    ASSERT_TRUE(media);
    EXPECT_EQ(media->MediaType, MediaType::Video);
    EXPECT_EQ(media->FilePath, "clip.mp4");
    EXPECT_TRUE(stage.log.Has("InitMasterPlayerUpdate: the media does not read"));
}

TEST(LegacySync, TargetsMapToTheRoomServicesAndAnUnknownOneGoesToAll) {
    using relay::Target;
    // The numbers are those of Targets, cast from plain ints so that values outside the enum can
    // be tried. 7 and -1 have no entry and fall back to the same target as 0.
    const std::pair<int, Target> table[] = {{0, Target::AllViaServer}, {1, Target::AllBufferedViaServer},
                                            {2, Target::Others},       {3, Target::OthersBuffered},
                                            {4, Target::Master},       {5, Target::All},
                                            {7, Target::AllViaServer}, {-1, Target::AllViaServer}};
    for (auto [targets, expected] : table) {
        EXPECT_EQ(ToolDisplaySyncPhoton::TargetOf(Targets(targets)), expected) << targets;
    }
}

TEST(LegacySync, ServerTimeDifferencesCrossTheWrapAndASkewCountsByItsSize) {
    EXPECT_EQ(MillisecondsBetween(1000, 1250), 250);
    EXPECT_EQ(MillisecondsBetween(1250, 1249), 1);
    // The server's clock is a 32-bit count of milliseconds that wraps. From INT_MAX - 100 it is
    // 100 steps to INT_MAX, 1 to INT_MIN and 150 more, 251 in all; a plain int subtraction would
    // overflow. The line above shows that order does not matter: a reading 1 ms behind counts as
    // 1, not -1.
    EXPECT_EQ(MillisecondsBetween(INT_MAX - 100, INT_MIN + 150), 251);
}

TEST(LegacySync, NodesTravelAsJsonOfTheirKindAndOnlyWebAddressesOpen) {
    Stage stage;
    auto video = Clip();
    video->posterPath = "Workspaces/studio/videos/Clock.jpg";
    const std::string json = NodeToJson(video.get());
    EXPECT_THAT(json, testing::HasSubstr("\"posterPath\""));
    EXPECT_EQ(NodeFromJson<model::VideoNode>(json)->posterPath, video->posterPath);
    // The kind asked for does not overwrite the one in the JSON: a video read as an image still
    // says Video. A kind with no node to read into, such as Text, gives null.
    EXPECT_EQ(NodeFromJson(json, MediaType::Image)->MediaType, MediaType::Video);
    EXPECT_FALSE(NodeFromJson(json, MediaType::Text));
    // Reading fails in two ways, with a null node or with a ValueError, so a caller has to be
    // ready for both.
    EXPECT_FALSE(NodeFromJson<model::VideoNode>(""));
    EXPECT_THROW(NodeFromJson<model::VideoNode>("{\"FilePath\": 3"), ValueError);

    const auto web = [](std::string url) { return std::make_shared<model::WebNode>(url, MediaType::Web); };
    // The verdict rests on location and address together. A workspace path passes with the default
    // location, but an absolute path marked Local does not. Marking a node as Web is not enough
    // either: its address must be a web one, with about:blank let through for web pages.
    const std::pair<std::shared_ptr<model::MediaNode>, bool> cases[] = {
        {Clip(), true},
        {std::make_shared<model::VideoNode>("https://cdn.example/clip.mp4", FileLocation::Web), true},
        {std::make_shared<model::VideoNode>("file:///etc/passwd", FileLocation::Web), false},
        {std::make_shared<model::VideoNode>("/home/clip.mp4", FileLocation::Local), false},
        {std::make_shared<model::ImageNode>("javascript:alert(1)", FileLocation::Web), false},
        {web("https://example.org/"), true},
        {web("about:blank"), true},
        {web("file:///etc/passwd"), false},
        {web("chrome://settings"), false},
    };
    for (const auto& [node, allowed] : cases) EXPECT_EQ(MayOpen(*node, "Screen"), allowed) << node->FilePath;
}

/// A video face that plays when told to, and tells of it as a player does.
class FakeVideo : public scene::Component,
                  public media::IDisplay,
                  public media::IPlayControls,
                  public media::IVolumeControls,
                  public media::ILoopControls,
                  public media::ISeekControls {
public:
    // Only init, play, pause, stop and seek are noted here, in order. Volume and looping go to
    // their own fields, so they never disturb a test that compares the whole list.
    std::vector<std::string> calls;
    // The test sets loaded itself and so decides when, or whether, a clip is ready to play.
    bool loaded = false, playing = false, looping = false, afterInit = false;
    // Starts at a value that no volume step has, so a volume that was set can be told from none.
    float volume = -1;

    void Init(std::shared_ptr<model::MediaNode> node) override { calls.push_back("init " + node->FilePath); }
    void Show() override {}
    void Hide() override {}
    void SetSize(Vec2) override {}
    // The state changes and the call is noted before the event goes out, so a listener that asks
    // IsPlaying gets the new answer. The control counts on this news to open its controls again.
    void Play() override { playing = true, calls.push_back("play"), OnStarted(); }
    void Pause() override { playing = false, calls.push_back("pause"), OnPaused(); }
    void Stop() override { playing = false, calls.push_back("stop"), OnStopped(); }
    bool IsPlaying() const override { return playing; }
    bool IsLoaded() const override { return loaded; }
    float Time() const override { return 0; }
    bool PlayAfterInit() const override { return afterInit; }
    void SetPlayAfterInit(bool play) override { afterInit = play; }
    float Duration() const override { return 60; }
    void SetVolume(float to) override { volume = to; }
    void ToggleLoop(bool doLoop) override { looping = doLoop; }
    bool IsLooping() const override { return looping; }
    bool IsSeeking() const override { return false; }
    void SetIsSeeking(bool) override {}
    void SeekSeconds(float) override {}
    // The argument is taken as seconds, despite the name, and noted to a tenth, which hides
    // differences of a frame or so. SeekSeconds notes nothing.
    void SeekNormalized(float seconds) override { calls.push_back(fmt::format("seek {:.1f}", seconds)); }
};

/// An older screen offline, with a fake video face: everything is carried out here.
class OfflineScreen : public testing::Test {
protected:
    OfflineScreen() {
        scene::Node& node = scene::Node::Create("Screen");
        video = &node.AddChild("Video").Add<FakeVideo>();
        node.Add<relay::View>();
        node.Add<ToolDisplaySyncPhoton>();
        // Three volume steps, indices 0 to 2, with 1 as the loudest; index 3 is the first that
        // does not exist.
        control = &node.Add<ToolDisplayControl>(
            [](ToolDisplayControl& made) { made.volumeButtons = {{0.f, {}}, {0.25f, {}}, {1.f, {}}}; });
        stage.Step();
    }
    // Runs the stage until the controls open, for at most 12 s. A failed ASSERT_TRUE leaves only
    // this helper, and the calling test goes on.
    void Unlocked() {
        ASSERT_TRUE(stage.RunUntil([&] { return !control->ControlsLocked; }, 12s));
    }

    Stage stage;
    FakeVideo* video = nullptr;
    ToolDisplayControl* control = nullptr;
};

TEST_F(OfflineScreen, AVideoLoadsLoopsAndPlaysAndASecondWithinAFifthOfASecondIsDropped) {
    control->SetLoopMode(model::LoopModeEnum::Single);
    EXPECT_TRUE(video->looping);
    control->SetOrRequestVideoViaNetwork(Clip(), true);
    // No time passes between the two requests, so this one falls within the fifth of a second and
    // leaves no trace in the calls. The first gets as far as init and then waits, as loaded is
    // still false.
    control->SetOrRequestVideoViaNetwork(Clip("Workspaces/studio/videos/Silent Clock.mp4"), true);
    stage.Run(1s);
    EXPECT_THAT(video->calls, ElementsAre("stop", "init Workspaces/studio/videos/Clock.mp4"));
    video->loaded = true;
    stage.Run(0.5s);
    EXPECT_TRUE(video->playing);
    EXPECT_EQ(control->currentMediaNode->FilePath, "Workspaces/studio/videos/Clock.mp4");

    // A face that never loads gives up after 120 checks, 1/6 s apart, without playing.
    control->SetOrRequestStopViaNetwork();
    Unlocked();
    video->loaded = false;
    video->calls.clear();
    control->SetOrRequestVideoViaNetwork(Clip("Workspaces/studio/videos/Broken.mp4"), true);
    // 120 checks at 1/6 s make 20 s. The first look, at 19 s, falls just before the face is given
    // up and the second, at 21 s, just after; neither may find a play or a second init.
    stage.Run(19s);
    EXPECT_THAT(video->calls, ElementsAre("stop", "init Workspaces/studio/videos/Broken.mp4"));
    stage.Run(2s);
    EXPECT_THAT(video->calls, ElementsAre("stop", "init Workspaces/studio/videos/Broken.mp4"));

    // An address that is not of the web never reaches the face.
    video->calls.clear();
    stage.Run(1s);
    control->SetOrRequestVideoViaNetwork(std::make_shared<model::VideoNode>("file:///etc/passwd", FileLocation::Web),
                                         true);
    EXPECT_TRUE(video->calls.empty());
}

TEST_F(OfflineScreen, PlayPauseAndStopLockTheControlsUntilAMomentAfterThePlayersNews) {
    video->loaded = true;
    std::vector<std::string> locks;
    control->OnLockControls.Add([&] { locks.push_back("lock"); });
    control->OnUnlockControls.Add([&] { locks.push_back("unlock"); });
    Unlocked();

    // A second play within the lock waits for the unlock; a pause then is dropped.
    control->SetOrRequestPlayViaNetwork();
    EXPECT_TRUE(control->ControlsLocked);
    stage.Run(0.5s);
    control->SetOrRequestPlayViaNetwork();
    video->playing = false;
    control->SetOrRequestPauseViaNetwork();
    // Now 1.6 s after the first play the lock still holds; at 2.4 s it has opened, the waiting
    // play has run and locked the controls again. Hence the three entries in locks, and no pause
    // in the calls.
    stage.Run(1.1s);
    EXPECT_TRUE(control->ControlsLocked);
    EXPECT_THAT(video->calls, ElementsAre("play"));
    stage.Run(0.8s);
    EXPECT_THAT(video->calls, ElementsAre("play", "play"));
    EXPECT_THAT(locks, ElementsAre("lock", "unlock", "lock"));

    // A stop that comes while locked is carried out once they open.
    Unlocked();
    control->SetOrRequestPauseViaNetwork();
    EXPECT_THAT(video->calls.back(), "pause");
    control->SetOrRequestStopViaNetwork();
    EXPECT_THAT(video->calls.back(), "pause");
    Unlocked();
    // The waiting stop is not carried out in the very step that opens the controls, so a few more
    // are allowed.
    stage.Step(3);
    EXPECT_THAT(video->calls.back(), "stop");

    // The volume steps pick their volume; one that is not there changes nothing.
    control->SetOrRequestVolumeViaNetwork(2);
    EXPECT_FLOAT_EQ(video->volume, 1);
    control->SetOrRequestVolumeViaNetwork(3);
    EXPECT_FLOAT_EQ(video->volume, 1);
    // The refused step leaves the index alone as well, so index and volume still belong together.
    EXPECT_EQ(control->CurrentVolumeIndex(), 2);
}

/// A keyboard spawner that tells what it was asked.
class FakeKeys : public scene::Component, public media::IKeyBoardSpawner {
public:
    int toggled = 0, hidden = 0;
    void Hide() override { ++hidden; }
    void Toggle(Ref<media::IBrowserKeyBoardInput>) override { ++toggled; }
};

TEST(OfflineKeys, TheKeysButtonTogglesItsScreensKeyboardAndHidesTheOneThatAnotherScreenShowed) {
    Stage stage;
    std::vector<Ref<widgets::MenuViewItem>> keys;
    std::vector<FakeKeys*> spawners;
    for (const char* name : {"One", "Two"}) {
        scene::Node& node = scene::Node::Create(name);
        node.AddChild("Video").Add<FakeVideo>();
        widgets::MenuView& menu = widgets::AddMenu(node, "Menu");
        keys.push_back(Ref<widgets::MenuViewItem>(widgets::AddMenuButton(menu, "Keyboard", {.icon = "keyboard"})));
        spawners.push_back(&node.AddChild("Keys").Add<FakeKeys>());
        node.Add<relay::View>();
        node.Add<ToolDisplaySyncPhoton>();
        // The lambda has to run before the loop adds the next button, since keys.back() must still
        // be this screen's own.
        node.Add<ToolDisplayControl>([&](ToolDisplayControl& made) { made.buttonKeyboard = keys.back(); });
    }
    stage.Step();
    keys[0]->GetButton()->OnReleaseCallback();
    EXPECT_EQ(spawners[0]->toggled, 1);
    // The second screen's button also reaches the first one's spawner: the screens share the
    // knowledge of whose keyboard is showing, so that only one stays open.
    keys[1]->GetButton()->OnReleaseCallback();
    EXPECT_EQ(spawners[1]->toggled, 1);
    EXPECT_EQ(spawners[0]->hidden, 1);
}

TEST_F(OfflineScreen, APlayerUpdateSeeksToTheRoomsTimeWithTheWayItTookAndPlaysOrPauses) {
    video->loaded = true;
    const auto update = [&](int playState) {
        // Sent 400 ms ago at position 10. Playing, the room has since reached 10 + 0.4 = 10.4.
        const int sent = relay::Client::Current().ServerTimestamp() - 400;
        control->NetworkSync()->OnPlayerUpdateReceived(
            {NodeToJson(Clip().get()), playState, model::LoopModeEnum::Off, 10, sent, ""});
    };
    update(1);
    stage.Run(1.5s);
    EXPECT_THAT(video->calls, testing::Contains("seek 10.4"));
    EXPECT_THAT(video->calls, testing::IsSupersetOf({"stop", "init Workspaces/studio/videos/Clock.mp4"}));
    ASSERT_GE(video->calls.size(), 2u);
    // Half a second later, just before the play, the screen seeks again, to 10.4 + 0.5 = 10.9;
    // without this it would start behind the room by the time spent loading. The size check above
    // keeps size() - 2 from wrapping round.
    EXPECT_EQ(video->calls[video->calls.size() - 2], "seek 10.9");
    EXPECT_EQ(video->calls.back(), "play");

    // Paused, it shows the very time that was sent.
    Unlocked();
    video->calls.clear();
    update(0);
    stage.Run(1.5s);
    EXPECT_THAT(video->calls, testing::Not(testing::Contains("seek 10.4")));
    ASSERT_GE(video->calls.size(), 2u);
    // A paused room has not moved on, so neither the 0.4 s of travel nor the wait is added.
    EXPECT_EQ(video->calls[video->calls.size() - 2], "seek 10.0");
    EXPECT_EQ(video->calls.back(), "pause");

    // An update whose media does not read changes nothing; nor does a page that is not of the web.
    video->calls.clear();
    control->NetworkSync()->OnPlayerUpdateReceived({"{\"FilePath\": ", 1, model::LoopModeEnum::Off, 3, 0, ""});
    control->SetOrRequestWebBrowserViaNetwork(std::make_shared<model::WebNode>("file:///etc/passwd", MediaType::Web));
    stage.Run(1s);
    EXPECT_TRUE(video->calls.empty());
    // Refused requests leave the display type as it was too, so the screen does not take itself
    // for a browser.
    EXPECT_EQ(control->CurrentDisplayType(), model::DisplayTypeEnum::Video);
}

}  // namespace
}  // namespace atrium::display::legacy

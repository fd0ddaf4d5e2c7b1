/*
 * Plays the studio's wall screen on simulated clients that share one room and checks that they
 * show the same thing at nearly the same time. The usual course is to join the clients, fetch each
 * one's own copy of the screen, load a clip or page on one of them, and let the simulation run
 * until the others follow. Ask runs a function as one client and returns its answer. RunUntil
 * gives up after its limit, and an ASSERT on it ends the test there, so that positions are
 * compared when the screens do play.
 */
#include "foundation/model/media/MediaNode.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/base/Text.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/video/ClipPlayer.h"
#include "platform/video/FrameCode.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/facade/VideoSyncCorrector.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/panel/DisplayWebController.h"
#include "tools/display/players/AVProPlayerAdapter.h"
#include "tools/display/players/VideoPictures.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuView.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::display {
namespace {

using namespace std::chrono_literals;
using test::Client;

// The result is this client's copy of the screen; each client has one of its own, so it is asked
// through the client it came from.
Ref<DisplayFacade> WallDisplay(Client& user) {
    Ref<scene::Node> wall = user.FindNode("Displays/Wall Display");
    return user.Ask([&] { return wall->Get<DisplayFacade>(); });
}

// Taken as this client reckons it, so two clients' values differ by their drift, which the tests
// bound.
float Position(Client& user, const Ref<DisplayFacade>& screen) {
    return user.Ask([&] { return screen->GetPlaybackManager()->CurrentTime(); });
}

bool Plays(Client& user, const Ref<DisplayFacade>& screen) {
    return user.Ask([&] { return screen->GetPlaybackManager()->IsPlaying(); });
}

TEST(StudioDisplays, TheStudiosScreensPlayTogetherOnTheClipDecoder) {
    test::Simulation sim;
    Client &host = test::JoinStudio(sim, "host"), &user = test::JoinStudio(sim, "user");
    sim.Run(1s);
    EXPECT_EQ(host.FindAll<DisplayFacade>().size(), 3u);
    const Ref<DisplayFacade> mine = WallDisplay(host), theirs = WallDisplay(user);
    // Both stand before it: a screen out of sight keeps its decoder still.
    host.StandBefore(mine->GetNode(), 2.5f);
    user.StandBefore(theirs->GetNode(), 2.2f);
    sim.Run(1s);

    // The user, not the master, picks a clip from the wall screen's video list.
    user.Ask([&] {
        // Goes through the panel's list and not the facade, so the pick takes the way of a user's
        // hand and must reach the master's screen as well.
        Ref<DisplayCoverflowController> list = theirs->GetNode().GetInChildren<DisplayCoverflowController>();
        list->ShowMediaNode(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), {}, false, false);
    });
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(host, mine) && Plays(user, theirs); }, 15s));
    EXPECT_TRUE(user.Ask([&] { return theirs->GetNode().GetInChildren<DisplayUIController>()->AreControlsLocked(); }));
    // The controls are locked just after the pick and free again by the end of these 3 s.
    sim.Run(3s);
    EXPECT_NEAR(Position(host, mine), Position(user, theirs), 0.15f);
    EXPECT_FALSE(user.Ask([&] { return theirs->GetNode().GetInChildren<DisplayUIController>()->AreControlsLocked(); }));
    // The picture comes through the clip decoder's adapter, into its pooled texture.
    EXPECT_TRUE(host.Ask([&] { return bool(mine->GetNode().GetInChildren<AVProPlayerAdapter>()->RenderTexture()); }));
}

TEST(StudioDisplays, AWorkspaceWithoutABrowserHasNoBrowserButtonsOnTheScreensPanel) {
    // Both settings run, so a button missing for some other reason fails the round with a browser.
    for (const bool browser : {true, false}) {
        test::Simulation sim;
        // Edited before anyone joins, so that the client comes into a site that has the setting
        // already.
        sim.EditSite([&](Value::Map& site) { site["defaults"].EditMap()["browser"] = browser; });
        Client& user = test::JoinStudio(sim, "user");
        sim.Run(1s);
        const Ref<DisplayFacade> wall = WallDisplay(user);
        user.Ask([&] {
            const DisplayUIController& panel = *wall->GetNode().GetInChildren<DisplayUIController>();
            const widgets::MenuView& menu = *wall->GetNode().GetInChildren<widgets::MenuView>();
            // The menu item and the button are two components of one node, so their nodes'
            // addresses are compared. An entry whose view item is null is passed over.
            const auto listed = [&](const Ref<interaction::ButtonBase>& button) {
                return std::ranges::any_of(menu.itemObjects, [&](const widgets::MenuViewItemObject& item) {
                    return item.menuViewItem && &item.menuViewItem->GetNode() == &button->GetNode();
                });
            };
            for (const auto& button : {panel.buttonKeyboard, panel.buttonPointer, panel.buttonWebDisplay,
                                       panel.buttonWebStream, panel.buttonWebSlideShow}) {
                EXPECT_EQ(listed(button), browser) << button->GetNode().name;
                EXPECT_EQ(button->GetNode().IsActiveSelf(), browser) << button->GetNode().name;
            }
            EXPECT_TRUE(listed(panel.buttonBrowserImagesAll)) << "the lists stay";
        });
    }
}

TEST(StudioDisplays, AFollowerWhoLooksAwayPausesItsDecoderAndComesBackWhereTheRoomIs) {
    test::Simulation sim;
    Client &host = test::JoinStudio(sim, "host"), &user = test::JoinStudio(sim, "user");
    sim.Run(1s);
    const Ref<DisplayFacade> mine = WallDisplay(host), theirs = WallDisplay(user);
    host.StandBefore(mine->GetNode(), 2.5f);
    user.StandBefore(theirs->GetNode(), 2.2f);
    host.Ask([&] {
        mine->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(host, mine) && Plays(user, theirs); }, 15s));
    sim.Run(2s);

    // The screen carries a sync corrector of its own, which asks the master while the screen is out of sight.
    EXPECT_TRUE(user.Ask([&] {
        const Ref<VideoSyncCorrector> corrector = theirs->GetNode().GetInChildren<VideoSyncCorrector>();
        return corrector && &*corrector->displayFacade == &*theirs && corrector->syncManager &&
               corrector->visibilityController;
    }));

    // The user turns round: the screen is out of sight, its sound fades over 3 s and its decoder stops.
    const Ref<AVProPlayerAdapter> decoder =
        user.Ask([&] { return theirs->GetNode().GetInChildren<AVProPlayerAdapter>(); });
    // A point as far behind the head as the screen is before it: with the head at 1 and the screen
    // at 3 on an axis, 1 - (3 - 1) = -1.
    user.LookAt(user.At("Head").Position() - (theirs->GetNode().Position() - user.At("Head").Position()));
    ASSERT_TRUE(sim.RunUntil([&] { return user.Ask([&] { return theirs->IsDisplayOccluded(); }); }, 3s));
    // Halfway through the 3 s fade. The next 2 s end at 3.5 s, past the fade, where the decoder
    // has to stand.
    sim.Run(1.5s);
    EXPECT_TRUE(user.Ask([&] { return decoder->IsPlaying(); })) << "still fading";
    sim.Run(2s);
    EXPECT_FALSE(user.Ask([&] { return decoder->IsPlaying(); }));
    // The room plays on meanwhile. A decoder that went on from where it stopped would be about 3 s
    // or more behind, far outside the 0.3 s allowed below.
    sim.Run(3s);

    // Back in view: at the room's position again.
    user.LookAt(theirs->GetNode().Position());
    // The wait covers both, playing and the end of the sync block, before positions are compared.
    ASSERT_TRUE(
        sim.RunUntil([&] { return Plays(user, theirs) && !user.Ask([&] { return theirs->IsSyncBlocked(); }); }, 20s));
    sim.Run(1s);
    EXPECT_NEAR(Position(user, theirs), Position(host, mine), 0.3f);
}

// An empty string stands for a screen without media.
std::string Shown(Client& user) {
    const Ref<DisplayFacade> screen = WallDisplay(user);
    return user.Ask([&] { return screen->CurrentMedia() ? screen->CurrentMedia()->FilePath : std::string(); });
}

bool IsMaster(Client& user) {
    return user.Ask([] { return relay::Client::Current().IsMaster(); });
}

TEST(StudioDisplays, AScreenWhoseAskWentUnansweredAsksAgainAndANewMasterTakesWhatTheOthersShow) {
    test::Simulation sim;
    Client &host = test::JoinStudio(sim, "host"), &user = test::JoinStudio(sim, "user");
    const std::string clip = "Workspaces/studio/videos/Clock.mp4";
    const Ref<DisplayFacade> mine = WallDisplay(host);
    // The `, 0` drops the result of LoadMedia, so that Ask has a plain number to return.
    host.Ask([&] { return mine->LoadMedia(std::make_shared<model::VideoNode>(clip), true), 0; });
    ASSERT_TRUE(sim.RunUntil([&] { return Shown(user) == clip; }, 15s));

    // The master's app dies: the newcomer asks it, in vain, before the room elects the user.
    host.Kill();
    Client& owner = test::JoinStudio(sim, "owner");
    ASSERT_TRUE(sim.RunUntil([&] { return IsMaster(user); }, 30s));
    EXPECT_TRUE(sim.RunUntil([&] { return Shown(owner) == clip; }, 10s));

    // A newcomer that becomes the master before the old one's answer comes refuses that answer, and asks the others
    // what the old one showed.
    user.device->delay = 6;
    Client& admin = test::JoinStudio(sim, "admin");
    ASSERT_EQ(Shown(admin), "") << "the answer came too soon to show the fault";
    admin.Ask([] {
        relay::Client& link = relay::Client::Current();
        return link.CurrentRoom()->SetMaster(link.Me()), 0;
    });
    // The wait of 5 s is shorter than the delay of 6 on the user's device, so the clip has to come
    // from the owner and not from the old master's late answer.
    EXPECT_TRUE(sim.RunUntil([&] { return Shown(admin) == clip; }, 5s));
    user.device->delay = 0.005;
    // Long enough for the delayed answer to arrive as well; it must leave all three screens on the
    // clip.
    sim.Run(15s);
    for (Client* each : {&user, &owner, &admin}) EXPECT_EQ(Shown(*each), clip) << each->Profile();
}

TEST(StudioDisplays, AtAFrameInTwoSecondsTheClipRunsOnInStepWithTheRoom) {
    test::Simulation sim;
    test::ClientOptions decoded;
    decoded.realVideos = true;
    Client &host = test::JoinStudio(sim, "host", {}, decoded), &user = test::JoinStudio(sim, "user", {}, decoded);
    sim.Run(1s);
    const Ref<DisplayFacade> mine = WallDisplay(host), theirs = WallDisplay(user);
    host.StandBefore(mine->GetNode(), 2.5f);
    user.StandBefore(theirs->GetNode(), 2.2f);
    // Frames as long as a software renderer's with three people in the room: the app's own time runs at a sixth of
    // the wall clock's, the room's at the wall clock's, and each frame of the app passes dozens of the video's.
    sim.frameSeconds = 2;
    host.Ask([&] {
        mine->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(host, mine) && Plays(user, theirs); }, 60s));
    const float first = Position(user, theirs), masters = Position(host, mine);
    // That is 15 frames of 2 s. At a sixth of the wall clock's pace the app's time advances 5 s,
    // so a clip driven by it would fail the check for more than 10.
    sim.Run(30s);
    EXPECT_GT(Position(user, theirs), first + 10) << "it hardly moves";
    // The room's clip keeps to the wall clock, which the others reckon by.
    EXPECT_NEAR(Position(host, mine) - masters, 30, 0.5) << "the master's clip falls behind the room's time";
    EXPECT_TRUE(Plays(host, mine) && Plays(user, theirs));
    // Looser than in the other tests, but still under the 2 s of a single frame.
    EXPECT_NEAR(Position(user, theirs), Position(host, mine), 1.5f);
    // Long frames must not look like a stuck decoder: neither a recovery attempt nor a logged
    // error that contains "Video" is allowed.
    for (Client* each : {&host, &user}) {
        EXPECT_EQ(each->Ask([&] {
            return WallDisplay(*each)->GetNode().GetInChildren<AVProPlayerAdapter>()->RecoveryAttempts();
        }),
                  0)
            << each->Profile();
        for (const std::string& error : each->log.Errors()) EXPECT_FALSE(Contains(error, "Video")) << error;
    }
}

TEST(StudioDisplays, AtAFrameASecondTheScreenShowsEveryPictureThatTheDecoderGives) {
    test::Simulation sim;
    Client& host = test::JoinStudio(sim, "host");
    const Ref<DisplayFacade> screen = WallDisplay(host);
    host.StandBefore(screen->GetNode(), 2.5f);
    host.Ask([&] {
        screen->LoadMedia(std::make_shared<model::VideoNode>("Workspaces/studio/videos/Clock.mp4"), true);
        return 0;
    });
    ASSERT_TRUE(sim.RunUntil([&] { return Plays(host, screen); }, 15s));
    sim.Run(1s);
    // The app's own time runs at a third of the wall clock's, and the decoder's watchdog looks at its frames every
    // third frame: the picture of that frame still reaches the screen.
    sim.frameSeconds = 1;
    const Ref<AVProPlayerAdapter> player =
        host.Ask([&] { return screen->GetNode().GetInChildren<AVProPlayerAdapter>(); });
    // Nine frames take in three of the watchdog's looks, so both the frames with a look and those
    // without are compared.
    for (int frame = 0; frame < 9; ++frame) {
        sim.Step();
        host.Ask([&] {
            // The decoder's frame number is read after the step and set against the number coded
            // into the picture in the texture; a picture left over from an earlier frame would
            // differ.
            const int64_t decoded = player->mediaPlayer->GetMovie()->Frame();
            EXPECT_EQ(video::ReadFrameCode(*StillOf(*player->RenderTexture()), 640, 360), decoded) << "frame " << frame;
            return 0;
        });
    }
}

TEST(StudioDisplays, AStreamOfTheStartPageRestsBetweenToggles) {
    test::Simulation sim;
    Client &host = test::JoinStudio(sim, "host"), &user = test::JoinStudio(sim, "user");
    sim.Run(1s);
    const Ref<DisplayFacade> mine = WallDisplay(host), theirs = WallDisplay(user);
    host.StandBefore(mine->GetNode(), 2.5f);
    user.StandBefore(theirs->GetNode(), 2.2f);
    const auto web = [](Client& client, const Ref<DisplayFacade>& screen) {
        return client.Ask([&] { return screen->GetNode().GetInChildren<DisplayWebController>(); });
    };
    // Text stands for a screen without media; the waits below look for Web or WebStream, so it
    // cannot pass for either.
    const auto shows = [](Client& client, const Ref<DisplayFacade>& screen) {
        return client.Ask([&] {
            const auto media = screen->CurrentMedia();
            return media ? media->MediaType : model::MediaType::Text;
        });
    };
    // Browsers wait for the room's voice, which this bare room has not.
    for (Client* each : {&host, &user}) each->Ask([] { return voice::DissonanceHandler::isRunning() = true; });
    host.Ask([&] { return web(host, mine)->LoadDefaultWebDisplay(), 0; });
    ASSERT_TRUE(sim.RunUntil(
        [&] { return shows(host, mine) == model::MediaType::Web && shows(user, theirs) == model::MediaType::Web; },
        10s));
    sim.Run(1s);

    const Ref<DisplayWebController> controls = web(host, mine);
    const auto streaming = [&] { return host.Ask([&] { return controls->IsStreaming(); }); };
    host.Ask([&] { return controls->ToggleStream(), 0; });
    ASSERT_TRUE(sim.RunUntil(streaming, 5s));
    // The first toggle starts the cooldown. The second is made within it, and 0.5 s later the
    // stream must still be on.
    EXPECT_TRUE(host.Ask([&] { return controls->IsStreamToggleOnCooldown; }));
    host.Ask([&] { return controls->ToggleStream(), 0; });
    sim.Run(0.5s);
    EXPECT_TRUE(streaming()) << "a second toggle within 2 s is refused";
    EXPECT_TRUE(sim.RunUntil([&] { return shows(user, theirs) == model::MediaType::WebStream; }, 5s))
        << "the other sees the stream";
    // The third toggle waits for the cooldown to run out; made earlier, it would be refused like
    // the second and the stream would go on.
    ASSERT_TRUE(sim.RunUntil([&] { return !host.Ask([&] { return controls->IsStreamToggleOnCooldown; }); }, 3s));
    host.Ask([&] { return controls->ToggleStream(), 0; });
    ASSERT_TRUE(sim.RunUntil([&] { return !streaming(); }, 5s));
    // Stopping has to bring back the page, and not just end the stream, on the other client too.
    EXPECT_TRUE(sim.RunUntil([&] { return shows(user, theirs) == model::MediaType::Web; }, 5s))
        << "the other gets the start page back";
}

}  // namespace
}  // namespace atrium::display

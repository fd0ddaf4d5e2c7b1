/*
 * Runs two users' screens in one simulated room and works them through their control panels,
 * checking that a press on one panel reaches both screens and that buttons lock, unlock and change
 * their look as they should. Each user has an app state of its own, and Use() makes it the current
 * one; the helpers call it before they touch a panel or button, and a test must do so itself
 * before it reads sessions or static state. Further tests cover how slideshow addresses are
 * recognised and what happens to a slideshow check that is overtaken.
 */
#include "foundation/model/content/Slideshow.h"
#include "foundation/session/SessionManager.h"
#include "tests/stage/Stage.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/panel/DisplayCoverflowController.h"
#include "tools/display/panel/DisplayPanel.h"
#include "tools/display/panel/DisplayUIController.h"
#include "tools/display/panel/DisplayWebController.h"
#include "tools/display/tests/RoomOfScreens.h"
#include "tools/media/webdisplay/WebDisplay.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::display {
namespace {

using namespace fixture;
using interaction::ButtonBase;

/// The screens of two users, each with its panel.
class Panels : public RoomOfScreens {
protected:
    Panels() {
        for (const char* user : {"host", "user"}) {
            Screen& screen = Arrive(user);
            screen.user.Use();
            panels.push_back(&AddDisplayPanel(screen.facade->GetNode(), *screen.facade, {0.9f, -0.3f, 0}));
        }
        sim.Run(0.5s);
    }
    Screen& A() { return *screens[0]; }
    Screen& B() { return *screens[1]; }
    // Leaves that user's app in use after it returns, so a session or static call that follows
    // reads the state of whoever was asked for last.
    DisplayUIController& Panel(int who) {
        screens[who]->user.Use();
        return *panels[who];
    }
    void Press(int who, const Ref<ButtonBase>& button) {
        screens[who]->user.Use();
        button->DoPress();
    }
    bool Enabled(int who, const Ref<ButtonBase>& button) {
        screens[who]->user.Use();
        return button->IsEnabled();
    }
    // Reads the look from the menu item on the button's own node. It is checked apart from
    // IsEnabled, since the two can change separately.
    widgets::MenuViewItemAbstract::StateEnum Look(int who, const Ref<ButtonBase>& button) {
        screens[who]->user.Use();
        return button->GetNode().Get<widgets::MenuViewItem>()->CurrentState();
    }

    // Filled in order of arrival, so an index names the same user here and in `screens`: 0 is the
    // host, 1 the other.
    std::vector<DisplayUIController*> panels;
};

using State = widgets::MenuViewItemAbstract::StateEnum;

TEST_F(Panels, WatchingTogetherThroughThePanelLocksItsButtonsUntilTheRoomHasSettled) {
    // Nothing on the screen counts as a picture: nothing to play.
    EXPECT_FALSE(Enabled(1, Panel(1).buttonPlayPause));
    EXPECT_FALSE(Enabled(1, Panel(1).volumeButtons[0].button.As<ButtonBase>()));
    EXPECT_TRUE(Enabled(1, Panel(1).buttonWebDisplay));

    // B, not the master, opens the video list and picks a clip, as the list hands it over.
    Press(1, Panel(1).buttonBrowserVideosAll);
    EXPECT_TRUE(Panel(1).coverflowController->IsOpen());
    Press(1, Panel(1).buttonBrowserVideosAll);
    EXPECT_FALSE(Panel(1).coverflowController->IsOpen()) << "the same list again closes it";
    Press(1, Panel(1).buttonBrowserVideosAll);
    Panel(1).coverflowController->ShowMediaNode(Video(), {}, false, false);
    ASSERT_TRUE(sim.RunUntil([&] { return A().Playing() && B().Playing(); }, 5s));
    // Taken once both screens play, as the lock is measured from the common start and not from the
    // choice of the clip.
    const double started = sim.clock->Seconds();
    EXPECT_TRUE(Panel(1).AreControlsLocked());
    EXPECT_FLOAT_EQ(B().Do([](DisplayFacade& screen) { return screen.GetPlaybackManager()->Volume(); }), 0.25f);
    EXPECT_EQ(Panel(1).currentVolumeIndex, 1);
    // The result needs no check of its own: if the lock never opened, the run would end after 3 s
    // and miss the 2.0 ± 0.15 s expected next.
    sim.RunUntil([&] { return !Panel(1).AreControlsLocked(); }, 3s);
    EXPECT_NEAR(sim.clock->Seconds() - started, 2.0, 0.15) << "2 s after the start";
    EXPECT_TRUE(Enabled(1, Panel(1).buttonPlayPause));
    EXPECT_EQ(Look(1, Panel(1).buttonPlayPause), State::Selected);
    EXPECT_FALSE(Enabled(1, Panel(1).buttonNext));

    // Pause: both stop, and B's buttons wait; a second press meanwhile does nothing.
    Press(1, Panel(1).buttonPlayPause);
    EXPECT_TRUE(Panel(1).AreControlsLocked());
    EXPECT_FALSE(Enabled(1, Panel(1).buttonStop));
    // Play and pause share this button, so a press that got through would start the clip again.
    Press(1, Panel(1).buttonPlayPause);
    ASSERT_TRUE(sim.RunUntil([&] { return !A().Playing() && !B().Playing(); }, 1s));
    // Long enough for the lock to end as well; the volume and loop presses that follow need
    // unlocked buttons.
    sim.Run(2.5s);
    EXPECT_FALSE(A().Playing()) << "the locked press was ignored";
    EXPECT_EQ(Look(1, Panel(1).buttonPlayPause), State::Normal);

    // Volume and loop follow on both panels.
    Press(1, Panel(1).volumeButtons[3].button.As<ButtonBase>());
    Press(1, Panel(1).buttonLoop);
    sim.Run(0.5s);
    for (int who : {0, 1}) {
        EXPECT_EQ(Panel(who).currentVolumeIndex, 3) << who;
        EXPECT_EQ(Look(who, Panel(who).volumeButtons[3].button.As<ButtonBase>()), State::Pressed);
        // The neighbouring step is checked too, so that choosing one volume does not leave a
        // second button lit.
        EXPECT_EQ(Look(who, Panel(who).volumeButtons[4].button.As<ButtonBase>()), State::Normal);
        EXPECT_EQ(Look(who, Panel(who).buttonLoop), State::Selected) << who;
        EXPECT_EQ(Panel(who).LoopMode(), model::LoopModeEnum::Single);
    }
    // A volume that is no step leaves the step.
    A().Do([](DisplayFacade& screen) { screen.SetVolume(0.3f); });
    sim.Run(0.5s);
    EXPECT_EQ(Panel(1).currentVolumeIndex, 3);
}

TEST_F(Panels, PagesAndSlideshowsGoThroughTheScreenAndOneLoopKeepsEveryOverviewFresh) {
    for (Screen* screen : {&A(), &B()}) {
        screen->user.Use();
        // The session belongs to the user in use, so the slideshows have to be entered once for
        // each of the two.
        session::SessionManager::Current().Slideshows = model::SlideshowsResult{.count = 2};
    }
    DisplayWebController& web = *Panel(1).webController;
    Press(1, Panel(1).buttonWebDisplay);
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == web.defaultWebUrl && B().Shows() == web.defaultWebUrl; }));
    EXPECT_FALSE(Panel(1).AreControlsLocked()) << "a page locks nothing";
    EXPECT_TRUE(Enabled(1, Panel(1).buttonPointer));
    EXPECT_EQ(Look(1, Panel(1).buttonWebDisplay), State::Selected);
    EXPECT_TRUE(web.CanUseKeyboard());

    // The slideshow button: the overview on both screens, with the keyboard and streaming off.
    Press(1, Panel(1).buttonWebSlideShow);
    const std::string overview = web.SlideshowOverviewUrl();
    EXPECT_TRUE(overview.ends_with("/view/slideshows/allow_media")) << overview;
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == overview && B().Shows() == overview; }));
    // The keyboard was available on the plain page above, so it is the overview that takes it
    // away.
    EXPECT_FALSE(web.CanUseKeyboard());
    EXPECT_FALSE(web.CanStream());
    EXPECT_FALSE(Enabled(1, Panel(1).buttonKeyboard));
    EXPECT_EQ(Look(1, Panel(1).buttonWebSlideShow), State::Selected);

    // Both controllers of this app share one reload; A's screen took up the slideshow on its own.
    B().user.Use();
    EXPECT_EQ(DisplayWebController::OverviewInstanceCount(), 1u);
    EXPECT_TRUE(DisplayWebController::IsOverviewRefreshRunning());
    A().user.Use();
    EXPECT_TRUE(Panel(0).webController->IsSlideShowActive());

    // Off again: the account's poster on both, and the loop stops with the last slideshow.
    Press(1, Panel(1).buttonWebSlideShow);
    ASSERT_TRUE(sim.RunUntil([&] { return A().Shows() == kPoster && B().Shows() == kPoster; }));
    B().user.Use();
    EXPECT_FALSE(DisplayWebController::IsOverviewRefreshRunning());
    EXPECT_EQ(Look(1, Panel(1).buttonWebSlideShow), State::Normal);
    EXPECT_FALSE(Enabled(1, Panel(1).buttonPointer));
}

TEST(SlideshowAddresses, AreKnownByTheirPathOrByTheWorkspacesSlideshowAddressOrItsHost) {
    test::Stage stage;
    auto& session = session::SessionManager::Current();
    session.ToolConfig.emplace();
    session.ToolConfig->browserConfig =
        model::BrowserConfig{.browserSlideshowEnabled = true, .browserSlideshowUrl = "https://Slides.Atrium.test/deck"};
    // The configured address has mixed case and the path /deck. Host comparison ignores case, port
    // and path, so SLIDES.atrium.test:8443/other matches, and a host may end at "?" without a
    // slash. The path /deck on another host does not match, nor does the right host without a
    // scheme. A /view/slideshow/ path counts on any host but is not the same domain.
    const struct {
        const char* url;
        bool slideshow, sameHost;
    } cases[] = {
        {"", false, false},
        {"https://pages.test/view/slideshow/7", true, false},
        {"https://pages.test/frontend/slideshow", true, false},
        {"https://slides.atrium.test/deck/42", true, true},
        {"https://SLIDES.atrium.test:8443/other", true, true},
        {"https://slides.atrium.test?from=list", true, true},
        {"https://pages.test/deck", false, false},
        {"slides.atrium.test/deck", false, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(DisplayFacade::IsSlideshow(each.url), each.slideshow) << each.url;
        EXPECT_EQ(DisplayFacade::IsSameSlideshowDomain(each.url), each.sameHost) << each.url;
    }
    // Switching the workspace's slideshows off ends recognition by host alone; addresses known by
    // their path still count.
    session.ToolConfig->browserConfig->browserSlideshowEnabled = false;
    EXPECT_FALSE(DisplayFacade::IsSlideshow("https://slides.atrium.test/deck"));
    EXPECT_TRUE(DisplayFacade::IsSlideshow("https://pages.test/view/slideshow/7"));
}

TEST_F(Panels, ASlideshowCheckThatEndsBeforeItsAnswerLeavesNothingBehind) {
    for (Screen* screen : {&A(), &B()}) {
        screen->user.Use();
        session::SessionManager::Current().Slideshows = model::SlideshowsResult{.count = 2};
    }
    DisplayWebController& web = *Panel(1).webController;
    // The controller hears the addresses of a page of its own.
    B().user.Use();
    web.webDisplay = B().facade->GetNode().AddChild("Page").Add<media::WebDisplay>();
    // Switched off and on so that the controller attaches to the new page; the addresses raised on
    // it below would otherwise go unheard.
    web.SetEnabled(false);
    web.SetEnabled(true);
    Press(1, Panel(1).buttonWebDisplay);
    Press(1, Panel(1).buttonWebSlideShow);
    const std::string overview = web.SlideshowOverviewUrl();
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == overview; }));

    // The workspace's list comes a second after each check asks: a second address ends the first check, leaving
    // the slideshows ends the second, and destroying the screen a third, each while its answer is out.
    B().user.device->delay = 0.5;
    const auto checks = [&] {
        return std::ranges::count_if(B().user.device->requests, [](const net::Request& request) {
            return request.url.find("/slideshows/get") != std::string::npos;
        });
    };
    // Opening the overview may already have asked for the list, so the checks are counted from
    // here.
    const auto checked = checks();
    const std::string unknown = "https://slides.test/view/slideshow/public/unknown/1/1";
    B().user.Use();
    web.webDisplay->OnUrlChanged(unknown);
    // The added query makes this a different address, which replaces the first check while that
    // one is still waiting.
    web.webDisplay->OnUrlChanged(unknown + "?again");
    EXPECT_EQ(checks(), checked + 2) << "both checks asked";
    // No time has passed since the second address, so its answer is certainly still out when the
    // slideshows are left.
    Press(1, Panel(1).buttonWebSlideShow);
    sim.Run(2s);
    EXPECT_NE(B().Shows(), overview) << "an answer after the slideshows were left sends nobody back to the overview";

    Press(1, Panel(1).buttonWebSlideShow);
    ASSERT_TRUE(sim.RunUntil([&] { return B().Shows() == overview; }, 5s));
    B().user.Use();
    web.webDisplay->OnUrlChanged(unknown);
    // Takes the panel and its controller along, so `web` must not be used after this.
    B().facade->GetNode().Destroy();
    // Lets the answer arrive with its controller gone. No expectation follows: the test passes if
    // the run gets through this without a crash.
    sim.Run(2s);
}

}  // namespace
}  // namespace atrium::display

/*
 * Tests the view together with its presenter: clicks on the view's buttons become commands that
 * change the presenter's timer, and the view catches up within a short run of the stage, which is
 * why the tests let time pass before they look at labels and containers. Notifications, colour
 * effects and the start of a copied TabButton are checked on the same kind of stage.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Build.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/ui/TabButton.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::timers {
namespace {

using namespace test;

// The stage is declared before the view, so it is constructed first and outlives the reference to
// the view. The two steps let the view start up before a test touches it.
struct Screen {
    Screen() {
        view = BuildUnifiedTimerView(scene::Node::Create("Root"));
        stage.Step(2);
    }

    Stage stage;
    Ref<UnifiedTimerView> view;
};

TEST(UnifiedTimerView, NotificationsStayForTheNewestOnesTime) {
    Screen screen;
    // Nothing is up after 3.5 s, so whatever shows from here on comes from the test's own calls.
    screen.stage.Run(3.5s);
    EXPECT_FALSE(screen.view->notificationPanel->IsActive());
    screen.view->ShowNotification("First", NotificationType::Success);
    screen.stage.Run(1s);
    screen.view->ShowNotification("Second", NotificationType::Error);
    EXPECT_EQ(screen.view->notificationBackground->color, (Color{0.8f, 0.2f, 0.2f, 0.8f}));
    // Now 3.5 s after the first and 2.5 s after the second: a time still counted from the first
    // would have hidden the panel.
    screen.stage.Run(2.5s);
    EXPECT_TRUE(screen.view->notificationPanel->IsActive()) << "3.5 s after the first";
    EXPECT_EQ(screen.view->notificationText->text, "Second");
    screen.stage.Run(1s);
    EXPECT_FALSE(screen.view->notificationPanel->IsActive());
}

TEST(UnifiedTimerView, TabsAndPlayRaiseCommandsForThePresenter) {
    Screen screen;
    TimerPresenter& presenter = *screen.view->GetPresenter();
    screen.view->modeTabs[1]->button->OnClick();
    EXPECT_EQ(presenter.CurrentMode(), TimerMode::CountUp);
    screen.stage.Run(0.2s);
    EXPECT_TRUE(screen.view->lapButton->GetNode().IsActive());
    EXPECT_TRUE(screen.view->modeContainers[1]->IsActive());
    EXPECT_FALSE(screen.view->modeContainers[0]->IsActive());
    EXPECT_TRUE(screen.view->modeTabs[1]->IsActive());

    screen.view->playButton->OnClick();
    EXPECT_EQ(presenter.ActiveTimer()->State(), TimerState::Running);
    screen.stage.Run(0.5s);
    screen.view->lapButton->OnClick();
    EXPECT_EQ(dynamic_cast<LapTimer*>(presenter.ActiveTimer())->LapCount(), 1);
    // The same button pauses a timer that runs.
    screen.view->playButton->OnClick();
    EXPECT_EQ(presenter.ActiveTimer()->State(), TimerState::Paused);

    // The countdown's digits reach the presenter's countdown as a time to set.
    screen.view->modeTabs[0]->button->OnClick();
    screen.view->countdownPanel->SetTime(TimeSpan::FromSeconds(40));
    EXPECT_EQ(dynamic_cast<CountdownTimer*>(presenter.ActiveTimer())->InitialTime(), TimeSpan::FromSeconds(40));
    screen.stage.Run(0.2s);
    EXPECT_EQ(screen.view->timeDisplay->text, "00:40");
    EXPECT_TRUE(screen.view->GetDebugInfo().starts_with("UnifiedTimerView[UnifiedTimerView_"));

    screen.view->GetNode().Destroy();
    screen.stage.Step();
    EXPECT_EQ(TimerManager::Instance()->ActiveTimerCount(), 0) << "the view's timers go with it";
}

TEST(UnifiedTimerView, ACountdownSetElsewhereRunsOutWithoutThePanelStartingItOver) {
    Screen screen;
    TimerPresenter& presenter = *screen.view->GetPresenter();
    // The presenter shows the length on the panel, which tells of it as if it were typed.
    presenter.HandleCommand(SetCountdownTimeCommand(1.f, "Test"));
    presenter.HandleCommand(StartTimerCommand("Test"));
    // Twice the set length; if the panel's echo had set the time again, the countdown would not
    // stand at Expired.
    screen.stage.Run(2s);
    EXPECT_EQ(presenter.ActiveTimer()->State(), TimerState::Expired);
    EXPECT_EQ(screen.view->countdownPanel->GetConfiguredTime(), TimeSpan::FromSeconds(1));
}

TEST(UnifiedTimerView, EffectsCanBeSwitchedOff) {
    Screen screen;
    // Keeps the presenter from overwriting the display data that the test hands to the view.
    screen.view->GetPresenter()->SetAutoUpdate(false);
    screen.view->enableVisualEffects = false;
    // Blue is neither the flash's white nor the state's red, so the colour found later tells where
    // it came from.
    screen.view->timeDisplay->color = kBlue;
    for (auto effect : {VisualEffectType::Flash, VisualEffectType::Countdown}) {
        screen.view->TriggerVisualEffect(effect, "timeDisplay");
    }
    screen.view->UpdateTimerDisplay({.TimeText = "00:05", .State = TimerState::Expired, .ShowWarning = true});
    screen.stage.Run(0.1s);
    EXPECT_EQ(screen.view->timeDisplay->color, kRed) << "the state's colour, and no flash";

    screen.view->enableVisualEffects = true;
    screen.view->TriggerVisualEffect(VisualEffectType::Flash, "timeDisplay");
    // The flash colours the text at once and gives back the state's red within 0.2 s.
    EXPECT_EQ(screen.view->timeDisplay->color, kWhite);
    screen.stage.Run(0.2s);
    EXPECT_EQ(screen.view->timeDisplay->color, kRed);
}

TEST(TabButton, ATabSetActiveInItsTemplateShowsItFromItsFirstFrameAndFindsItsIcon) {
    Stage stage;
    scene::Node& source = scene::Node::Create("Source");
    source.SetActive(false);
    canvas::Image& surface = canvas::AddImage(source, "Tab", canvas::Place::Sized({80, 20}));
    surface.GetNode().Add<canvas::Button>([&](canvas::Button& button) { button.background = surface; });
    canvas::AddText(surface.GetNode(), "Label", "Laps");
    canvas::AddImage(surface.GetNode(), "Icon", canvas::Place::Sized({16, 16}));
    // Set as a plain field, without a call to SetActive, so the copy has to take on the active
    // look by itself.
    surface.GetNode().Add<TabButton>([](TabButton& tab) { tab.isActive = true; });

    scene::Node& copy = scene::Instantiate(source);
    copy.SetActive(true);
    stage.Step();
    Ref<TabButton> tab = copy.GetInChildren<TabButton>(scene::Search::All);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->IsActive());
    EXPECT_EQ(tab->background->color, tab->activeBackgroundColor);
    EXPECT_EQ(tab->tabText->color, tab->activeTextColor);
    ASSERT_TRUE(tab->icon);
    EXPECT_EQ(tab->icon->GetNode().name, "Icon");
    EXPECT_EQ(tab->icon->color, tab->activeIconColor);
    EXPECT_EQ(tab->Text(), "Laps");

    // Without a texture the icon's node is hidden, not removed, so a later texture can show it
    // again.
    tab->SetIcon(nullptr);
    EXPECT_FALSE(tab->icon->GetNode().IsActiveSelf());
    tab->SetIcon(graphics::Texture::White());
    EXPECT_TRUE(tab->icon->GetNode().IsActiveSelf());
    EXPECT_EQ(tab->icon->texture, graphics::Texture::White());

    // The colours are compared without a step in between, so the change must be complete on
    // return.
    tab->SetActive(false, true);
    EXPECT_EQ(tab->background->color, tab->inactiveBackgroundColor);
    EXPECT_EQ(tab->icon->color, tab->inactiveIconColor);
}

}  // namespace
}  // namespace atrium::timers

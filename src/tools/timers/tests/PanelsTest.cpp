/*
 * Drives the multiplayer and stopwatch panels frame by frame on a Stage and checks what their
 * labels, buttons and entry lists then show. The fixture prepares the templates and a canvas node,
 * and a test adds the one panel it needs to that node. Input goes in through button presses, panel
 * calls or the timer itself. Stage steps carry time on, and the results are read back from the
 * public text fields and entries.
 */
#include <gmock/gmock.h>

#include "platform/canvas/Build.h"
#include "tests/stage/Stage.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/panels/PanelBuilders.h"

namespace atrium::timers {
namespace {

using namespace test;
using testing::ElementsAre;

/// What an entry's labels show, in order.
std::vector<std::string> Labels(const scene::Node& entry) {
    // Callers index the result, so the order matters: in a lap entry 0 is the lap's name, 1 its
    // own time and 2 the running total.
    std::vector<std::string> texts;
    for (const Ref<canvas::Text>& label : entry.GetAllInChildren<canvas::Text>(scene::Search::All))
        texts.push_back(label->text);
    return texts;
}

class Panels : public testing::Test {
protected:
    Panels() {
        RegisterPanelTemplates();
        card = canvas::AddCanvas(scene::Node::Create("Panel"), "Canvas", {420, 420}).GetNode();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const PlayerTimerEntry& entry : players->GetPlayerEntries()) names.push_back(entry.PlayerName);
        return names;
    }
    // A failed ASSERT leaves just this helper, so the press is skipped but the calling test goes
    // on.
    void Click(const Ref<canvas::Button>& button) {
        ASSERT_TRUE(button->IsInteractable());
        button->OnClick();
    }

    // Declared first, so it exists before the constructor body creates nodes and is destroyed
    // after the Refs below.
    Stage stage;
    Ref<scene::Node> card;
    // Both panels stay empty until a test adds the one it uses.
    Ref<MultiPlayerPanel> players;
    Ref<StopwatchPanel> laps;
};

TEST_F(Panels, PlayersAreNamedOnceAndCountedWhileTheyRun) {
    players = AddMultiPlayerPanel(*card);
    stage.Step();
    EXPECT_THAT(Names(), ElementsAre("Player 1"));
    EXPECT_EQ(players->totalPlayersText->text, "Total: 1");
    EXPECT_EQ(players->activePlayersText->text, "Active: 0");
    EXPECT_EQ(players->fastestPlayerText->text, "Fastest: --");
    EXPECT_EQ(players->slowestPlayerText->text, "Slowest: --");

    // Names are trimmed and made unique: " Alice " becomes "Alice", which is taken, hence "Alice
    // (2)". A blank one is named by its place, so with three players present it becomes "Player
    // 4".
    for (const char* typed : {"Alice", " Alice ", "  "}) {
        players->playerNameInput->SetText(typed);
        Click(players->addPlayerButton);
        EXPECT_EQ(players->playerNameInput->GetText(), "");
    }
    EXPECT_THAT(Names(), ElementsAre("Player 1", "Alice", "Alice (2)", "Player 4"));
    players->RemovePlayer(players->GetPlayerEntries()[3]);
    Click(players->startAllButton);
    stage.Run(1s);
    EXPECT_EQ(players->totalPlayersText->text, "Total: 3");
    EXPECT_EQ(players->activePlayersText->text, "Active: 3");
    // One press started all three, so their times tie, and a tie names the first entry as both
    // fastest and slowest.
    EXPECT_THAT(players->fastestPlayerText->text, testing::StartsWith("Fastest: Player 1 (00:01"));
    EXPECT_THAT(players->slowestPlayerText->text, testing::StartsWith("Slowest: Player 1 (00:01"));

    // A player's own buttons: the first pauses it, and its label and colour say so.
    const PlayerTimerEntry alice = players->GetPlayerEntries()[1];
    EXPECT_EQ(alice.StartStopButton->label->text, "⏸");
    alice.StartStopButton->OnClick();
    EXPECT_FALSE(alice.IsRunning());
    EXPECT_EQ(alice.StartStopButton->label->text, "▶");
    EXPECT_EQ(alice.StartStopButton->background->color, (Color{0, 1, 0, 1}));
    alice.RemoveButton->OnClick();
    EXPECT_THAT(Names(), ElementsAre("Player 1", "Alice (2)"));

    Click(players->stopAllButton);
    // Stopping keeps the time, so the exact comparison holds after another second. Starting again
    // goes on from the kept value instead of zero; the tolerance allows for whole frames.
    const float kept = players->GetPlayerEntries()[0].ElapsedTime();
    stage.Run(1s);
    EXPECT_EQ(players->GetPlayerEntries()[0].ElapsedTime(), kept);
    Click(players->startAllButton);
    stage.Run(0.5s);
    EXPECT_NEAR(players->GetPlayerEntries()[0].ElapsedTime(), kept + 0.5f, 0.05f);
}

TEST_F(Panels, PlayersAddedBeforeTheFirstFrameHaveTheirStopwatchAndNoneMeansNone) {
    players = AddMultiPlayerPanel(*card);
    // Added before the panel's first step, yet it ends up beside the default player, which makes
    // two entries.
    players->AddPlayer("Early");
    stage.Step();
    ASSERT_EQ(players->GetPlayerEntries().size(), 2u);
    EXPECT_TRUE(players->GetPlayerEntries()[0].Timer);
    // Without a provider a player is still added but has no timer. It counts towards the total of
    // 3 and not towards the 2 active, and starting all must pass over it.
    players->SetTimerProvider(nullptr);
    players->AddPlayer("Late");
    EXPECT_FALSE(players->GetPlayerEntries().back().Timer);
    players->StartAllTimers();
    stage.Step();
    EXPECT_EQ(players->totalPlayersText->text, "Total: 3");
    EXPECT_EQ(players->activePlayersText->text, "Active: 2");
}

TEST_F(Panels, TheAddButtonLocksAtTheMaximum) {
    players = AddMultiPlayerPanel(*card);
    stage.Step();
    // Nine more beside "Player 1" fill the ten places.
    for (int i = 0; i < 9; ++i) players->AddPlayer("");
    EXPECT_FALSE(players->addPlayerButton->IsInteractable());
    // Goes past the locked button, so the panel itself has to refuse and log it.
    players->AddPlayer("Eleven");
    EXPECT_EQ(players->GetPlayerEntries().size(), 10u);
    EXPECT_TRUE(stage.log.Has("MultiPlayerPanel: Maximum players (10) reached"));

    int assigned = 0;
    players->OnTimerAssigned().Add([&](StopwatchTimer*) { ++assigned; });
    auto extra = TimerManager::Instance()->CreateStopwatchTimer("Extra");
    // Assigning a timer to a full panel still raises the event but adds no entry.
    players->AssignTimer(extra.get());
    EXPECT_EQ(assigned, 1);
    EXPECT_EQ(players->GetPlayerEntries().size(), 10u);
    // The maximum is held at 1 or more.
    players->SetMaxPlayers(0);
    EXPECT_EQ(players->maxPlayers, 1);
}

TEST_F(Panels, SettingUpTwiceAddsNoSecondFirstPlayer) {
    players = AddMultiPlayerPanel(*card);
    stage.Step();
    players->InitializeStandalone();
    players->InitializeStandalone();
    EXPECT_THAT(Names(), ElementsAre("Player 1"));
    // A second setup that hooked the button up again would add two players here.
    Click(players->addPlayerButton);
    EXPECT_THAT(Names(), ElementsAre("Player 1", "Player 2")) << "one press adds one player";

    // Times show without the hour.
    auto timer = std::make_unique<StopwatchTimer>("Long");
    // 3605 s is 1 h 0 min 5 s; with the hour dropped, "00:05.00" is left.
    timer->SetElapsedTime(3605);
    players->AddPlayerWithTimer("Marathon", timer.get());
    players->RefreshPanel();
    EXPECT_EQ(players->GetPlayerEntries().back().TimeText->text, "00:05.00");
}

TEST_F(Panels, LapsShowTheLastTenTintedFromTheSecond) {
    laps = AddStopwatchPanel(*card);
    stage.Step();
    EXPECT_EQ(laps->currentLapTimeText->text, "Current: --:--");
    EXPECT_EQ(laps->totalLapsText->text, "Laps: 0");
    EXPECT_EQ(laps->averageLapText->text, "Avg: --:--");

    auto timer = TimerManager::Instance()->CreateLapTimer("Laps");
    laps->AssignLapTimer(timer.get());
    timer->Start();
    stage.Run(1s);
    timer->RecordLap();
    ASSERT_EQ(laps->DisplayedLapCount(), 1);
    // A single lap has nothing to be compared with, so its colour serves as the plain one.
    const Color untinted = laps->LapEntries()[0]->Get<canvas::Image>()->color;
    // The laps now last about 1 s and 2 s. The new one is tinted red as it arrives, while the
    // first turns green, as the fastest, on the refresh.
    stage.Run(2s);
    timer->RecordLap();
    EXPECT_EQ(laps->LapEntries()[1]->Get<canvas::Image>()->color, (Color{0.3f, 0, 0, 0.3f})) << "the slowest";
    EXPECT_EQ(laps->LapEntries()[0]->Get<canvas::Image>()->color, untinted) << "kept until a rebuild";
    laps->RefreshPanel();
    EXPECT_EQ(laps->LapEntries()[0]->Get<canvas::Image>()->color, (Color{0, 0.3f, 0, 0.3f}));
    stage.Step();
    EXPECT_THAT(laps->currentLapTimeText->text, testing::StartsWith("Current: 00:00"));

    // Two laps and ten more make twelve. Ten are shown, so the oldest row is "Lap 3", while the
    // total still says 12.
    for (int i = 0; i < 10; ++i) {
        stage.Run(0.2s);
        timer->RecordLap();
    }
    EXPECT_EQ(laps->DisplayedLapCount(), 10);
    EXPECT_EQ(Labels(*laps->LapEntries().front())[0], "Lap 3");
    EXPECT_EQ(laps->totalLapsText->text, "Laps: 12");

    // Empties the rows but not the timer's laps, so the total stays at 12.
    laps->ClearLaps();
    EXPECT_EQ(laps->DisplayedLapCount(), 0);
    EXPECT_EQ(laps->totalLapsText->text, "Laps: 12");
    // A limit of 0 is raised to 1, and the rows are rebuilt from the timer with its newest lap.
    laps->SetMaxDisplayedLaps(0);
    ASSERT_EQ(laps->DisplayedLapCount(), 1);
    EXPECT_EQ(Labels(*laps->LapEntries().front())[0], "Lap 12");

    timer->Reset();
    EXPECT_EQ(laps->DisplayedLapCount(), 0);
    EXPECT_EQ(laps->totalLapsText->text, "Laps: 0");
    EXPECT_EQ(laps->bestLapText->text, "Best: --:--");
}

TEST_F(Panels, StandaloneLapsStartWithThreeExamples) {
    laps = AddStopwatchPanel(*card);
    laps->InitializeStandalone();
    ASSERT_EQ(laps->DisplayedLapCount(), 3);
    // The third label is the sum so far: 30.50 + 28.20 = 58.70, and 32.10 more makes 90.80, shown
    // as 01:30.80.
    EXPECT_THAT(Labels(*laps->LapEntries()[0]), ElementsAre("Lap 1", "00:30.50", "00:30.50"));
    EXPECT_THAT(Labels(*laps->LapEntries()[1]), ElementsAre("Lap 2", "00:28.20", "00:58.70"));
    EXPECT_THAT(Labels(*laps->LapEntries()[2]), ElementsAre("Lap 3", "00:32.10", "01:30.80"));
    EXPECT_EQ(laps->totalLapsText->text, "Laps: 3");
    // 90.80 / 3 is 30.266..., and the hundredths are cut, not rounded.
    EXPECT_EQ(laps->averageLapText->text, "Avg: 00:30.26");
    EXPECT_EQ(laps->bestLapText->text, "Best: 00:28.20");
    EXPECT_EQ(laps->worstLapText->text, "Worst: 00:32.10");

    laps->RecordStandaloneLap();
    EXPECT_EQ(laps->DisplayedLapCount(), 3) << "not running";
    laps->StartStandaloneTimer();
    // The standalone clock is advanced by hand after the step; fifty rounds must add up to the
    // 1.00 s read below.
    for (int frame = 0; frame < 50; ++frame) {
        stage.Step();
        laps->UpdateStandalone();
    }
    laps->RecordStandaloneLap();
    EXPECT_EQ(laps->DisplayedLapCount(), 4);
    EXPECT_EQ(Labels(*laps->LapEntries()[3])[1], "00:01.00");
    laps->ResetStandalone();
    EXPECT_EQ(laps->totalLapsText->text, "Laps: 0");
}

}  // namespace
}  // namespace atrium::timers

// The meeting table's timer tool in its stopwatch and players modes: the room's stopwatch runs in step for all,
// while each user's laps and players stay on that user's own page.

#include <gtest/gtest.h>

#include "app/scenes/studio/StudioScene.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/TextInput.h"
#include "tests/harness/Simulation.h"
#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/panels/StopwatchPanel.h"
#include "tools/timers/tool/UnifiedTimerController.h"

namespace atrium::test {
namespace {

using timers::MultiPlayerPanel;
using timers::StopwatchPanel;
using timers::UnifiedTimerController;

constexpr const char* kTool = scenes::kStudioMeetingTimer;

// Both clients sit in the same Studio room, and sim owns them, so the bare pointers a and b are
// valid only as long as the fixture. State is read through Ask, which runs the code as that
// client.
class TimerPlayers : public testing::Test {
protected:
    TimerPlayers() {
        a = &sim.Enter("host", "Studio");
        b = &sim.Enter("user", "Studio");
        sim.Run(2s);
    }

    static UnifiedTimerController& Tool(const Client& client) {
        return *client.At(kTool).Get<UnifiedTimerController>();
    }
    static StopwatchPanel& Laps(const Client& client) {
        return *client.At(kTool).GetInChildren<StopwatchPanel>(scene::Search::All);
    }
    static MultiPlayerPanel& Players(const Client& client) {
        return *client.At(kTool).GetInChildren<MultiPlayerPanel>(scene::Search::All);
    }

    /// A button of the tool's face, pushed with the fingertip.
    void Press(Client& client, const std::string& button) {
        // Each press takes its own stand before the face, so it does not depend on where an
        // earlier step left the user.
        client.StandBefore(client.At(std::string(kTool) + "/Face"), 0.55f);
        client.Poke(std::string(kTool) + "/Face/" + button);
        sim.Run(0.3s);
    }
    /// A button of a page, pointed at and clicked.
    void Click(Client& client, const Ref<canvas::Button>& button) {
        // The position is asked for afresh at each click rather than kept, since the button may
        // have moved as its page changed.
        const Vec3 at = client.Ask([&] { return button->GetNode().Position(); });
        client.StandBefore(client.At(std::string(kTool) + "/Face"), 0.55f);
        client.PointAndClick(at);
        sim.Run(0.2s);
    }
    std::vector<std::string> Names(const Client& client) const {
        return client.Ask([&] {
            std::vector<std::string> names;
            for (const auto& entry : Players(client).GetPlayerEntries()) names.push_back(entry.PlayerName);
            return names;
        });
    }

    Simulation sim;
    Client *a = nullptr, *b = nullptr;
};

TEST_F(TimerPlayers, TheStopwatchRunsInStepAndLapsAndPlayersStayWithTheirUser) {
    Press(*a, "Tabs/Tab Stopwatch");
    // The press was A's, but the mode is awaited on B: the tab is shared. Mode 1 is the stopwatch,
    // and 2, further down, the players.
    ASSERT_TRUE(sim.RunUntil([&] { return b->Ask([&] { return Tool(*b).ActiveMode() == 1; }); }, 5s));
    Press(*a, "Buttons/Play");
    ASSERT_TRUE(sim.RunUntil(
        [&] { return b->Ask([&] { return Tool(*b).ActiveTimer()->State() == timers::TimerState::Running; }); }, 5s));
    sim.Run(2s);
    // No simulated time is run between the two readings, so their difference is how far the two
    // users are apart.
    const float atA = a->Ask([&] { return Tool(*a).GetCurrentTime(); });
    const float atB = b->Ask([&] { return Tool(*b).GetCurrentTime(); });
    EXPECT_NEAR(atA, atB, 0.5f);

    // A's laps: a short one between two long ones.
    for (double wait : {2.0, 0.6, 1.6}) {
        // A lap is longer than its wait, because Press runs another 0.3 s. The second lasts at
        // least 0.9 s and the third at least 1.9 s, while the first also holds the two seconds run
        // before the loop.
        sim.Run(std::chrono::duration<double>(wait));
        Press(*a, "Buttons/Lap");
    }
    a->Ask([&] {
        StopwatchPanel& laps = Laps(*a);
        EXPECT_EQ(laps.DisplayedLapCount(), 3);
        EXPECT_EQ(laps.totalLapsText->text, "Laps: 3");
        EXPECT_NE(laps.averageLapText->text, "Avg: --:--");
        EXPECT_NE(laps.bestLapText->text, "Best: --:--");
        EXPECT_NE(laps.worstLapText->text, "Worst: --:--");
        laps.RefreshPanel();
        // With three laps the middle one is at index 1 whether the list begins with the oldest or
        // the newest.
        EXPECT_EQ(laps.LapEntries()[1]->Get<canvas::Image>()->color, (Color{0, 0.3f, 0, 0.3f})) << "the fastest";
        return 0;
    });
    EXPECT_EQ(b->Ask([&] { return Laps(*b).DisplayedLapCount(); }), 0) << "laps stay with their user";

    // A's players.
    Press(*a, "Tabs/Tab Players");
    ASSERT_TRUE(sim.RunUntil([&] { return b->Ask([&] { return Tool(*b).ActiveMode() == 2; }); }, 5s));
    const Ref<canvas::Button> add = a->Ask([&] { return Players(*a).addPlayerButton; });
    for (int i = 0; i < 2; ++i) {
        a->Ask([&] {
            // The name is typed anew in each round, so the second add meets a name already taken
            // and gets "Alice (2)".
            Players(*a).playerNameInput->SetText("Alice");
            return 0;
        });
        Click(*a, add);
    }
    EXPECT_EQ(Names(*a), (std::vector<std::string>{"Player 1", "Alice", "Alice (2)"}));
    Click(*a, a->Ask([&] { return Players(*a).startAllButton; }));
    sim.Run(0.5s);
    a->Ask([&] {
        EXPECT_EQ(Players(*a).totalPlayersText->text, "Total: 3");
        EXPECT_EQ(Players(*a).activePlayersText->text, "Active: 3");
        return 0;
    });
    // Three players and seven more make ten, at which the add button must turn itself off.
    for (int i = 0; i < 7; ++i) Click(*a, add);
    EXPECT_EQ(Names(*a).size(), 10u);
    EXPECT_FALSE(a->Ask([&] { return add->IsInteractable(); })) << "add is unusable at ten";
    // B's tool followed to the players page, yet its list still holds just the one player it began
    // with.
    EXPECT_EQ(Names(*b), (std::vector<std::string>{"Player 1"}));
}

}  // namespace
}  // namespace atrium::test

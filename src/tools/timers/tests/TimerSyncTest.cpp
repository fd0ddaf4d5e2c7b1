/*
 * Lets several simulated clients join one studio and checks that their meeting table timers agree.
 * A command may be sent from any of the clients; the master applies it and the others follow the
 * state it sends. That takes simulated time, so the tests run the simulation between a command and
 * the reading of its effect. Tool wraps one client and looks into its scene, and SharedTimer holds
 * the simulation and compares the tools.
 */
#include <gmock/gmock.h>

#include "platform/relay/Client.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/tool/UnifiedTimerController.h"

namespace atrium::timers {
namespace {

using namespace test;

/// The meeting table's timer as one user sees it.
struct Tool {
    // Only a reference, so copies of a Tool, such as those in Spread's list, speak for the same
    // client.
    Client& client;

    template <class F>
    auto Do(F f) const {
        // The controller is looked up inside Ask, in the scene of this client, and anew for each
        // question, so no pointer to it is kept between steps.
        return client.Ask([&] { return f(*client.Find<UnifiedTimerController>()); });
    }
    // The time left for a countdown and the time passed for a stopwatch.
    float Shows() const {
        return Do([](UnifiedTimerController& tool) { return tool.GetCurrentTime(); });
    }
    TimerState State() const {
        return Do([](UnifiedTimerController& tool) { return tool.ActiveTimer()->State(); });
    }
    int Mode() const {
        return Do([](UnifiedTimerController& tool) { return tool.ActiveMode(); });
    }
    void Send(TimerCommand command, int payload = 0) const {
        client.Ask([&] { client.Find<PhotonTimerSync>()->SendCommand(command, payload); });
    }
    int Alarms() const { return int(std::count(client.sounds.begin(), client.sounds.end(), "TimerAlarm")); }
};

class SharedTimer : public testing::Test {
protected:
    Tool Arrive(const std::string& user) {
        Client& client = JoinStudio(sim, user);
        // Gives the newcomer time to settle before a test reads its timer.
        sim.Run(0.5s);
        return {client};
    }
    float Spread(std::initializer_list<Tool> tools) const {
        // The bounds start the wrong way round, so the first tool sets both. Readings of 39.9 and
        // 40.1 give 0.2. The list must not be empty, or the result is meaningless.
        float low = 1e9f, high = -1e9f;
        for (const Tool& tool : tools) {
            low = std::min(low, tool.Shows());
            high = std::max(high, tool.Shows());
        }
        return high - low;
    }

    Simulation sim;
};

TEST_F(SharedTimer, TheMasterKeepsTheTimeForEverybody) {
    Tool a = Arrive("host"), b = Arrive("user");
    ASSERT_TRUE(a.client.Ask([] { return relay::Client::Current().IsMaster(); }));
    // The five minutes that the countdown shows before any command.
    EXPECT_NEAR(b.Shows(), 300, 0.01);

    // B, who is not the master, sets forty seconds and starts: the master decides, and both count down together.
    b.Send(TimerCommand::SetTime, 40);
    sim.Run(0.3s);
    EXPECT_NEAR(a.Shows(), 40, 0.01);
    EXPECT_NEAR(b.Shows(), 40, 0.01);
    b.Send(TimerCommand::Play);
    ASSERT_TRUE(sim.RunUntil([&] { return b.State() == TimerState::Running; }, 1s));
    float worst = 0;
    // 50 steps make a second, so this covers 35 of the 40 seconds and ends before the expiry. The
    // spread is taken after every step, so even a brief gap counts.
    for (int i = 0; i < 35 * 50; ++i) {
        sim.Step();
        worst = std::max(worst, Spread({a, b}));
    }
    EXPECT_LT(worst, 0.5f);

    // A pause shows the same time on both, and edits while it runs change nothing.
    a.Send(TimerCommand::Pause);
    sim.Run(0.6s);
    EXPECT_EQ(b.State(), TimerState::Paused);
    EXPECT_NEAR(a.Shows(), b.Shows(), 0.01);
    const float paused = a.Shows();
    // The payload is whole seconds: paused at 4.8, the new time is 4 + 60 = 64. The long time also
    // leaves room for the edit that is refused below.
    b.Send(TimerCommand::SetTime, int(paused) + 60);
    sim.Run(0.3s);
    EXPECT_NEAR(a.Shows(), float(int(paused) + 60), 0.01);
    EXPECT_NEAR(b.Shows(), a.Shows(), 0.01);
    EXPECT_EQ(b.State(), TimerState::Paused);
    b.Send(TimerCommand::Play);
    sim.Run(0.3s);
    b.Send(TimerCommand::SetTime, 5);
    sim.Run(0.3s);
    // Had the edit been taken while running, at most 5 seconds would show here.
    EXPECT_GT(b.Shows(), 30);

    // At the end both have expired, and each hears one alarm.
    ASSERT_TRUE(
        sim.RunUntil([&] { return a.State() == TimerState::Expired && b.State() == TimerState::Expired; }, 70s));
    // Two more seconds let a late or repeated alarm come in before the count.
    sim.Run(2s);
    EXPECT_EQ(a.Alarms(), 1);
    EXPECT_EQ(b.Alarms(), 1);
    EXPECT_NEAR(b.Shows(), 0, 1e-3);
}

TEST_F(SharedTimer, ANewcomerShowsTheTimeAtOnceAndANewMasterCountsOn) {
    Tool a = Arrive("host"), b = Arrive("user");
    a.Send(TimerCommand::SetTime, 120);
    a.Send(TimerCommand::Play);
    // Leaves about 100 of the 120 seconds when the newcomer joins.
    sim.Run(20s);

    // Joins without Arrive, whose half second would skip the very moments this test is about.
    Client& joiner = JoinStudio(sim, "guest");
    Tool c{joiner};
    // For ten seconds after a join, the master sends its state every 0.2 s.
    EXPECT_TRUE(a.client.Ask([] { return scene::FindFirst<PhotonTimerSync>()->IsBoosting(); }));
    sim.Run(0.3s);
    EXPECT_FLOAT_EQ(a.client.Ask([] { return scene::FindFirst<PhotonTimerSync>()->CurrentSendRate(); }), 0.2f);
    // From its first state on, a newcomer shows the room's time: it never sweeps up from zero.
    float lowest = 1e9f;
    ASSERT_TRUE(sim.RunUntil(
        [&] {
            // The condition also records the lowest time at each poll, but not before the
            // newcomer's timer runs.
            if (c.State() == TimerState::Running) lowest = std::min(lowest, c.Shows());
            return c.State() == TimerState::Running && std::abs(c.Shows() - a.Shows()) < 0.3f;
        },
        3s));
    for (int i = 0; i < 50; ++i) {
        sim.Step();
        lowest = std::min(lowest, c.Shows());
    }
    // About 100 seconds at the join, less at most some 4.5 since then, stays well above 90. A
    // sweep up from zero would not.
    EXPECT_GT(lowest, 90);
    EXPECT_EQ(c.Alarms(), 0);
    EXPECT_TRUE(c.client.Ask([] { return !scene::FindFirst<PhotonTimerSync>()->IsWaitingForSync(); }));

    // The master leaves: the others count on without a jump, and their buttons still work.
    const float before = b.Shows();
    a.client.Ask([] { relay::Client::Current().LeaveRoom(false); });
    float jump = 0, last = before;
    for (int i = 0; i < 3 * 50; ++i) {
        sim.Step();
        // A step normally takes off 0.02 seconds, so 0.3 allows a small correction at the handover
        // but no visible jump.
        jump = std::max(jump, std::abs(b.Shows() - last));
        last = b.Shows();
    }
    EXPECT_LT(jump, 0.3f);
    EXPECT_NEAR(before - b.Shows(), 3, 0.5);
    ASSERT_TRUE(b.client.Ask([] { return relay::Client::Current().IsMaster(); }));
    // Sent by the newcomer and carried out by the new master, which shows that commands reach B
    // now.
    c.Send(TimerCommand::Stop);
    sim.Run(0.5s);
    EXPECT_EQ(b.State(), TimerState::Stopped);
    EXPECT_EQ(c.State(), TimerState::Stopped);
    EXPECT_NEAR(b.Shows(), c.Shows(), 0.05);
    // A stop keeps the time that was reached, so neither side falls back to zero.
    EXPECT_GT(b.Shows(), 80);
}

TEST_F(SharedTimer, ModesAndStopwatchesFollowTheMaster) {
    Tool a = Arrive("host"), b = Arrive("user");
    b.Send(TimerCommand::SetMode, 1);
    ASSERT_TRUE(sim.RunUntil([&] { return a.Mode() == 1 && b.Mode() == 1; }, 1s));
    b.Send(TimerCommand::Play);
    sim.Run(10s);
    EXPECT_NEAR(a.Shows(), 10, 0.3);
    // The stopwatch counts up on both, and the two may differ by less than half a second while
    // running.
    EXPECT_LT(Spread({a, b}), 0.5f);
    a.Send(TimerCommand::Stop);
    sim.Run(2.5s);
    EXPECT_NEAR(b.Shows(), a.Shows(), 0.05);
    // The stop holds the roughly ten seconds on the other side too, well after the last command.
    EXPECT_GT(b.Shows(), 9);
}

}  // namespace
}  // namespace atrium::timers

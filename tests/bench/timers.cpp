// The timers: one manager pass over a hundred running timers, what a frame allocates with them running, and how
// closely a room's timer tools keep to the master's over a ten-minute countdown with drifting clocks and a new master
// half-way.

#include <cmath>

#include "platform/relay/Client.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/tool/UnifiedTimerController.h"

using namespace atrium;
using namespace atrium::timers;
using namespace std::chrono_literals;

namespace {

/// A device clock that runs a little fast or slow against the simulation's.
class DriftingClock final : public IClock {
public:
    DriftingClock(std::shared_ptr<IClock> base, double rate) : _base(std::move(base)), _rate(rate) {}
    double Seconds() const override { return _base->Seconds() * _rate; }
    DateTime UtcNow() const override { return _base->UtcNow(); }

private:
    std::shared_ptr<IClock> _base;
    double _rate;
};

void PassAndAllocations() {
    test::Stage stage;
    Ref<TimerManager> manager = TimerManager::Instance();
    std::vector<std::unique_ptr<Timer>> timers;
    for (int i = 0; i < 100; ++i) {
        if (i % 2) {
            timers.push_back(manager->CreateCountdownTimer(3600.f, "Countdown"));
        } else {
            timers.push_back(manager->CreateLapTimer("Laps"));
        }
        timers.back()->Start();
    }
    stage.Run(1s);
    bench::Report("timers.pass_ms_100", 1e3 * bench::MedianSeconds(200, [&] { manager->UpdateAllTimers(); }), "ms");
    bench::Report("timers.idle_allocations", double(bench::CountAllocations([&] { stage.Step(250); })) / 250, "calls");
}

float Shown(test::Client& client) {
    return client.Ask([] { return scene::FindFirst<UnifiedTimerController>()->GetCurrentTime(); });
}

void Send(test::Client& client, TimerCommand command, int payload = 0) {
    client.Ask([&] { scene::FindFirst<PhotonTimerSync>()->SendCommand(command, payload); });
}

void Drift() {
    test::Simulation sim;
    const char* users[] = {"host", "user", "guest"};
    const double rates[] = {1, 1.002, 0.998};
    std::vector<test::Client*> clients;
    for (int i = 0; i < 3; ++i) {
        test::Client& client =
            test::JoinStudio(sim, users[i], {}, {.clock = std::make_shared<DriftingClock>(sim.clock, rates[i])});
        client.device->delay = 0.01;
        clients.push_back(&client);
        sim.Run(0.5s);
    }
    Send(*clients[0], TimerCommand::SetTime, 600);
    sim.Run(0.5s);
    Send(*clients[1], TimerCommand::Play);
    sim.Run(1s);
    // The master and two followers; at minute five the first follower, whose clock runs fast, takes over.
    float worst = 0;
    size_t master = 0;
    for (double run = 0; run < 595; run += sim.frameSeconds) {
        if (master == 0 && run >= 300) {
            clients[0]->Ask([] {
                Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
                room->SetMaster(*room->OtherPlayers().front());
            });
            master = 1;
        }
        sim.Step();
        const float shown = Shown(*clients[master]);
        for (size_t i = 0; i < 3; ++i) worst = std::max(worst, std::abs(Shown(*clients[i]) - shown));
    }
    bench::Report("timers.drift_ms", 1e3 * worst, "ms");
}

}  // namespace

int main() {
    PassAndAllocations();
    Drift();
}

// The timer tool on the meeting table: from the room, counting down, paused, in its last seconds, at its end, and
// its stopwatch page with laps.

#include "app/scenes/studio/StudioScene.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/panels/MultiPlayerPanel.h"
#include "tools/timers/tool/UnifiedTimerController.h"

namespace atrium::tour {

using namespace std::chrono_literals;
using timers::TimerCommand;

void Timers(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    scene::Node& tool = host.At(scenes::kStudioMeetingTimer);
    const auto send = [&](TimerCommand command, int payload = 0) {
        host.Ask([&] {
            tool.Get<timers::PhotonTimerSync>()->SendCommand(command, payload);
            return 0;
        });
    };
    const Vec3 face = host.Ask([&] { return tool.Find("Face")->Position(); });
    const Vec3 facing = host.Ask([&] { return -tool.Forward(); });

    host.StandAt(face + facing * 2.2f + Vec3(0.4f, -1.2f, 0));
    host.LookAt(face + Vec3(0, -0.1f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("on-the-meeting-table"));

    host.StandAt(face + facing * 0.75f + Vec3(0, -1.55f, 0));
    host.LookAt(face);
    send(TimerCommand::SetTime, 40);
    send(TimerCommand::Play);
    host.Wait(3.3f);
    host.Screenshot(album.Next("counting-down"));
    send(TimerCommand::Pause);
    host.Wait(0.5f);
    host.Screenshot(album.Next("paused"));
    send(TimerCommand::Play);
    // On an even second, when the colon shows: it is as red as the digits.
    host.Wait(28.f);
    host.Screenshot(album.Next("the-last-seconds"));
    host.Wait(10.f);
    host.Screenshot(album.Next("times-up"));

    send(TimerCommand::SetMode, 1);
    send(TimerCommand::Play);
    for (const float seconds : {3.1f, 2.4f, 4.0f}) {
        host.Wait(seconds);
        host.Ask([&] {
            tool.Get<timers::UnifiedTimerController>()->OnLapClicked();
            return 0;
        });
    }
    host.Wait(1.f);
    host.Screenshot(album.Next("stopwatch-with-laps"));

    // The players page, which is this user's own.
    send(TimerCommand::SetMode, 2);
    host.Ask([&] {
        auto& players = *tool.GetInChildren<timers::MultiPlayerPanel>(scene::Search::All);
        for (const char* name : {"Alice", "Alice", "Bob"}) players.AddPlayer(name);
        players.StartAllTimers();
        return 0;
    });
    host.Wait(4.2f);
    host.Ask([&] {
        tool.GetInChildren<timers::MultiPlayerPanel>(scene::Search::All)
            ->GetPlayerEntries()[1]
            .StartStopButton->OnClick();
        return 0;
    });
    host.Wait(1.f);
    host.Screenshot(album.Next("players"));
}

}  // namespace atrium::tour

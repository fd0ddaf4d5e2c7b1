// Voice in the studio: someone speaking as another sees them, the same person muted, and the user's own mute icon.

#include "people/avatar/spawn/NetworkManager.h"
#include "people/voice/handler/DissonanceHandler.h"
#include "platform/audio/Microphone.h"
#include "platform/relay/Client.h"
#include "tests/stage/Speech.h"
#include "tests/tour/Tour.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/room/ILocalVoice.h"

namespace atrium::tour {

using namespace std::chrono_literals;

void Voice(Album& album) {
    test::Simulation sim;
    auto microphone = std::make_shared<test::TalkingMicrophone>(test::Speech(3, "AAOAEA"));
    test::Client& host =
        sim.Enter("host", "Studio", {.prepare = [microphone] { Provide<audio::IMicrophone>(microphone); }});
    test::Client& user = sim.Enter("user", "Studio");
    sim.RunUntil(
        [&] {
            return host.Ask([] { return voice::DissonanceHandler::isRunning(); }) &&
                   user.Ask([] { return voice::DissonanceHandler::isRunning(); });
        },
        10s);
    host.TeleportTo({0.5f, 0, 1});
    host.LookAt({0.5f, 1.6f, -1});
    user.TeleportTo({0.5f, 0, -0.4f});
    user.LookAt({0.5f, 1.55f, 1});
    sim.Run(1s);

    microphone->talking = true;
    sim.Run(1.2s);
    user.Screenshot(album.Next("speaking"));
    user.LookAt({0.5f, 1.6f, 1});
    user.StandAt({0.5f, 0, 0.1f});
    sim.Run(0.15s);
    user.Screenshot(album.Next("open-mouth"));
    microphone->talking = false;

    host.Ask([] {
        Port<room::ILocalVoice>().SetMute(true);
        return 0;
    });
    user.StandAt({0.5f, 0, -0.4f});
    user.LookAt({0.5f, 1.55f, 1});
    sim.Run(1.5s);
    user.Screenshot(album.Next("muted-mark"));
    host.Screenshot(album.Next("own-mute-icon"));
}

}  // namespace atrium::tour

// Voice in the studio: someone speaking as another sees them, their speak time on their own watch, the same person
// muted, the user's own mute icon, and the voice diagnostics with the names of the voices where they play.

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

namespace {

// Uses a simulation of its own, because the debug switches are set in the configuration before
// anyone enters.
void Diagnostics(Album& album) {
    test::Simulation sim;
    sim.EditConfig("studio", {{"debugAudio", true}, {"debugUi", true}});
    // Shared with the host's client, so that setting `talking` further down reaches the microphone
    // the host speaks through.
    auto microphone = std::make_shared<test::TalkingMicrophone>(test::Speech(3, "AAOAEA"));
    test::Client& host =
        sim.Enter("host", "Studio", {.prepare = [microphone] { Provide<audio::IMicrophone>(microphone); }});
    test::Client& user = sim.Enter("user", "Studio");
    sim.RunUntil([&] { return user.Ask([] { return voice::DissonanceHandler::isRunning(); }); }, 10s);
    host.TeleportTo({0.5f, 0, 1});
    host.LookAt({0.5f, 1.6f, -1});
    user.TeleportTo({0.5f, 0, -0.6f});
    user.LookAt({0.5f, 1.6f, 1});
    microphone->talking = true;
    sim.Run(3s);
    user.Screenshot(album.Next("diagnostics"));
}

}  // namespace

void Voice(Album& album) {
    test::Simulation sim;
    auto microphone = std::make_shared<test::TalkingMicrophone>(test::Speech(3, "AAOAEA"));
    test::Client& host =
        sim.Enter("host", "Studio", {.prepare = [microphone] { Provide<audio::IMicrophone>(microphone); }});
    test::Client& user = sim.Enter("user", "Studio");
    sim.RunUntil(
        [&] {
            // Voice has to run at both ends before anyone talks: the host sends it and the user
            // hears it.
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
    // From 1.4 to 0.9 away from the host, for a close view of the mouth while the speech goes on.
    user.StandAt({0.5f, 0, 0.1f});
    sim.Run(0.15s);
    user.Screenshot(album.Next("open-mouth"));
    // With the 1.2 and 0.15 seconds before, the host has now talked for at least 5.35 seconds,
    // which gives the watch a speak time to show.
    sim.Run(4s);
    microphone->talking = false;
    test::LookAtWatch(host);
    sim.Run(2.5s);
    host.Screenshot(album.Next("watch-speak-time"));
    // Takes the watch hand down again, to a place 0.6 below the head and measured in the head's
    // own axes, so it holds whichever way the host faces.
    host.MoveHand(host.At("Head").WorldPose() * Pose{{-0.2f, -0.6f, 0.1f}, {}}, xr::Side::Left);

    // The host has already stopped talking, so the next two pictures show the mute itself and not
    // a break in the speech. One run of 1.5 seconds serves both: the mark as the user sees it and
    // the host's own icon.
    host.Ask([] {
        Port<room::ILocalVoice>().SetMute(true);
        return 0;
    });
    user.StandAt({0.5f, 0, -0.4f});
    user.LookAt({0.5f, 1.55f, 1});
    sim.Run(1.5s);
    user.Screenshot(album.Next("muted-mark"));
    host.Screenshot(album.Next("own-mute-icon"));
    // The first simulation is still alive while this one runs, as it lasts until the end of the
    // function.
    Diagnostics(album);
}

}  // namespace atrium::tour

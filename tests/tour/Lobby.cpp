#include "app/lobby/permissions/PermissionDialog.h"
#include "foundation/session/LocationLoading.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "world/room/Connection.h"

namespace atrium::tour {

void Lobby(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Arrive("host");
    host.Screenshot(album.Next("arrival"));
    {
        // As a headset's system asks for the microphone.
        auto system = std::make_shared<lobby::DialogPermissions>();
        test::Client& asked = sim.Arrive("guest", {.prepare = [system] { Provide<core::AndroidBridge>(system); }});
        asked.Wait(1);
        asked.Screenshot(album.Next("permission"));
        asked.Kill();
    }
    host.LookAt(host.At("DisplayStand/Display").Position());
    host.Wait(1);
    host.Screenshot(album.Next("display"));
    host.LookAt(host.At("PublicWorkspaces/Demos").Position());
    host.Wait(1);
    host.Screenshot(album.Next("public"));
    host.LookAt(host.At("PinPad").Position());
    host.Type("9898");
    host.Wait(1.5f);
    host.Screenshot(album.Next("wrong-pin"));
    host.Wait(11);
    host.Type(sim.PinOf("host"));
    host.Wait(0.3f);
    host.Screenshot(album.Next("right-pin"));
    host.Wait(3);
    host.Screenshot(album.Next("listing"));
    host.PokeTile("Studio");
    sim.RunUntil([&] { return host.Ask([] { return session::LocationLoading::Current().IsLoading; }); });
    host.Wait(2);
    host.Screenshot(album.Next("joining"));
    sim.AwaitRoom(host);
    host.Screenshot(album.Next("entered"));
    // Back before the tile just left.
    host.Ask(room::Connection::LeaveRoom);
    sim.RunUntil([&] { return bool(host.FindNode("FloorMarkers/ExitMarker")); }, std::chrono::seconds(60));
    host.Wait(3);
    host.Screenshot(album.Next("returned"));

    sim.LogIn("tester").Screenshot(album.Next("teams"));
    test::Client& invitee = sim.LogIn("invitee");
    invitee.Poke("Heading/Invites");
    invitee.Wait(0.5f);
    invitee.Screenshot(album.Next("invitations"));

    test::Client& planner = sim.LogIn("planner");
    planner.PokeTile("Terrace");
    planner.Wait(0.3f);
    planner.Screenshot(album.Next("downloading"));
}

}  // namespace atrium::tour

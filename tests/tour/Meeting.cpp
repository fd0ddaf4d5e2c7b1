// The meeting's middle and end: a shape taken, scaled and seen by the other; the maker gone; the room left by the
// watch and found again as it was; and the servers away and back.

#include "app/room_flow/diagnostics/DebugInfoPanel.h"
#include "tests/tour/Tour.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "tools/room_tools/tiles/WorkspaceTile.h"
#include "world/room/Connection.h"

namespace atrium::tour {

using namespace std::chrono_literals;
using namespace test;
using room_tools::PrimitiveItem;

void Meeting(Album& album) {
    Simulation sim;
    Client &host = sim.Enter("host", "Studio"), &user = sim.Enter("user", "Studio");

    // Taken from the list, held up before the eyes and pulled to twice its size with the other hand.
    TakeACube(user);
    const Pose head = user.At("Head").WorldPose();
    Vec3 ahead = head.Forward();
    ahead.y = 0;
    ahead = Normalized(ahead);
    const Vec3 held = head.position + ahead * 0.7f - kUp * 0.2f;
    user.MoveHandTo(held);
    user.LookAt(held);
    user.Wait(0.3f);
    user.Screenshot(album.Next("taking-a-shape"));
    const Vec3 side = Cross(kUp, ahead);
    const Vec3 origin = user.Find<PrimitiveItem>()->GetNode().Position();
    user.MoveHandTo(origin - side * 0.09f, Side::Left);
    user.Press(Button::Grip, Side::Left);
    user.MoveHandTo(origin - side * 0.15f, Side::Left);
    user.Wait(0.3f);
    user.Screenshot(album.Next("scaling"));
    user.LetGo(Button::Grip, Side::Left);
    user.Release();
    user.RestHand(Side::Left);
    user.RestHand();
    sim.Run(1s);

    // Across the shape from its maker, a little aside.
    const Vec3 place = host.Find<PrimitiveItem>()->GetNode().Position();
    const Vec3 across = place + ahead * 1.2f + side * 0.9f;
    host.StandAt({across.x, 0, across.z});
    host.LookAt(place);
    host.Wait(0.5f);
    host.Screenshot(album.Next("seen-by-the-other"));

    // Its maker's process ends; the other stays as the master, leaves by the watch and comes back later.
    host.Kill();
    sim.RunUntil([&] { return user.Ask(room::Connection::ActivePlayerCount) == 1; });
    LookAtWatch(user);
    for (const char* button : {"WristWatch/Face", "WristWatch/Menu/Items/Exit", "ExitMenu/Items/Accept"}) {
        user.Poke(button);
        user.Wait(0.6f);
    }
    sim.RunUntil([&] { return bool(user.Find<room_tools::WorkspaceTile>()); });
    user.Kill();
    Client& again = sim.Launch("user");
    sim.RunUntil([&] { return bool(again.Find<room_tools::WorkspaceTile>()); });
    again.Wait(3);
    again.Screenshot(album.Next("no-pin-asked"));
    again.PokeTile("Studio");
    sim.AwaitRoom(again);
    const Vec3 before = place - ahead * 1.3f;
    again.StandAt({before.x, 0, before.z});
    again.LookAt(place);
    again.Wait(0.5f);
    again.Screenshot(album.Next("as-it-was"));

    // The relay goes away under the room: the connection panel comes up in it, and says so when the room is back.
    const Ref<room_flow::DebugInfoPanel> panel = again.Find<room_flow::DebugInfoPanel>(scene::Search::All);
    sim.network.SetDown(Simulation::kRelayHost, true);
    sim.RunUntil([&] { return again.Ask([&] { return panel && panel->IsShown(); }); }, 60s);
    again.Wait(0.5f);
    again.Screenshot(album.Next("relay-away-in-the-room"));
    sim.network.SetDown(Simulation::kRelayHost, false);
    sim.RunUntil(
        [&] { return again.Ask([&] { return panel->photonServerConnection->stateString->text; }) == "Connected"; },
        60s);
    sim.AwaitRoom(again);
    again.Wait(1);
    again.Screenshot(album.Next("back-in-the-room"));

    // With the relay away, the lobby's connection panel says which service fails, and mends itself.
    sim.network.SetDown(Simulation::kRelayHost, true);
    Client& stranger = sim.Arrive("guest");
    const Ref<room_flow::DebugInfoPanel> lobbyPanel = stranger.Find<room_flow::DebugInfoPanel>(scene::Search::All);
    sim.RunUntil([&] { return stranger.Shows("You may have a firewall problem") && lobbyPanel->IsShown(); });
    stranger.Wait(0.5f);
    stranger.Screenshot(album.Next("server-away"));
    sim.network.SetDown(Simulation::kRelayHost, false);
    sim.RunUntil([&] { return !stranger.Shows("You may have a firewall problem"); }, 30s);
    stranger.Wait(0.5f);
    stranger.Screenshot(album.Next("server-back"));
}

}  // namespace atrium::tour

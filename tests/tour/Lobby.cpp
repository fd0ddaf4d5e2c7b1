#include "app/lobby/permissions/PermissionDialog.h"
#include "foundation/session/LocationLoading.h"
#include "platform/base/Files.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/xr/Input.h"
#include "platform/xr/SimulatedHeadset.h"
#include "platform/xr/Tracking.h"
#include "tests/harness/Simulation.h"
#include "tests/stage/Process.h"
#include "tests/tour/Tour.h"
#include "tools/media/video/VideoPlayback.h"
#include "world/room/Connection.h"
#include "world/widgets/status/StatusBox.h"

namespace atrium::tour {
namespace {

/// A first start at a desktop, by mouse: the notice beside the pad, the hand by the cursor on the pad and on both
/// documents, and the listing above the bar of controls.
void OnTheDesktop(test::Simulation& sim, Album& album) {
    // The demo's greeting, release note and documents, which the simulation leaves out.
    const Value demo = ParseJson(ReadTextFile(test::BuiltProgram("../demo-site/site.json")).value());
    sim.EditSystem({{"status", demo["system"]["status"]}, {"legals", demo["system"]["legals"]}});
    const auto plugIn = [] { xr::PlugIn(std::make_shared<xr::SimulatedHeadset>(xr::DeviceProfile("Desktop"))); };
    test::Client& user = sim.Arrive("desk", {.prepare = plugIn});
    const auto pointAt = [&](Vec3 point) {
        user.Ask([&] { xr::Input::Current().FeedMouse(graphics::Camera::Main()->WorldToScreen(point)); });
        user.Wait(0.5f);
    };
    const auto click = [&](Vec3 point) {
        pointAt(point);
        for (bool down : {true, false}) {
            user.Ask([&] { xr::Input::Current().FeedButton(xr::MouseButton::Left, down); });
            user.Wait(0.4f);
        }
    };
    const auto boxSays = [&](std::string_view title) {
        const Ref<widgets::StatusBox> box = user.Find<widgets::StatusBox>();
        return box->panel->IsEnabled() && Contains(box->messageHeadLine->text, title);
    };
    sim.RunUntil([&] { return boxSays("Welcome to Atrium"); });
    user.Wait(1);
    user.Screenshot(album.Next("desktop-first-start"));
    pointAt(user.At("PinPad/Pad/Keys/5").Position());
    user.Screenshot(album.Next("desktop-pad"));
    for (char figure : sim.PinOf("user")) click(user.At(fmt::format("PinPad/Pad/Keys/{}", figure)).Position());
    // The release note, which the user closes, and the two documents, which the user accepts.
    for (const char* title : {"What is new", "Privacy", "News"}) {
        sim.RunUntil([&] { return boxSays(title); });
        user.Wait(1);
        const Ref<widgets::StatusBox> box = user.Find<widgets::StatusBox>();
        pointAt(box->messageBody->GetNode().Position() + box->GetNode().Right() * 0.05f);
        user.Screenshot(album.Next(fmt::format("desktop-{}", ToLower(Replace(title, " ", "-")))));
        const bool isNote = title == std::string_view("What is new");
        click((isNote ? box->closeButton : box->acceptButton)->GetNode().Position());
    }
    user.Wait(3);
    pointAt(user.At("WorkspaceList/Heading").Position() + Vec3(0.6f, 0, 0));
    user.Screenshot(album.Next("desktop-listing"));
}

}  // namespace

void Lobby(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Arrive("host", {.realVideos = true});
    host.Screenshot(album.Next("arrival"));
    {
        // As a headset's system asks for the microphone.
        auto system = std::make_shared<lobby::DialogPermissions>();
        test::Client& asked = sim.Arrive("guest", {.prepare = [system] { Provide<core::AndroidBridge>(system); }});
        asked.Wait(1);
        asked.Screenshot(album.Next("permission"));
        asked.Kill();
    }
    // The older screen loops the demo's clock, with its menu below it.
    host.StandBefore(host.At("DisplayStand/Display"), 2.2f);
    host.LookAt(host.At("DisplayStand/Display").Position() + Vec3(0, -0.25f, 0));
    sim.RunUntil([&] { return host.Ask([&] { return host.Find<media::VideoPlayback>()->IsPlaying(); }); },
                 std::chrono::seconds(30));
    host.Wait(3);
    host.Screenshot(album.Next("display"));
    // Each from before it: from the older screen's stand, the panels are seen edge on.
    host.StandBefore(host.At("PublicWorkspaces/Demos"), 2.4f);
    host.Wait(1);
    host.Screenshot(album.Next("public"));
    host.StandBefore(host.At("PinPad"), 1.6f);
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
    planner.Kill();

    OnTheDesktop(sim, album);
}

}  // namespace atrium::tour

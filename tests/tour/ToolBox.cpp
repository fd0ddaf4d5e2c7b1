// The tool box with its tools, its tray open, a tool taken out of it, the ladder at its heights, and the showroom's
// props, align table and bell, picture frame, booth, table, easel and task desk.

#include "platform/toolkit/controls/Controls.h"
#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/room_tools/ladder/ToolLadder.h"
#include "tools/room_tools/props/SmallTools.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::tour {

void ToolBox(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host");
    scene::Node& box = user.At(fmt::format("TOOL_ToolBox - {}", user.At("ToolBoxPlace").Id()));
    user.StandBefore(box, 1.0f);
    user.LookAt(box.Position() + Vec3(0, 0.3f, 0));
    user.Wait(0.5f);
    user.Screenshot(album.Next("box"));

    user.StandBefore(*box.FindDeep("Flyout"), 0.45f);
    user.Poke(*box.FindDeep("Flyout"));
    user.RestHand();
    user.Wait(1);
    user.StandBefore(box, 0.9f);
    user.LookAt(box.Position() + Vec3(0, 0.45f, 0));
    user.Wait(0.3f);
    user.Screenshot(album.Next("tray"));

    scene::Node& pointer = *box.FindDeep("Pointer")->Find("SpawnPoint");
    user.StandBefore(box, 0.5f);
    user.MoveFingertipTo(pointer.Position() + kUp * 0.05f);
    user.Press(test::Button::Grip);
    user.Wait(0.6f);
    user.MoveHandBy({0, 0.45f, 0.1f});
    user.LookAt(user.HandPose().position + Vec3(0, 0, 0.3f));
    user.Wait(0.3f);
    user.Screenshot(album.Next("pointer-in-hand"));
    user.Release();

    scene::Node& ladder = user.Find<room_tools::ToolLadder>()->GetNode();
    user.StandBefore(ladder, 1.4f);
    user.LookAt(ladder.Position() + Vec3(0, 0.8f, 0));
    user.Poke(*ladder.FindDeep("Raise"));
    user.Wait(0.3f);
    user.Poke(*ladder.FindDeep("Raise"));
    user.RestHand();
    user.Wait(0.5f);
    user.Screenshot(album.Next("ladder-raised"));

    // The showroom's props.
    test::Simulation hall;
    hall.EditEntry("teams", "venues", {{"members", Value::Array{"planner", "host"}}});
    test::Client& visitor = hall.Enter("host", "Showroom");
    visitor.Wait(2);
    // Beside the welcome sign, which faces the spawn point, so that it stands aside.
    // The counter shows none of its products until one of its buttons is pressed: the lamp.
    visitor.StandBefore(visitor.At("Products/Show 2"), 0.5f);
    visitor.Poke("Products/Show 2");
    visitor.RestHand();
    visitor.StandAt({-1.5f, 0, 0});
    visitor.LookAt({-3, 1.2f, 3.5f});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-products"));
    visitor.StandAt({1.5f, 0, 0});
    visitor.LookAt({3.5f, 1.2f, 3.5f});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-tree"));
    visitor.LookAt({0, 0.6f, -3.2f});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-glow-floor"));

    // The booth, its door, the standing table and the easel; then the door opened, the easel uncovered and the
    // desk's platform up.
    visitor.StandAt({0.6f, 0, -0.3f});
    visitor.LookAt({3.6f, 1.0f, -0.1f});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-workroom"));
    visitor.Ask([] {
        scene::FindFirst<room_tools::ToolDoor>()->Rotator()->SetValue(100);
        scene::FindFirst<room_tools::ToolPaintCanvas>()->TogglePaintCanvas(true);
        scene::FindFirst<room_tools::ToolTaskDesk>()->TogglePlatform();
        return 0;
    });
    visitor.Wait(1);
    visitor.StandAt({0.6f, 0, -0.3f});
    visitor.LookAt({3.6f, 1.0f, -0.1f});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-workroom-open"));
    visitor.StandAt({4.4f, 0, -0.9f});
    visitor.LookAt({4.4f, 1.1f, 0.4f});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-task-desk"));
    // The align table with its block, and behind it the bell at the counter's end.
    visitor.StandAt({-2.1f, 0, 0.1f});
    visitor.LookAt({-2.3f, 0.8f, 2.4f});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-align-table"));
    // The workspace's poster in its resizable frame, on the back wall.
    visitor.StandAt({0, 0, 3.4f});
    visitor.LookAt({0, 1.7f, 6});
    visitor.Wait(0.5f);
    visitor.Screenshot(album.Next("showroom-frame"));
}

}  // namespace atrium::tour

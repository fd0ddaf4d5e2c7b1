// The notes by the meeting table: their sign from the entrance, the dispenser and the pad, a dispensed note with its
// menu open, and a note with a colour, an icon and a text, from the front and from the back.

#include "tests/harness/Simulation.h"
#include "tests/tour/Tour.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "world/widgets/menu/MenuView.h"

namespace atrium::tour {

using namespace std::chrono_literals;

void Notes(Album& album) {
    test::Simulation sim;
    test::Client& host = sim.Enter("host", "Studio");
    const Vec3 dispenser = host.Ask([&] { return host.At("StudioTools/Sticky Dispenser").Position(); });
    // From where the room is entered, turned to the notes' sign.
    host.Wait(1);
    host.LookAt(dispenser + Vec3(0, 1.2f, 0));
    host.Wait(0.5f);
    host.Screenshot(album.Next("the-notes-sign-from-the-entrance"));
    // From the window's side of the meeting corner's sign, which would stand before them.
    host.StandAt(dispenser + Vec3(1.3f, 0, -0.8f));
    host.LookAt(dispenser + Vec3(-0.45f, 0.75f, 0));
    host.Wait(1);
    host.Screenshot(album.Next("the-dispenser-and-the-pad"));

    scene::Node& source = host.At("StudioTools/Sticky Dispenser/Source");
    host.StandBefore(source, 0.5f);
    host.Poke(host.Ask([&] { return source.Position(); }) + Vec3(0, 0.04f, 0), {0, -1, 0});
    host.RestHand();
    if (!sim.RunUntil([&] { return bool(host.Find<drawing::ToolSticky>()); }, 5s)) return;
    const Ref<drawing::ToolSticky> note = host.Find<drawing::ToolSticky>();
    host.Ask([&] {
        note->TextUpdate("Agenda\n1. Budget for spring\n2. Who books the venue?\n");
        note->colorButtons[2].button->Press();
        note->iconButtons[0].button->Press();
        return 0;
    });
    host.StandBefore(note->GetNode(), 0.55f);
    host.Poke(*note->GetNode().Find("MenuButton"));
    host.RestHand();
    host.Wait(1.2f);
    host.Screenshot(album.Next("a-note-with-its-menu"));

    host.Ask([&] {
        note->GetNode().GetInChildren<widgets::MenuView>()->HideItems(true);
        return 0;
    });
    host.Wait(0.5f);
    const Vec3 at = host.Ask([&] { return note->GetNode().Position(); });
    const Vec3 facing = host.Ask([&] { return -note->GetNode().Forward(); });
    host.StandAt(at + facing * 0.45f + Vec3(0, -1.5f, 0));
    host.LookAt(at);
    host.Wait(0.5f);
    host.Screenshot(album.Next("the-note-from-the-front"));
    host.StandAt(at - facing * 0.45f + Vec3(0, -1.5f, 0));
    host.LookAt(at);
    host.Wait(0.5f);
    host.Screenshot(album.Next("the-note-from-the-back"));
}

}  // namespace atrium::tour

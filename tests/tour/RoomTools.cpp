// The studio's camera, a print of its photo and the photo, the canvas before and during a slide, and the cube shelf in
// a slot.

#include "platform/toolkit/grab/Interactable.h"
#include "tests/tour/Tour.h"
#include "tools/room_tools/camera/VirtualCamera.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "tools/room_tools/cubes/ToolBloxSpawner.h"
#include "tools/room_tools/tests/InTheStudio.h"
#include "world/interaction/buttons/Button.h"
#include "world/tooling/ToolManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::tour {

using namespace std::chrono_literals;

// One user goes through the tools in turn. Use() comes before the stretches that read components
// directly, outside Ask.
void RoomTools(Album& album) {
    test::Simulation sim;
    test::Client& user = test::JoinStudio(sim, "host");
    // The node's name is built from the tool's id, so the separator must match the name in the
    // scene exactly.
    scene::Node& camera = user.At(fmt::format("VirtualCamera || {}", scenes::kStudioCameraToolId));
    user.StandBefore(camera, 0.8f);
    user.LookAt(camera.Position());
    user.Wait(0.3f);
    user.Screenshot(album.Next("camera"));

    user.StandBefore(camera, 0.45f);
    user.Grab(camera);
    user.MoveHandBy({0, 0.2f, 0.15f});
    // The trigger is clicked while the camera is still held, since the print is pictured by the
    // hand before the release.
    user.Click(test::Button::Trigger);
    user.Wait(0.4f);
    user.LookAt(user.HandPose().position + Vec3(0, 0.12f, 0));
    user.Wait(0.2f);
    user.Screenshot(album.Next("print"));
    user.Release();
    // The empty hand goes down to the side, out of the pictures that follow.
    user.RestHand();
    // The photo itself, as the back end keeps it.
    sim.RunUntil([&] { return !user.Requests("/screenshot/upload").empty(); }, 5s);
    user.Use();
    // The cast is to a reference, so a capture of another kind throws std::bad_cast and ends the
    // tour instead of writing a wrong picture.
    const auto& capture =
        dynamic_cast<const room_tools::SnapshotCapture&>(*camera.Get<room_tools::VirtualCamera>()->Capture());
    // The capture holds JPEG bytes; they are decoded and encoded again so that the album gets a
    // PNG.
    WriteFile(album.Next("photo"), graphics::Image::Decode(capture.JpegData()).EncodePng());

    user.Use();
    const Ref<room_tools::ToolCanvas> canvas = user.Find<room_tools::ToolCanvas>();
    scene::Node& next = canvas->buttonNext->GetNode();
    user.StandBefore(canvas->GetNode(), 2.2f);
    user.LookAt(canvas->GetNode().Position() + Vec3(0, 1.3f, 0));
    user.Wait(0.3f);
    user.Screenshot(album.Next("canvas"));
    // The button has to be within reach for the poke, while the pictures need the whole canvas,
    // hence the walk in and back out.
    user.StandBefore(next, 0.45f);
    user.Poke(next);
    user.StandBefore(canvas->GetNode(), 2.2f);
    user.LookAt(canvas->GetNode().Position() + Vec3(0, 1.3f, 0));
    // No wait comes before this picture, unlike the others of the canvas, so that the slide is
    // caught on its way; a second later it is taken again.
    user.Screenshot(album.Next("canvas-sliding"));
    user.Wait(1);
    user.Screenshot(album.Next("canvas-next"));

    scene::Node& slot = user.Ask([] { return tooling::ToolManager::GetToolSelectorById("Left"); })->GetNode();
    // The order matters: the slot's add button comes first, then the tool to put there. Names are
    // searched afresh on each pass, so the second button need not exist until the first poke has
    // had its 0.8 s.
    for (const char* name : {"btn_AddNewTool", "Blox"}) {
        user.StandBefore(*slot.FindDeep(name));
        user.Poke(*slot.FindDeep(name));
        user.Wait(0.8f);
    }
    // The shelf counts as filled at exactly six cubes; the 2 s after that let them settle.
    sim.RunUntil([&] { return user.FindAll<room_tools::BloxItem>().size() == 6; }, 8s);
    user.Wait(2);
    user.Use();
    const Ref<room_tools::Tool_BloxSpawner> shelf = user.Find<room_tools::Tool_BloxSpawner>();
    user.StandBefore(*shelf->shelfOrigin, 1.6f);
    user.LookAt(shelf->shelfOrigin->Position() + Vec3(0.3f, -0.35f, 0));
    user.Wait(0.3f);
    user.Screenshot(album.Next("cube-shelf"));
}

}  // namespace atrium::tour

#include "app/scenes/studio/StudioDrawing.h"

#include "app/scenes/studio/StudioInterior.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "tools/drawing/keyboard/KeyBoardSpawner.h"
#include "tools/drawing/keyboard/KeyboardController.h"
#include "tools/drawing/keyboard/KeyboardTemplate.h"
#include "tools/drawing/pen/PenParts.h"
#include "tools/drawing/whiteboard/Whiteboard.h"

namespace atrium::scenes {

using scene::Node;

namespace {

/// Each screen lends the keyboard where the near-headset placing would put it for someone who stands before the
/// screen, looking a little down.
void AddKeyboardSpawner(Node& screen) {
    Node& spawner = screen.AddChild("KeyBoardSpawner");
    auto& keys = spawner.Add<drawing::KeyBoardSpawner>();
    keys.keyBoardPrefab = scene::FindTemplate(drawing::kKeyboardTemplate);
    Vec3 eyes = screen.PointToWorld({0, 0, -0.75f});
    eyes.y = 1.6f;
    const Quat gaze = LookRotation(ProjectOnPlane(screen.Forward(), kUp)) * Euler(20, 0, 0);
    Node& spot = spawner.AddChild("KeyboardSpot");
    spot.SetWorldPose(
        drawing::KeyBoardSpawner::PoseNearHeadset({eyes, gaze}, keys.rightOffset, keys.upOffset, keys.forwardOffset));
    keys.localSpawnPoint = spot;
}

}  // namespace

void AddStudioDrawing(Node& root, int firstViewId) {
    // Against the slat wall, between the stage and the quiet room, facing the hall.
    Node& board = root.AddChild("Whiteboard", {2.55f, 0, kStudioSize.z / 2 - 0.45f});
    drawing::BuildWhiteboard(board);
    // The pen lies on the board's tray, along it.
    Node& pen = board.AddChild("Pen2D", {0.45f, drawing::kWhiteboardTrayTop + 0.012f, -0.03f}, Euler(0, -90, 0));
    drawing::BuildPen2D(pen);
    pen.Get<relay::View>()->sceneId = firstViewId;

    // The 3D pen's menu, which opens before whichever pen asks for it.
    drawing::BuildPenMenu(root.AddChild("PenMenu", {0, -20, 0}));

    // The one keyboard, parked until a screen lends it.
    drawing::BuildKeyboard(root.AddChild("Keyboard", drawing::KeyboardController::kParked));
    for (const char* screen : {"Displays/Wall Display", "Displays/Stand 1/Display", "Displays/Stand 2/Display"}) {
        if (const Ref<Node> found = root.Find(screen)) AddKeyboardSpawner(*found);
    }
}

}  // namespace atrium::scenes

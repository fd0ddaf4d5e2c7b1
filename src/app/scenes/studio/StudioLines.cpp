#include "app/scenes/studio/StudioLines.h"

#include "app/scenes/studio/StudioInterior.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "tools/drawing/lines/LineTemplates.h"
#include "tools/drawing/pen/PenTemplates.h"
#include "world/objects/SharedGrab.h"

namespace atrium::scenes {

using scene::Node;
namespace theme = graphics::theme;

namespace {

constexpr Vec3 kSketchBoardSize{0.42f, 0.3f, 0.012f};

/// A light board that anyone can pick up, draw on in space, and carry with its lines.
void BuildSketchBoard(Node& root) {
    objects::AddSharedGrab(root);
    theme::AddBlock(root, "Look", kSketchBoardSize, theme::Matte(theme::kWall));
    theme::AddBlock(root, "Frame", kSketchBoardSize + Vec3(0.02f, 0.02f, -0.004f), theme::Wood(), {0, 0, 0.004f});
    physics::AddBoxCollider(root, kSketchBoardSize);
}

}  // namespace

void AddStudioLines(Node& root, int firstViewId) {
    drawing::AddLineStore(root, firstViewId);

    // In the open hall, between the middle and the armchairs: a pedestal with the pen lying on it, and an easel with
    // the sketch board, which anyone may take from it.
    const Vec3 corner{0.75f, 0, 1.35f};
    const float facing = 200;
    Node& place = root.AddChild("DrawingCorner", corner, Euler(0, facing, 0));
    theme::AddPedestal(place, {}, 0.95f, 0.2f);
    Node& pen = root.AddChild("Pen3D", corner + Vec3(0, 0.965f, 0), Euler(0, facing + 70, 0));
    drawing::BuildPen3D(pen);
    pen.Get<relay::View>()->sceneId = firstViewId + 1;

    Node& easel = place.AddChild("Easel", {-0.6f, 0, 0});
    // The legs stand behind the board, which rests on the ledge with its face to -z.
    for (const float side : {-0.16f, 0.16f}) {
        theme::AddBlock(easel, "Leg", {0.03f, 1.3f, 0.03f}, theme::Wood(), {side, 0.65f, 0.03f});
    }
    theme::AddBlock(easel, "Ledge", {0.46f, 0.025f, 0.07f}, theme::Wood(), {0, 0.93f, -0.02f});
    Node& board = root.AddChild(
        "SketchBoard", easel.PointToWorld({0, 0.93f + 0.0125f + kSketchBoardSize.y / 2, -0.012f}), Euler(0, facing, 0));
    BuildSketchBoard(board);
    board.Get<relay::View>()->sceneId = firstViewId + 2;
}

}  // namespace atrium::scenes

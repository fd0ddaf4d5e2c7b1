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

    // Beside the whiteboard: a pedestal with the pen lying on it, and a sketch board leaning on an easel.
    const Vec3 corner{1.55f, 0, kStudioSize.z / 2 - 0.7f};
    theme::AddPedestal(root, corner, 0.95f, 0.2f);
    Node& pen = root.AddChild("Pen3D", corner + Vec3(0, 0.965f, 0), Euler(0, 70, 0));
    drawing::BuildPen3D(pen);
    pen.Get<relay::View>()->sceneId = firstViewId + 1;

    Node& board = root.AddChild("SketchBoard", corner + Vec3(-0.55f, 1.1f, 0.1f), Euler(-12, 180, 0));
    BuildSketchBoard(board);
    board.Get<relay::View>()->sceneId = firstViewId + 2;
}

}  // namespace atrium::scenes

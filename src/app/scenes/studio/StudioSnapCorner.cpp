#include "app/scenes/studio/StudioSnapCorner.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "world/objects/templates/SnapCanvas.h"
#include "world/objects/templates/SnapTools.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/save/KeptInPlace.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

namespace {

constexpr Vec3 kTableSize{1.4f, 0.74f, 0.7f};
constexpr float kBoardHeight = 1.3f;

}  // namespace

void AddSnapCorner(Node& root, int firstViewId, Vec3 position, float yaw) {
    const Pose corner{position, Euler(0, yaw, 0)};
    const auto at = [&](Vec3 local) { return corner.position + corner.rotation * local; };
    Node& table = theme::AddTable(root.AddChild("Snap Table", position, corner.rotation), {}, 0, kTableSize);
    physics::AddBoxCollider(table, kTableSize, {0, kTableSize.y / 2, 0});

    // Every client gives each of these the same view and the same tool id, and the room keeps where they were left.
    int view = firstViewId, tool = kSnapBoardToolId;
    const auto place = [&](const char* name, void (*build)(Node&), Vec3 local, Quat turn = {}) -> Node& {
        Node& node = root.AddChild(name, at(local), corner.rotation * turn);
        build(node);
        node.Get<relay::View>()->sceneId = view++;
        node.Get<room::ToolInstance>()->toolInstanceId = tool++;
        node.Add<tooling::KeptInPlace>();
        return node;
    };
    // The board stands on two legs of its own, which go where it is carried.
    Node& board = place("Snap Board", objects::BuildSnapBoard, {-1.1f, kBoardHeight, 0.25f});
    for (float side : {-1.f, 1.f}) {
        theme::AddShape(board, "Leg", shapes::Cylinder(0.015f, kBoardHeight - 0.4f, 0.003f),
                        theme::Metal(theme::kCharcoal), {side * 0.5f, -(kBoardHeight - 0.4f) / 2 - 0.4f, 0.03f});
    }
    // Beside the board, on its side away from the wall screen, and facing the hall as it does: from the table both
    // are seen whole, and from the hall it stands before neither the screen nor the board.
    place("Snap Canvas", objects::BuildSnapCanvas, {-2.45f, 0, 0.25f});

    // Notes lie on their backs; the others stand on the top.
    const float top = kTableSize.y + 0.001f;
    for (int i = 0; i < 3; ++i) {
        place("Snap Note", objects::BuildSnapNote,
              {-0.55f + 0.15f * float(i), top + 0.003f, -0.12f + 0.04f * float(i % 2)},
              Euler(90, 12.f * float(i - 1), 0));
    }
    place("Snap Box", objects::BuildSnapBox, {-0.12f, top, 0.12f});
    place("Snap Box", objects::BuildSnapBox, {0.13f, top, 0.16f}, Euler(0, 20, 0));
    place("Vase", objects::BuildSnapVase, {0.3f, top, -0.14f});
    place("Plinth", objects::BuildSnapPlinth, {0.55f, top, 0.12f});
    place("Desk Lamp", objects::BuildSnapLamp, {0.5f, top, -0.18f}, Euler(0, -130, 0));
}

}  // namespace atrium::scenes

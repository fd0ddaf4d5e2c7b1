#include "world/objects/templates/SnapTools.h"

#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::objects {

namespace theme = graphics::theme;

namespace {
constexpr Vec3 kNoteSize{0.12f, 0.12f, 0.006f};
constexpr Vec3 kBoardSize{1.2f, 0.8f, 0.03f};
}  // namespace

void BuildSnapNote(scene::Node& root) {
    root.Add<room::ToolInstance>();
    BuildPhysicsObject(root);
    scene::Node& model = AddBuiltInModel(root, "Note");
    theme::AddBlock(model, "Look", kNoteSize, theme::Matte(theme::kAmber));
    physics::AddBoxCollider(model, kNoteSize);
    scene::Node& origin = root.AddChild("RayOrigin", {0, 0, kNoteSize.z / 2});
    root.Add<SnappableObject>([&](SnappableObject& snappable) {
        snappable.rayOrigin = origin;
        snappable.snapAxis = model::AxisEnum::Forward;
    });
    root.Add<interaction::VRTK_GrabbableObject>();
}

void BuildSnapBoard(scene::Node& root) {
    root.Add<room::ToolInstance>();
    BuildPhysicsObject(root);
    scene::Node& model = AddBuiltInModel(root, "Board");
    theme::AddBlock(model, "Look", kBoardSize, theme::Matte(theme::kPaper));
    physics::AddBoxCollider(model, kBoardSize);
    root.Add<SnapSurface>();
}

void RegisterSnapTools() {
    scene::RegisterTemplate(kSnapNoteTemplate, BuildSnapNote);
    scene::RegisterTemplate(kSnapBoardTemplate, BuildSnapBoard);
}

}  // namespace atrium::objects

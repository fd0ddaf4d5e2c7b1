#include "tools/drawing/pen/PenTemplates.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "tools/drawing/pen/PenParts.h"
#include "tools/drawing/pen/VRDraw.h"
#include "world/objects/SharedGrab.h"

namespace atrium::drawing {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

namespace {

constexpr float kBodyLength = 0.14f, kBodyRadius = 0.009f, kNibLength = 0.025f;

}  // namespace

void BuildPen3D(scene::Node& root) {
    objects::AddSharedGrab(root);
    // The pen lies along its z axis, the tip forward; the meshes stand along y.
    const Quat along = LookRotation(-kUp, kForward);
    theme::AddShape(root, "Body", shapes::Cylinder(kBodyRadius, kBodyLength, 0.003f), theme::Glossy(theme::kTeal), {},
                    along);
    theme::AddShape(root, "Nib", shapes::Cone(kBodyRadius, kNibLength), theme::Matte(theme::kInk),
                    {0, 0, kBodyLength / 2}, along);
    physics::AddCapsuleCollider(root.AddChild("Grip", {}, along), kBodyRadius, kBodyLength);

    // Its up points back into the pen, so that the surface ray goes out through the tip.
    scene::Node& tip = root.AddChild("Tip", {0, 0, kBodyLength / 2 + kNibLength}, LookRotation(-kUp, -kForward));
    auto& eraser =
        theme::AddShape(tip, "Eraser", shapes::Sphere(0.5f), theme::Translucent(theme::kAmber.WithAlpha(0.35f)));

    scene::Node& drawing = root.AddChild("VRDraw");
    drawing.Add<VRDraw>([&](VRDraw& pen) {
        pen.objectToTrackMovement = tip;
        pen.eraser = eraser;
        // Points two millimetres apart make a smooth line; the component's own default is for a coarse one.
        pen.minDistanceBeforeNewPoint = 0.002f;
    });
    // The pen controller switches it on while the pen is held to draw in space.
    drawing.SetActive(false);
    AddPenController(root, PaintMode::Paint3D);
}

void RegisterPens() {
    scene::RegisterComponent<VRDraw>("VRDraw");
    scene::RegisterTemplate(kPen3DTemplate, BuildPen3D);
}

}  // namespace atrium::drawing

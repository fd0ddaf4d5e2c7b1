#include "tools/drawing/pen/PenTemplates.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "tools/drawing/pen/VRDraw.h"
#include "world/objects/physics/PhysicsTemplate.h"

namespace atrium::drawing {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

namespace {

constexpr float kBodyLength = 0.14f, kBodyRadius = 0.009f, kTipLength = 0.025f;

}  // namespace

void BuildPen3D(scene::Node& root) {
    objects::BuildPhysicsObject(root);
    scene::Node& model = objects::AddBuiltInModel(root, "Pen3D");
    // The pen lies along its z axis, the tip forward.
    const Quat along = LookRotation(-kUp, kForward);
    theme::AddShape(model, "Body", shapes::Cylinder(kBodyRadius, kBodyLength, 0.003f), theme::Glossy(theme::kTeal), {},
                    along);
    theme::AddShape(model, "Nib", shapes::Cone(kBodyRadius, kTipLength), theme::Matte(theme::kInk),
                    {0, 0, kBodyLength / 2}, along);
    physics::AddCapsuleCollider(model.AddChild("Grip"), kBodyRadius, kBodyLength + kTipLength)
        .GetNode()
        .SetLocalRotation(along);

    // Its up points back into the pen, so that the surface ray goes out through the tip.
    scene::Node& tip = model.AddChild("Tip", {0, 0, kBodyLength / 2 + kTipLength}, LookRotation(-kUp, -kForward));
    scene::Node& eraserShape = tip.AddChild("Eraser");
    auto& eraser =
        theme::AddShape(eraserShape, "Look", shapes::Sphere(0.5f), theme::Translucent(theme::kAmber.WithAlpha(0.35f)));

    scene::Node& drawing = model.AddChild("VRDraw");
    drawing.Add<VRDraw>([&](VRDraw& pen) {
        pen.objectToTrackMovement = tip;
        pen.eraser = eraser;
        // Points a millimetre or two apart make a smooth line; the component's own default suits no pen.
        pen.minDistanceBeforeNewPoint = 0.002f;
    });
    drawing.SetActive(false);
}

void RegisterPens() {
    scene::RegisterComponent<VRDraw>("VRDraw");
    scene::RegisterTemplate(kPen3DTemplate, BuildPen3D);
}

}  // namespace atrium::drawing

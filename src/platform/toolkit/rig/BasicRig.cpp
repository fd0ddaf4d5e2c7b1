/*
 * Assembles a player's rig below a root node: a head with camera and listener, two hands with
 * their colliders and tools, and a teleporter on the root. The parts are left to find each other
 * at run time: a pointer looks for the beam on its own node and for the buttons on its parents,
 * and the teleporter hears of the pointers' choices through the registry. What is added to a hand,
 * and on which node, therefore matters.
 */
#include "platform/toolkit/rig/BasicRig.h"

#include "platform/audio/AudioListener.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Physics.h"
#include "platform/toolkit/desktop/DesktopControl.h"
#include "platform/toolkit/follow/VelocityMeter.h"
#include "platform/toolkit/grab/Grabber.h"
#include "platform/toolkit/grab/Toucher.h"
#include "platform/toolkit/grab/Wielder.h"
#include "platform/toolkit/point/Beams.h"
#include "platform/toolkit/point/CanvasPointer.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/xr/SimulatedHeadset.h"

namespace atrium::toolkit {
namespace {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

constexpr float kFingertipRadius = 0.008f;
constexpr float kPalmRadius = 0.04f;
constexpr Pose kStandingHead{kUp * xr::SimulatedHeadset::kEyeHeight};

}  // namespace

void BuildControllerModel(Node& model, Side side) {
    BuildControllerModel(model, side, theme::kPaper);
}

void BuildControllerModel(Node& model, Side side, Color shellColor) {
    auto shell = theme::Glossy(shellColor), dark = theme::Matte(theme::kCharcoal);
    // Mirrors the controls between the hands: the stick sits at x = -0.007 on the left model and
    // 0.007 on the right, the button at 0.008 and -0.008.
    float inwards = side == Side::Left ? 1 : -1;
    Quat along = Euler(90, 0, 0);
    theme::AddShape(model, "Handle", shapes::Capsule(0.016f, 0.1f), shell, {0, -0.032f, -0.018f}, Euler(52, 0, 0));
    theme::AddShape(model, "Crown", shapes::Cylinder(0.027f, 0.018f, 0.007f), shell, {0, 0, 0.016f});
    theme::AddShape(model, "Face", shapes::Cylinder(0.022f, 0.004f, 0.0015f), dark, {0, 0.008f, 0.016f});
    theme::AddShape(model, "Stick", shapes::Cylinder(0.0065f, 0.008f, 0.002f), theme::Matte(theme::kSteel),
                    {-0.007f * inwards, 0.014f, 0.023f});
    theme::AddShape(model, "Button", shapes::Cylinder(0.0045f, 0.004f, 0.001f), theme::Glossy(theme::kAmber),
                    {0.008f * inwards, 0.011f, 0.009f});
    theme::AddShape(model, "Stylus", shapes::Cone(0.007f, 0.05f, 0.003f), shell, {0, 0, 0.062f}, along);
    theme::AddShape(model, "Tip", shapes::Sphere(0.006f), theme::Glossy(theme::kBrightTeal), Controller::kFingertip);
}

namespace {

Node& BuildHead(Node& root) {
    Node& head = root.AddChild("Head", kStandingHead.position);
    head.tag = "MainCamera";
    head.Add<graphics::Camera>();
    head.Add<audio::AudioListener>();
    PlayerPart::Mark(head, PlayerPart::Kind::Head);
    return head;
}

// Both colliders are triggers, so they notice what they overlap without pushing it. The kinematic
// body on the hand lets them follow its pose rather than the physics.
void AddHandColliders(Node& hand) {
    physics::AddKinematicBody(hand);
    Node& palm = hand.AddChild("Palm");
    Node& fingertip = hand.AddChild("Fingertip", Controller::kFingertip);
    fingertip.tag = kFingertipTag;
    physics::AddSphereCollider(palm, kPalmRadius).SetTrigger();
    physics::AddSphereCollider(fingertip, kFingertipRadius).SetTrigger();
    for (Node* part : {&palm, &fingertip}) {
        // This layer is among a beam's `ignoredLayers` by default, so a hand does not block its
        // own ray or the other hand's.
        part->SetLayer(scene::layer::kIgnoreRaycast);
        PlayerPart::Mark(*part, PlayerPart::Kind::Collider);
    }
}

Node& BuildHand(Node& root, Side side, const RigOptions& options) {
    Node& hand = root.AddChild(side == Side::Left ? "LeftHand" : "RightHand");
    // The resting pose is relative to the head, while the hand is a child of the root, hence the
    // product with the standing head's pose.
    hand.SetLocalPose(kStandingHead * xr::SimulatedHeadset::RestingHand(side));
    PlayerPart::Mark(hand, PlayerPart::Kind::Hand);

    // Made even when no controller is shown, because the `Controller` below refers to it.
    Node& model = hand.AddChild("Model");
    if (options.showControllers) BuildControllerModel(model, side);
    hand.Add<Controller>([&](Controller& controller) {
        controller.side = side;
        controller.model = model;
    });
    AddHandColliders(hand);

    // An `addButtons` function replaces the default entirely. If it adds no `ControllerButtons`,
    // the pointer binds nothing and the canvas pointer does nothing. The cast to void gives both
    // branches of the conditional the same type.
    options.addButtons ? options.addButtons(hand, side) : void(hand.Add<ControllerButtons>());
    hand.Add<VelocityMeter>([](VelocityMeter& meter) { meter.ignoresParent = true; });
    hand.Add<Toucher>();
    // The attach body sits on a child node, apart from the hand's own body, and moves along with
    // the hand.
    hand.Add<Grabber>().attachBody = physics::AddKinematicBody(hand.AddChild("AttachPoint"));
    hand.Add<Wielder>();
    // A custom beam belongs on this same node, because the `Pointer` added next has no `beam` set
    // and looks for one there. Without it, the pointer can be active but selects nothing.
    options.addBeam ? options.addBeam(hand, side) : void(hand.Add<ArcBeam>());
    hand.Add<Pointer>();
    if (options.pointsAtCanvases) hand.Add<CanvasPointer>();
    return hand;
}

}  // namespace

void BuildRig(Node& root, const RigOptions& options) {
    PlayerPart::Mark(root, PlayerPart::Kind::PlayArea);
    // The head and hands are built inside the callback, so that the `Rig` gets its references to
    // them as they are made.
    root.Add<Rig>([&](Rig& rig) {
        rig.head = BuildHead(root);
        rig.leftHand = BuildHand(root, Side::Left, options);
        rig.rightHand = BuildHand(root, Side::Right, options);
    });
    // One teleporter serves both hands: their pointers register themselves as sources, and need no
    // reference to it.
    root.Add<Teleporter>();
    root.Add<DesktopControl>();
}

void BuildBasicRig(Node& root) {
    BuildRig(root, {.pointsAtCanvases = true});
}

}  // namespace atrium::toolkit

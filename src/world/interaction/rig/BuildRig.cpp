/*
 * Assembles the player's rig on one node. The toolkit builds the base with its head and hands,
 * calling back for each hand's gestures and teleport arc. The hands then get controller models,
 * help tags and an attach point, the head gets a trigger volume, and the root gets the components
 * that serve the whole rig. The toolkit's step has to come first, because everything after it
 * hangs on the nodes recorded in its `Rig`.
 */
#include "world/interaction/rig/BuildRig.h"

#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Physics.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "world/interaction/grab/GrabHelpers.h"
#include "world/interaction/input/VRTK_XRHandControllerEvents.h"
#include "world/interaction/locomotion/CameraYController.h"
#include "world/interaction/pointer/HandedInputSelector.h"
#include "world/interaction/rig/ControllerHelper.h"
#include "world/interaction/rig/ControllerManager.h"
#include "world/interaction/rig/RotatePlayArea.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/interaction/rig/XRRig.h"
#include "world/interaction/summon/SummonPlayers.h"
#include "world/interaction/teleport/PersonalSpace.h"
#include "world/interaction/teleport/TeleportHelpers.h"
#include "world/interaction/teleport/VRTK_Custom_BezierPointerRenderer.h"

namespace atrium::interaction {

namespace {

// Lets a tracked hand stand in for controller buttons by mapping gestures to the button aliases.
// Both hands get the same mapping, so the side that the callback receives is not needed.
void AddButtons(scene::Node& hand, xr::Side) {
    hand.Add<VRTK_XRHandControllerEvents>([](auto& buttons) {
        buttons.Map(xr::Gesture::Pinch(xr::Finger::Middle), toolkit::ButtonAlias::PrimaryPress);
        buttons.Map(xr::Gesture::Pinch(xr::Finger::Index), toolkit::ButtonAlias::StickPress);
        buttons.Map(xr::Gesture::Fist(), toolkit::ButtonAlias::GripPress);
    });
}

void AddArc(scene::Node& hand, xr::Side) {
    hand.Add<VRTK_Custom_BezierPointerRenderer>([](auto& arc) {
        // Adds to the layers already ignored instead of replacing them, so that the player's own
        // avatar does not stop the arc.
        arc.ignoredLayers |= scene::MaskOf(scene::layer::kLocalAvatar);
        arc.lineWidth = 0.015f;
    });
}

/// The four controllers that the supported headsets come with, of which the helper shows the one in use.
void AddControllerModels(scene::Node& hand, xr::Side side) {
    namespace theme = graphics::theme;
    // The hand must already have a node named "Model", since the result of the search is used
    // without a check.
    scene::Node& models = hand.Find("Model")->AddChild("Controllers");
    bool isLeft = side == xr::Side::Left;
    // Names carry the side, as in "Quest2Left". Each model starts hidden, so none shows until the
    // helper has chosen.
    auto add = [&](const char* name, Color shell) -> Ref<scene::Node> {
        scene::Node& model = models.AddChild(isLeft ? fmt::format("{}Left", name) : fmt::format("{}Right", name));
        toolkit::BuildControllerModel(model, side, shell);
        model.SetActive(false);
        return model;
    };
    // The four share one basic shape and differ in shell colour. Quest2 and Pico4 also get a ring
    // or an arc of their own.
    Ref<scene::Node> quest2 = add("Quest2", theme::kPaper);
    theme::AddShape(*quest2, "Ring", graphics::shapes::Torus(0.034f, 0.004f), theme::Glossy(theme::kPaper),
                    {0, 0.018f, 0.012f}, Euler(-20, 0, 0));
    Ref<scene::Node> touchPlus = add("TouchPlus", theme::kPaper);
    Ref<scene::Node> touchPro = add("TouchPro", theme::kCharcoal);
    Ref<scene::Node> pico4 = add("Pico4", theme::kPaper);
    theme::AddShape(*pico4, "Arc", graphics::shapes::Ring(0.03f, 0.036f, 200), theme::Glossy(theme::kSteel),
                    {0, 0.012f, 0.01f}, Euler(-70, 0, isLeft ? 90 : -90));
    // Each hand has its own helper, which receives only the four models of its side. The fields
    // for the other side are left unset.
    models.Add<ControllerHelper>([&](ControllerHelper& helper) {
        helper.hand = isLeft ? XRInput::Controller::LController : XRInput::Controller::RController;
        (isLeft ? helper.quest2ControllerLeft : helper.quest2ControllerRight) = quest2;
        (isLeft ? helper.touchPlusControllerLeft : helper.touchPlusControllerRight) = touchPlus;
        (isLeft ? helper.touchProControllerLeft : helper.touchProControllerRight) = touchPro;
        (isLeft ? helper.pico4ControllerLeft : helper.pico4ControllerRight) = pico4;
    });
}

/// Names by the controller's buttons, laid out for the right hand: the help mirrors them for the left one.
void AddHelp(scene::Node& hand, xr::Side side) {
    namespace theme = graphics::theme;
    scene::Node& help = hand.AddChild("Help");
    // Only the direction in which a card extends is chosen here. The tags' own positions keep a
    // positive x on both hands, for the help to mirror.
    float outwards = side == xr::Side::Left ? -1 : 1;
    auto tag = [&](const char* name, const char* text, Vec3 at) {
        constexpr Vec2 kSize{0.062f, 0.015f};
        scene::Node& node = help.AddChild(name, at, Euler(70, 0, 0));
        // Half a card's width to the side puts the card's inner edge on the tag's point: it spans
        // 0 to 0.062 on the right hand and -0.062 to 0 on the left. The label's box is 0.004
        // narrower, which leaves a margin of 0.002 at either end.
        Vec3 middle{outwards * kSize.x / 2, 0, 0};
        theme::AddCard(node, "Card", kSize, middle, theme::kCard);
        theme::AddLabel(node, "Text", text, middle, {.size = 0.0068f, .box = kSize - Vec2(0.004f, 0)});
    };
    // The lower face button is called X on a left controller and A on a right one.
    tag("Teleport", outwards < 0 ? "Hold X: teleport" : "Hold A: teleport", {0.036f, 0.012f, 0.01f});
    tag("Point", "Trigger: click", {0.036f, 0.004f, 0.07f});
    tag("Grab", "Grip: grab", {0.036f, -0.035f, -0.045f});
    help.Add<ControllerHelp>().isLeft = side == xr::Side::Left;
}

}  // namespace

void BuildRig(scene::Node& root) {
    // The toolkit's own controllers are turned off because `AddControllerModels` supplies the
    // models. The next line relies on this call having put a `Rig` on the root.
    toolkit::BuildRig(root, {.addButtons = AddButtons, .addBeam = AddArc, .showControllers = false});
    toolkit::Rig& rig = *root.Get<toolkit::Rig>();

    for (const Ref<scene::Node>& hand : {rig.leftHand, rig.rightHand}) {
        xr::Side side = hand == rig.leftHand ? xr::Side::Left : xr::Side::Right;
        AddControllerModels(*hand, side);
        AddHelp(*hand, side);
        hand->Add<VRTK_FixAttachPoint>();
    }

    // A small sphere that follows the head, so that trigger volumes in the world can notice the
    // player by its tag. It is a trigger and therefore pushes nothing, its kinematic body is moved
    // by the node and not by forces, and its layer keeps it out of the way of raycasts.
    scene::Node& trigger = rig.head->AddChild("HeadTrigger");
    trigger.tag = "HMD_Trigger";
    trigger.SetLayer(scene::layer::kIgnoreRaycast);
    toolkit::PlayerPart::Mark(trigger, toolkit::PlayerPart::Kind::Collider);
    physics::AddKinematicBody(trigger);
    physics::AddSphereCollider(trigger, 0.1f).SetTrigger();

    // Records the head and hands on the root, so that other code can reach them without searching
    // the tree.
    root.Add<XRRig>([&](XRRig& record) {
        record.cameraTransform = rig.head;
        record.leftHandTransform = rig.leftHand;
        record.rightHandTransform = rig.rightHand;
    });
    // These sit on the root, one of each per rig, unlike the helpers above, which exist once per
    // hand.
    root.Add<XRInputManager>();
    root.Add<ToggleControllerOnGrab>();
    root.Add<ControllerManager>();
    root.Add<SeatedManager>();
    root.Add<RotatePlayArea>();
    root.Add<PersonalSpace>();
    root.Add<CameraYController>();
    root.Add<CameraWalkController>();
    root.Add<VRTK_TeleportFixPhysics>();
    root.Add<VRTK_TeleportButton>();
    AddPointerRay(root);
    // Summoning is given the right hand alone, while the pointer ray is set up from the root.
    AddSummoning(root, *rig.rightHand);
}

}  // namespace atrium::interaction

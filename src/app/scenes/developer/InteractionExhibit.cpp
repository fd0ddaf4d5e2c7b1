/*
 * Builds the exhibits for pointing, holding and small interaction parts, along with the
 * destination points on the floor. Each exhibit puts up a panel and passes it, or the stand
 * itself, to helpers that add one demonstration each. The helpers mostly connect components
 * through events: a button, gaze or key raises one, and a small handler changes a cube, a lamp, a
 * text or a hand. Handlers outlive the helper that made them, so they hold component pointers,
 * Refs or references to components, not the helper's own values. The lift toggle and the slider
 * carry relay views, through which their state is shared.
 */
#include "app/scenes/developer/InteractionExhibit.h"

#include "app/lobby/states/Matchers.h"
#include "app/scenes/developer/Exhibit.h"
#include "foundation/model/user/UserRole.h"
#include "people/avatar/gaze/GazeManager.h"
#include "platform/graphics/Shader.h"
#include "platform/physics/Body.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/controls/Controls.h"
#include "world/interaction/actions/ButtonEvent.h"
#include "world/interaction/actions/OnButton.h"
#include "world/interaction/actions/TransformAction.h"
#include "world/interaction/actions/Watchers.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedButtonPhoton.h"
#include "world/interaction/buttons/NetworkedControllable.h"
#include "world/interaction/buttons/UserRoleToggle.h"
#include "world/interaction/grab/GrabAttach.h"
#include "world/interaction/grab/GrabHelpers.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/grab/TouchableObject.h"
#include "world/interaction/input/ActionSchemeSwitcher.h"
#include "world/interaction/locomotion/ScreenshotCapture.h"
#include "world/interaction/poses/PoseHand.h"
#include "world/interaction/proximity/Proximity.h"
#include "world/interaction/rig/FollowDevice.h"
#include "world/interaction/teleport/DestinationPoint.h"
#include "world/interaction/walker/AvatarWalkerController.h"
#include "world/interaction/walker/ScreenInput.h"
#include "world/room/sync/PhotonSyncFloatObservable.h"
#include "world/room/tools/ToolInstance.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/menu/RemoteMenuLink.h"

namespace atrium::scenes {

using namespace interaction;
using scene::Node;
namespace theme = graphics::theme;

namespace {

// Ids of the two views that are made in code. As constants they come out the same in every running
// copy of the app, and they must differ from each other.
constexpr int kLiftView = 920, kSliderView = 921;
constexpr Vec2 kButtonSize{0.24f, 0.08f};

// The toggle carries the view and the network component, and the cube carries neither: it moves in
// answer to the toggle's two events.
void AddSharedLift(Node& panel, Node& cube) {
    auto& lift = cube.Add<TransformAction>();
    lift.destinationPosition = kUp * 0.14f;

    Toggle& toggle = AddToggle(panel, "Lift", {.label = "Lift for all", .size = kButtonSize}, {-0.24f, -0.17f, 0});
    auto& view = toggle.GetNode().Add<relay::View>();
    view.sceneId = kLiftView;
    view.ownership = relay::Ownership::TakeOver;
    toggle.GetNode().Add<NetworkedButtonPhoton>();
    toggle.OnToggleOn.Add({&lift, [&lift] { lift.DoTransform(true); }});
    toggle.OnToggleOff.Add({&lift, [&lift] { lift.DoTransform(false); }});
}

// A second TransformAction on the same cube. Moving is switched off and scaling on, so it leaves
// the cube's position to the lift, and both can run at once.
void AddGrowthOnGaze(Node& cube) {
    auto& grow = cube.Add<TransformAction>();
    grow.doMove = false;
    grow.doScale = true;
    grow.destinationScale = Vec3(0.3f);

    auto& gaze = cube.Add<ObjectGazeDetect>();
    gaze.useFacingAngle = false;
    gaze.onStartGaze.Add({&grow, [&grow] { grow.DoTransform(true); }});
    gaze.onStopGaze.Add({&grow, [&grow] { grow.DoTransform(false); }});
}

void AddTurning(Node& panel, Node& cube) {
    // One action serves both the button and the long press. It reads the cube's rotation when it
    // runs, not when it is made, so finished turns add up: 45, 90, 135 degrees, and a full circle
    // after eight.
    Action<> turn{&cube, [&cube] { scene::TweenLocalRotation(cube, Euler(0, 45, 0) * cube.LocalRotation(), 0.3f); }};
    AddButton(panel, "Turn", {.label = "Turn", .size = kButtonSize}, {0.02f, -0.17f, 0}).OnClick.Add(turn);

    auto& longPress = cube.Add<ButtonEvent>();
    longPress.button = toolkit::ButtonAlias::SecondaryPress;
    // The event waits until the press has lasted as long as EventThreshold, so a brief tap of the
    // button does not turn the cube.
    longPress.triggerType = ButtonEvent::TriggerType::AfterTime;
    longPress.EventThreshold = 1;
    longPress.OnEvent.Add(turn);
}

/// Held by its handle, it follows the hand with no lag; its colliders are tools while it is held.
void AddTorch(Node& stand) {
    Node& plinth =
        theme::AddBlock(stand, "Plinth", {0.3f, 0.9f, 0.3f}, theme::Wood(), {0.75f, 0.45f, -0.25f}).GetNode();
    physics::AddBoxCollider(plinth, {0.3f, 0.9f, 0.3f});
    // The plinth's top is at 0.9 m. The torch lies on its side with its middle at 0.93 m and a
    // collider radius of 0.025 m, so it starts 5 mm clear of the plinth and settles under gravity,
    // not starting inside it.
    Node& torch = stand.AddChild("Torch", {0.75f, 0.93f, -0.25f}, Euler(0, 0, 90));
    theme::AddShape(torch, "Barrel", graphics::shapes::Cylinder(0.02f, 0.18f, 0.004f), theme::Matte(theme::kCharcoal),
                    {}, Euler(0, 0, 0));
    theme::AddShape(torch, "Lens", graphics::shapes::Cylinder(0.027f, 0.03f, 0.004f), theme::Glossy(theme::kAmber),
                    {0, 0.1f, 0});
    // One capsule stands in for barrel and lens together, which keeps a single simple shape on the
    // moving body.
    physics::AddCapsuleCollider(torch, 0.025f, 0.2f);
    torch.Add<physics::Body>().useGravity = true;
    torch.Add<toolkit::Interactable>();
    torch.Add<VRTK_FollowObjectGrabAttach>();
    torch.Add<GrabLayerSwitcher>().grabLayerMask = scene::MaskOf(scene::layer::kTool);
    torch.Add<VRTK_ConfigureInteractable>().isUsable = true;
    Node& handle = torch.AddChild("Handle", {0, -0.04f, 0}, Euler(-90, 0, 0));
    // Both hands get the same anchor, so the torch sits alike in the left and the right. The
    // handle is 4 cm from the middle, on the side away from the lens.
    handle.Add<VRTK_AnchorHandler>(
        [&](VRTK_AnchorHandler& anchors) { anchors.anchorLeft = anchors.anchorRight = handle; });
    handle.Add<VRTK_OvrGrabPose>().overrideGrabPose = scene::LoadResource<HandPoseDefinition>("Hands/DefaultGrabPose");
    // Worth a look from the start, and again whenever it is held.
    torch.Add<avatar::GrabbableGazeTarget>();
}

/// Two eyes peeking over the card, which look where the visitor's own avatar looks.
void AddGazeEyes(Node& panel) {
    // The app's own manager stands before any hall, and this one then leaves; a hall opened alone brings it.
    panel.Add<avatar::GazeManager>();
    // Two eyes 9 cm apart. Their centres are at 0.29 and their radius is 0.032, so they end at
    // 0.258, just above the card's upper edge at 0.25.
    for (const float x : {-0.045f, 0.045f}) {
        Node& eye = panel.AddChild("Eye", {x, 0.29f, 0});
        theme::AddShape(eye, "Ball", graphics::shapes::Sphere(0.032f), theme::Glossy(theme::kPaper));
        // Iris and pupil are smaller spheres pushed forward until they stand out of the one
        // before. The ball ends at 0.032, the iris at 0.022 + 0.016 = 0.038 and the pupil at 0.034
        // + 0.008 = 0.042. A change to one radius or offset can bury a layer.
        theme::AddShape(eye, "Iris", graphics::shapes::Sphere(0.016f), theme::Glossy(theme::kTeal), {0, 0, 0.022f});
        theme::AddShape(eye, "Pupil", graphics::shapes::Sphere(0.008f), theme::Glossy(theme::kInk), {0, 0, 0.034f});
        // The controller turns the whole eye node, so ball, iris and pupil move as one.
        eye.Add<avatar::AvatarEyeController>().eyeTransform = eye;
    }
    // A spot a little before them, the least of what there is to look at: with nothing better in view the gaze rests
    // there, and the eyes look out at the visitor.
    panel.AddChild("GazeSpot", {0, 0.29f, -0.25f}).Add<avatar::GazeTarget>().type = avatar::GazeTargetType::Environment;
}

void AddPoseHand(Node& panel, Node& stand) {
    Node& plinth =
        theme::AddBlock(stand, "Plinth", {0.3f, 0.9f, 0.3f}, theme::Wood(), {-0.75f, 0.45f, -0.25f}).GetNode();
    physics::AddBoxCollider(plinth, {0.3f, 0.9f, 0.3f});
    Node& hand = scene::Instantiate(scene::FindTemplate("Hands/PoseHand"), {stand});
    hand.SetLocalPose({{-0.72f, 1.02f, -0.3f}, Euler(0, -70, 0)});
    hand.SetLocalScale(Vec3(1.6f));
    // The result of Get is dereferenced without a test, so the template has to carry a
    // HandPoseCreator.
    HandPoseCreator* creator = &*hand.Get<HandPoseCreator>();
    // Captured before a button can load another pose, because this is what Reset goes back to.
    creator->CaptureBindPose();
    // Makes a handler for one pose. The pose is copied into the handler, so Open and Grip keep
    // their own values while sharing one creator.
    auto load = [creator](HandPoseCreator::PoseEnum pose) {
        return [creator, pose] {
            // The pose is chosen first, since LoadAllFingers takes no argument and works from the
            // creator's own state.
            creator->pose = pose;
            creator->LoadAllFingers();
        };
    };
    // The buttons stand 0.21 m apart and are 0.19 m wide, which leaves gaps of 2 cm. The fourth
    // place in this row, at x = 0.315, is taken by the Photo button of BuildHandsExhibit.
    AddExhibitButton(panel, "Open", "arrow-expand", {-0.315f, -0.185f})
        .OnTouched.Add({creator, load(HandPoseCreator::PoseEnum::Proximity)});
    AddExhibitButton(panel, "Grip", "hand-pointing-right", {-0.105f, -0.185f}, theme::kTeal)
        .OnTouched.Add({creator, load(HandPoseCreator::PoseEnum::Press)});
    AddExhibitButton(panel, "Reset", "refresh", {0.105f, -0.185f}).OnTouched.Add({creator, [creator] {
                                                                                      creator->ResetToBindPose();
                                                                                  }});
}

/// What the flat screen's inputs and the hands' schemes are set up with.
void AddInputSettings(Node& stand) {
    Node& settings = stand.AddChild("InputSettings");
    settings.Add<ScreenInputManager>();
    settings.Add<TouchClickInputManager>();
    settings.Add<TouchClickTeleport>();
    auto actions = scene::LoadResource<InputActionAsset>("Input/XRInputActions");
    // Left and right get separate hand-tracking actions, so the switcher can tell the two sides
    // apart.
    settings.Add<ActionSchemeSwitcher>([&](ActionSchemeSwitcher& switcher) {
        switcher.inputActionReference = actions;
        switcher.switchTriggerLeft = MakeHandTrackedAction(xr::Side::Left);
        switcher.switchTriggerRight = MakeHandTrackedAction(xr::Side::Right);
    });
}

// The group holds pointers to the toggles, which live on the same panel. They stand at x = -0.3,
// -0.15 and 0; at 0.13 m wide they leave gaps of 2 cm and end well short of the host card, which
// begins at 0.17.
void AddRadioButtons(Node& panel) {
    auto& group = panel.Add<RadioGroup>();
    float x = -0.3f;
    for (const char* name : {"Small", "Medium", "Large"}) {
        group.buttons.push_back(&AddToggle(panel, name, {.label = name, .size = {0.13f, 0.06f}}, {x, 0.07f, 0}));
        x += 0.15f;
    }
}

/// Its card shows only to hosts, administrators and owners.
void AddHostCard(Node& panel) {
    // Lifted from the panel's own card towards the visitor, so that the two surfaces do not lie in
    // one plane.
    Node& card = panel.AddChild("Host card", {0.27f, 0.07f, -theme::kLift});
    theme::AddCard(card, "Card", {0.2f, 0.06f}, {}, theme::kTeal);
    theme::AddLabel(card, "Label", "Hosts only", {}, {.size = 0.022f});
    using model::UserRoleEnum;
    // The toggle sits on the panel and not on the card it controls. Switching the card off
    // therefore leaves the toggle itself active, and able to show the card again.
    panel.Add<UserRoleToggle>([&](UserRoleToggle& toggle) {
        // Roles are combined as bits, through int. To let another role in, add its bit here, and
        // in AddMasterHostCard if that card is to follow.
        toggle.selectedRoles =
            UserRoleEnum(int(UserRoleEnum::host) | int(UserRoleEnum::admin) | int(UserRoleEnum::owner));
        toggle.stage = UserRoleToggle::StageEnum::Start;
        // The handlers need something that lasts: the Ref is copied into both of them, while the
        // local names end with this function.
        Ref<Node> shown = card;
        toggle.onEnable.Add({&toggle, [shown] { shown->SetActive(true); }});
        toggle.onDisable.Add({&toggle, [shown] { shown->SetActive(false); }});
    });
}

/// Its card shows to a host who is also the room's master client: the conditions of one handler must all hold.
void AddMasterHostCard(Node& panel) {
    // The conditions have a node of their own, and the card is its child. The handler switches the
    // child, so the conditions stay active while the card is hidden.
    Node& conditions = panel.AddChild("Master host", {0.27f, -0.03f, -theme::kLift});
    Node& card = conditions.AddChild("Card");
    theme::AddCard(card, "Card", {0.2f, 0.06f}, {}, theme::kAmber);
    theme::AddLabel(card, "Label", "Master host", {}, {.size = 0.022f, .color = theme::kInk});
    // The handler comes first: each condition looks for it when it is enabled.
    conditions.Add<lobby::GenericStateHandler>().objectToggleList = {card};
    using model::UserRoleEnum;
    // The same three roles as on the host card, so an administrator or owner passes this condition
    // too. An administrator who is not the master client sees the host card but not this one.
    conditions.Add<lobby::UserRoleState>().role =
        UserRoleEnum(int(UserRoleEnum::host) | int(UserRoleEnum::admin) | int(UserRoleEnum::owner));
    conditions.Add<lobby::PhotonClientState>().isMasterClient = true;
}

/// One line that says what the user last did.
void AddWatchers(Node& panel) {
    // The three watchers share this one line, so a later event overwrites what an earlier one
    // wrote.
    graphics::TextRenderer& line =
        AddExhibitText(panel, "Watch", "Sit down, hold A and B, or press H.", {0.7f, 0.05f}, {0, -0.03f}, 0.024f);
    Ref<graphics::TextRenderer> shown = line;
    // Takes the text by value and moves it into the label. Each handler keeps its own copy of this
    // function, and with it the Ref to the label.
    auto say = [shown](std::string text) { shown->text = std::move(text); };
    panel.Add<SeatedAction>().onSeatedChanged.Add(
        {&line, [say](bool seated) { say(seated ? "Seated." : "Standing."); }});
    panel.Add<OculusHotkey>([&](OculusHotkey& hotkey) {
        hotkey.buttons = {XRInput::Button::One, XRInput::Button::Two};
        // The 3 s are part of the text alone. No holding time is set here, so a change to the
        // hotkey's own time has to be repeated in these words.
        hotkey.OnPressed.Add({&line, [say](bool on) { say(on ? "A and B held for 3 s." : "Let go of A and B."); }});
    });
    panel.Add<OnButton>([&](OnButton& onButton) {
        onButton.invokeByButton = true;
        onButton.invokeButton = xr::Key::H;
        onButton.jobList.Add({&line, [say] { say("H pressed."); }});
    });
}

/// It lights while the trigger is held on it, and says when a hand touches or holds it.
void AddLamp(Node& stand) {
    // The bulb's centre is at 1.05 m and its radius is 0.05 m, so it hovers 10 cm above the
    // plinth's top at 0.9 m.
    Node& lamp = stand.AddChild("Lamp", {0.75f, 1.05f, -0.25f});
    auto& bulb = theme::AddShape(lamp, "Bulb", graphics::shapes::Sphere(0.05f), theme::Glossy(theme::kSteel));
    // The same radius as the bulb, so what can be pointed at or touched is exactly what is seen.
    physics::AddSphereCollider(lamp, 0.05f);
    auto& pointer = lamp.Add<TriggerPointer>();
    pointer.isGrabbable = false;
    Ref<graphics::MeshRenderer> shown = bulb;
    pointer.onUsing.Add({&pointer, [shown] { shown->SetColor(theme::kAmber); }});
    // Returns to the steel colour that the bulb was made with; the two must match for the lamp to
    // look unlit again.
    pointer.onStopUsing.Add({&pointer, [shown] { shown->SetColor(theme::kSteel); }});
    lamp.Add<VRTK_TouchableObject>();
    lamp.Add<VRTK_GrabbableObject>();
    Node& plinth =
        theme::AddBlock(stand, "Plinth", {0.3f, 0.9f, 0.3f}, theme::Wood(), {0.75f, 0.45f, -0.25f}).GetNode();
    physics::AddBoxCollider(plinth, {0.3f, 0.9f, 0.3f});
}

/// Everyone's copy follows the knob.
void AddSharedSlider(Node& panel) {
    // The rail's node is its left end, not its middle. The bar is 0.4 m long and shifted by 0.2 m,
    // so it spans 0 to 0.4 here and -0.2 to 0.2 on the panel.
    Node& rail = panel.AddChild("Shared slider", {-0.2f, -0.13f, -0.01f});
    theme::AddBlock(rail, "Rail", {0.4f, 0.008f, 0.008f}, theme::Matte(theme::kSteel), {0.2f, 0, 0});
    auto& view = rail.Add<relay::View>();
    view.sceneId = kSliderView;
    rail.Add<room::PhotonSyncFloatObservable>();
    // The view and both sync components stay on the rail, which stands still, while the knob below
    // it does the moving.
    rail.Add<NetworkedControllable>();
    Node& knob = rail.AddChild("Knob");
    theme::AddBlock(knob, "Cap", {0.03f, 0.04f, 0.03f}, theme::Glossy(theme::kAmber));
    physics::AddSphereCollider(knob, 0.025f);
    knob.Add<toolkit::LinearControl>([](toolkit::LinearControl& control) {
        control.axis = kRight;
        // Equal to the bar's length, so the knob stops at its right end. Change the two together.
        control.maximum = 0.4f;
    });
}

/// A walker for the flat screen, to be driven by the keys and mouse once it is switched on, or by two joysticks on a
/// touch screen.
void AddWalker(Node& panel, Node& stand) {
    Node& walker = stand.AddChild("Walker", {-0.75f, 0.05f, -0.8f});
    theme::AddShape(walker, "Body", graphics::shapes::Capsule(0.15f, 0.9f), theme::Glossy(theme::kTeal), kUp * 0.45f);
    // The mover is as tall as the visible capsule, and its thickness of 0.3 is twice the capsule's
    // radius of 0.15.
    auto& mover = walker.Add<physics::CharacterMover>();
    mover.height = 0.9f;
    mover.thickness = 0.3f;
    auto& move = walker.AddChild("Move").Add<VirtualJoystick>();
    auto& look = walker.AddChild("Look").Add<VirtualJoystick>();
    // Mirrors the look stick to the other side of the screen: with the move stick at 0.2, it lands
    // at 0.8.
    look.positionX = 1 - move.positionX;
    auto& steps = walker.Add<AvatarCharacterInput>();
    auto& turns = walker.Add<AvatarCameraInput>();
    steps.joystickMove = move;
    turns.joystickLook = look;
    // What the Walk button switches. The joysticks are left out on purpose of this list, so
    // pressing Walk does not bring them up on a screen that is driven by keys.
    std::vector<Ref<scene::Component>> parts{&mover, &steps, &turns, &walker.Add<AvatarWalkerController>()};
    // All parts must start in the same state, because Walk flips each one by itself: had one begun
    // enabled, it would be off whenever the others are on.
    for (const auto& part : parts) part->SetEnabled(false);
    for (auto* stick : {&move, &look}) stick->SetEnabled(false);
    AddExhibitButton(panel, "Walk", "walk", {0.315f, -0.185f}, theme::kTeal)
        .OnTouched.Add({&walker, [parts] {
                            for (const auto& part : parts) part->SetEnabled(!part->IsEnabled());
                        }});
    AddExhibitButton(panel, "Touch", "swap-horizontal", {0.105f, -0.185f})
        .OnTouched.Add({&walker, [&steps, &turns] {
                            using Move = AvatarCharacterInput::InputTypeEnum;
                            using Look = AvatarCameraInput::InputTypeEnum;
                            // Decided once, from the steps alone, and then applied to both inputs,
                            // so that they cannot drift apart. From Keyboard the first press sets
                            // both to Thumbstick, and the next sets both back.
                            bool toTouch = steps.InputType() == Move::Keyboard;
                            steps.SetInputType(toTouch ? Move::Thumbstick : Move::Keyboard);
                            turns.SetInputType(toTouch ? Look::Thumbstick : Look::Keyboard);
                        }});
}

/// A dot that sits on the right controller, and the hands as points that surfaces may glow near.
void AddTrackedPoints(Node& stand) {
    // The node itself sits on the controller, and the visible sphere 5 cm above it. Distances for
    // the glow are measured from the node.
    Node& dot = stand.AddChild("Right controller");
    theme::AddShape(dot, "Dot", graphics::shapes::Sphere(0.012f), theme::Glossy(theme::kBrightTeal), {0, 0.05f, 0});
    dot.Add<FollowDevice>().Device = FollowDevice::Devices::RightController;
    Node& points = stand.AddChild("Proximity");
    points.Add<ProximityTracker>();
    dot.Add<ProximityPoint>().pointIndex = 0;

    // A pane that glows teal where the right controller comes near it.
    constexpr const char* kGlowShader = "Developer/Proximity";
    // Registered before the material below is created, which asks for the shader by this name. The
    // brightness falls off evenly with distance: at a range of 0.4 m, a point 0.1 m away gives
    // 0.75, one at 0.2 m gives 0.5, and from 0.4 m on the clamp gives 0. The range is a divisor,
    // so it must not be zero.
    graphics::RegisterShader({.name = kGlowShader,
                              .properties = {{"_OtherObjectPosition", Vec4()}, {"_DetectionRange", 1.f}},
                              .surface = "void Shade(inout Surface s) {\n"
                                         "    float near = 1.0 - distance(vWorldPosition, _OtherObjectPosition.xyz) "
                                         "/ _DetectionRange;\n"
                                         "    s.emission += vec3(0.05, 0.45, 0.45) * clamp(near, 0.0, 1.0);\n"
                                         "}"});
    auto glow = graphics::Material::Create(kGlowShader, theme::kPaper);
    Node& pane =
        theme::AddShape(stand, "Pane", graphics::shapes::RoundedRect({0.5f, 0.3f}, 0.03f), glow, {0, 1.75f, 0.02f})
            .GetNode();
    theme::AddLabel(pane, "Hint", "Glows where your right hand comes near", {0, 0, -0.002f},
                    {.size = 0.022f, .color = theme::kInk, .box = {0.42f, 0.2f}});
    // Feeds the shader's two properties. It is given the very material that the pane is drawn
    // with; another one made from the same shader would leave the pane dark.
    points.Add<UpdateMaterialPosition>([&](UpdateMaterialPosition& update) {
        update.material = glow;
        update.otherObject = dot;
        update.detectionRange = 0.4f;
    });
}

}  // namespace

// What belongs to the card is placed from the panel's middle, 1.35 m up. The lamp, the walker and
// the tracked points go on the stand, where heights count from the floor.
void BuildPartsExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Small parts", {0.9f, 0.5f});
    AddRadioButtons(panel);
    AddHostCard(panel);
    AddMasterHostCard(panel);
    AddWatchers(panel);
    AddSharedSlider(panel);
    AddLamp(stand);
    AddWalker(panel, stand);
    AddTrackedPoints(stand);
}

void BuildHandsExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Hold and pose", {0.9f, 0.5f});
    AddExhibitText(panel, "Help",
                   "The torch follows your hand by its handle, and the eyes follow your gaze to it. The hand curls "
                   "its fingers as a controller's grip would. The camera saves what you see.",
                   {0.72f, 0.2f}, {0, 0.06f});
    AddTorch(stand);
    AddGazeEyes(panel);
    AddPoseHand(panel, stand);
    auto& camera = panel.Add<ScreenshotCapture>();
    // Fills the place that AddPoseHand leaves free at the right end of the button row.
    AddExhibitButton(panel, "Photo", "camera", {0.315f, -0.185f}, theme::kAmber)
        .OnTouched.Add({&camera, [&camera] { camera.TakeScreenshot(false); }});
    AddInputSettings(stand);
}

/// A lantern on a plinth whose menu the controller opens from afar, half as large again as beside the lantern.
void AddLinkedMenu(Node& stand) {
    Node& plinth =
        theme::AddBlock(stand, "Plinth", {0.3f, 0.9f, 0.3f}, theme::Wood(), {0.75f, 0.45f, -0.25f}).GetNode();
    physics::AddBoxCollider(plinth, {0.3f, 0.9f, 0.3f});
    // The lantern's centre is 0.96 m up and its radius 0.06 m, so it rests exactly on the plinth's
    // top at 0.9 m.
    Node& lantern = stand.AddChild("Lantern", {0.75f, 0.96f, -0.25f});
    lantern.Add<room::ToolInstance>();
    auto& glass = theme::AddShape(lantern, "Glass", graphics::shapes::Sphere(0.06f), theme::Glossy(theme::kSteel));
    physics::AddSphereCollider(lantern, 0.06f);
    widgets::MenuView& menu = widgets::AddMenu(lantern, "Menu", {-0.06f, 0.16f, 0}, 0.06f);
    menu.isRemoteMenu = true;
    Ref<graphics::MeshRenderer> shown = glass;
    // Light and Dark each set a fixed colour and do not flip the current one, so pressing the same
    // button twice changes nothing more.
    widgets::AddMenuButton(menu, "Light", {.icon = "lightbulb", .caption = "Light", .color = theme::kAmber},
                           {&menu, [shown] { shown->SetColor(theme::kAmber); }});
    widgets::AddMenuButton(menu, "Dark", {.icon = "lightbulb-outline", .caption = "Dark"},
                           {&menu, [shown] { shown->SetColor(theme::kSteel); }});
    // The link is given the menu built above, so the menu has to exist first.
    lantern.Add<widgets::RemoteMenuLink>([&](widgets::RemoteMenuLink& link) {
        link.remoteMenu = menu;
        link.remoteScaleFactor = 1.5f;
    });
}

// The hall looks this stand up to place the destination points in front of it.
void BuildPointingExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Poke, or point and click", {0.8f, 0.5f});
    AddExhibitText(panel, "Help",
                   "The cube grows while you look at it, and turns when you hold B or Y. The rings on the floor catch "
                   "the teleport arc.",
                   {0.48f, 0.2f}, {-0.12f, 0.02f});
    // The cube spans z = -0.12 to -0.04, clear of the card on the visitor's side, so it can turn
    // without cutting into the card.
    Node& cube =
        theme::AddBlock(panel, "Cube", Vec3(0.08f), theme::Glossy(theme::kAmber), {0.27f, -0.12f, -0.08f}).GetNode();
    // Three helpers work on one cube without getting in each other's way: the lift changes its
    // position, the gaze its scale, and the turning its rotation. A further effect on one of these
    // would have to share it.
    AddSharedLift(panel, cube);
    AddGrowthOnGaze(cube);
    AddTurning(panel, cube);
    AddLinkedMenu(stand);
}

// Two points 1 m apart, on either side of the given node. The first keeps the default for
// disableOnVisited, and the second switches it off, so that it stays available after a visit.
void BuildDestinationPoints(Node& root) {
    AddDestinationPoint(root, "Once", {-0.5f, 0, 0});
    AddDestinationPoint(root, "Always", {0.5f, 0, 0}).disableOnVisited = false;
}

}  // namespace atrium::scenes

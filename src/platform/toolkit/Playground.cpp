/*
 * Builds a scene for trying out the toolkit by hand, from the small things on a bench to the
 * furniture around it. Each helper hangs nodes under the parent it is given, adds their looks and
 * colliders, and then the components that answer to hands. The bench node lies at the height of
 * the table top, so the bench helpers measure heights from there and most of their things share
 * one row at z = -0.18. The slider comes before the marble, which needs the slider's knob to
 * follow.
 */
#include "platform/toolkit/Playground.h"

#include "platform/graphics/theme/Furniture.h"
#include "platform/physics/Physics.h"
#include "platform/toolkit/controls/Controls.h"
#include "platform/toolkit/follow/Followers.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "platform/toolkit/point/TeleportSpot.h"
#include "platform/toolkit/rig/BasicRig.h"

namespace atrium::toolkit {
namespace {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

// x and z are the size of the top, and y is its height above the floor.
constexpr Vec3 kBench{2.2f, 0.9f, 0.8f};
constexpr float kCubeSide = 0.11f;

/// A button that switches a lamp.
class LampSwitch : public scene::Component, public physics::ITriggerListener {
public:
    // Has to be set before a fingertip can reach the button, since the handler uses it unchecked.
    Ref<graphics::Renderer> lamp;

private:
    void OnTriggerEnter(physics::Collider& other) override {
        // Other colliders, such as a cube pushed against the button, must not switch the lamp. The
        // switch happens on entering, so a finger that stays inside does not switch it again.
        if (other.GetNode().tag != kFingertipTag) return;
        _isOn = !_isOn;
        lamp->SetMaterial(_isOn ? theme::Flat(theme::kAmber) : theme::Glossy(theme::kStone));
    }

    bool _isOn = false;
};

void AddCaption(Node& bench, const char* text, float x) {
    // Just in front of the bench's near edge and below its top: with a depth of 0.8, z comes to
    // -0.412.
    Vec3 position{x, -0.03f, -kBench.z / 2 - 0.012f};
    theme::AddCard(bench, "Card", {0.2f, 0.05f}, position);
    theme::AddLabel(bench, "Caption", text, position, {.size = theme::kTitleSize * 0.85f});
}

// The kind of hold is what the cubes are there to compare, so it is the template's parameter. The
// node is returned so that the caller can add what the second hand does.
template <class HoldType>
Node& AddCube(Node& bench, const char* name, float x, Color color) {
    AddCaption(bench, name, x);
    // Half a side up, the cube's underside rests on the bench top.
    Node& cube = bench.AddChild(name, {x, kCubeSide / 2, -0.18f});
    theme::AddBlock(cube, "Look", Vec3(kCubeSide), theme::Glossy(color));
    physics::AddBoxCollider(cube, Vec3(kCubeSide));
    // Physics moves the body in steps of its own, and interpolation smooths what is drawn between
    // them.
    cube.Add<physics::Body>().interpolation = physics::Interpolation::Interpolate;
    cube.Add<Interactable>();
    cube.Add<HoldType>();
    return cube;
}

void AddCubes(Node& bench) {
    // The cubes stand 0.24 apart, and the torch continues the row at 0.06. With a side of 0.11
    // that leaves 0.13 between two cubes for the fingers.
    AddCube<ChildHold>(bench, "Carry", -0.9f, theme::kTeal).Add<SwapHands>();
    AddCube<JointHold>(bench, "Joint", -0.66f, theme::kAmber).Add<SwapHands>();
    AddCube<TrackingHold>(bench, "Track", -0.42f, theme::kClay).Add<SwapHands>();
    AddCube<ChildHold>(bench, "Stretch", -0.18f, theme::kLeaf).Add<TwoHandScale>().upperLimit = 4;
}

/// It stays in the hand until the next press, and lights up while it is used.
void AddTorch(Node& bench) {
    AddCaption(bench, "Torch", 0.06f);
    Node& torch = bench.AddChild("Torch", {0.06f, 0.03f, -0.18f});
    // Lays the shapes, which are built along y, down along z. The parts then meet end to end: the
    // barrel from -0.08 to 0.08, the head to 0.12 and the beam from there to 0.62.
    Quat along = Euler(90, 0, 0);
    theme::AddShape(torch, "Barrel", shapes::Cylinder(0.018f, 0.16f, 0.004f), theme::Matte(theme::kCharcoal), {},
                    along);
    theme::AddShape(torch, "Head", shapes::Cone(0.018f, 0.04f, 0.03f), theme::Metal(), {0, 0, 0.1f}, along);
    Ref<Node> light = theme::AddShape(torch, "Light", shapes::Cone(0.028f, 0.5f, 0.11f),
                                      theme::Translucent(theme::kAmber.WithAlpha(0.35f)), {0, 0, 0.37f}, along)
                          .GetNode();
    light->SetActive(false);
    // Spans z from -0.08 to 0.12, the barrel and the head. The beam is left out, so it cannot bump
    // into things.
    physics::AddBoxCollider(torch, {0.06f, 0.06f, 0.2f}, {0, 0, 0.02f});
    torch.Add<physics::Body>();

    auto& hold = torch.Add<ChildHold>();
    hold.precisionGrab = false;
    hold.rightHandle = torch.AddChild("Handle", {0, -0.02f, -0.05f});
    auto& thing = torch.Add<Interactable>();
    thing.holdToGrab = false;
    thing.isUsable = thing.useOnlyWhenGrabbed = true;
    thing.useCaption = "Light";
    thing.OnUsed.Add(light, [light] { light->SetActive(true); });
    thing.OnUnused.Add(light, [light] { light->SetActive(false); });
}

void AddSwitch(Node& bench) {
    Node& stand = bench.AddChild("Switch", {0, 0.3f, 0.3f});
    // The stand is 0.3 up and the post hangs 0.3 down from it, so its foot meets the bench top.
    theme::AddBlock(stand, "Post", {0.03f, 0.3f, 0.02f}, theme::Metal(), {0, -0.15f, 0.025f});
    theme::AddCard(stand, "Card", {0.34f, 0.14f});
    auto& lamp =
        theme::AddShape(stand, "Lamp", shapes::Sphere(0.03f), theme::Glossy(theme::kStone), {0.11f, 0, -0.01f});
    Node& button = *theme::AddButton(stand, "Button", {.label = "Light", .size = {0.18f, 0.08f}, .color = theme::kTeal},
                                     {-0.055f, 0, 0})
                        .root;
    // As a trigger it lets the finger pass and reports the touch, which is what `LampSwitch` on
    // the same node listens for.
    physics::AddBoxCollider(button, {0.18f, 0.08f, 0.02f}).SetTrigger();
    button.Add<LampSwitch>().lamp = lamp;
}

Node& AddSlider(Node& bench) {
    constexpr float kTravel = 0.26f;
    AddCaption(bench, "Slider", 0.38f);
    // The node stands at the value 0, the left end. The knob travels from 0.25 to 0.51, so its
    // middle is 0.38, where the caption is. The rail reaches 0.03 past either end.
    Node& base = bench.AddChild("Slider", {0.25f, 0.006f, -0.18f});
    theme::AddBlock(base, "Rail", {kTravel + 0.06f, 0.012f, 0.03f}, theme::Matte(theme::kCharcoal),
                    {kTravel / 2, 0, 0});
    Node& knob = base.AddChild("Knob", {0, 0.025f, 0});
    theme::AddBlock(knob, "Look", {0.04f, 0.045f, 0.06f}, theme::Glossy(theme::kAmber));
    physics::AddBoxCollider(knob, {0.04f, 0.045f, 0.06f});
    auto& slider = knob.Add<LinearControl>();
    slider.axis = kRight;
    slider.maximum = kTravel;
    return knob;
}

void AddLever(Node& bench) {
    AddCaption(bench, "Lever", 0.7f);
    Node& base = bench.AddChild("Lever", {0.7f, 0.015f, -0.18f});
    theme::AddBlock(base, "Foot", {0.1f, 0.03f, 0.07f}, theme::Matte(theme::kCharcoal));
    Node& arm = base.AddChild("Arm");
    theme::AddShape(arm, "Rod", shapes::Cylinder(0.007f, 0.2f), theme::Metal(), {0, 0.1f, 0});
    Node& ball =
        theme::AddShape(arm, "Ball", shapes::Sphere(0.028f), theme::Glossy(theme::kDanger), {0, 0.2f, 0}).GetNode();
    // The ball is the only part with a collider, so that is where a hand takes hold, while the
    // control sits on the arm and turns it about its foot.
    physics::AddSphereCollider(ball, 0.03f);
    auto& lever = arm.Add<RotaryControl>();
    lever.axis = kForward;
    lever.minimum = -45;
    lever.maximum = 45;
    // The range is 90 degrees and the resting value 0 is at most 45 away, so the lever springs
    // back from wherever it is let go.
    lever.returnsWithin = 1;
}

void AddDial(Node& bench) {
    AddCaption(bench, "Dial", 0.94f);
    Node& base = bench.AddChild("Dial", {0.94f, 0.004f, -0.18f});
    theme::AddShape(base, "Plate", shapes::Cylinder(0.06f, 0.008f, 0.002f), theme::Matte(theme::kCharcoal));
    Node& knob = base.AddChild("Knob", {0, 0.022f, 0});
    theme::AddShape(knob, "Look", shapes::Cylinder(0.04f, 0.036f, 0.006f), theme::Glossy(theme::kTeal));
    // Set off from the centre, because a plain round knob would not show its turn.
    theme::AddBlock(knob, "Mark", {0.006f, 0.004f, 0.028f}, theme::Matte(theme::kPaper), {0, 0.018f, 0.018f});
    physics::AddSphereCollider(knob, 0.042f);
    auto& dial = knob.Add<RotaryControl>();
    dial.turnsWithWrist = true;
    // With the minimum at 0 and steps of 15, the dial has 19 positions.
    dial.maximum = 270;
    dial.step = 15;
}

/// A marble that trails a marker above the slider's knob.
void AddFollower(Node& bench, Node& knob) {
    // The marker is the knob's child and moves rigidly with it. The marble hangs under the bench
    // instead, or it would be carried along and its lag would not show.
    Node& marker = knob.AddChild("Marker", {0, 0.16f, 0.2f});
    Node& marble = theme::AddShape(bench, "Marble", shapes::Sphere(0.02f), theme::Glossy(theme::kBrightTeal)).GetNode();
    // Starts at its target, so that it does not drift in from the bench's origin at first.
    marble.SetPosition(marker.Position());
    auto& follower = marble.Add<TransformFollower>();
    follower.target = marker;
    follower.smoothingSeconds = 0.6f;
}

// `position` is the hinge side at floor level. The leaf's node stays there while its look and
// collider are shifted by half a width, so that turning the node swings the door about its edge.
void AddDoor(Node& root, Vec3 position) {
    constexpr Vec3 kLeaf{0.9f, 2, 0.04f};
    Node& door = root.AddChild("Door", position);
    auto frame = theme::Wood(theme::kDarkWood);
    // The posts are 0.07 wide, which leaves 5 mm free on either side of the leaf.
    for (float x : {-0.04f, kLeaf.x + 0.04f}) theme::AddBlock(door, "Post", {0.07f, 2.04f, 0.1f}, frame, {x, 1.02f, 0});
    theme::AddBlock(door, "Lintel", {kLeaf.x + 0.15f, 0.07f, 0.1f}, frame, {kLeaf.x / 2, 2.057f, 0});

    Node& leaf = door.AddChild("Leaf");
    Vec3 middle{kLeaf.x / 2, kLeaf.y / 2 + 0.02f, 0};
    theme::AddBlock(leaf, "Look", kLeaf, theme::Matte(theme::kTeal), middle);
    theme::AddBlock(leaf, "Handle", {0.025f, 0.3f, 0.13f}, theme::Metal(), {kLeaf.x - 0.08f, 1.05f, 0});
    physics::AddBoxCollider(leaf, kLeaf, middle);
    auto& hinge = leaf.Add<RotaryControl>();
    hinge.minimum = -110;
    hinge.maximum = 110;
    // A share of the 220 degrees: let go within 17.6 degrees of closed, the door shuts itself, and
    // further out it stays where it is.
    hinge.returnsWithin = 0.08f;
}

void AddSpot(Node& root, const char* name, Vec3 position, float yaw) {
    Node& node = root.AddChild(name, position, Euler(0, yaw, 0));
    auto cursor = [&](const char* state, Color color) -> Node& {
        Node& mark = node.AddChild(state, kUp * 0.012f);
        theme::AddShape(mark, "Ring", shapes::Torus(0.32f, 0.012f), theme::Flat(color));
        // The outline is drawn upright with its tip at y = 0.12. The turn lays it flat, so the tip
        // points along the node's z, the way that `yaw` turns it.
        theme::AddShape(mark, "Arrow",
                        shapes::Extrude({{-0.08f, -0.06f}, {0, -0.02f}, {0.08f, -0.06f}, {0, 0.12f}}, 0.01f),
                        theme::Flat(color), {}, Euler(90, 0, 0));
        return mark;
    };
    physics::AddBoxCollider(node, {0.7f, 0.04f, 0.7f}).SetTrigger();
    auto& spot = node.Add<TeleportSpot>();
    spot.facing = TeleportSpot::Facing::Head;
    spot.defaultCursor = cursor("Waiting", theme::kTeal);
    spot.hoverCursor = cursor("Hovered", theme::kAmber);
    spot.lockedCursor = cursor("Locked", theme::kSteel);
}

}  // namespace

void BuildPlayground(Node& root) {
    theme::AddRug(root, {3.2f, 4}, {0, 0, 0.7f}, theme::kSteel);
    theme::AddTable(root, {}, 0, kBench);
    Node& bench = root.AddChild("Bench", kUp * kBench.y);
    // The box is 0.1 thick and centred 0.05 down, so its top is level with the bench node, where
    // the cubes rest.
    physics::AddBoxCollider(bench, {kBench.x, 0.1f, kBench.z}, kUp * -0.05f);
    theme::AddBlock(bench, "Mat", {kBench.x - 0.08f, 0.004f, kBench.z - 0.08f}, theme::Matte(theme::kPaper),
                    kUp * -0.001f);
    AddCubes(bench);
    AddTorch(bench);
    AddSwitch(bench);
    AddFollower(bench, AddSlider(bench));
    AddLever(bench);
    AddDial(bench);
    AddDoor(root, {1.9f, 0, 1.4f});
    AddSpot(root, "WestSpot", {-2.4f, 0, 0.8f}, 110);
    AddSpot(root, "NorthSpot", {0.6f, 0, 4.4f}, 160);
}

void BuildPlaygroundScene(Node& root) {
    constexpr Vec2 kRoom{12, 12};
    theme::AddDaylight(root);
    theme::AddFloor(root, kRoom);
    theme::AddWall(root, {kRoom.x, 3}, {0, 0, kRoom.y / 2});
    theme::AddPlant(root, {-3.4f, 0, 4.6f});
    // One metre thick and sunk by half of that, so its top is the floor at 0.
    physics::AddBoxCollider(root.AddChild("Ground"), {kRoom.x, 1, kRoom.y}, kUp * -0.5f);
    BuildPlayground(root.AddChild("Playground"));
    // On the side the bench is worked from, 1.3 from its near edge at z = -0.4.
    BuildBasicRig(root.AddChild("Rig", {0, 0, -1.7f}));
}

}  // namespace atrium::toolkit

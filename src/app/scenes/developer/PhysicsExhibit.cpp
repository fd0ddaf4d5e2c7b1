/*
 * Builds four things to handle around one panel: a floating cube, a fast wheel, a mug held by its
 * handle and a block that reports when it falls asleep. Each helper adds the shape, the collider,
 * the body and the parts that give the thing its behaviour. The wheel and the block also get a
 * button, whose handler acts on the body and reports through the say function that
 * BuildPhysicsPartsExhibit makes over the panel's text line. TurnMeter reads the wheel's body on
 * each update.
 */
#include "app/scenes/developer/PhysicsExhibit.h"

#include <numbers>

#include "app/scenes/developer/Exhibit.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/objects/colliders/AvoidCollision.h"
#include "world/objects/components/CollisionEvents.h"
#include "world/objects/components/RigidbodyExtensions.h"
#include "world/objects/presets/PhysicManager.h"

namespace atrium::scenes {

using scene::Node;
namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

namespace {

// Height of the table's upper face above the stand's origin; the table, its legs, the mug and the
// block are placed from it.
constexpr float kTableTop = 0.72f;

/// Shows how fast a body turns, in turns a second.
class TurnMeter : public scene::Component {
public:
    Ref<physics::Body> body;
    Ref<graphics::TextRenderer> text;

private:
    void OnUpdate() override {
        if (!body || !text) return;
        // Radians a second over a full turn: the wheel's 60 / 6.283 gives about 9.5. The length
        // drops the direction, so turning either way reads the same.
        const float turns = Length(body->AngularVelocity()) / (2 * std::numbers::pi_v<float>);
        text->text = fmt::format("{:.1f} turns a second", turns);
    }
};

// Draws the block and gives it a collider of the same size, but no body, so it stays where it is
// put.
Node& AddStandBlock(Node& stand, const std::string& name, Vec3 size, Vec3 at) {
    Node& block = theme::AddBlock(stand, name, size, theme::Wood(), at).GetNode();
    physics::AddBoxCollider(block, size);
    return block;
}

/// It floats where it is let go of, and goes through the post and the pedestal, which stood there before it; a hand
/// still takes it.
void AddGhost(Node& stand) {
    // The pedestal reaches 0.9 and the cube's underside starts at 0.99, so the ghost begins clear
    // of it.
    AddStandBlock(stand, "Pedestal", {0.3f, 0.9f, 0.3f}, {-0.8f, 0.45f, -0.25f});
    AddStandBlock(stand, "Post", {0.05f, 1.5f, 0.05f}, {-0.55f, 0.75f, -0.25f});
    Node& ghost = stand.AddChild("Ghost", {-0.8f, 1.05f, -0.25f});
    theme::AddShape(ghost, "Look", shapes::RoundedBox(Vec3(0.12f), 0.02f), theme::Glass(Color::Rgb(0x45CFC4, 0.5f)));
    physics::AddBoxCollider(ghost, Vec3(0.12f));
    auto& body = ghost.Add<physics::Body>();
    body.useGravity = false;
    // With gravity off, nothing else would stop a thrown cube in open air; this damping drains its
    // speed and spin.
    body.linearDamping = body.angularDamping = 3;
    ghost.Add<toolkit::Interactable>();
    ghost.Add<objects::AvoidCollision>();
}

/// A wheel that floats above its pedestal: its body may turn far faster than a body usually does.
void AddWheel(Node& panel, Node& stand, auto say) {
    AddStandBlock(stand, "Pedestal", {0.3f, 0.9f, 0.3f}, {0.8f, 0.45f, -0.25f});
    // Tipped on its side, so that the local up axis, which the rim, hub and spin share, lies
    // level.
    Node& wheel = stand.AddChild("Wheel", {0.8f, 1.1f, -0.25f}, Euler(90, 0, 0));
    theme::AddShape(wheel, "Rim", shapes::Torus(0.08f, 0.012f), theme::Glossy(theme::kAmber));
    // Each spoke is 0.16 long, the rim's full diameter, so three of them 60 degrees apart look
    // like six.
    for (float angle : {0.f, 60.f, 120.f})
        theme::AddShape(wheel, "Spoke", shapes::Cylinder(0.005f, 0.16f), theme::Matte(theme::kCharcoal), {},
                        Euler(0, angle, 90));
    theme::AddShape(wheel, "Hub", shapes::Cylinder(0.02f, 0.03f, 0.004f), theme::Matte(theme::kCharcoal));
    physics::AddCapsuleCollider(wheel, 0.09f, 0.18f);
    auto& body = wheel.Add<physics::Body>();
    body.useGravity = false;
    // Kept low so that the spin lasts long enough to watch on the meter.
    body.angularDamping = 0.05f;
    wheel.Add<objects::PhysiscsConfig>();
    wheel.Add<toolkit::Interactable>();

    auto& rate = theme::AddLabel(panel, "Turns", "", {0.3f, -0.1f, -theme::kLift}, {.size = 0.022f});
    panel.Add<TurnMeter>([&](TurnMeter& meter) {
        meter.body = body;
        meter.text = rate;
    });
    Ref<physics::Body> spun = body;
    AddExhibitButton(panel, "Spin", "rotate-right", {0.3f, -0.185f}, theme::kTeal)
        .OnTouched.Add({&body, [spun, say] {
                            if (!spun) return;
                            // Woken first, since a wheel left alone may have gone to sleep.
                            spun->WakeUp();
                            // The axis is read at the moment of the touch, so the wheel turns
                            // about its own axle however a hand has left it.
                            spun->SetAngularVelocity(spun->GetNode().Up() * 60.f);
                            say("Spun at 60 radians a second, far past the usual 7.");
                        }});
}

/// Whichever way the hand takes it, it lies in the hand by its handle.
void AddMug(Node& stand) {
    // Hung from the root rather than the stand, so its place has to be turned into world space
    // first. The cup is 0.1 high, and the 0.05 added to the table's height sets its base on the
    // top.
    Node& mug = stand.Root().AddChild("Handle Mug", stand.PointToWorld({-0.2f, kTableTop + 0.05f, -0.45f}));
    const auto clay = theme::Glossy(theme::kBrightTeal);
    theme::AddShape(mug, "Cup", shapes::Cylinder(0.04f, 0.1f, 0.005f), clay);
    theme::AddShape(mug, "Ear", shapes::Torus(0.025f, 0.007f), clay, {0.05f, 0, 0}, Euler(90, 0, 0));
    // Covers the cup alone; the ear is only drawn.
    physics::AddCapsuleCollider(mug, 0.04f, 0.1f);
    mug.Add<physics::Body>();
    auto& thing = mug.Add<toolkit::Interactable>();
    thing.hold = mug.Add<toolkit::JointHold>();
    // Sits within the ear's ring, and serves as the snap point for both hands.
    Node& handle = mug.AddChild("Handle", {0.06f, 0, 0});
    mug.Add<objects::CustomSnapHandle>([&](objects::CustomSnapHandle& snap) {
        snap.rightSnapHandle = handle;
        snap.leftSnapHandle = handle;
    });
}

/// Dropped, it says when it has come to rest and been put to sleep.
void AddSleeper(Node& panel, Node& stand, auto say) {
    // Half the block's 0.06 is added to the table's height, so it starts at rest on the top.
    Node& block = stand.AddChild("Sleeper", {0.2f, kTableTop + 0.03f, -0.45f});
    theme::AddBlock(block, "Look", Vec3(0.06f), theme::Glossy(theme::kAmber));
    physics::AddBoxCollider(block, Vec3(0.06f));
    auto& body = block.Add<physics::Body>();
    Ref<physics::Body> dropped = body;
    Ref<Node> at = stand;
    AddExhibitButton(panel, "Drop", "arrow-down", {0.09f, -0.185f})
        .OnTouched.Add({&body, [dropped, at, say] {
                            if (!dropped || !at) return;
                            // The body takes a world position, so the point is converted from the
                            // stand's space. The block's underside starts 0.32 above the table.
                            dropped->SetPosition(at->PointToWorld({0.2f, kTableTop + 0.35f, -0.45f}));
                            // Clears what is left of an earlier fall, so that each drop begins
                            // alike, with a slight tumble.
                            dropped->SetVelocity({});
                            dropped->SetAngularVelocity({0, 0, 4});
                            dropped->WakeUp();
                            say("Falling...");
                            // Started after the wake, or a block still asleep from the last drop
                            // could be reported before it falls.
                            dropped->Run(objects::RigidbodyExtensions::OnSleepAsync(
                                dropped, {}, {[say] { say("The block has gone to sleep."); }}));
                        }});
}

}  // namespace

void BuildPhysicsPartsExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Physics parts", {0.9f, 0.5f});
    graphics::TextRenderer& line = AddExhibitText(
        panel, "Line", "Carry the ghost through the post, spin the wheel, take the mug or drop the block.",
        {0.7f, 0.12f}, {0, 0.08f}, 0.026f);
    Ref<graphics::TextRenderer> shown = line;
    // Copied into the button handlers, which outlive this function, so it holds a checked
    // reference to the text line.
    auto say = [shown](std::string text) {
        if (shown) shown->text = std::move(text);
    };
    // The slab is 0.04 thick and centred 0.02 below the top, so it spans 0.68 to 0.72; the legs
    // fill the 0.68 beneath it.
    Node& table =
        theme::AddBlock(stand, "Table", {0.7f, 0.04f, 0.3f}, theme::Wood(), {0, kTableTop - 0.02f, -0.45f}).GetNode();
    physics::AddBoxCollider(table, {0.7f, 0.04f, 0.3f});
    for (float side : {-1.f, 1.f})
        theme::AddBlock(stand, "Leg", {0.04f, kTableTop - 0.04f, 0.04f}, theme::Wood(),
                        {side * 0.3f, (kTableTop - 0.04f) / 2, -0.45f});
    AddGhost(stand);
    AddWheel(panel, stand, say);
    AddMug(stand);
    AddSleeper(panel, stand, say);
}

}  // namespace atrium::scenes

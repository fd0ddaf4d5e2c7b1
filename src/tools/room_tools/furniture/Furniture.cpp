/*
 * Builds seats, bin, basketball game, teleport target, version board and the platforms people
 * stand on or around, and registers them as fixed or choosable tools. Each builder fills a root
 * node whose origin is on the floor for the standing pieces, with shapes for the eye and simpler
 * colliders for physics. Plateaus and the viewing platform are both made of AddStep, and the
 * choosable tools built here also get slot parts at their front, towards -z. Behaviour comes from
 * the components the builders add, such as ToolBin and ToolBasketball.
 */
#include "tools/room_tools/furniture/Furniture.h"

#include "foundation/model/config/BuildVersion.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/point/TeleportSpot.h"
#include "tools/room_tools/furniture/ToolBin.h"
#include "tools/room_tools/props/SmallTools.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/objects/SharedGrab.h"
#include "world/objects/physics/PhysicObject.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/room/sync/PhotonViewExtension.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/factory/Spawners.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::room_tools {

using namespace graphics;
using model::ToolEnum;
using scene::Node;
using tooling::FixedTool;

namespace {

// Shared by the plateaus and the viewing platform: a change here moves the slot parts of both as
// well.
constexpr float kPlateauRadius = 1.1f, kStepHeight = 0.18f;

void BuildChair(Node& root) {
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>();
    theme::AddChair(root, {});
    physics::AddBoxCollider(root, {0.46f, 0.85f, 0.46f}, {0, 0.425f, 0});
}

// Unlike the chair, this one gets neither a shared grab nor a ToolInstance.
void BuildLoungeChair(Node& root) {
    theme::AddSofa(root, {}, 0, theme::kAmber, 1);
    physics::AddBoxCollider(root, {0.9f, 0.7f, 0.85f}, {0, 0.35f, 0});
}

// AddSharedGrab has to come first: the Interactable fetched further down is used without a check.
void BuildBin(Node& root) {
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>();
    const auto body =
        shapes::Lathe({{0, 0}, {0.17f, 0}, {0.17f, 0}, {0.22f, 0.55f}, {0.205f, 0.55f}, {0.16f, 0.02f}, {0, 0.02f}});
    theme::AddShape(root, "Body", body, theme::Matte(theme::kCharcoal));
    theme::AddShape(root, "Rim", shapes::Torus(0.213f, 0.014f), theme::Glossy(theme::kAmber), {0, 0.55f, 0});
    // The wall leans out by 0.05 over 0.55, about 5 degrees, and the sign leans with it. At height
    // 0.3 the wall's radius is about 0.197, so the sign at 0.206 stands just clear of it.
    theme::AddIcon(root, "Sign", "delete", 0.12f, {0, 0.3f, -0.206f}).GetNode().SetLocalRotation(Euler(-5, 0, 0));
    theme::AddContactShadow(root, {0.6f, 0.6f});
    // Higher than a step, so that nobody walks onto it and through it; what is thrown in still comes to lie in its
    // mouth.
    physics::AddBoxCollider(root, {0.34f, 0.42f, 0.34f}, {0, 0.21f, 0});
    // The trigger reaches from 0.30 to 0.60, while the solid box ends at 0.42. Something that
    // comes to rest on the box therefore lies inside the trigger; a lower trigger or a higher box
    // could break that.
    Node& opening = root.AddChild("Opening", {0, 0.45f, 0});
    // A hand in the bin's mouth reaches for what lies there: the bin is taken by its body.
    root.Get<toolkit::Interactable>()->ignoredColliders.push_back(
        physics::AddBoxCollider(opening, {0.3f, 0.3f, 0.3f}).SetTrigger());
    opening.Add<ToolBin>();
}

void BuildBasketball(Node& root) {
    constexpr float kHoopHeight = 2.3f, kHoopRadius = 0.23f, kBallRadius = 0.12f;
    constexpr int kHoopBeads = 16;
    // The game is the room's, and its ball belongs to whoever took it last, so that everyone sees it thrown.
    root.Add<relay::View>();
    root.Add<ToolBasketball>();
    // Block and collider take the same size, so what is seen is what the ball bounces off.
    const auto addSolid = [&](const char* name, Vec3 size, Color color, Vec3 position) {
        physics::AddBoxCollider(theme::AddBlock(root, name, size, theme::Matte(color), position).GetNode(), size);
    };
    addSolid("Foot", {0.6f, 0.06f, 0.6f}, theme::kCharcoal, {0, 0.03f, 0});
    addSolid("Post", {0.07f, 2.6f, 0.07f}, theme::kCharcoal, {0, 1.3f, 0.05f});
    addSolid("Board", {1, 0.7f, 0.03f}, theme::kPaper, {0, kHoopHeight + 0.25f, 0});
    theme::AddShape(root, "Target", shapes::RoundedFrame({0.42f, 0.32f}, 0.03f, 0.025f), theme::Flat(theme::kTeal),
                    {0, kHoopHeight + 0.18f, -0.017f});
    // The ring reaches back to -0.26 + 0.23 + 0.012 = -0.018, just before the board's front at
    // -0.015.
    Node& hoop = theme::AddShape(root, "Hoop", shapes::Torus(kHoopRadius, 0.012f), theme::Glossy(theme::kAmber),
                                 {0, kHoopHeight, -0.26f})
                     .GetNode();
    // Small spheres stand in for the ring, so that its middle stays open. They are about 0.09
    // apart, which leaves gaps of 0.05 that the ball, 0.24 across, cannot slip through, while the
    // opening of 0.42 lets it fall.
    for (int i = 0; i < kHoopBeads; ++i)
        physics::AddSphereCollider(hoop, 0.02f, Euler(0, 360.f * float(i) / kHoopBeads, 0) * kForward * kHoopRadius);

    // It starts on the foot, whose top is at 0.06.
    Node& ball = theme::AddShape(root, "Ball", shapes::Sphere(kBallRadius), theme::Matte(Color::Rgb(0xD9772F)),
                                 {0, 0.06f + kBallRadius, -0.15f})
                     .GetNode();
    // Three rings at right angles to each other; each stands out of the ball by 0.001, or it would
    // vanish in the surface.
    for (const Quat& turn : {Quat(), Euler(90, 0, 0), Euler(0, 0, 90)}) {
        theme::AddShape(ball, "Seam", shapes::Torus(kBallRadius - 0.001f, 0.002f), theme::Matte(theme::kInk), {}, turn);
    }
    physics::AddSphereCollider(ball, kBallRadius)
        .SetSurface(std::make_shared<physics::Surface>(physics::Surface{.name = "Basketball", .bounciness = 0.75f}));
    objects::PhysicObject& physics = objects::AddPhysicsBody(ball);
    // Always thrown and bounced, whatever the room's presets say.
    physics.hasFixedSettings = true;
    physics.isFixedKinematic = false;
    // The variable `physics` does not get in the way: before `::` the language looks only for
    // namespaces, types and templates.
    ball.Get<physics::Body>()->angularDamping = 1;
}

void BuildTeleportDestination(Node& root) {
    // Each ring hangs below a cursor node of its own, so that the spot can switch the whole node.
    // Both rings have the same size and differ in colour alone.
    const auto addRing = [&](const char* name, Color color) -> Node& {
        Node& cursor = root.AddChild(name);
        theme::AddShape(cursor, "Ring", shapes::Ring(0.27f, 0.31f), theme::Flat(color), {0, 0.015f, 0},
                        Euler(90, 0, 0));
        return cursor;
    };
    physics::AddSphereCollider(root, 0.35f).SetTrigger();
    auto& spot = root.Add<toolkit::TeleportSpot>();
    spot.landing = root.AddChild("Landing");
    spot.defaultCursor = addRing("Waiting", theme::kTeal);
    spot.hoverCursor = addRing("Hovered", theme::kAmber);
    spot.facing = toolkit::TeleportSpot::Facing::Head;
}

void BuildVersionBoard(Node& root) {
    // The text is put together once, while the board is built; a later change of the version would
    // not show.
    const model::BuildVersion& version = model::BuildVersion::Instance();
    theme::AddCard(root, "Card", {0.4f, 0.09f});
    theme::AddLabel(root, "Version", fmt::format("Atrium {} ({})", version.AppVersion, version.BuildNumber), {},
                    {.size = theme::kTitleSize});
}

/// A step to stand on: that share of a disc, opening towards -z.
void AddStep(Node& root, float share, float radius, float height, Color color) {
    constexpr int kSegments = 48;
    std::vector<Vec2> outline;
    // A cut disc starts its outline at the centre, (0, 0), which gives the two straight edges. A
    // full disc needs no such point.
    if (share < 1) outline.emplace_back();
    // `share` must be at least 1/48, so that there is a segment to divide by.
    const int segments = int(kSegments * share);
    // A cut disc needs the arc's last point too: a half has 24 segments and 25 arc points. On a
    // full disc that point would fall on the first one again.
    for (int i = 0; i < segments + (share < 1); ++i) {
        // The arc is centred on angle 0, so a half runs from -90 to 90 degrees. Angle 0 is the
        // outline's +y, which the quarter turn below lays towards +z; the gap is left at -z.
        const float angle = 2 * kPi * share * (float(i) / float(segments) - 0.5f);
        outline.push_back(radius * Vec2(std::sin(angle), std::cos(angle)));
    }
    const auto mesh = shapes::Extrude(std::move(outline), height);
    physics::AddMeshCollider(
        theme::AddShape(root, "Step", mesh, theme::Wood(color), {0, height / 2, 0}, Euler(90, 0, 0)).GetNode(), mesh);
}

void BuildPlateau(Node& root, float share) {
    AddStep(root, share, kPlateauRadius, kStepHeight, theme::kWood);
    // How far the front edge is from the centre. The tips of a three-quarter disc reach 1.1 *
    // cos(45°) = 0.78 forward, hence 0.8; a half or less has its centre at the very front, hence
    // 0.
    const float front = share < 1 && share > 0.5f ? 0.8f : share == 1 ? kPlateauRadius : 0;
    tooling::AddSlotToolParts(root, {0, kStepHeight + 0.06f, -front - 0.02f});
}

void BuildViewingPlatform(Node& root) {
    for (int step = 0; step < 3; ++step) {
        // Each disc starts at the floor and stands inside the wider one. Radii of 1.1, 0.85 and
        // 0.6 with heights of 0.18, 0.36 and 0.54 leave treads of 0.25 and equal rises.
        AddStep(root, 1, kPlateauRadius - 0.25f * float(step), kStepHeight * float(step + 1),
                step % 2 ? theme::kDarkWood : theme::kWood);
    }
    tooling::AddSlotToolParts(root, {0, kStepHeight + 0.06f, -kPlateauRadius - 0.02f});
}

void BuildLearnPod(Node& root) {
    theme::AddRug(root, {2.2f, 2.2f}, {});
    theme::AddRoundTable(root, {}, 0.4f);
    physics::AddBoxCollider(root, {0.7f, 0.74f, 0.7f}, {0, 0.37f, 0});
    for (const float yaw : {0.f, 120.f, 240.f}) theme::AddStool(root, Euler(0, yaw, 0) * kForward * 0.75f);
    // The parts sit at 0.8, a little above the table's collider, which ends at 0.74.
    tooling::AddSlotToolParts(root, {0, 0.8f, -0.4f});
}

/// A globe on a plinth, to stand around.
void BuildWorldMap(Node& root) {
    constexpr float kHeight = 0.8f, kGlobe = 0.32f;
    root.Add<ToolWorldMap>();
    theme::AddPedestal(root, {}, kHeight, 0.3f);
    Node& globe = root.AddChild("Globe", {0, kHeight + kGlobe + 0.04f, 0}, Euler(0, 0, 23));
    theme::AddShape(globe, "Sea", shapes::Sphere(kGlobe), theme::Glossy(theme::kTeal));
    // Land as flattened lumps on the sea, each turned its own way.
    for (const Vec3& turn : {Vec3(20, 10, 0), Vec3(-10, 80, 0), Vec3(35, 150, 0), Vec3(-30, 230, 0), Vec3(5, 300, 0)}) {
        Node& land = globe.AddChild("Land", {}, Euler(turn.x, turn.y, turn.z));
        // The lump's centre is at 0.308 and its flattened half thickness is 0.033, so land rises
        // to 0.341, about 0.02 above the sea.
        theme::AddShape(land, "Shape", shapes::Sphere(0.11f), theme::Matte(theme::kLeaf), {0, 0, kGlobe - 0.012f})
            .GetNode()
            .SetLocalScale({1, 0.8f, 0.3f});
    }
    // It hangs on the root, so it does not share the globe's tilt. Its inner edge at 0.342 barely
    // clears the land at 0.341, and its lowest point, 0.802, barely clears the plinth at 0.8; a
    // change to one of these sizes needs a look at the others.
    theme::AddShape(root, "Meridian", shapes::Torus(kGlobe + 0.03f, 0.008f), theme::Metal(),
                    {0, kHeight + kGlobe + 0.04f, 0}, Euler(0, 90, 0));
    physics::AddBoxCollider(root, {0.7f, kHeight + 0.75f, 0.7f}, {0, (kHeight + 0.75f) / 2, 0});
    tooling::AddSlotToolParts(root, {0, 0.55f, -0.32f});
}

/// A life-size figure on a disc, as a stand-in for whoever it will present.
void BuildPersona(Node& root) {
    theme::AddShape(root, "Disc", shapes::Cylinder(0.45f, 0.06f, 0.015f), theme::Wood(theme::kDarkWood), {0, 0.03f, 0});
    theme::AddShape(root, "Body", shapes::Capsule(0.2f, 1.1f), theme::Matte(theme::kLinen), {0, 0.66f, 0});
    theme::AddShape(root, "Head", shapes::Sphere(0.13f), theme::Matte(theme::kLinen), {0, 1.4f, 0});
    theme::AddContactShadow(root, {0.9f, 0.9f});
    physics::AddBoxCollider(root, {0.5f, 1.55f, 0.4f}, {0, 0.78f, 0});
    // Just outside the disc, whose radius is 0.45.
    tooling::AddSlotToolParts(root, {0, 0.3f, -0.46f});
}

}  // namespace

void RegisterFurniture() {
    tooling::ToolKinds& kinds = tooling::ToolKinds::Current();
    kinds.AddFixed(FixedTool::chair, "CHAIR", BuildChair);
    kinds.AddFixed(FixedTool::loungeChair, "TOOL_LoungeChair", BuildLoungeChair);
    kinds.AddFixed(FixedTool::bin, "TOOL_Bin", BuildBin);
    kinds.AddFixed(FixedTool::gameBasketball, "TOOL_Basketball", BuildBasketball);
    kinds.AddFixed(FixedTool::startSpawn, "StartSpawn",
                   [](Node& root) { root.Add<interaction::CameraRigSpawnPoint>(); });
    kinds.AddFixed(FixedTool::teleportDestination, "TeleportDestination", BuildTeleportDestination);
    kinds.AddFixed(FixedTool::buildInfo, "BuildInfo", BuildVersionBoard);
    tooling::SpawnManager::CollectAs<ToolBin>(&model::SessionConfig::GarbageBins);

    // The divisors are floats on purpose, as 1 / 2 in integers would be 0. Mind the names:
    // PlateauThird is one third, PlateauThree is three quarters.
    constexpr std::pair<ToolEnum, float> kPlateaus[] = {
        {ToolEnum::PlateauFull, 1},       {ToolEnum::PlateauHalf, 1 / 2.f}, {ToolEnum::PlateauThird, 1 / 3.f},
        {ToolEnum::PlateauQuad, 1 / 4.f}, {ToolEnum::PlateauSix, 1 / 6.f},  {ToolEnum::PlateauThree, 3 / 4.f}};
    for (const auto& [kind, share] : kPlateaus) {
        // `share` is copied into the builder, which is called after this table is gone.
        kinds.AddChoosable(kind, "TOOL_" + EnumName(kind), [share](Node& root) { BuildPlateau(root, share); });
    }
    kinds.AddChoosable(ToolEnum::ViewingPlatform, "TOOL_ViewingPlatform", BuildViewingPlatform);
    kinds.AddChoosable(ToolEnum::LearnPod, "TOOL_LearnPod", BuildLearnPod);
    kinds.AddChoosable(ToolEnum::Worldmap, "TOOL_Worldmap", BuildWorldMap);
    kinds.AddChoosable(ToolEnum::Persona, "TOOL_Persona", BuildPersona);
}

}  // namespace atrium::room_tools

/*
 * Checks the laser pointer's beam, first between two users of one simulated room and then alone on
 * a stage. In the shared test the host grabs and fires the pointer, and the checks read the
 * guest's copy, so they cover both the ray and what the relay carries over. Each user's app has a
 * scene of its own, so Use must select the right one before its nodes are built or read. Obstacles
 * are placed in both scenes along the host's ray.
 */
#include <gtest/gtest.h>

#include "foundation/core/colliders/TagComponent.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tests/stage/Stage.h"
#include "tools/room_tools/laser/LaserPointer.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::test {
namespace {

using room_tools::LaserPointer;

/// The pointer that the user holds, or else any.
Ref<LaserPointer> HeldLaser(const Client& user) {
    // Held means that an Interactable among the parents is grabbed. The fallback may return a
    // pointer nobody holds, so a caller that needs a held one has to check.
    for (const Ref<LaserPointer>& laser : user.FindAll<LaserPointer>()) {
        if (const auto grab = laser->GetNode().GetInParents<toolkit::Interactable>(); grab && grab->IsGrabbed())
            return laser;
    }
    const auto all = user.FindAll<LaserPointer>();
    // An empty reference while there is no pointer yet lets callers poll with
    // bool(HeldLaser(user)).
    return all.empty() ? Ref<LaserPointer>() : all.front();
}

/// The beam's length in metres: 0.01 m for each unit of its scale.
float BeamLength(const LaserPointer& laser) {
    return laser.laserBeam->GetNode().LocalScale().y * 0.01f;
}

/// A pane of glass and a wall behind it, across the ray at those distances from the tip, in one app.
Ref<scene::Node> PutGlassAndWall(const Client& user, Vec3 tip, Vec3 direction, float glass, float wall) {
    user.Use();
    // A look rotation needs an up vector that is not parallel to its direction, so a nearly
    // vertical ray takes forward instead.
    const Quat across = LookRotation(direction, std::abs(direction.y) > 0.9f ? kForward : kUp);
    scene::Node& pane = scene::Node::Create("Glass");
    pane.SetPosition(tip + direction * glass);
    pane.SetRotation(across);
    physics::AddBoxCollider(pane, {2, 2, 0.01f});
    pane.SetLayer(scene::layer::kTransparentFx);
    scene::Node& block = scene::Node::Create("Wall");
    // The block is 0.1 m thick, so its centre goes half of that further on and its near face lies
    // at the distance asked for: 3 m puts the centre at 3.05 m.
    block.SetPosition(tip + direction * (wall + 0.05f));
    block.SetRotation(across);
    physics::AddBoxCollider(block, {3, 3, 0.1f});
    return pane;
}

TEST(Laser, TheOtherUserSeesTheBeamEndJustBeforeTheWallThroughTheGlass) {
    Simulation sim;
    Client& host = JoinStudio(sim, "host");
    Client& guest = JoinStudio(sim, "user");
    scene::Node& spawn = host.At("Laser Stand/LaserSpawn");
    host.StandBefore(spawn, 0.4f);
    host.Grab(spawn);
    ASSERT_TRUE(sim.RunUntil([&] { return bool(HeldLaser(host)); }, 3s));
    const Ref<LaserPointer> held = HeldLaser(host);
    host.Use();
    ASSERT_TRUE(held->GetNode().GetInParents<toolkit::Interactable>()->IsGrabbed()) << "in the hand that took it";
    ASSERT_TRUE(sim.RunUntil([&] { return bool(HeldLaser(guest)); }, 3s));
    host.MoveHandBy({0, 0.3f, 0});
    sim.Run(1s);

    host.Use();
    const Vec3 up = held->GetNode().Up();
    const Vec3 tip = held->GetNode().Position() + up * LaserPointer::RayStartOffset;
    std::vector<Ref<scene::Node>> panes;
    // The guest's beam meets colliders in the guest's own scene, so the same glass and wall must
    // stand in both apps.
    for (const Client* user : {&host, &guest}) panes.push_back(PutGlassAndWall(*user, tip, up, 1, 3));
    host.Press(Button::Trigger);
    sim.Run(0.5s);

    const Ref<LaserPointer> seen = HeldLaser(guest);
    guest.Use();
    ASSERT_TRUE(seen->IsActive());
    EXPECT_TRUE(seen->laserBeam->IsEnabled());
    const Vec3 seenUp = seen->GetNode().Up();
    const Vec3 seenTip = seen->GetNode().Position() + seenUp * LaserPointer::RayStartOffset;
    // The wall's face, along the guest's own copy of the ray.
    const float toWall = glm::dot(tip + up * 3.f - seenTip, up) / glm::dot(seenUp, up);
    // If both copies of the pointer lay exactly alike, toWall would be 3 m and the beam 2.99 m, a
    // scale of 299.
    EXPECT_NEAR(toWall - BeamLength(*seen), 0.01f, 0.002f) << "through the glass, and 1 cm short of the wall";
    EXPECT_TRUE(seen->hitPointRenderer->IsEnabled());

    // Glass that is meant to stop it does.
    for (size_t i = 0; i < 2; ++i) {
        (i == 0 ? host : guest).Use();
        // The tag goes on in both apps, since each has its own pane. The trigger stays pressed, so
        // the beam must shorten while it is on.
        panes[i]->Add<core::TagComponent>().AddTag("Laser");
    }
    sim.Run(0.2s);
    guest.Use();
    // The pane is 0.01 m thick around 1 m, so its near face is at 0.995 m and the beam ends 1 cm
    // before it, at about 0.985 m.
    EXPECT_NEAR(BeamLength(*seen), 0.99f, 0.01f);

    host.LetGo(Button::Trigger);
    sim.Run(0.5s);
    guest.Use();
    EXPECT_FALSE(seen->IsActive());
    EXPECT_FALSE(seen->laserBeam->IsEnabled());
    EXPECT_FALSE(seen->hitPointRenderer->IsEnabled());
}

TEST(Laser, WithNothingInReachTheBeamRunsOnAndItsLengthComesBackWhenOff) {
    Stage stage;
    scene::Node& root = scene::Node::Create("Pointer");
    room_tools::BuildLaserPointer(root);
    stage.Step(2);
    auto& laser = *root.Get<LaserPointer>();
    laser.ToggleLaser(true);
    stage.Step(3);
    // With no hit the length is a fixed scale, not a measured distance, so it is compared exactly.
    EXPECT_EQ(laser.laserBeam->GetNode().LocalScale().y, LaserPointer::kEndlessScale);
    EXPECT_FALSE(laser.hitPointRenderer->IsEnabled());
    laser.ToggleLaser(true);
    EXPECT_TRUE(laser.IsActive()) << "the same state changes nothing";
    laser.ToggleLaser(false);
    // No step comes between the call and this check: switching off resets the length at once.
    EXPECT_EQ(laser.laserBeam->GetNode().LocalScale().y, 1);
}

}  // namespace
}  // namespace atrium::test

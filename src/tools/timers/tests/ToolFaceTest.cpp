/*
 * Checks the built tool's geometry on a stage: what a ray at the face meets first, and where the
 * buttons appear to lie for someone looking down at the card. Positions are measured in the face's
 * own space, so the lean of the card does not enter into them.
 */
#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/Queries.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tests/stage/Stage.h"
#include "tools/timers/tool/TimerToolTemplate.h"

namespace atrium::timers {
namespace {

using namespace test;

TEST(TimerToolFace, ARayReachesThePagesAndTheHandStillFindsTheTool) {
    Stage stage;
    scene::Node& tool = scene::Build("Timer", BuildSpawnedTimerTool);
    stage.Step(2);
    scene::Node& face = *tool.Find("Face");
    // Starts half a metre before the face at the height of the pages and looks straight into the
    // card.
    const Ray ray{face.PointToWorld({0, -0.045f, -0.5f}), face.DirectionToWorld(kForward)};
    std::optional<physics::Hit> wall = physics::Raycast(ray, 2);
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->collider->GetNode().GetInParents<toolkit::Interactable>()) << "grabbed by its face";
    std::optional<canvas::CanvasHit> page = canvas::Raycast(ray, 2);
    ASSERT_TRUE(page);
    EXPECT_LT(page->distance, wall->distance) << "the pages lie before what stops a ray";
}

TEST(TimerToolFace, ItsButtonsStayOnTheCardSeenFromAbove) {
    Stage stage;
    scene::Node& tool = scene::Build("Timer", BuildSpawnedTimerTool);
    stage.Step(2);
    scene::Node& face = *tool.Find("Face");
    const float edge = face.Find("Card")->Get<graphics::MeshRenderer>()->LocalBounds().Min().y;
    // Looked at from 60 degrees above the face's normal, a cap's front edge falls lower on the card by its height
    // before the card times the tangent.
    const float slant = std::tan(60 * kDegToRad);
    for (const Ref<scene::Node>& button : face.Find("Buttons")->Children()) {
        const Ref<scene::Node> cap = button->Find("Cap");
        const Bounds bounds = cap->Get<graphics::MeshRenderer>()->LocalBounds();
        const Vec3 front = face.PointToLocal(cap->PointToWorld({0, bounds.Min().y, bounds.Min().z}));
        // The tangent is about 1.73, so a front edge 10 mm before the card, at z = -0.01, counts
        // as 17 mm lower.
        EXPECT_GT(front.y + front.z * slant, edge + 0.005f) << button->name;
    }
}

}  // namespace
}  // namespace atrium::timers

#include <gtest/gtest.h>

#include "platform/canvas/Canvas.h"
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
    const Ray ray{face.PointToWorld({0, -0.045f, -0.5f}), face.DirectionToWorld(kForward)};
    std::optional<physics::Hit> wall = physics::Raycast(ray, 2);
    ASSERT_TRUE(wall);
    EXPECT_TRUE(wall->collider->GetNode().GetInParents<toolkit::Interactable>()) << "grabbed by its face";
    std::optional<canvas::CanvasHit> page = canvas::Raycast(ray, 2);
    ASSERT_TRUE(page);
    EXPECT_LT(page->distance, wall->distance) << "the pages lie before what stops a ray";
}

}  // namespace
}  // namespace atrium::timers

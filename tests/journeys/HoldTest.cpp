// What holding a thing in the studio does to it.

#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "tests/harness/Simulation.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/tests/InTheStudio.h"

namespace atrium::test {
namespace {

// Takes a cube, checks that its collider is on the tool layer while held, then moves and releases
// it and expects the default layer again.
TEST(Hold, AHeldShapeIsAToolUntilItIsLetGo) {
    Simulation sim;
    Client& host = sim.Enter("host", "Studio");
    TakeACube(host);
    Ref<room_tools::PrimitiveItem> shape = host.Find<room_tools::PrimitiveItem>();
    ASSERT_TRUE(shape);
    Ref<physics::Collider> collider = shape->GetNode().GetInChildren<physics::Collider>(scene::Search::All);
    ASSERT_TRUE(collider);
    // A constant, not a reading: by now the shape is already held, so its collider would report
    // the tool layer.
    const int before = scene::layer::kDefault;
    EXPECT_EQ(collider->GetNode().Layer(), scene::layer::kTool);
    host.MoveHandBy({0.3f, 0.2f, 0});
    host.Release();
    sim.Run(0.5s);
    EXPECT_EQ(collider->GetNode().Layer(), before);
    // Comparing with an empty list makes a failure print the logged messages themselves.
    EXPECT_EQ(host.log.Errors(), std::vector<std::string>());
}

}  // namespace
}  // namespace atrium::test

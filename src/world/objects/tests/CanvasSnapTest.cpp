/*
 * Puts notes on a canvas page and follows them while the page moves, hides, shows and is
 * destroyed. The page's events are fired by hand and the snapping is done by direct calls, so no
 * ray or hand takes part. The surface lists the notes that stand on it, and both placing and
 * hiding go through that list.
 */
#include "foundation/core/transform/TransformChangeHandler.h"
#include "foundation/session/RestoreState.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "world/objects/snapping/CanvasSnapSurface.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/tests/Support.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::objects {
namespace {

using model::AxisEnum;

struct CanvasSnapping : PhysicsStage {
    CanvasSnapping() { session::RestoreState::Current().isSpawningFinished = true; }

    SnappableObject& Note(Vec3 position, int toolId) {
        Node& note = NodeAt(position, "Note");
        graphics::AddMesh(note, graphics::shapes::Box({0.1f, 0.1f, 0.01f}),
                          graphics::Material::Create(graphics::shader::kLit));
        physics::AddBoxCollider(note, {0.1f, 0.1f, 0.01f});
        // Kinematic, so that gravity cannot move the note between the steps and upset the exact
        // positions.
        note.Add<physics::Body>().SetKinematic(true);
        note.Add<room::ToolInstance>().toolInstanceId = toolId;
        Node& origin = note.AddChild("RayOrigin");
        return note.Add<SnappableObject>([&](SnappableObject& s) {
            s.rayOrigin = origin;
            s.snapAxis = AxisEnum::Forward;
        });
    }
};

TEST_F(CanvasSnapping, APageCarriesHidesAndShowsWhatStandsOnIt) {
    Node& item = NodeAt({0, 1, 0}, "Page 1 | 40");
    auto& page = item.Add<Page>();
    auto& surface = item.Add<CanvasSnapSurface>();
    SnappableObject& first = Note({0, 1, -0.1f}, 1);
    SnappableObject& second = Note({0, 1, -0.1f}, 2);
    stage.Step(2);
    surface.UpdateTransformChangeHandler(true);
    // Even when asked to switch on, the handler stays off while nothing stands on the page.
    EXPECT_FALSE(item.Get<core::TransformChangeHandler>()->IsEnabled());
    for (SnappableObject* note : {&first, &second}) {
        surface.AddSnappable(*note);
        // Both notes get the same hit point, given in the page's frame. Only their order in the
        // stack then tells their places apart.
        note->LocalHitPoint = {0.1f, 0.2f, 0};
    }
    EXPECT_TRUE(first.IsSnappedToCanvas() && surface.ContainsSnappable(second));

    // Moved, the page places the second note one step farther out along its normal.
    item.SetPosition({1, 1, 0});
    surface.SnapAll();
    const Vec3 gap = second.GetNode().Position() - first.GetNode().Position();
    EXPECT_NEAR(Distance(gap, Vec3()), SnapSurface::kStackStep, 1e-6f);
    // The page at (1, 1, 0) plus the hit point (0.1, 0.2, 0) gives (1.1, 1.2, 0). The note's own
    // offset along the normal is taken off first.
    EXPECT_CLOSE(first.GetNode().Position() - first.Normal() * first.surfaceOffset, Vec3(1.1f, 1.2f, 0), 1e-4f);

    // Hidden, the notes' renderers and colliders go off; shown, exactly those come back.
    second.GetNode().Get<physics::Collider>()->SetEnabled(false);
    page.hidden();
    EXPECT_FALSE(first.GetNode().Get<graphics::Renderer>()->IsEnabled());
    EXPECT_FALSE(first.GetNode().Get<physics::Collider>()->IsEnabled());
    page.shown();
    EXPECT_TRUE(first.GetNode().Get<graphics::Renderer>()->IsEnabled());
    EXPECT_TRUE(first.GetNode().Get<physics::Collider>()->IsEnabled());
    EXPECT_FALSE(second.GetNode().Get<physics::Collider>()->IsEnabled());

    // One taken off and then destroyed leaves the page's lists alone; a destroyed one leaves them by itself.
    surface.RemoveSnappable(first);
    EXPECT_FALSE(first.IsSnappedToCanvas());
    first.GetNode().DestroyNow();
    // The second note is still listed when it is destroyed, so the surface has to drop it without
    // a call to RemoveSnappable.
    second.GetNode().DestroyNow();
    stage.Step(1);
    EXPECT_TRUE(surface.IsEmpty());
    EXPECT_TRUE(surface.ObjectsToHide().empty());

    // Closing the page offline takes nothing else with it.
    SnappableObject& third = Note({1, 1, -0.1f}, 3);
    stage.Step(1);
    surface.AddSnappable(third);
    // The note is still on the page at this moment and must outlive it.
    item.DestroyNow();
    stage.Step(1);
    EXPECT_FALSE(third.IsBeingDestroyed());
}

}  // namespace
}  // namespace atrium::objects

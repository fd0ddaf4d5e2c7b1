/*
 * Measures models and checks the box that results, then how shadow planes follow the face a model
 * has snapped with. A box is kept in the object's own frame, without its scale, and is scaled
 * again when asked for in world units. It comes from the renderers or meshes, from data handed in,
 * from a custom box under a snappable model, or from a fallback cube. Measuring and fading take
 * time, so the tests run the stage between a change and its check.
 */
#include "foundation/session/RestoreState.h"
#include "platform/graphics/Shapes.h"
#include "world/objects/bounds/CustomBoundsProvider.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/shadows/DynamicShadowPlaneController.h"
#include "world/objects/tests/Support.h"

namespace atrium::objects {
namespace {

using Bounding = PhysicsStage;
using model::AxisEnum;
using namespace std::chrono_literals;

graphics::MeshRenderer& Block(Node& parent, std::string name, Vec3 at, Vec3 size) {
    Node& node = parent.AddChild(std::move(name), at);
    return graphics::AddMesh(node, graphics::shapes::Box(size), graphics::Material::Create(graphics::shader::kLit));
}

/// A model of two blocks side by side and a shadow plane under them, standing away from the origin, turned.
Node& TwoBlocksWithShadow(bool withController) {
    Node& model = PhysicsStage::NodeAt({5, 1, -3}, "Vase");
    // A quarter turn about the vertical makes the model's +x point along the world's -z, so a box
    // measured along world axes would come out with x and z exchanged.
    model.SetRotation(Euler(0, 90, 0));
    Block(model, "Left", {-0.2f, 0, 0}, Vec3(0.2f));
    Block(model, "Right", {0.2f, 0, 0}, Vec3(0.2f));
    // The plane is 2 wide where the blocks span 0.6, so a measurement that took it in would show
    // at once.
    Block(model, "ShadowPlaneDown", {0, -0.1f, 0}, {2, 0.001f, 2});
    if (withController) model.Add<DynamicShadowPlaneController>();
    return model;
}

TEST_F(Bounding, AMeasuredBoxLiesInTheObjectsFrameAndCoversAllButTheShadowPlanes) {
    // The plane has to stay out with and without the controller, so its name alone must be enough.
    for (bool withController : {false, true}) {
        Node& model = TwoBlocksWithShadow(withController);
        model.SetLocalScale(Vec3(2));
        auto& bounds = model.Add<DynamicBounds>();
        stage.Run(0.3s);
        EXPECT_FALSE(bounds.IsMeasuring());
        const Bounds box = bounds.dynamicBoundsData.bounds;
        EXPECT_CLOSE(box.center, Vec3(), 1e-4f);
        // Measured in world units, divided by the object's own scale: 0.6 m by 0.2 m at a scale of 2.
        EXPECT_CLOSE(box.size, Vec3(0.6f, 0.2f, 0.2f), 1e-4f);
        // Half the height is 0.1, or 0.2 at a scale of 2, below the pivot at y = 1.
        EXPECT_CLOSE(bounds.GetCenterByAxis(AxisEnum::Down), Vec3(5, 1 - 0.2f, -3), 1e-4f);
        // Half the width is 0.3, or 0.6 at a scale of 2. The turn sends the object's right to -z,
        // hence -3 - 0.6.
        EXPECT_CLOSE(bounds.GetCenterByAxis(AxisEnum::Right), Vec3(5, 1, -3 - 0.6f), 1e-4f);
        EXPECT_CLOSE(bounds.GetCenterByAxis(AxisEnum::None), Vec3(5, 1, -3), 1e-4f);
        model.DestroyNow();
    }
}

TEST_F(Bounding, MeshesAreMergedInTheirOwnSpaceAndNamedShadowsLeftOut) {
    Node& model = NodeAt({3, 0, 0}, "Model");
    Block(model, "Body", {}, {0.4f, 0.2f, 0.2f});
    graphics::MeshRenderer& shadow = Block(model, "Plane", {}, {3, 0.01f, 3});
    // Here the shadow name sits on the mesh while the node is called Plane: when meshes are
    // measured, the mesh's name is enough, in upper or lower case.
    shadow.mesh->name = "SHADOWPLANEup";
    DynamicBoundsData data;
    data.SetCalculationType(BoundsCalculationType::MeshFilter);
    const Bounds box = data.CalculateAxisAlignedBounds(model);
    EXPECT_CLOSE(box.size, Vec3(0.4f, 0.2f, 0.2f), 1e-4f);
    EXPECT_CLOSE(box.center, Vec3(), 1e-4f);

    // A shadow surface is named with the word and a direction directly behind it, in any case. An
    // underscore between them, or no direction at all, makes it an ordinary surface that counts
    // towards the box.
    for (auto [name, shadowSurface] :
         std::initializer_list<std::pair<std::string_view, bool>>{{"ShadowPlaneDown", true},
                                                                  {"ShadowPlane_Down", false},
                                                                  {"shadowplaneFRONT", true},
                                                                  {"ShadowPlane", false},
                                                                  {"Shadow_Plane_up", false}})
        EXPECT_EQ(DynamicBoundsData::IsShadowSurface(name), shadowSurface) << name;
}

TEST_F(Bounding, WithoutRenderersItFallsBackToACubeOnItsPivotAfterTenTries) {
    Node& empty = NodeAt({2, 3, 4}, "Empty");
    auto& bounds = empty.Add<DynamicBounds>();
    stage.Run(1.5s);
    // After 1.5 seconds the tries are still going on and no box exists yet. By 2.5 seconds they
    // are used up and the fallback cube of 0.25 is in place.
    EXPECT_TRUE(bounds.IsMeasuring());
    EXPECT_TRUE(bounds.dynamicBoundsData.BoundsAreNull());
    stage.Run(1s);
    EXPECT_FALSE(bounds.IsMeasuring());
    EXPECT_EQ(bounds.dynamicBoundsData.bounds.center, Vec3());
    EXPECT_EQ(bounds.dynamicBoundsData.bounds.size, Vec3(0.25f));

    // Data given while a measurement runs is never overwritten by it.
    Node& late = NodeAt({}, "Late");
    auto& given = late.Add<DynamicBounds>();
    stage.Run(0.3s);
    DynamicBoundsData data;
    data.SetPrecalculatedBounds(Bounds{{0, 1, 0}, {1, 2, 1}}, late);
    given.SetBoundsData(data);
    // A renderer of 5 units appears while the tries would still be running. Had the measurement
    // gone on to store its result, the size would be 5 and not the given 1 by 2 by 1.
    Block(late, "Arrived", {}, Vec3(5));
    stage.Run(2.5s);
    EXPECT_EQ(given.dynamicBoundsData.bounds.size, Vec3(1, 2, 1));
}

TEST_F(Bounding, GivenBoxesKeepTheirSizeAndTheOperationsKeepTheirContract) {
    Node& scaled = NodeAt({}, "Scaled");
    scaled.SetLocalScale({2, 4, 1});
    DynamicBoundsData data;
    data.SetPrecalculatedBounds(Bounds{{0, 0, 0}, {2, 4, 1}}, scaled);
    // The given size is divided by the node's scale, axis by axis: 2/2, 4/4 and 1/1. The largest
    // side is reported with the scale put back, so it is 4.
    EXPECT_EQ(data.bounds.size, Vec3(1, 1, 1));
    EXPECT_EQ(data.MaxSize(), 4);
    // Calculating again returns the given box, although this node has no renderer to measure.
    EXPECT_EQ(data.CalculateAxisAlignedBounds(scaled).size, Vec3(1, 1, 1));
    EXPECT_EQ(data.GetWorldBounds(scaled, false).size, Vec3(2, 4, 1));

    DynamicBoundsData pre;
    pre.bounds = {{1, 0, 0}, {2, 2, 2}};
    // A factor of 0 leaves the box as it was instead of collapsing it. With 2, the centre's x and
    // the half size both go from 1 to 4, so the box keeps its proportions.
    pre.UpdateNormalization(0);
    EXPECT_EQ(pre.bounds.center, Vec3(1, 0, 0));
    pre.UpdateNormalization(2);
    EXPECT_EQ(pre.bounds.center, Vec3(4, 0, 0));
    EXPECT_EQ(pre.bounds.Extents(), Vec3(4));
    EXPECT_EQ(pre.GetLocalCenterByAxis(AxisEnum::Back), Vec3(4, 0, -4));
    // The data has no face for None and throws, while the component's GetCenterByAxis answers None
    // with the centre of the box.
    EXPECT_THROW(pre.GetLocalCenterByAxis(AxisEnum::None), std::invalid_argument);
}

/// A snappable model as the shadow planes see it.
class AxisSource : public scene::Component, public ISnapAxisSource {
public:
    // The tests set the axis and fire the events by hand, so no real snapping is involved. The
    // axis must be set before the event, since the shadows read it when they hear of the snap.
    AxisEnum axis = AxisEnum::Down;
    Event<> snapped, unsnapped;
    AxisEnum CurrentSnapAxis() const override { return axis; }
    Event<>& OnSnapped() override { return snapped; }
    Event<>& OnUnsnapped() override { return unsnapped; }
};

TEST_F(Bounding, ACustomBoxReplacesTheMeasureOnlyUnderASnappableModel) {
    // Its presence on the model is what matters here; the methods are stubs.
    struct Snappable : scene::Component, IThreeDSnappable {
        bool IsSnappingEnabled() const override { return true; }
        void DisableSnapping() override {}
        void SetKinematicFollower(IKinematicFollower*) override {}
    };
    for (bool snappable : {false, true}) {
        Node& model = NodeAt({1, 0, 0}, "Model");
        model.SetLocalScale(Vec3(2));
        if (snappable) model.Add<Snappable>();
        auto& bounds = model.Add<DynamicBounds>();
        Node& custom = model.AddChild("Bounds", {0, 0.5f, 0});
        physics::AddBoxCollider(custom, {1, 1, 1});
        custom.Add<CustomBoundsProvider>();
        stage.Run(0.1s);
        EXPECT_EQ(bounds.dynamicBoundsData.overrideBounds, snappable);
        // Once its box has been taken over, the custom node is gone from the model. Without a
        // snappable it stays where it is.
        EXPECT_EQ(!model.FindDeep("Bounds"), snappable);
        if (snappable) {
            // Centre and size are kept in the model's frame, so the scale of 2 does not show in
            // them. It shows in MaxSize, where 1 becomes 2.
            EXPECT_CLOSE(bounds.dynamicBoundsData.bounds.center, Vec3(0, 0.5f, 0), 1e-4f);
            EXPECT_CLOSE(bounds.dynamicBoundsData.bounds.size, Vec3(1), 1e-4f);
            EXPECT_EQ(bounds.dynamicBoundsData.MaxSize(), 2);
            EXPECT_FALSE(bounds.IsMeasuring());
        }
        model.DestroyNow();
    }
}

TEST_F(Bounding, ShadowPlanesAreFoundByNameAndFadeInForTheSnapAxis) {
    Node& model = NodeAt({}, "Lamp");
    auto& source = model.Add<AxisSource>();
    auto plane = [&](std::string name) -> graphics::Renderer& {
        return Block(model, std::move(name), {}, {1, 0.01f, 1});
    };
    // The controller takes names with an underscore and in any case, and upRight stands for the
    // Right axis. The LOC name and the Side name below match no face and are left alone.
    graphics::Renderer& down = plane("SHADOWPLANE_DOWN");
    graphics::Renderer& upright = plane("shadowPlane_upRight");
    graphics::Renderer& back = plane("ShadowPlane_Back");
    plane("ShadowPlane_LOC_Down");
    plane("ShadowPlane_Side");
    auto& shadows = model.Add<DynamicShadowPlaneController>();

    // The planes are listed in the controller's order and not in that of their creation: upright
    // comes first, though down was made before it.
    EXPECT_EQ(shadows.ExcludedRenderers(), (std::vector<Ref<graphics::Renderer>>{&upright, &down, &back}));
    for (graphics::Renderer* r : {&down, &upright, &back})
        EXPECT_TRUE(!r->IsEnabled() && r->GetNode().LocalScale() == Vec3());

    // Without this flag a snap is held back until the models have spawned, as the end of this test
    // shows.
    session::RestoreState::Current().isThreeDItemSpawningFinished = true;
    source.snapped();
    EXPECT_TRUE(down.IsEnabled() && !back.IsEnabled());
    stage.Run(0.5s);
    // Half a second into a fade of about one second, the alpha has to be somewhere in the middle.
    const float half = down.GetPropertyBlock().GetColor("_Color").a;
    EXPECT_GT(half, 0.3f);
    EXPECT_LT(half, 0.7f);

    // A new snap mid-fade hides all at once and fades the new face in from nothing.
    source.axis = AxisEnum::Back;
    source.snapped();
    EXPECT_FALSE(down.IsEnabled());
    EXPECT_EQ(back.GetPropertyBlock().GetColor("_Color").a, 0);
    stage.Run(1.2s);
    EXPECT_EQ(back.GetPropertyBlock().GetColor("_Color").a, 1);
    source.unsnapped();
    EXPECT_FALSE(back.IsEnabled());

    // Before the room's models have spawned, only the last snap is shown when they have.
    session::RestoreState::Current().isThreeDItemSpawningFinished = false;
    source.axis = AxisEnum::Down;
    source.snapped();
    source.axis = AxisEnum::Right;
    source.snapped();
    EXPECT_FALSE(upright.IsEnabled());
    // Raising the event shows the plane for Right, the last axis snapped. The earlier snap on Down
    // is dropped.
    session::RestoreState::Current().OnThreeDItemsSpawned();
    EXPECT_TRUE(upright.IsEnabled() && !down.IsEnabled());

    Node& plain = NodeAt({}, "Plain");
    Block(plain, "Body", {}, Vec3(1));
    auto& none = plain.Add<DynamicShadowPlaneController>();
    // A model without shadow planes makes the controller switch itself off. The update that
    // follows must still be harmless with nothing to show.
    EXPECT_FALSE(none.IsEnabled());
    none.UpdateShadowState(true);
}

}  // namespace
}  // namespace atrium::objects

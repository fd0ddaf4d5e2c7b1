#include "app/scenes/developer/InteractionExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "world/interaction/actions/ButtonEvent.h"
#include "world/interaction/actions/TransformAction.h"
#include "world/interaction/actions/Watchers.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/NetworkedButtonPhoton.h"
#include "world/interaction/teleport/DestinationPoint.h"

namespace atrium::scenes {

using namespace interaction;
using scene::Node;
namespace theme = graphics::theme;

namespace {

constexpr int kLiftView = 920;
constexpr Vec2 kButtonSize{0.24f, 0.08f};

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
    Action<> turn{&cube, [&cube] { scene::TweenLocalRotation(cube, Euler(0, 45, 0) * cube.LocalRotation(), 0.3f); }};
    AddButton(panel, "Turn", {.label = "Turn", .size = kButtonSize}, {0.02f, -0.17f, 0}).OnClick.Add(turn);

    auto& longPress = cube.Add<ButtonEvent>();
    longPress.button = toolkit::ButtonAlias::SecondaryPress;
    longPress.triggerType = ButtonEvent::TriggerType::AfterTime;
    longPress.EventThreshold = 1;
    longPress.OnEvent.Add(turn);
}

}  // namespace

void BuildPointingExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Poke, or point and click", {0.8f, 0.5f});
    AddExhibitText(panel, "Help",
                   "The cube grows while you look at it, and turns when you hold B or Y. The rings on the floor catch "
                   "the teleport arc.",
                   {0.48f, 0.2f}, {-0.12f, 0.02f});
    Node& cube =
        theme::AddBlock(panel, "Cube", Vec3(0.08f), theme::Glossy(theme::kAmber), {0.27f, -0.12f, -0.08f}).GetNode();
    AddSharedLift(panel, cube);
    AddGrowthOnGaze(cube);
    AddTurning(panel, cube);
}

void BuildDestinationPoints(Node& root) {
    AddDestinationPoint(root, "Once", {-0.5f, 0, 0});
    AddDestinationPoint(root, "Always", {0.5f, 0, 0}).disableOnVisited = false;
}

}  // namespace atrium::scenes

/*
 * Builds two scene templates: a screen for a tool slot, and a floor zone that plays a video on a
 * screen once users step into it. In the zone, one trigger volume feeds two command nodes, each
 * linking that trigger to its own actuator. The first node turns trigger states into screen
 * commands through an explicit table, the second serves a generic actuator. The trigger and both
 * actuators are created before the nodes, which store pointers to them.
 */
#include "tools/content/triggers/ZoneTemplate.h"

#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/View.h"
#include "tools/content/triggers/DisplayActuator.h"
#include "tools/display/template/DisplayTemplate.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::content {

using namespace graphics;

void BuildSlotDisplay(scene::Node& root) {
    scene::Node& screen = root.AddChild("Screen", {0, 1.55f, 0});
    display::BuildDisplay(screen, {.size = {1.6f, 0.9f}, .loadDefaultMedia = false, .shadow = false});
    tooling::AddSlotToolParts(root, {0.95f, 1.0f, -0.05f});
}

scene::Node& AddScreenTriggerZone(scene::Node& parent, std::string name, Vec3 position,
                                  const ScreenTriggerZone& setup) {
    scene::Node& zone = parent.AddChild(std::move(name), position);
    zone.Add<relay::View>().sceneId = setup.sceneViewId;
    // The mat is 0.008 thick with its centre at 0.004, so it rests on the floor. The label at 0.01
    // lies just above it, 0.14 in from the edge: z = 0.46 for the default depth of 1.2.
    theme::AddBlock(zone, "Mat", {setup.size.x, 0.008f, setup.size.y},
                    theme::Matte(Lerp(theme::kLinen, setup.color.value_or(theme::kTeal), 0.45f)), {0, 0.004f, 0});
    scene::Node& floor = zone.AddChild("Floor", {0, 0.01f, setup.size.y / 2 - 0.14f}, Euler(90, 0, 0));
    theme::AddLabel(floor, "Label", setup.label, {}, {.size = 0.07f, .color = theme::kInk, .weight = FontWeight::Bold});

    // Raised by half its height so that the box starts at the floor: a height of 2.6 puts the
    // centre at 1.3.
    scene::Node& volume = zone.AddChild("Volume", {0, setup.height / 2, 0});
    volume.SetLayer(scene::layer::kIgnoreRaycast);
    physics::AddBoxCollider(volume, {setup.size.x, setup.height, setup.size.y}).SetTrigger();
    TriggerZone& trigger = volume.Add<TriggerZone>([&](TriggerZone& trigger) {
        trigger.syncOption = setup.mode;
        trigger.triggerTags = {"HMD_Trigger"};
        trigger.playerEnterCount = setup.playerEnterCount;
        trigger.playerQuestComplete = setup.playerQuestComplete;
    });

    // The screen is brought in only once somebody comes, so that an empty room keeps its slot free.
    DisplayActuator& screen = zone.AddChild("Screen").Add<DisplayActuator>([&](DisplayActuator& actuator) {
        // A screen of the room may have several zones before it, and keeps the shape it was given.
        if (setup.screen) {
            // The zone's id, as text, keeps it apart from other zones that share the screen.
            // Without a given screen these three fields stay at their defaults.
            actuator.screen = setup.screen;
            actuator.triggerId = std::to_string(setup.sceneViewId);
            actuator.displayConfigPreset.clear();
        }
    });
    screen.GetNode().Add<CommandControlNode>([&](CommandControlNode& node) {
        node.linkedTrigger = &trigger;
        node.linkedActuator = &screen;
        // Above the five seconds that connecting takes.
        node.queueMaxWaitTime = 15;
        // Entering asks for the slot, completing the quest loads the video, and leaving ends the
        // use. Only the Load entry carries the zone's sync mode.
        node.stateCommandMapping = {
            {.state = TriggerState::Entered, .command = ActuatorCommand::Enable, .payload = {.source = setup.slot}},
            {.state = TriggerState::QuestComplete,
             .command = ActuatorCommand::Load,
             .payload = {.source = setup.video, .mediaType = model::MediaType::Video},
             .syncOption = setup.mode},
            {.state = TriggerState::Exited, .command = ActuatorCommand::End},
        };
    });

    GenericActuator& generic = zone.AddChild("Events").Add<GenericActuator>();
    generic.GetNode().Add<CommandControlNode>([&](CommandControlNode& node) {
        node.linkedTrigger = &trigger;
        node.linkedActuator = &generic;
    });
    return zone;
}

}  // namespace atrium::content

/*
 * Lays three mats before a screen, each of which claims the screen while the local user's head is
 * over it. On every frame a zone tests the head against its own box and acts only when the answer
 * changes, entering the display's trigger or leaving it. The zones know nothing of each other:
 * what keeps them apart is the display's current context, which has to be Outside before a zone
 * may enter.
 */
#include "app/scenes/studio/StudioZones.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/graphics/theme/Theme.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/visibility/UserCamera.h"

namespace atrium::scenes {

using namespace graphics;
using display::TriggerContext;
using scene::Node;

namespace {

constexpr Vec2 kMat{0.95f, 1.15f};
constexpr float kReach = 2.6f;

}  // namespace

// The test runs in the node's own space, so a turned stand needs no extra care. The size's y is
// the mat's depth along z: a mat of 0.95 by 1.15 holds a head up to 0.475 to the side and 0.575 to
// the front or back.
bool ScreenZone::_contains(Vec3 world) const {
    const Vec3 local = GetNode().PointToLocal(world);
    return std::abs(local.x) <= size.x / 2 && std::abs(local.z) <= size.y / 2 && local.y >= -0.2f && local.y <= kReach;
}

void ScreenZone::OnUpdate() {
    const Ref<Node> head = display::UserCamera();
    // Without a display or a user camera this counts as outside, so a zone that was entered is
    // left.
    const bool inside = display && head && _contains(head->Position());
    if (inside == _inside) return;
    if (inside) {
        // A screen that another zone holds stays with it.
        if (display->CurrentDisplayTriggerContext() != TriggerContext::Outside) return;
        // Set only once the screen is free. A user who was turned away above is therefore tried
        // again on the next frame, and gets the screen when the other zone lets go.
        _inside = true;
        display->EnterTrigger(triggerId, context, media);
    } else {
        _leave();
    }
}

void ScreenZone::OnDisable() {
    _leave();
}

void ScreenZone::_leave() {
    // Both the update and the disabling come here, so a second call has to do nothing.
    if (!_inside) return;
    _inside = false;
    // The screen may have gone over to another trigger meanwhile, and exiting then would end that
    // one's turn.
    if (display && display->StateMachine() && display->StateMachine()->CurrentTriggerId() == triggerId)
        display->ExitTrigger();
}

void AddScreenZones(Node& stand, display::DisplayFacade& screen) {
    const struct {
        const char* name;
        const char* label;
        TriggerContext context;
        Color color;
        float x;
    } zones[] = {
        // One's own right before the screen; the others to its side, clear of the shelf by the web corner.
        {"Individual", "Individual zone", TriggerContext::InsideAsync, theme::kAmber, 0},
        {"Synchronised", "Synchronised zone", TriggerContext::InsideSync, theme::kTeal, 1.0f},
        {"Group", "Group zone", TriggerContext::InsideGroup, theme::kClay, 2.0f},
    };
    Node& area = stand.AddChild("Zones");
    // The mats are 0.95 wide and stand 1 apart, which leaves 0.05 between them, so a head is never
    // in two zones at once.
    for (size_t i = 0; i < std::size(zones); ++i) {
        const auto& made = zones[i];
        // Before the screen, which faces -z.
        Node& zone = area.AddChild(made.name, {made.x, 0, -2.4f});
        theme::AddBlock(zone, "Mat", {kMat.x, 0.008f, kMat.y}, theme::Matte(Lerp(theme::kLinen, made.color, 0.55f)),
                        {0, 0.004f, 0});
        // Flat on the mat, read from where one stands on it.
        Node& floor = zone.AddChild("Floor", {0, 0.01f, kMat.y / 2 - 0.14f}, Euler(90, 0, 0));
        theme::AddLabel(floor, "Label", made.label, {},
                        {.size = 0.07f, .color = theme::kInk, .weight = FontWeight::Bold});
        zone.Add<ScreenZone>([&](ScreenZone& trigger) {
            trigger.display = screen;
            trigger.context = made.context;
            // The ids follow the table's order, 7121 to 7123, so reordering the rows gives the
            // zones other ids.
            trigger.triggerId = std::to_string(7121 + i);
            trigger.media =
                std::make_shared<model::VideoNode>(std::string("Workspaces/studio/videos/Zones/") + made.name + ".mp4");
            trigger.size = kMat;
        });
    }
}

}  // namespace atrium::scenes

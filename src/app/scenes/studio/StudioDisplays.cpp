#include "app/scenes/studio/StudioDisplays.h"

#include "app/scenes/studio/StudioInterior.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "tools/content/triggers/ZoneTemplate.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/template/DisplayTemplate.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

namespace {

constexpr Vec2 kWallScreen{2.46f, 1.38f};
constexpr Vec2 kStandScreen{1.2f, 0.675f};
constexpr float kStandHeight = 1.45f;

/// A round foot, a post and a cross bar that carries the screen.
void AddStand(Node& stand) {
    theme::AddShape(stand, "Foot", shapes::Cylinder(0.3f, 0.04f), theme::Matte(theme::kCharcoal), {0, 0.02f, 0});
    theme::AddShape(stand, "Post", shapes::Cylinder(0.03f, kStandHeight), theme::Matte(theme::kSteel),
                    {0, kStandHeight / 2, 0.03f});
    physics::AddBoxCollider(stand, {0.6f, kStandHeight, 0.6f}, {0, kStandHeight / 2, 0});
}

/// A zone of each kind before a screen on a stand, each with its own clip of the studio's videos.
void AddScreenZones(Node& stand, display::DisplayFacade& screen, int firstViewId) {
    const struct {
        const char* name;
        const char* label;
        content::SyncOption mode;
        Color color;
        float x;
    } zones[] = {
        // One's own right before the screen; the others to its side, clear of the shelf by the web corner.
        {"Individual", "Individual zone", content::SyncOption::SyncIndividual, theme::kAmber, 0},
        {"Synchronised", "Synchronised zone", content::SyncOption::SyncAll, theme::kTeal, 1.0f},
        {"Group", "Group zone", content::SyncOption::SyncGroup, theme::kClay, 2.0f},
    };
    Node& area = stand.AddChild("Zones");
    for (size_t i = 0; i < std::size(zones); ++i) {
        const auto& made = zones[i];
        // Before the screen, which faces -z.
        content::AddScreenTriggerZone(area, made.name, {made.x, 0, -2.4f},
                                      {.sceneViewId = firstViewId + int(i),
                                       .screen = screen,
                                       .video = std::string("Workspaces/studio/videos/Zones/") + made.name + ".mp4",
                                       .mode = made.mode,
                                       .size = {0.95f, 1.15f},
                                       .label = made.label,
                                       .color = made.color});
    }
}

}  // namespace

void AddStudioDisplays(Node& root, int firstViewId, int firstZoneView) {
    Node& displays = root.AddChild("Displays");
    // Above the workbench, between the east wall's shelves.
    Node& wall =
        displays.AddChild("Wall Display", {kStudioSize.x / 2 - 0.08f, 2.05f, kWorkbenchTop.z}, Euler(0, 90, 0));
    display::BuildDisplay(wall, {.size = kWallScreen, .sceneViewId = firstViewId});

    const std::pair<Vec3, float> stands[] = {{{4.3f, 0, -3.9f}, 130}, {{-3.4f, 0, 3.6f}, -35}};
    for (int i = 0; i < 2; ++i) {
        Node& stand =
            displays.AddChild("Stand " + std::to_string(i + 1), stands[i].first, Euler(0, stands[i].second, 0));
        AddStand(stand);
        Node& screen = stand.AddChild("Display", {0, kStandHeight, 0});
        display::DisplayFacade& facade =
            display::BuildDisplay(screen, {.size = kStandScreen, .sceneViewId = firstViewId + 1 + i, .shadow = false});
        // The lounge's screen has a zone of each kind before it.
        if (i == 1) AddScreenZones(stand, facade, firstZoneView);
    }
}

}  // namespace atrium::scenes

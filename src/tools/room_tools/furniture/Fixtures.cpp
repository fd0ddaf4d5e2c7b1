/*
 * Builds the visible bodies and colliders of several fixed tools and registers each builder with
 * the tool kinds. A builder receives an empty root node and hangs shapes, labels and components
 * below it; the three panel-like tools share AddStand, which returns the tilted face that their
 * icons and labels are placed on. Only the media menu has logic of its own here: its buttons share
 * one note of which list was opened last. RegisterFixtures must run while the ToolKinds that is to
 * hold these tools is the current one.
 */
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "tools/media/list/MediaListPrefab.h"
#include "tools/room_tools/camera/CameraTemplates.h"
#include "tools/room_tools/furniture/Furniture.h"
#include "tools/room_tools/props/WoolKnot.h"
#include "tools/room_tools/tiles/WorkspacePoster.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/session/SpawnManager.h"

// The fixed tools whose behaviour comes with their own modules: here they are the bodies those modules fill.
namespace atrium::room_tools {

using namespace graphics;
using scene::Node;
using tooling::FixedTool;

namespace {

void BuildWoolknot(Node& root) {
    constexpr float kHeight = 0.95f, kBall = 0.14f;
    theme::AddPedestal(root, {}, kHeight, 0.26f);
    // The ball rests on the pedestal, so its centre is one radius above the top, at 0.95 + 0.14 =
    // 1.09.
    const Vec3 centre{0, kHeight + kBall, 0};
    // The ball itself is the room's, made by the master where this stands.
    root.AddChild("WoolKnotPlace", centre).Add<ToolWoolKnotManager>();
    // The thread leaves the ball low on its side and then lies on the pedestal. Its two ends there
    // are about 0.23 and 0.25 from the axis, inside the pedestal's radius of 0.26.
    theme::AddShape(root, "Thread",
                    shapes::Tube({centre + Vec3(kBall * 0.7f, -kBall * 0.6f, -kBall * 0.3f),
                                  {0.2f, kHeight + 0.004f, -0.12f},
                                  {0.24f, kHeight + 0.004f, 0.05f}},
                                 0.005f, 6),
                    theme::Fabric(theme::kClay));
    // One box covers pedestal and ball: 0.95 + 0.28 = 1.23 high, centred at half of that so that
    // it starts at the floor.
    physics::AddBoxCollider(root, {0.52f, kHeight + kBall * 2, 0.52f}, {0, (kHeight + kBall * 2) / 2, 0});
}

/// A post with a card on it at eye height, the card's face towards -z.
Node& AddStand(Node& root, Vec2 card, float height) {
    theme::AddShape(root, "Foot", shapes::Cylinder(0.2f, 0.03f, 0.01f), theme::Matte(theme::kCharcoal), {0, 0.015f, 0});
    theme::AddShape(root, "Post", shapes::Cylinder(0.025f, height, 0.005f), theme::Metal(), {0, height / 2, 0.03f});
    theme::AddContactShadow(root, {0.45f, 0.45f});
    Node& face = root.AddChild("Face", {0, height, 0}, Euler(15, 0, 0));
    theme::AddCard(face, "Card", card);
    // The box is 0.03 thick and pushed back by half of that, so its front is level with the card
    // and does not stand before the labels.
    physics::AddBoxCollider(face, {card.x, card.y, 0.03f}, {0, 0, 0.015f});
    return face;
}

void BuildWeatherStation(Node& root) {
    Node& face = AddStand(root, {0.6f, 0.4f}, 1.35f);
    theme::AddIcon(face, "Icon", "weather-partlycloudy", 0.15f, {-0.15f, 0.03f, 0}, theme::kAmber);
    // Temperature and place start as placeholders; no reading is fetched here.
    theme::AddLabel(face, "Temperature", "--\u00b0", {0.1f, 0.05f, -theme::kLift},
                    {.size = theme::kTitleSize * 1.6f, .weight = FontWeight::Bold});
    theme::AddLabel(face, "Place", "", {0.1f, -0.04f, -theme::kLift},
                    {.color = theme::kMutedText, .box = {0.26f, 0.04f}});
    theme::AddLabel(face, "Title", "Weather", {0, -0.155f, -theme::kLift}, {.color = theme::kMutedText});
    // The vane above the card.
    theme::AddShape(root, "Mast", shapes::Cylinder(0.012f, 0.55f, 0.003f), theme::Metal(), {0, 1.75f, 0.03f});
    // The mast is 0.55 long around 1.75 and so ends at 2.025, just below this hub.
    Node& cups = root.AddChild("Anemometer", {0, 2.03f, 0.03f});
    for (const float yaw : {0.f, 120.f, 240.f}) {
        const Vec3 out = Euler(0, yaw, 0) * kForward;
        theme::AddBlock(cups, "Arm", {0.012f, 0.012f, 0.16f}, theme::Metal(), out * 0.08f, Euler(0, yaw, 0));
        // An arm is 0.16 long and centred at 0.08, so the cup sits on its end. The dome is tipped
        // over and turned a quarter from the arm, which makes the three cups face the same way
        // round the circle.
        theme::AddShape(cups, "Cup", shapes::Dome(0.035f), theme::Glossy(theme::kPaper), out * 0.16f,
                        Euler(0, yaw + 90, 0) * Euler(90, 0, 0));
    }
}

void BuildCameraPanel(Node& root) {
    Node& face = AddStand(root, {0.44f, 0.3f}, 1.3f);
    theme::AddIcon(face, "Icon", "camera", 0.13f, {0, 0.035f, 0}, theme::kBrightTeal);
    theme::AddLabel(face, "Title", "Camera", {0, -0.095f, -theme::kLift}, {.size = theme::kTitleSize});
    AddCameraPanelParts(root);
}

/// Opens the media list above itself with the workspace's pictures, videos or photos; the same button closes it.
void BuildMediaMenu(Node& root) {
    Node& face = AddStand(root, {0.66f, 0.3f}, 1.3f);
    theme::AddIcon(face, "Icon", "play-circle", 0.06f, {-0.25f, 0.08f, 0}, theme::kAmber);
    theme::AddLabel(face, "Title", "Media", {-0.21f, 0.08f, -theme::kLift},
                    {.size = theme::kTitleSize, .align = Align::Left});
    media::CoverflowSpawner& spawner = media::AddCoverflowSpawner(face);
    spawner.upOffset = 0.46f;
    using Type = media::CoverflowSpawnerType;
    struct Entry {
        const char* name;
        const char* icon;
        int type;
        const char* path;
    };
    constexpr Entry kEntries[] = {{"Pictures", "image", Type::GenericStorageImages, "images"},
                                  {"Videos", "play-circle", Type::GenericStorageVideos, ""},
                                  {"Photos", "camera", Type::AllScreenShots, ""}};
    // Held by a shared pointer because the three callbacks outlive this function and must see the
    // same value; -1 matches no list before the first press.
    auto shown = std::make_shared<int>(-1);
    for (int i = 0; i < 3; ++i) {
        const Entry entry = kEntries[i];
        auto& button =
            interaction::AddButton(face, entry.name, {.label = entry.name, .icon = entry.icon, .size = {0.19f, 0.06f}},
                                   {0.205f * float(i - 1), -0.05f, 0});
        button.OnPressCallback.Add(&spawner, [&spawner, entry, shown] {
            // Both tests are needed. `shown` keeps its value after a list is closed, so without
            // the first the next press would hide nothing instead of opening it again; without the
            // second, Videos would close Pictures instead of replacing it. Entries are told apart
            // by type, so two of them must not share one.
            if (spawner.IsMediaListAttached() && *shown == entry.type) return spawner.HideMediaList();
            *shown = entry.type;
            spawner.ShowMediaList(entry.type, {}, entry.path);
        });
    }
}

/// The studio's mark: a dark plaque with the name, for a wall. Its placeholder may scale it.
void BuildBrandingLogo(Node& root) {
    constexpr Vec2 kPlaque{0.9f, 0.26f};
    theme::AddCard(root, "Plaque", kPlaque, {}, theme::kCharcoal);
    // The rule divides the mark, which ends at -0.32 + 0.075 = -0.245, from the name, which starts
    // at -0.17.
    theme::AddShape(root, "Rule", shapes::RoundedRect({0.006f, kPlaque.y - 0.08f}, 0.003f), theme::Flat(theme::kAmber),
                    {-0.21f, 0, -theme::kLift});
    theme::AddIcon(root, "Mark", "hexagon-outline", 0.15f, {-0.32f, 0, 0}, theme::kBrightTeal);
    theme::AddLabel(root, "Name", "Atrium", {-0.17f, 0.005f, -theme::kLift},
                    {.size = theme::kTitleSize * 2.2f, .align = Align::Left, .weight = FontWeight::Bold});
}

}  // namespace

void RegisterFixtures() {
    tooling::ToolKinds& kinds = tooling::ToolKinds::Current();
    kinds.AddFixed(FixedTool::woolknot, "TOOL_Woolknot_Podest", BuildWoolknot);
    kinds.AddFixed(FixedTool::weatherStation, "TOOL_Wetter_Station", BuildWeatherStation);
    kinds.AddFixed(FixedTool::cameraPanel, "TOOL_CameraPanel", BuildCameraPanel);
    kinds.AddFixed(FixedTool::mediaMenu, "TOOL_MediaMenu", BuildMediaMenu);
    kinds.AddFixed(FixedTool::workspacePoster, "TOOL_WorkspacePoster", BuildWorkspacePosterTool);
    kinds.AddFixed(FixedTool::brandingLogo, "TOOL_BrandingLogo", BuildBrandingLogo);
    // Ties the poster component to its field in the session's configuration, apart from the
    // registration of its body above.
    tooling::SpawnManager::CollectAs<WorkspacePoster>(&model::SessionConfig::WorkspacePoster);
}

}  // namespace atrium::room_tools

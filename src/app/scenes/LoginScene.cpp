#include "app/scenes/LoginScene.h"

#include "app/lobby/LobbyFloorMarkers.h"
#include "app/lobby/LobbyManager.h"
#include "app/lobby/display/LobbyDisplay.h"
#include "app/lobby/listing/WorkspaceListUi.h"
#include "app/lobby/listing/WorkspaceTrial.h"
#include "app/lobby/permissions/PermissionDialog.h"
#include "app/lobby/pin_pad/PinInput.h"
#include "app/room_flow/diagnostics/DebugInfoPanel.h"
#include "app/scenes/studio/StudioInterior.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "foundation/view/notices/NotificationBox.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "people/editor/app/EditorScene.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Scenes.h"
#include "tools/display/legacy/LegacyDisplay.h"
#include "tools/display/legacy/ToolDisplayControl.h"
#include "tools/room_tools/tiles/ToolLogin.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/rig/CameraRigSpawnPoint.h"
#include "world/widgets/status/StatusBar.h"

namespace atrium::scenes {

using namespace graphics;
using namespace graphics::theme;
using lobby::WorkspaceCityList;
using lobby::WorkspaceTrialList;
using scene::Node;

namespace {

constexpr Vec3 kSize{11, 3.4f, 10};
constexpr float kBack = kSize.z / 2;

void AddPergola(Node& pavilion) {
    constexpr float kEdge = kSize.x / 2 - 0.3f;
    for (float x : {-kEdge, kEdge}) {
        AddBlock(pavilion, "Beam", {kSize.z, 0.24f, 0.16f}, Wood(), {x, kSize.y, 0}, Euler(0, 90, 0));
        for (float z : {0.3f - kBack, 0.f, kBack - 0.3f}) {
            AddBlock(pavilion, "Post", {0.18f, kSize.y, 0.18f}, Matte(kWall), {x, kSize.y / 2, z});
        }
    }
    for (int i = -4; i <= 4; ++i) {
        AddBlock(pavilion, "Rafter", {kSize.x, 0.18f, 0.08f}, Wood(), {0, kSize.y + 0.2f, float(i) * 1.15f});
    }
}

void AddPavilion(Node& pavilion) {
    Lighting& lighting = AddDaylight(pavilion, 50, 30).Get<SceneLighting>()->lighting;
    lighting.ambientSky = lighting.ambientEquator = Color::Rgb(0xDEDDDA);
    AddFloor(pavilion, {kSize.x, kSize.z});
    physics::AddBoxCollider(pavilion, {kSize.x, 1, kSize.z}, {0, -0.5f, 0});
    AddPergola(pavilion);
    AddWall(pavilion, {5, kSize.y}, {0, 0, kBack});
    AddLabel(pavilion, "Name", "Atrium", {0, 3, kBack - 0.01f},
             {.size = 0.4f, .color = kTeal, .weight = FontWeight::Medium});
    AddLabel(pavilion, "Version", "", {1.95f, 3.25f, kBack - 0.01f}, {.size = 0.05f, .color = kMutedText})
        .GetNode()
        .Add<view::BuildVersionItem>();
    AddRug(pavilion, {3.4f, 3}, {0, 0, 0.6f}, Color::Rgb(0xB9D2CB));
    for (float side : {-1.f, 1.f}) {
        AddPlant(pavilion, {side * 1.9f, 0, kBack - 0.6f}, 1.8f);
        AddSofa(pavilion, {side * 4.2f, 0, 3.2f}, side * 60, side < 0 ? kAmber : kLinen, 2);
        AddTree(pavilion, {side * 8, -0.12f, 13 + 2 * side}, 6 + side);
    }
}

/// Left of the pad, turned to where the user arrives, on a post: the older screen, which loops the demo's clock.
void AddDisplay(Node& root) {
    constexpr Vec2 kScreen{1.8f, 1.f};
    constexpr float kHeight = 1.62f;
    Node& stand = root.AddChild("DisplayStand", {-2.6f, 0, 3.4f}, Euler(0, -37, 0));
    AddBlock(stand, "Post", {0.08f, kHeight, 0.08f}, Metal(kCharcoal), {0, kHeight / 2, 0.06f});
    AddBlock(stand, "Foot", {0.5f, 0.03f, 0.4f}, Metal(kCharcoal), {0, 0.015f, 0.06f});
    Node& screen = display::legacy::AddLegacyDisplay(stand, "Display", {.size = kScreen}).GetNode();
    screen.SetLocalPosition({0, kHeight, 0});
    screen.Add<lobby::LobbyDisplayLoader>();
    auto& setter = screen.Add<lobby::LobbyMediaSetter>(
        [](lobby::LobbyMediaSetter& made) { made.mediaUrl = "Workspaces/studio/videos/Clock.mp4"; });
    setter.SetDisplay(Ref(&screen));
    setter.SetMedia();
}

/// Behind the right shoulder, clear of the widest listing.
Node& AddPublicWorkspaces(Node& root) {
    Node& stand = root.AddChild("PublicWorkspaces", {1.2f, 0, -1.3f}, Euler(0, 140, 0));
    AddCard(stand, "Sign", {0.95f, 0.12f}, {0, 1.88f, 0}, kTeal);
    AddLabel(stand, "Title", "Try it without an account", {0, 1.88f, 0}, {.size = 0.05f, .weight = FontWeight::Medium});
    stand.AddChild("Demos", {0, 1.62f, 0}).Add<WorkspaceTrialList>();
    stand.AddChild("Cities", {0.25f, 1.22f, 0}).Add<WorkspaceCityList>();
    return stand;
}

/// What goes with the pad: the device's status above it, the connection panel's button beside it, and a floor that
/// no teleport lands on between the user and the panels.
void AddPadExtras(lobby::PinInput& pad) {
    Node& root = pad.GetNode();
    Node& status = canvas::AddCanvas(root, "DeviceStatus", {420, 34}, {0, -0.335f, 0}, 0.001f).GetNode();
    widgets::AddStatusBar(canvas::AddCard(status).GetNode(), canvas::Place::TopLeft(12, 5, {396, 24}));
    pad.deviceStatus = status;

    auto& button = interaction::AddButton(
        root, "Connection", {.icon = "lan-connect", .size = Vec2(0.05f), .round = true}, {0.25f, -0.24f, 0});
    button.OnReleaseCallback.Add(&button, [node = Ref(&button.GetNode())] {
        if (const auto panel = scene::FindFirst<room_flow::DebugInfoPanel>(scene::Search::All)) panel->Toggle(node);
    });
    pad.debugPanelButton = button.GetNode();

    // On the floor, where the pad stands also for a user who sits.
    Node& blocker = root.Parent()->AddChild("TeleportBlocker", root.LocalPosition() + Vec3(0, -1.48f, 0.3f));
    physics::AddBoxCollider(blocker, {2.6f, 0.04f, 1.2f});
    blocker.Add<lobby::TeleportBlocker>();
    pad.teleportBlocker = blocker;
}

/// Over the pad, on a dark card of its own that is there only while there is something to say: bare, the red text was
/// lost against the sky and the pergola.
void AddValidationText(Node& root) {
    auto& store = session::SessionManager::Current();
    Node& plate = root.AddChild("Validation", {0, 2.2f, 1.5f});
    MeshRenderer& back = AddCard(plate, "Card", {1.2f, 0.2f});
    back.castsShadows = false;
    const Ref<Node> card = back.GetNode();
    card->SetActive(!store.Message().empty());
    TextRenderer& label = AddLabel(plate, "ValidationText", store.Message(), {}, {.size = 0.05f, .color = kDanger});
    store.OnMessageChanged.Add(&label, [&label, card](const std::string& text) {
        label.text = text;
        if (card) card->SetActive(!text.empty());
    });
}

}  // namespace

void BuildLoginScene(Node& root) {
    root.AddChild("Location").Add<view::SetActiveScene>();
    AddPavilion(root.AddChild("Pavilion"));
    AddGarden(root.AddChild("Garden", {}, Euler(0, 120, 0)));

    Node& arrival = root.AddChild("Arrival");
    arrival.Add<interaction::CameraRigSpawnPoint>();
    lobby::LobbyManager& lobby = root.AddChild("Lobby").Add<lobby::LobbyManager>();
    lobby.spawnerWorkspaces = arrival;
    // Right of the pad and the listing, turned to the arrival: a notice is read there, and a long one, which grows
    // down, leaves the pad, its heading and the tiles' buttons free for the click, on a desktop too.
    lobby.statusBoxPlace = root.AddChild("StatusBoxPlace", {0.85f, 2.0f, 1.5f}, Euler(0, -12, 0));
    root.AddChild("FloorMarkers").Add<lobby::LobbyFloorMarkers>();
    AddDisplay(root);
    lobby::PinInput& pad = lobby::AddPinPad(root, {0, 1.5f, 0.85f});
    pad.GetNode().Add<room_tools::ToolLogin>();
    // Far enough that on a desktop both rows of tiles are in view above the bar of controls.
    lobby::AddWorkspaceList(root, {0, 0, 1.6f});
    pad.TrialButton = AddPublicWorkspaces(root);
    AddPadExtras(pad);
    AddValidationText(root);
    // Before the pad, where the user looks on arrival.
    lobby::AddPermissionDialog(root, {0, 1.5f, 0.78f});
    // The avatar editor comes in beside the pavilion, and a sign on its left side shows the way.
    root.AddChild("AvatarEditorLoader").Add<editor::AvatarEditorLoader>([](editor::AvatarEditorLoader& loader) {
        loader.scenes.push_back("Store");
    });
    editor::AddEditorSign(root, {-4.6f, 0, 1.5f}, -90);
}

}  // namespace atrium::scenes

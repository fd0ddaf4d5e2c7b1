#include "app/scenes/studio/StudioScene.h"

#include "app/room_flow/debug/DebugPanel.h"
#include "app/room_flow/portal/ToolPortal.h"
#include "app/scenes/Tools.h"
#include "app/scenes/studio/StudioDisplays.h"
#include "app/scenes/studio/StudioDrawing.h"
#include "app/scenes/studio/StudioInterior.h"
#include "app/scenes/studio/StudioLines.h"
#include "app/scenes/studio/StudioSnapCorner.h"
#include "app/scenes/studio/StudioWebCorner.h"
#include "app/shell/location/OptimizeByDistance.h"
#include "app/shell/location/TimeItem.h"
#include "app/shell/location/TutorialManager.h"
#include "foundation/core/colliders/TagComponent.h"
#include "foundation/model/workspace/QualityConfigObject.h"
#include "foundation/rendering/lod/AvatarManager.h"
#include "foundation/rendering/lod/GenericLodController.h"
#include "foundation/rendering/occlusion/OcclusionCullingCameraAttach.h"
#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/view/camera/LookAtCamera.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "people/avatar/spawn/AvatarMirror.h"
#include "people/voice/VoiceChat.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Physics.h"
#include "platform/relay/View.h"
#include "tools/content/hotspots/HotSpotSpawner.h"
#include "tools/content/triggers/ZoneTemplate.h"
#include "tools/room_tools/camera/CameraTemplates.h"
#include "tools/room_tools/canvas/ToolCanvas.h"
#include "tools/room_tools/grid/GridTool.h"
#include "tools/room_tools/props/ModelTools.h"
#include "tools/room_tools/props/SmallTools.h"
#include "tools/room_tools/tiles/WorkspacePoster.h"
#include "tools/timers/tool/TimerToolTemplate.h"
#include "world/interaction/teleport/DestinationPoint.h"
#include "world/objects/PhotonKillZone.h"
#include "world/objects/components/Respawnable.h"
#include "world/objects/presets/PhysicManager.h"
#include "world/objects/snapping/SnapUtils.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/templates/PhysicsTools.h"

namespace atrium::scenes {

using namespace graphics;
using scene::Node;

namespace {

constexpr int kCanvasToolId = 910001;

/// The ids of the studio's own networked objects.
enum SceneViewId {
    kBallView = 701,
    kBrowserPanelView = 702,
    kRacketView = 703,
    kStickyView = 704,
    kBalloonView = 705,
    kTrayView = 706,
    kFirstDisplayView = 710,
    kFirstScreenZoneView = 720,
    kFirstDrawingView = 730,
    kFirstLinesView = 740,
    kFirstSnapView = 750,
    kTriggerZoneView = 765,
    kDebugPanelView = 775,
    kFirstGridView = 780,
    kMeetingTimerView = 795,
    kHotSpotZoneView = 796,
    kModelSwitcherView = 799,
    kCameraView = 881,
    kCanvasView = 882
};

void AddClock(Node& root) {
    Node& clock = root.AddChild("Clock", {2.6f, 3.05f, kStudioSize.z / 2 - 0.08f});
    theme::AddCard(clock, "Card", {0.9f, 0.38f});
    theme::AddLabel(clock, "Time", "", {}, {.size = 0.24f, .weight = FontWeight::Medium})
        .GetNode()
        .Add<shell::TimeItem>();
}

/// The caption of a prop that is culled as avatars are: the culling shows and hides it as it does their names.
class PropCaption : public scene::Component, public rendering::INametag {
public:
    Ref<Node> caption;

    void HideNametag() override { _set(false); }
    void ShowNametag() override { _set(true); }
    void SetNametagLookAtCamera(Ref<graphics::Camera> camera) override {
        if (const auto turn = caption->Get<view::LookAtCamera>())
            turn->mainCamera = camera ? Ref<Node>(camera->GetNode()) : Ref<Node>();
    }
    void SetNametagToggle(bool visible) override { _set(visible); }

private:
    void _set(bool shown) { caption->SetActive(shown && rendering::AvatarManager::AreNametagsVisible()); }
};

/// A cairn on the terrace, culled as avatars are: the pebbles go first; behind a wall, or out of view, the stack and
/// its caption.
void AddCairn(Node& root) {
    Node& cairn = root.AddChild("Cairn", {-kStudioSize.x / 2 - 1.6f, 0, -3.2f});
    Node& stones = cairn.AddChild("Stones");
    float height = 0;
    for (int i = 0; i < 5; ++i) {
        const float size = 0.46f - 0.07f * float(i);
        theme::AddShape(stones, "Stone", shapes::Sphere(size / 2), theme::Matte(i % 2 ? theme::kStone : theme::kLinen),
                        {0.02f * float(i % 3), height + size * 0.36f, 0}, Euler(0, 40.f * float(i), 0))
            .GetNode()
            .SetLocalScale({1, 0.72f, 1});
        height += size * 0.7f;
    }
    Node& pebbles = cairn.AddChild("Pebbles");
    for (int i = 0; i < 6; ++i) {
        const Quat around = Euler(0, 60.f * float(i) + 15, 0);
        theme::AddShape(pebbles, "Pebble", shapes::Sphere(0.05f), theme::Matte(theme::kStone),
                        around * Vec3(0, 0.03f, 0.4f));
    }
    Node& highlighter = cairn.AddChild("Highlighter", kUp * (height + 0.25f));
    // Turned to the studio until a camera turns it.
    Node& caption = highlighter.AddChild("Caption", {}, Euler(0, 150, 0));
    theme::AddCard(caption, "Card", {0.46f, 0.16f}).castsShadows = false;
    theme::AddLabel(caption, "Name", "Cairn", {}, {.size = 0.09f});
    auto& turner = caption.Add<view::LookAtCamera>();
    turner.Flip = true;
    turner.X = turner.Z = false;
    highlighter.Add<PropCaption>().caption = caption;

    auto& levels = cairn.Add<rendering::GenericLodController>();
    levels.radius = 0.6f;
    // The pebbles within a few steps only, seen by a standing user.
    levels.bands = {{.index = 1, .gameObjects = {pebbles}},
                    {.index = rendering::LodController::kCoarsestLevel - 1, .gameObjects = {stones, highlighter}}};
}

void AddWorkshopPortal(Node& root) {
    auto& portal = room_flow::AddPortal(root, "Workshop", "workshop", {2.4f, 0, -4.4f});
    portal.GetNode().SetLocalRotation(Euler(0, 180, 0));
    portal.joinOthers = true;
}

/// The quiet room keeps its talk to itself; the meeting corner has a table inside it that wins where they overlap;
/// by the workbench nobody is heard, and on the stage before the poster a voice carries through the whole hall.
void AddVoiceAreas(Node& root) {
    constexpr Vec3 kInside = kQuietRoomSize - Vec3(0.3f, 0, 0.3f);
    voice::AddClosedRoom(root, "QuietRoom", {kQuietRoomCenter.x, 0, kQuietRoomCenter.z}, kInside);
    voice::AddZoneLayouts(root, [](Node& layout, int level) {
        if (level == int(model::ZoneLevelEnum::Global)) return;
        voice::AddVoiceZone(layout, "MeetingCorner", {-5.6f, 0, -2.6f}, {4.2f, 2.6f, 5.6f}, 1);
        voice::AddVoiceZone(layout, "MeetingTable", {-5.6f, 0, -2.6f}, {2.2f, 2.6f, 4}, 2);
        voice::AddVoiceZone(layout, "QuietZone", {5.4f, 0, 1.1f}, {2, 2.6f, 2}, 0, true);
    });
    // Its sign stands aside from the panel of the screen on the stage's stand.
    voice::AddPresenterZone(root, "Stage", {-2.3f, 0, 4.7f}, {2.6f, 2.6f, 1.8f}, 0.3f);
}

/// Empty nodes that say where things go. Each is used by someone who looks along its z.
void AddPlaces(Node& root) {
    root.AddChild("SpawnPoint", {0, 0, -2.5f});
    Node& slots = root.AddChild("ToolSlots");
    slots.AddChild("Front", {0, 0, 5.2f});
    // Its back to the back of the web corner, turned to the lounge: it stands before no other tool, and the hall
    // sees it edge on, clear of the workshop's gate behind it.
    slots.AddChild("Left", {-4.5f, 0, 1.15f}, Euler(0, 180, 0));
    slots.AddChild("Right", {3, 0, 0.6f}, Euler(0, 60, 0));
    slots.AddChild("Stage3D", {1.8f, 0, -1.2f}, Euler(0, 60, 0));
    Node& spawners = root.AddChild("Spawners", kWorkbenchTop, Euler(0, 90, 0));
    for (int i = 0; i < 4; ++i) spawners.AddChild("Spawner" + std::to_string(i + 1), {0.7f * (float(i) - 1.5f), 0, 0});
    root.AddChild("Quiet Room", kQuietRoomCenter);
}

/// A window seat as high as a stage, whose front falls too steeply to stand on; and two rings to teleport to.
void AddWindowStage(Node& root) {
    constexpr Vec3 kSize{3, 0.55f, 1};
    constexpr float kSlope = 65;
    Node& stage = root.AddChild("Window Stage", {-2.5f, 0, -kStudioSize.z / 2 + kSize.z / 2 + 0.1f});
    theme::AddBlock(stage, "Top", kSize, theme::Wood(), {0, kSize.y / 2, 0});
    physics::AddBoxCollider(stage, kSize, {0, kSize.y / 2, 0});
    float run = kSize.y / std::tan(glm::radians(kSlope)), face = std::hypot(run, kSize.y);
    Node& front = stage.AddChild("Front", {0, kSize.y / 2, kSize.z / 2 + run / 2}, Euler(kSlope - 90, 0, 0));
    theme::AddBlock(front, "Face", {kSize.x, face, 0.04f}, theme::Wood(), {0, 0, -0.02f});
    physics::AddBoxCollider(front, {kSize.x, face, 0.04f}, {0, 0, -0.02f});
    theme::AddShape(stage, "Cushion", shapes::Slab({1.9f, 0.07f, kSize.z - 0.35f}, 0.05f, 0.02f),
                    theme::Fabric(theme::kTeal), {-0.45f, kSize.y + 0.035f, -0.08f});
    // Thrown out of the room, it comes back here. A physics object stands as a root of its own.
    objects::AddRespawnableBall(root, "Window Ball", kBallView,
                                stage.Position() + Vec3(0.85f, kSize.y + 0.11f, -0.25f));

    // A root of their own: an arc that ends under the same root is drawn to them, however far away.
    Node& points = root.AddChild("DestinationPoints");
    interaction::AddDestinationPoint(points, "On the stage", stage.Position() + Vec3(1.1f, kSize.y, 0.1f));
    interaction::AddDestinationPoint(points, "By the lounge", {-2.2f, 0, 3.3f});
}

/// A round table with things to throw and hit: a racket, a sticky block, a balloon and a tray. Each physics object
/// stands as a root of its own, on the table's top.
void AddPhysicsTable(Node& root) {
    constexpr Vec3 kTable{2.8f, 0, -4.2f};
    constexpr float kTop = 0.74f;
    Node& table = theme::AddRoundTable(root.AddChild("Physics Table", kTable), {}, 0.55f, kTop);
    physics::AddBoxCollider(table, {0.78f, kTop, 0.78f}, {0, kTop / 2, 0});
    const struct {
        const char* name;
        int view;
        void (*build)(Node&);
        Vec3 offset;
        Quat rotation;
    } things[] = {
        {"Racket", kRacketView, objects::BuildPhysicsRacket, {-0.3f, 0.02f, 0}, Euler(90, 0, 0)},
        {"Sticky Block", kStickyView, objects::BuildStickyBlock, {0.2f, 0, 0.25f}, {}},
        {"Balloon", kBalloonView, objects::BuildFloatingBalloon, {0.25f, 0.15f, -0.2f}, {}},
        {"Tray", kTrayView, objects::BuildTray, {0, 0, -0.05f}, {}},
    };
    for (const auto& thing : things) {
        Node& node = root.AddChild(thing.name, kTable + Vec3(0, kTop, 0) + thing.offset, thing.rotation);
        thing.build(node);
        node.Get<relay::View>()->sceneId = thing.view;
    }
}

}  // namespace

void BuildStudioScene(Node& root) {
    Node& location = root.AddChild("Location");
    location.Add<view::SetActiveScene>();
    location.Add<rendering::OcclusionSystem>();
    location.Add<rendering::OcclusionCullingCameraAttach>();
    // Names the location's rooms, the quiet room among them, from the workspace's records.
    location.Add<room_tools::LocationRoomManager>();
    BuildStudioInterior(root.AddChild("Studio"));
    AddClock(root);
    AddWorkshopPortal(root);
    objects::AddKillZone(root);
    // Physics objects of the room start with their physics on.
    root.AddChild("PhysicManager").Add<objects::PhysicManager>([](auto& manager) {
        manager.enablePhysicsAtStart = true;
    });
    // One switch for the room turns dynamic snapping on and off.
    root.AddChild("DynamicSnapManager").Add<objects::DynamicSnapManager>();
    // By the north windows between the physics table and the first screen's stand, turned to the spawn point: beside
    // that screen as one looks at it, not behind it.
    shell::AddTutorialBoard(root, {3.55f, 0, -5.25f}, 128);
    avatar::AddMirror(root, {-kStudioSize.x / 2 + 0.45f, 0, 2.7f}, -90);
    // Nothing sticks to the mirror.
    root.Find("Mirror")->Add<core::TagComponent>().AddTag(objects::SnappableObject::kUnsnappableTag);
    root.AddChild("Culling").Add<shell::OptimizeByDistance>().SearchStrings = {"Caption"};
    AddPlaces(root);
    AddWindowStage(root);
    AddPhysicsTable(root);
    // Between the media menu and the workbench, looking east.
    AddSnapCorner(root, kFirstSnapView, {5.6f, 0, -1.0f}, 90);
    // Beyond it, towards the windows: a grid to line blocks up on.
    room_tools::AddGridCorner(root, kFirstGridView, kFirstGridToolId, {5.6f, 0, -4.2f}, 90);
    AddCairn(root);
    AddVoiceAreas(root);
    AddStudioTools(root);
    // Between the media menu and the music corner, aside from where the workshop has its gate (4, 1.5), so that
    // the gate's view out, and the way through it, are clear.
    room_tools::AddModelSwitcher(root, kModelSwitcherView, {3.4f, 0, 2.7f}, 90);
    // For developers, in a workspace with the debug interface; elsewhere it goes as the room is joined.
    room_flow::AddDebugPanel(root, kDebugPanelView, {6.9f, 0, -2.2f}, 90);
    // At the head of the meeting table.
    AddWebCorner(root, kBrowserPanelView, {-5.6f, 0, 0.7f});
    AddStudioDisplays(root, kFirstDisplayView, kFirstScreenZoneView);
    AddStudioLines(root, kFirstLinesView);
    AddStudioDrawing(root, kFirstDrawingView);
    // On the meeting table, facing the room: towards its window end, where neither the camera's sign nor those of the
    // meeting corner stand before its tabs as seen from where the room is entered.
    timers::BuildPlacedTimerTool(root.AddChild("Meeting Timer", {-5.75f, 0.74f, -3.6f}, Euler(0, -90, 0)),
                                 kMeetingTimerView, kStudioMeetingTimerToolId);
    // Beside the camera panel, lens to the hall.
    room_tools::AddCameraStand(root, kCameraView, kStudioCameraToolId, {-3.1f, 0, -1.25f}, 60);
    // Behind the entrance, its boards to the hall.
    room_tools::AddCanvasTool(root, kCanvasView, kCanvasToolId, {-0.6f, 0, -3.7f}, 180);
    // Before the front slot, whose screen it fills with a clip for everybody while somebody stands on it.
    content::AddScreenTriggerZone(root, "Trigger Zone", {0, 0, 3.4f},
                                  {.sceneViewId = kTriggerZoneView,
                                   .slot = "Front",
                                   .video = "Workspaces/studio/videos/Zones/Synchronised.mp4",
                                   .label = "Trigger zone"});
    // By the quiet room: a guide who greets whoever steps onto its mat, in the workspace's language.
    content::AddHotSpotCorner(root, "Hotspot", {3.6f, 0, 3.1f}, Euler(0, 180, 0),
                              {.zoneViewId = kHotSpotZoneView,
                               .toolInstanceId = 9601,
                               .text = "Welcome to the studio. Take the crystal from its stand and have a look."});
}

}  // namespace atrium::scenes

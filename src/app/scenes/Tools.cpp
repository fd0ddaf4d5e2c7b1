#include "app/scenes/Tools.h"

#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/content/list/CoverFlowTemplates.h"
#include "tools/drawing/notes/StickyManager.h"
#include "tools/drawing/notes/StickyNotes.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/drawing/notes/ToolStickyBlock.h"
#include "tools/media/spawn/MediaItems.h"
#include "tools/media/video/VRVideoPlaybackManager.h"
#include "tools/media/webview/WebViewFrameTransport.h"
#include "tools/media/webview/WebViewManager.h"
#include "tools/room_tools/laser/LaserPointer.h"
#include "tools/room_tools/shapes/Shapes.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "tools/room_tools/watch/ToolWristWatch.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/grab/TouchableObject.h"
#include "world/room/device/DeviceStatusManager.h"
#include "world/tooling/controls/MenuController.h"
#include "world/tooling/factory/Spawners.h"
#include "world/tooling/session/SessionController.h"
#include "world/widgets/status/Indicators.h"
#include "world/widgets/status/StatusBox.h"

namespace atrium::scenes {

using scene::Node;
using namespace tooling;

namespace {

/// The studio's billboard: each client places it, and this id makes the copies one object of the room.
constexpr int kBillboardView = 797;
/// Where the studio's 3D menu hangs the lists that it opens.
constexpr int kModelMenuView = 798;

}  // namespace

void AddToolServices(Node& root) {
    root.AddChild("DeviceStatus").Add<room::DeviceStatusManager>();
    root.AddChild("VideoTurns").Add<media::VRVideoPlaybackManager>();
    root.AddChild("WebViews").Add<media::WebViewManager>();
    root.AddChild("WebViewFrames").Add<media::WebViewFrameTransport>();
    media::AddMediaServices(root);
    root.AddChild("StickyManager").Add<drawing::StickyManager>();
    AddToolFramework(root);
    widgets::AddStatusBox(root, {0, 1.75f, 1.1f}, 1.3f);
    widgets::AddDownloadIndicator(root, {0, 1.4f, 2});
    widgets::AddHelpScreen(root);
}

void AddToolControls(Node& rig) {
    const Ref<toolkit::Rig> parts = rig.GetInChildren<toolkit::Rig>(scene::Search::All);
    AddMenuController(*parts->leftHand, xr::Side::Left);
    AddMenuController(*parts->rightHand, xr::Side::Right);
    room_tools::AddWristWatch(*parts->leftHand, *parts->head);
}

void AddStudioTools(Node& root) {
    Node& tools = root.AddChild("StudioTools");
    room_tools::AddShapeStand(tools, {-1.45f, 0, -0.3f}, -32);
    content::AddCoverFlowManagers(tools);
    // The wall of symbol booklets stands at the shelf's side, the 3D menu stands at the other, each clear of the
    // books that the shelf opens. The wall stands back, out of the way between the lounge screen and the zones
    // before it.
    Node& shelf = content::AddCoverFlowShelf(tools, {-3.1f, 0, 0.9f}, -60);
    content::AddSymbolWall(shelf, {0.95f, 0, 0.9f}, -10);
    content::AddModelMenu(shelf, kModelMenuView, {-1.3f, 0, 0}, 10);
    widgets::AddStatusBox(tools, {0, 2, -0.6f}, 2);

    for (const Ref<Node>& place : root.Find("ToolSlots")->Children()) {
        auto& slot = place->AddChild("Slot", {0, 1.25f, 0}).Add<ToolSelectorSpawner>();
        slot.id = place->name;
        // The 3D display stands at its slot from the start, with the catalogue's scenes beside it.
        if (place->name == "Stage3D") slot.defaultTool = model::ToolEnum::Stage3d;
    }
    const auto place = [&](const char* name, Vec3 position, float yaw = 0) -> Node& {
        return tools.AddChild(name, position, Euler(0, yaw, 0));
    };
    place("BinPlace", {-2.45f, 0, -1.15f}, -55).Add<BinSpawner>();
    place("ChairPlace", {1.5f, 0, 2.9f}, 25).Add<ChairSpawner>();
    place("ChairPlace", {2.2f, 0, 2.4f}, 40).Add<ChairSpawner>();
    place("LoungeChairPlace", {-1.9f, 0, 2.9f}, -30).Add<LoungeChairSpawner>();
    place("FreeThrowLine", {-4.75f, 0, -3.7f}, 180).Add<TeleportDestinationSpawner>();
    place("BuildInfoPlace", {7.95f, 1.1f, -3.65f}, 90).Add<BuildVersionSpawner>();
    place("BasketballPlace", {-4.75f, 0, -5.5f}, 180).Add<GameBasketballSpawner>();
    place("LadderPlace", {-2.9f, 0, -3.4f}, -90).Add<LadderSpawner>();
    place("ToolBoxPlace", {-2.1f, 0, -1.8f}, -70).Add<ToolBoxSpawner>();
    place("WoolKnotPlace", {2.0f, 0, -0.2f}, 60).Add<WoolKnotSpawner>();
    place("WeatherStationPlace", {3.4f, 0, -1.9f}, 75).Add<WeatherStationSpawner>();
    place("MusicStationPlace", {1.8f, 0, 4.1f}).Add<MusicStationDoubleSpawner>();
    for (const auto& [x, yaw] : {std::pair(0.8f, 15.f), std::pair(2.8f, -15.f)})
        place("MusicSpeakerPlace", {x, 0, 4.5f}, yaw).Add<MusicSpeakerSpawner>().isDirectional = true;
    place("CameraPanelPlace", {-3.3f, 0, -1.9f}, -90).Add<CameraPanelSpawner>();
    place("WorkspacePosterPlace", {-2.3f, 2.3f, 5.88f}).Add<WorkspacePosterSpawner>().size = {1.8f, 1.2f};
    auto& billboard = place("BillboardPlace", {-0.7f, 1.55f, 5.9f}).Add<BillboardSpawner>();
    billboard.enableSeatedAdjustment = true;
    billboard.id = "news";
    billboard.viewId = kBillboardView;
    place("MediaMenuPlace", {3.6f, 0, -0.5f}, 90).Add<MediaMenuSpawner>();
    place("StartSpawnPlace", root.Find("SpawnPoint")->Position()).Add<SpawnLocationSpawner>();
    Node& logo = place("BrandingLogoPlace", {7.95f, 3.0f, -1.8f}, 90);
    logo.SetLocalScale(Vec3(1.4f));
    logo.Add<BrandingLogoSpawner>();

    // The archive's drawers stand in a row on a sideboard under the windows.
    Node& archive = place("ArchivePlace", {0.2f, 0, -5.65f}, 180);
    graphics::theme::AddBlock(archive, "Sideboard", {3.05f, 0.72f, 0.42f},
                              graphics::theme::Wood(graphics::theme::kDarkWood), {-1.36f, 0.36f, 0});
    physics::AddBoxCollider(archive, {3.05f, 0.72f, 0.42f}, {-1.36f, 0.36f, 0});
    archive.AddChild("Row", {0, 0.72f, 0}).Add<ArchiveSpawner>();

    // Notes by the meeting table: a dispenser at its side, and a pad on its top to take them off by hand. From where
    // the room is entered the ladder and the meeting corner's signs stand before the dispenser: a sign at its window
    // side names it over them, turned to whoever comes in.
    drawing::AddStickyDispenser(tools, {-4.95f, 0, -4.5f}, -90);
    graphics::theme::AddSign(tools, "Notes Sign", "Notes", "note-text", {-5.25f, 0, -4.8f}, -112);
    Node& pad = drawing::AddStickyPad(tools, {-5.3f, 0.74f, -3.75f}, -80);
    Node& sheet = *pad.Find(drawing::ToolStickyBlock::kSpawnerName);
    sheet.Add<room_tools::ToolBoxSpawn>([](room_tools::ToolBoxSpawn& spawn) {
        spawn.tool = room_tools::ToolBoxSpawnBase::ToolEnum::Sticky;
        spawn.singleton = false;
        spawn.toolPrefab = drawing::ToolSticky::kTemplate;
    });
    sheet.Add<interaction::ColliderGrabbableObject>();
    sheet.Add<interaction::ColliderTouchableObject>();

    // Beside the stage, for whoever presents, its caption turned to the stage.
    room_tools::AddLaserStand(tools, {-3.75f, 0, 4.5f}, -100);

    // The quiet room keeps its sound in: a deck by its glass plays to those inside, under a switch of its own.
    Node& quiet = place("QuietRoomTools", {4.95f, 0, 3.3f}, -90);
    quiet.Add<ToolGroup>().idPrefix = "QuietRoom";
    quiet.AddChild("MusicStationPlace").Add<MusicStationSpawner>();
}

}  // namespace atrium::scenes

/*
 * Ties names to types and builders, in one pass that keeps no state of its own. Component types
 * are registered under their class name as text. Tool kinds go to ToolKinds with the function that
 * builds them, choosable ones under a ToolEnum value and the billboard as a fixed one, while the
 * wormhole and the hotspot register a plain template. Spawned items and the cover-flow list bring
 * registration functions of their own, called from here.
 */
#include "tools/content/Register.h"

#include "people/editor/wardrobe/WardrobeScene.h"
#include "platform/scene/Resources.h"
#include "tools/content/billboard/BillboardManager.h"
#include "tools/content/display3d/ThreeDDisplay.h"
#include "tools/content/hotspots/HotSpotSpawner.h"
#include "tools/content/items/SpawnedItems.h"
#include "tools/content/list/CoverFlowTemplates.h"
#include "tools/content/triggers/Commands.h"
#include "tools/content/triggers/DisplayActuator.h"
#include "tools/content/triggers/TriggerSyncPhoton.h"
#include "tools/content/triggers/ZoneTemplate.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "tools/content/wormholes/ToolWormholeEditor.h"
#include "tools/content/wormholes/ToolWormholeMenu.h"
#include "world/tooling/ToolKinds.h"
#include "world/tooling/factory/Spawners.h"

namespace atrium::content {

void Register() {
    scene::RegisterComponent<TriggerZone>("TriggerZone");
    scene::RegisterComponent<TriggerSyncPhoton>("TriggerSyncPhoton");
    scene::RegisterComponent<CommandControlNode>("CommandControlNode");
    scene::RegisterComponent<GenericActuator>("GenericActuator");
    scene::RegisterComponent<DisplayActuator>("DisplayActuator");
    // This template name is a literal, while the 3D display and the billboard take theirs from a
    // kTemplate constant, so a rename here has no constant to follow.
    tooling::ToolKinds::Current().AddChoosable(model::ToolEnum::Display, "TOOL_Display", BuildSlotDisplay);
    RegisterSpawnedItems();
    scene::RegisterComponent<ThreeDDisplay>("ThreeDDisplay");
    scene::RegisterComponent<AvatarStoreDisplay>("AvatarStoreDisplay");
    scene::RegisterComponent<ToolChair>("ToolChair");
    scene::RegisterComponent<ThreeDScenesListLoader>("ThreeDScenesListLoader");
    tooling::ToolKinds::Current().AddChoosable(model::ToolEnum::Stage3d, ThreeDDisplay::kTemplate, BuildThreeDDisplay);
    scene::RegisterComponent<BillboardManager>("BillboardManager");
    scene::RegisterComponent<BillboardSelection>("BillboardSelection");
    scene::RegisterComponent<BillboardPictureFrame>("BillboardPictureFrame");
    // Two steps make a billboard: BuildBillboard sets up the same poster for all, then this
    // function gives the built one the id, size, shadow and view id of its own spawner.
    tooling::ToolKinds::Current().AddFixed(
        tooling::FixedTool::billboard, BillboardManager::kTemplate, BuildBillboard,
        [](tooling::ToolSpawnerBase& spawner, scene::Node& tool) {
            // The cast is unchecked, so whatever spawns FixedTool::billboard must be a
            // BillboardSpawner.
            const auto& place = static_cast<const tooling::BillboardSpawner&>(spawner);
            ConfigureBillboard(tool, place.id, place.size, place.enableShadow, place.viewId);
        });
    scene::RegisterComponent<ToolWormhole>("ToolWormhole");
    scene::RegisterComponent<ToolWormholePort>("ToolWormholePort");
    scene::RegisterComponent<ToolWormholePortTrigger>("ToolWormholePortTrigger");
    scene::RegisterComponent<AreaController>("AreaController");
    scene::RegisterComponent<ToolWormholeEditor>("ToolWormholeEditor");
    scene::RegisterComponent<ToolWormholePreviewCapture>("ToolWormholePreviewCapture");
    scene::RegisterComponent<ToolWormholeMenuController>("ToolWormholeMenuController");
    scene::RegisterComponent<ToolWormholeTile>("ToolWormholeTile");
    scene::RegisterTemplate(ToolWormhole::kTemplate, BuildWormholePort);
    RegisterCoverFlowList();
    // This appends to a shared list, so a second call of Register would add the goods book twice.
    editor::StoreSceneAdditions().push_back(AddStoreGoodsBook);
    scene::RegisterComponent<ToolHotSpot>("ToolHotSpot");
    scene::RegisterComponent<ToolHotSpotCharacterManager>("ToolHotSpotCharacterManager");
    scene::RegisterComponent<HotSpotUIManager>("HotSpotUIManager");
    scene::RegisterComponent<HotSpotSpawner>("HotSpotSpawner");
    scene::RegisterTemplate(ToolHotSpot::kTemplate, BuildHotSpot);
}

}  // namespace atrium::content

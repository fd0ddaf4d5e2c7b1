#include "tools/content/Register.h"

#include "platform/scene/Resources.h"
#include "tools/content/hotspots/HotSpotSpawner.h"
#include "tools/content/items/SpawnedItems.h"
#include "tools/content/list/CoverFlowTemplates.h"
#include "tools/content/triggers/Commands.h"
#include "tools/content/triggers/DisplayActuator.h"
#include "tools/content/triggers/TriggerSyncPhoton.h"
#include "tools/content/triggers/ZoneTemplate.h"
#include "tools/content/wormholes/ToolWormhole.h"
#include "tools/content/wormholes/ToolWormholeEditor.h"
#include "world/tooling/ToolKinds.h"

namespace atrium::content {

void Register() {
    scene::RegisterComponent<TriggerZone>("TriggerZone");
    scene::RegisterComponent<TriggerSyncPhoton>("TriggerSyncPhoton");
    scene::RegisterComponent<CommandControlNode>("CommandControlNode");
    scene::RegisterComponent<GenericActuator>("GenericActuator");
    scene::RegisterComponent<DisplayActuator>("DisplayActuator");
    tooling::ToolKinds::Current().AddChoosable(model::ToolEnum::Display, "TOOL_Display", BuildSlotDisplay);
    RegisterSpawnedItems();
    scene::RegisterComponent<ToolWormhole>("ToolWormhole");
    scene::RegisterComponent<ToolWormholePort>("ToolWormholePort");
    scene::RegisterComponent<ToolWormholePortTrigger>("ToolWormholePortTrigger");
    scene::RegisterComponent<AreaController>("AreaController");
    scene::RegisterComponent<ToolWormholeEditor>("ToolWormholeEditor");
    scene::RegisterComponent<ToolWormholePreviewCapture>("ToolWormholePreviewCapture");
    scene::RegisterTemplate(ToolWormhole::kTemplate, BuildWormholePort);
    RegisterCoverFlowList();
    scene::RegisterComponent<ToolHotSpot>("ToolHotSpot");
    scene::RegisterComponent<ToolHotSpotCharacterManager>("ToolHotSpotCharacterManager");
    scene::RegisterComponent<HotSpotUIManager>("HotSpotUIManager");
    scene::RegisterComponent<HotSpotSpawner>("HotSpotSpawner");
    scene::RegisterTemplate(ToolHotSpot::kTemplate, BuildHotSpot);
}

}  // namespace atrium::content

/*
 * Makes the tooling components known to the scene by name, then adds the spawners, the session
 * controller's template and the tool selector as a fixed kind. The names are given as text,
 * separate from the class names, so renaming a class leaves its registered name as it was.
 */
#include "world/tooling/Register.h"

#include "world/tooling/ToolManager.h"
#include "world/tooling/factory/Spawners.h"
#include "world/tooling/factory/ToolFactory.h"
#include "world/tooling/save/KeptInPlace.h"
#include "world/tooling/save/KeptWithRoom.h"
#include "world/tooling/save/SaveItems.h"
#include "world/tooling/session/SessionController.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/tooling/slots/ToolSelector.h"

namespace atrium::tooling {

void Register() {
    using scene::RegisterComponent;
    RegisterComponent<ToolManager>("ToolManager");
    RegisterComponent<ToolFactory>("ToolFactory");
    RegisterComponent<SpawnManager>("SpawnManager");
    RegisterComponent<SessionController>("SessionController");
    RegisterComponent<SaveItemTransform>("SaveItemTransform");
    RegisterComponent<KeptWithRoom>("KeptWithRoom");
    RegisterComponent<KeptInPlace>("KeptInPlace");
    RegisterComponent<ToolGroup>("ToolGroup");
    RegisterComponent<FindToolBySpawner>("FindToolBySpawner");
    RegisterComponent<AlternativeStateIcons>("AlternativeStateIcons");
    RegisterComponent<AlternativeStateIconManager>("AlternativeStateIconManager");
    RegisterSpawners();

    // ToolManager compares requests with this same constant and drops those that name it, so a
    // session controller cannot be had through a spawn event.
    scene::RegisterTemplate(SessionController::kTemplate, BuildSessionController);
    // Registers the template and also lets ToolKinds::Find return it for FixedTool::toolSelector.
    ToolKinds::Current().AddFixed(FixedTool::toolSelector, "TOOL_Selector", BuildToolSelector);
    SpawnManager::CollectAs<ToolSelector>(&model::SessionConfig::AddButtons);
}

}  // namespace atrium::tooling

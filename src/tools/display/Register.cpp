#include "tools/display/Register.h"

#include "platform/scene/Resources.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/facade/VideoSyncCorrector.h"
#include "tools/display/triggers/GlobalMediaTracker.h"
#include "tools/display/triggers/GroupTriggerManager.h"

namespace atrium::display {

void Register() {
    scene::RegisterComponent<DisplayFacade>("DisplayFacade");
    scene::RegisterComponent<VideoSyncCorrector>("VideoSyncCorrector");
    scene::RegisterComponent<GlobalMediaTracker>("GlobalMediaTracker");
    scene::RegisterComponent<GroupTriggerManager>("GroupTriggerManager");
}

}  // namespace atrium::display

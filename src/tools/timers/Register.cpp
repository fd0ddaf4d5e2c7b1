/*
 * Makes the timer tools known to the app by name. `Register` is the entry point: it registers the
 * core and network components itself, then calls `RegisterDisplays` and `RegisterInputs` for the
 * rest.
 */
#include "tools/timers/Register.h"

#include "platform/scene/Resources.h"
#include "tools/timers/core/TimerEvents.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/network/PhotonTimerManager.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/tool/TimerToolTemplate.h"
#include "tools/timers/tool/UnifiedTimerController.h"
#include "world/tooling/ToolKinds.h"

namespace atrium::timers {

void Register() {
    using scene::RegisterComponent;
    RegisterComponent<TimerManager>("TimerManager");
    RegisterComponent<TimerEventSystem>("TimerEventSystem");
    RegisterComponent<UnifiedTimerController>("UnifiedTimerController");
    RegisterComponent<PhotonTimerSync>("PhotonTimerSync");
    RegisterComponent<PhotonTimerManager>("PhotonTimerManager");
    RegisterComponent<RoomTimer>("RoomTimer");
    RegisterTimerSounds();
    // Timers that users take from a tool box are saved with the room, with their mode and countdown time.
    tooling::ToolKinds& kinds = tooling::ToolKinds::Current();
    // The saved kind and the hand tool below share one template name and one builder, so a timer
    // restored with the room is built like one taken from the box. Change the two together.
    kinds.AddSaved<RoomTimer>(kTimerToolTemplate, BuildSpawnedTimerTool);
    kinds.AddHandTool({.name = kTimerToolTemplate, .label = "Timer", .icon = "timer", .order = 40},
                      BuildSpawnedTimerTool);
    RegisterDisplays();
    RegisterInputs();
}

}  // namespace atrium::timers

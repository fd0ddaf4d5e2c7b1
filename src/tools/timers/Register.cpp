#include "tools/timers/Register.h"

#include "platform/scene/Resources.h"
#include "tools/timers/core/TimerEvents.h"
#include "tools/timers/core/TimerManager.h"
#include "tools/timers/network/PhotonTimerSync.h"
#include "tools/timers/tool/UnifiedTimerController.h"

namespace atrium::timers {

void Register() {
    using scene::RegisterComponent;
    RegisterComponent<TimerManager>("TimerManager");
    RegisterComponent<TimerEventSystem>("TimerEventSystem");
    RegisterComponent<UnifiedTimerController>("UnifiedTimerController");
    RegisterComponent<PhotonTimerSync>("PhotonTimerSync");
    RegisterDisplays();
    RegisterInputs();
}

}  // namespace atrium::timers

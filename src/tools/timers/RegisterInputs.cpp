/*
 * Registers the components through which a countdown is entered, together with the simple
 * countdown, the tab button and the unified view.
 */
#include "platform/scene/Resources.h"
#include "tools/timers/Register.h"
#include "tools/timers/input/CountdownInputPanel.h"
#include "tools/timers/input/SimpleCountdownInputs.h"
#include "tools/timers/ui/SimpleCountdown.h"
#include "tools/timers/ui/TabButton.h"
#include "tools/timers/ui/UnifiedTimerView.h"

namespace atrium::timers {

void RegisterInputs() {
    using scene::RegisterComponent;
    // Each type needs its own line here: the panel's registration does not bring in the other
    // inputs.
    RegisterComponent<CountdownInputPanel>("CountdownInputPanel");
    RegisterComponent<BasicCountdownInput>("BasicCountdownInput");
    RegisterComponent<BasicCountdownButton>("BasicCountdownButton");
    RegisterComponent<DropdownCountdownInput>("DropdownCountdownInput");
    RegisterComponent<PresetCountdownInput>("PresetCountdownInput");
    RegisterComponent<SimpleCountdown>("SimpleCountdown");
    RegisterComponent<TabButton>("TabButton");
    RegisterComponent<UnifiedTimerView>("UnifiedTimerView");
}

}  // namespace atrium::timers

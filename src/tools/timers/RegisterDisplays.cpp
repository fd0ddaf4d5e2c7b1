#include "platform/scene/Resources.h"
#include "tools/timers/Register.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/events/BasicTimerEvents.h"

namespace atrium::timers {

void RegisterDisplays() {
    using scene::RegisterComponent;
    RegisterComponent<UnityTextTimeDisplay>("UnityTextTimeDisplay");
    RegisterComponent<TextMeshProTimeDisplay>("TextMeshProTimeDisplay");
    RegisterComponent<SevenSegmentDigit>("SevenSegmentDigit");
    RegisterComponent<UnityDigitTimeDisplay>("UnityDigitTimeDisplay");
    RegisterComponent<UnityDigitTimeDisplayMaterialBased>("UnityDigitTimeDisplayMaterialBased");
    RegisterComponent<BasicTimerEvents>("BasicTimerEvents");
    RegisterDigitShader();
}

}  // namespace atrium::timers

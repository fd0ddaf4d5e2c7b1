#include "platform/scene/Resources.h"
#include "tools/timers/Register.h"
#include "tools/timers/display/DisplayBuilders.h"

namespace atrium::timers {

void RegisterDisplays() {
    using scene::RegisterComponent;
    RegisterComponent<UnityTextTimeDisplay>("UnityTextTimeDisplay");
    RegisterComponent<TextMeshProTimeDisplay>("TextMeshProTimeDisplay");
    RegisterComponent<SevenSegmentDigit>("SevenSegmentDigit");
    RegisterComponent<UnityDigitTimeDisplay>("UnityDigitTimeDisplay");
    RegisterComponent<UnityDigitTimeDisplayMaterialBased>("UnityDigitTimeDisplayMaterialBased");
    RegisterDigitShader();
}

}  // namespace atrium::timers

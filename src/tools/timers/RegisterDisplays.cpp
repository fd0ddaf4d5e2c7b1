/*
 * Registers the components that show timers, along with their test scenes, and then the digit
 * shader and the panel templates. `Register` calls it once as part of its own run.
 */
#include "platform/scene/Resources.h"
#include "tools/timers/Register.h"
#include "tools/timers/display/DisplayBuilders.h"
#include "tools/timers/events/BasicTimerEvents.h"
#include "tools/timers/panels/PanelBuilders.h"
#include "tools/timers/screens/UnifiedTimerUI.h"
#include "tools/timers/screens/UnifiedTimerUIPresented.h"
#include "tools/timers/simple/BasicStopwatchInput.h"
#include "tools/timers/testing/TimerTestScenes.h"

namespace atrium::timers {

void RegisterDisplays() {
    using scene::RegisterComponent;
    // The name is a string apart from the type, so renaming a class does not change the name it is
    // registered under.
    RegisterComponent<UnityTextTimeDisplay>("UnityTextTimeDisplay");
    RegisterComponent<TextMeshProTimeDisplay>("TextMeshProTimeDisplay");
    RegisterComponent<SevenSegmentDigit>("SevenSegmentDigit");
    RegisterComponent<UnityDigitTimeDisplay>("UnityDigitTimeDisplay");
    RegisterComponent<UnityDigitTimeDisplayMaterialBased>("UnityDigitTimeDisplayMaterialBased");
    RegisterComponent<BasicTimerEvents>("BasicTimerEvents");
    RegisterComponent<BasicStopwatchInput>("BasicStopwatchInput");
    RegisterComponent<StopwatchPanel>("StopwatchPanel");
    RegisterComponent<MultiPlayerPanel>("MultiPlayerPanel");
    // The three unified screens are separate types under separate names, so registering one does
    // not replace another.
    RegisterComponent<UnifiedTimerUI>("UnifiedTimerUI");
    RegisterComponent<UnifiedTimerUILegacy>("UnifiedTimerUILegacy");
    RegisterComponent<UnifiedTimerUIRefactored>("UnifiedTimerUIRefactored");
    // The test components are registered unconditionally, next to the ones above.
    RegisterComponent<TimerUITestScene>("TimerUITestScene");
    RegisterComponent<InterfaceComplianceTest>("InterfaceComplianceTest");
    RegisterComponent<StandalonePanelTest>("StandalonePanelTest");
    RegisterComponent<MockProviderExample>("MockProviderExample");
    RegisterComponent<TimerTester>("TimerTester");
    // These two have no component type here; their own functions do the registering.
    RegisterDigitShader();
    RegisterPanelTemplates();
}

}  // namespace atrium::timers

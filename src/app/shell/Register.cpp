/*
 * Enters the shell's components in the scene system's registry, one call for each type, under a
 * text name equal to the class name.
 */
#include "app/shell/Register.h"

#include "app/shell/development/OwnershipColorChanger.h"
#include "app/shell/development/VRPhysicalSlider.h"
#include "app/shell/links/OpenLinks.h"
#include "app/shell/location/LocationAuthoring.h"
#include "app/shell/location/OptimizeByDistance.h"
#include "app/shell/location/TimeItem.h"
#include "app/shell/location/TutorialManager.h"
#include "platform/scene/Resources.h"

namespace atrium::shell {

void Register() {
    using scene::RegisterComponent;
    // The name is a plain string that the compiler does not compare with the type. Renaming a
    // class leaves its registered name as it was, and whatever refers to the component by name
    // depends on that string.
    RegisterComponent<ImageSlideShowManager>("ImageSlideShowManager");
    RegisterComponent<OpenBrowser>("OpenBrowser");
    RegisterComponent<OpenStore>("OpenStore");
    RegisterComponent<OptimizeByDistance>("OptimizeByDistance");
    RegisterComponent<SetupLocation>("SetupLocation");
    RegisterComponent<SetupSimpleCustomLocation>("SetupSimpleCustomLocation");
    RegisterComponent<OwnershipColorChanger>("OwnershipColorChanger");
    RegisterComponent<TimeItem>("TimeItem");
    RegisterComponent<TutorialManager>("TutorialManager");
    RegisterComponent<VRPhysicalSlider>("VRPhysicalSlider");
}

}  // namespace atrium::shell

/*
 * Makes the view's components known to the scene system, each under a text name that stands for
 * its type.
 */
#include "foundation/view/Register.h"

#include "foundation/view/analytics/Triggers.h"
#include "foundation/view/camera/LookAtCamera.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "foundation/view/notices/NotificationBox.h"
#include "foundation/view/scaling/BoxColliderCounterScaler.h"
#include "foundation/view/scaling/CounterScale.h"
#include "platform/scene/Resources.h"

namespace atrium::view {

void Register() {
    using scene::RegisterComponent;
    // The string is the key, not the C++ name: renaming a type leaves its key as it was, and
    // changing the string breaks whatever looks the component up by the old one.
    RegisterComponent<LookAtCamera>("LookAtCamera");
    RegisterComponent<SetActiveScene>("SetActiveScene");
    RegisterComponent<UpdateLightprobes>("UpdateLightprobes");
    RegisterComponent<BuildVersionItem>("BuildVersionItem");
    RegisterComponent<TransformCounterScale>("TransformCounterScale");
    RegisterComponent<TransformCounterScaleRoot>("TransformCounterScaleRoot");
    RegisterComponent<TransformCounterScaleElement>("TransformCounterScaleElement");
    RegisterComponent<BoxColliderCounterScaler>("BoxColliderCounterScaler");
    // The keys of the trigger types leave out their namespace, so another component registered as
    // plain "Event" would claim the same key.
    RegisterComponent<trigger::Event>("Event");
    RegisterComponent<trigger::Btn_Event>("Btn_Event");
    RegisterComponent<trigger::Btn_Pageview>("Btn_Pageview");
    RegisterComponent<trigger::Btn_ScreenView>("Btn_ScreenView");
    RegisterComponent<DemoTracking>("DemoTracking");
}

}  // namespace atrium::view

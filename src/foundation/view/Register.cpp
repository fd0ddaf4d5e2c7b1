#include "foundation/view/Register.h"

#include "foundation/view/camera/LookAtCamera.h"
#include "foundation/view/lighting/SetActiveScene.h"
#include "foundation/view/notices/NotificationBox.h"
#include "foundation/view/scaling/BoxColliderCounterScaler.h"
#include "foundation/view/scaling/CounterScale.h"
#include "platform/scene/Resources.h"

namespace atrium::view {

void Register() {
    using scene::RegisterComponent;
    RegisterComponent<LookAtCamera>("LookAtCamera");
    RegisterComponent<SetActiveScene>("SetActiveScene");
    RegisterComponent<UpdateLightprobes>("UpdateLightprobes");
    RegisterComponent<BuildVersionItem>("BuildVersionItem");
    RegisterComponent<TransformCounterScale>("TransformCounterScale");
    RegisterComponent<TransformCounterScaleRoot>("TransformCounterScaleRoot");
    RegisterComponent<TransformCounterScaleElement>("TransformCounterScaleElement");
    RegisterComponent<BoxColliderCounterScaler>("BoxColliderCounterScaler");
}

}  // namespace atrium::view

/*
 * Ties each of the toolkit's component types to a name in the scene's registry, and leaves paint
 * to a function of its own.
 */
#include "platform/toolkit/Register.h"

#include "platform/scene/Resources.h"
#include "platform/toolkit/controls/Controls.h"
#include "platform/toolkit/follow/Followers.h"
#include "platform/toolkit/follow/VelocityMeter.h"
#include "platform/toolkit/grab/Holds.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "platform/toolkit/paint/Paint.h"
#include "platform/toolkit/point/TeleportSpot.h"

namespace atrium::toolkit {

// The name is a plain string beside the type, so renaming a class leaves its registered name
// unchanged. Of the controls only the concrete kinds are here, since `Control` has pure virtual
// methods and cannot be created itself.
void Register() {
    using scene::RegisterComponent;
    RegisterComponent<Interactable>("Interactable");
    RegisterComponent<ChildHold>("ChildHold");
    RegisterComponent<JointHold>("JointHold");
    RegisterComponent<TrackingHold>("TrackingHold");
    RegisterComponent<SwapHands>("SwapHands");
    RegisterComponent<TwoHandScale>("TwoHandScale");
    RegisterComponent<LinearControl>("LinearControl");
    RegisterComponent<RotaryControl>("RotaryControl");
    RegisterComponent<ControlHold>("ControlHold");
    RegisterComponent<RotatingHold>("RotatingHold");
    RegisterComponent<TransformFollower>("TransformFollower");
    RegisterComponent<BodyFollower>("BodyFollower");
    RegisterComponent<VelocityMeter>("VelocityMeter");
    RegisterComponent<TeleportSpot>("TeleportSpot");
    RegisterPaint();
}

}  // namespace atrium::toolkit

/*
 * Makes carrying a shared object follow the ownership of its view: a grab asks for the view, and
 * losing the view ends the grab on the client that lost it.
 */
#include "world/objects/SharedGrab.h"

#include "platform/physics/Body.h"
#include "platform/relay/View.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/grab/GrabAttach.h"

namespace atrium::objects {

void SharedGrab::OnCreate() {
    Require<toolkit::Interactable>()->OnGrabbed.Add(this, [this] {
        const Ref<relay::View> view = GetView();
        // Grabbing what one already owns, or a thing whose view is not networked, needs no
        // request.
        if (!view->IsNetworked() || view->AmOwner()) return;
        view->RequestOwnership();
        Require<room::ITransformSync>()->UpdateState();
    });
}

void SharedGrab::OnOwnershipTransfered(Ref<relay::Player> previousOwner) {
    // The new owner's view passes this test, so its fresh grab is kept.
    if (!GetView()->IsMine()) Require<toolkit::Interactable>()->ForceRelease();
}

room::PhotonTransformView& AddSharedGrab(scene::Node& root) {
    room::PhotonTransformView& sync = room::AddTransformView(root);
    physics::AddKinematicBody(root);
    root.Add<toolkit::Interactable>();
    root.Add<SharedGrab>();
    // While it is held, rays and the arc pass through it.
    root.Add<interaction::GrabLayerSwitcher>().grabLayerMask = scene::MaskOf(scene::layer::kTool);
    return sync;
}

}  // namespace atrium::objects

/*
 * Two small helpers for teleporting: one hands its button to the pointers it finds when created,
 * the other brings physics up to date after each jump.
 */
#include "world/interaction/teleport/TeleportHelpers.h"

#include "platform/physics/Physics.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/point/Pointer.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::interaction {

void VRTK_TeleportButton::OnCreate() {
    _pointers = scene::FindAll<toolkit::Pointer>(scene::Search::All);
    for (const Ref<toolkit::Pointer>& pointer : _pointers) {
        // Read once, so a later change of Oculus reaches no pointer.
        pointer->activationButton = Oculus;
        pointer->selectionButton = Oculus;
    }
}

// Our runtime has no collector to give time slices to; the transform hand-over is what matters.
void VRTK_TeleportFixPhysics::OnStart() {
    _playarea = toolkit::Rig::PlayArea();
    _teleport = Get<toolkit::Teleporter>();
    if (_teleport) _teleport->OnTeleported.Add(this, &VRTK_TeleportFixPhysics::OnTeleported);
}

void VRTK_TeleportFixPhysics::OnDestroy() {
    if (_teleport) _teleport->OnTeleported.Remove(this, &VRTK_TeleportFixPhysics::OnTeleported);
}

void VRTK_TeleportFixPhysics::OnTeleported(const toolkit::Destination&) {
    _updateTransforms();
    // Drops a sync still waiting from an earlier jump, so two jumps within 0.2 seconds leave one
    // late sync, timed from the second.
    CancelCalls("_updateTransforms");
    CallAfter("_updateTransforms", kSecondSyncSeconds, {this, &VRTK_TeleportFixPhysics::_updateTransforms});
}

void VRTK_TeleportFixPhysics::_updateTransforms() {
    physics::SyncTransforms();
}

}  // namespace atrium::interaction

/*
 * Asks the controller manager for a vibration when a hand touches something. OculusHandHaptics
 * reacts to colliders with the controller tag, and learns from the interactable near it which hand
 * is holding, so that it can name that hand to the manager as the one to ignore.
 * OculusHandHapticsGlobal takes its side from its own node at the start, and pulses both on
 * entering and on leaving a collider.
 */
#include "people/avatar/body/HandHaptics.h"

#include "platform/base/Wait.h"
#include "platform/physics/Collider.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::avatar {

using interaction::ControllerManager;

void OculusHandHaptics::OnCreate() {
    _io = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    // Parents are searched before children. With no interactable in either, no grab sets
    // ignoreHand, and touches still ask for a vibration.
    if (!_io) _io = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    if (!_io) return;
    _io->OnGrabbed.Add(this, &OculusHandHaptics::_grabbed);
    _io->OnReleased.Add(this, &OculusHandHaptics::_ungrabbed);
}

void OculusHandHaptics::OnDestroy() {
    if (_io) {
        _io->OnGrabbed.Remove(this, &OculusHandHaptics::_grabbed);
        _io->OnReleased.Remove(this, &OculusHandHaptics::_ungrabbed);
    }
    // A hand still recorded here was touching at the last event, so its vibration is cancelled
    // rather than left to an exit that may not come.
    if (hand != Controller::None) {
        CancelHaptics(hand);
        hand = Controller::None;
    }
}

void OculusHandHaptics::CancelHaptics(Controller) {
    if (const auto manager = ControllerManager::Instance()) manager->CancelHaptics();
}

void OculusHandHaptics::OnTriggerEnter(physics::Collider& other) {
    // A held thing is disabled, and still heard: the hand that holds it is the one ignored, and the other still feels
    // it.
    if (other.GetNode().tag != triggerTag) return;
    hand = ControllerManager::IsLeftHand(other.GetNode()) ? Controller::LController : Controller::RController;
    if (const auto manager = ControllerManager::Instance()) manager->Vibrate(hand, ignoreHand);
}

void OculusHandHaptics::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().tag == triggerTag) hand = Controller::None;
}

void OculusHandHaptics::_grabbed(const toolkit::Interaction& interaction) {
    // Any side other than Right counts as left.
    ignoreHand = interaction.side == xr::Side::Right ? Controller::RController : Controller::LController;
    CancelHaptics(Controller::BothControllers);
    SetEnabled(false);
}

void OculusHandHaptics::_ungrabbed(const toolkit::Interaction&) {
    ignoreHand = Controller::None;
    SetEnabled(true);
}

void OculusHandHapticsGlobal::OnStart() {
    hand = ControllerManager::IsLeftHand(GetNode()) ? Controller::LController : Controller::RController;
}

void OculusHandHapticsGlobal::_pulse() {
    ControllerManager::Instance()->Vibrate(hand, Controller::None);
}

Task<> OculusHandHapticsGlobal::Haptics(float, float, float duration) {
    // The pulse comes before the wait, and neither the frequency nor the amplitude passed in
    // shapes it.
    _pulse();
    co_await Seconds(duration);
}

void OculusHandHapticsGlobal::CancelHaptics() {
    // Cancelling cuts short the routine's wait; the pulse that follows is what makes leaving a
    // collider felt.
    if (HapticsRoutine.IsRunning()) HapticsRoutine.Cancel();
    _pulse();
}

void OculusHandHapticsGlobal::OnTriggerEnter(physics::Collider& other) {
    if (other.GetNode().name == excludeName) return;
    HapticsRoutine = Run(Haptics(0, 0, interval));
}

void OculusHandHapticsGlobal::OnTriggerExit(physics::Collider& other) {
    if (other.GetNode().name != excludeName) CancelHaptics();
}

}  // namespace atrium::avatar

/*
 * Adds to the shared tool handling what the single tools do differently: which event and key they
 * send, whether they poll, and where the lipstick gets its colour. The grab and release handlers
 * call the base first, so `isGrabbed` and the holding hand are current when listeners hear of the
 * change. `NailPenTip` stands apart: it subscribes to the interactable above it, switches its own
 * collider with the grab and colours the tip mesh itself.
 */
#include "people/editor/tools/MakeupTools.h"

#include "foundation/core/signals/Signals.h"
#include "people/avatar/gaze/GazeManager.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/zones/TryOnGood.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::editor {

using core::Signals;
using interaction::ControllerManager;
using interaction::XRInput;

// The concrete tools: the base handling, then the editor's event, the bus key and the polling.

void MakeupPencil::OnDisable() {
    BaseMakeupPencil::OnDisable();
    // The base has just dropped the release subscription, so a pencil disabled in the hand would
    // not hear of its release, and the poll has to be stopped here.
    _stopPolling();
}
void MakeupPencil::OnInteractableObjectGrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectGrabbed(event);
    _announce(true, &AppHandler::ToggleMakeupPencilGrab, signal::kMakeupPencilHold, true);
}
void MakeupPencil::OnInteractableObjectUngrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectUngrabbed(event);
    _announce(false, &AppHandler::ToggleMakeupPencilGrab, signal::kMakeupPencilHold, true);
}

// Relies on `OnCreate` having run, which finds both the interactable and the renderers that
// `SetCurrentColor` recolours.
void MakeUpLipstick::OnStart() {
    const Ref<ITryOnGood> good = TryOnGoodOf(GetNode());
    const std::shared_ptr<model::StyleObject> variant = good ? good->ProductVariant() : nullptr;
    if (variant && variant->shaderElements) {
        for (const model::ShaderColorElement& element : variant->shaderElements->shaderColorElements) {
            if (element.n != "_ColorLipstick") continue;
            // A text that cannot be parsed leaves the colour as it was. "#B0243AFF" gives red 176,
            // green 36 and blue 58 of 255, fully opaque.
            if (const std::optional<Color> color = ParseHtmlColor(element.c)) SetCurrentColor(*color);
            // Only the first element with this name counts, even if its colour could not be read.
            break;
        }
    }
    if (!_interactableObject) return;
    _interactableObject->isUsable = true;
    _interactableObject->holdToUse = true;
    _interactableObject->useOnlyWhenGrabbed = true;
}

void MakeUpLipstick::OnInteractableObjectGrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectGrabbed(event);
    // No polling for the lipstick, so it has no poll to stop when it is disabled.
    _announce(true, &AppHandler::ToggleMakeupLipstickGrab, signal::kLipStickHold, false);
}
void MakeUpLipstick::OnInteractableObjectUngrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectUngrabbed(event);
    _announce(false, &AppHandler::ToggleMakeupLipstickGrab, signal::kLipStickHold, false);
}

void BeardRazorPencil::OnDisable() {
    BaseMakeupPencil::OnDisable();
    _stopPolling();
}
void BeardRazorPencil::OnInteractableObjectGrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectGrabbed(event);
    _announce(true, &AppHandler::ToggleBeardRazorGrab, signal::kBeardRazorToggle, true);
}
void BeardRazorPencil::OnInteractableObjectUngrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectUngrabbed(event);
    _announce(false, &AppHandler::ToggleBeardRazorGrab, signal::kBeardRazorToggle, true);
}

void DeMakeupPad::OnDisable() {
    BaseMakeupPencil::OnDisable();
    _stopPolling();
}
void DeMakeupPad::OnInteractableObjectGrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectGrabbed(event);
    // The pad has no editor event to raise: the null skips that step, and the bus key and the
    // polling remain.
    _announce(true, nullptr, signal::kDeMakeupPencilHold, true);
}
void DeMakeupPad::OnInteractableObjectUngrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectUngrabbed(event);
    _announce(false, nullptr, signal::kDeMakeupPencilHold, true);
}

void HairBottle::OnInteractableObjectGrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectGrabbed(event);
    _announce(true, &AppHandler::ToggleHairBottleGrab, signal::kHairBottleHold, false);
}
void HairBottle::OnInteractableObjectUngrabbed(const toolkit::Interaction& event) {
    BaseMakeupPencil::OnInteractableObjectUngrabbed(event);
    _announce(false, &AppHandler::ToggleHairBottleGrab, signal::kHairBottleHold, false);
}
void HairBottle::ListFields(Fields& fields) {
    // Keeps the shared fields in the list; without this call only the four hair colours would be
    // there.
    BaseMakeupPencil::ListFields(fields);
    ATRIUM_FIELDS(_colorHairMain, _colorHairDetail, _colorTopFine, _colorHairDepth);
}

void NailPenTip::OnCreate() {
    _interactableObject = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    _collider = Get<physics::Collider>();
    // Starts in step with the grab, and the two handlers below keep it so. With no interactable
    // above, the collider stays off.
    if (_collider) _collider->SetEnabled(_interactableObject && _interactableObject->IsGrabbed());
}

void NailPenTip::OnEnable() {
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Add(this, &NailPenTip::_grabbed);
    _interactableObject->OnReleased.Add(this, &NailPenTip::_ungrabbed);
}

void NailPenTip::OnDisable() {
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Remove(this, &NailPenTip::_grabbed);
    _interactableObject->OnReleased.Remove(this, &NailPenTip::_ungrabbed);
}

void NailPenTip::_grabbed(const toolkit::Interaction&) {
    if (_collider) _collider->SetEnabled(true);
    // The same editor event that `MakeupPencil` raises, so a listener cannot tell the two apart by
    // it.
    AppHandler::ToggleMakeupPencilGrab(true);
}

void NailPenTip::_ungrabbed(const toolkit::Interaction&) {
    if (_collider) _collider->SetEnabled(false);
    AppHandler::ToggleMakeupPencilGrab(false);
}

void NailPenTip::ColorTip() {
    // Slot 0 holds the body's material and slot 1 the tip's, as `AddStick` arranges them; a mesh
    // with fewer slots is left alone.
    if (!pencilTipMesh || pencilTipMesh->materials.size() < 2 || !pencilTipMesh->materials[1]) return;
    // Its own instance, so that other pens keep their colour.
    if (!_ownTip) {
        pencilTipMesh->materials[1] = pencilTipMesh->materials[1]->Clone();
        // Later colour changes reuse this copy instead of cloning it again.
        _ownTip = true;
    }
    pencilTipMesh->materials[1]->SetColor("_BaseColor", currentColor);
}

void NailPenTip::Haptics() {
    // The holding hand is looked up afresh for each pulse; the tip keeps no record of it.
    PulseHoldingHand(GetNode());
}

void NailPenTip::ListFields(Fields& fields) {
    ATRIUM_FIELDS(currentColor, pencilTipMesh, pencilBodyMesh);
}

}  // namespace atrium::editor

/*
 * Switches a pen's drawing parts on while it is held and off when it is let go. The interactable's
 * grab and release events drive this, and the mode decides between drawing lines and drawing on a
 * board. While the line drawer is active, each frame also refreshes the use caption and watches
 * both controllers for the press that opens the menu.
 */
#include "tools/drawing/pen/PenController.h"

#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/paint/Paint.h"
#include "tools/drawing/pen/VRDraw.h"
#include "tools/drawing/pen/VRDrawMenu.h"
#include "tools/drawing/whiteboard/SnapToCanvas.h"
#include "world/interaction/input/XRInput.h"

namespace atrium::drawing {

using interaction::XRInput;

void PenController::OnStart() {
    _switchOff();
    _menu = scene::FindFirst<VRDrawMenu>(scene::Search::All);
}

void PenController::OnEnable() {
    io = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    // Children are searched only when the search through the parents finds nothing.
    if (!io) io = GetNode().GetInChildren<toolkit::Interactable>(scene::Search::All);
    if (io) {
        io->OnGrabbed.Add(this, &PenController::_grabbed);
        io->OnReleased.Add(this, &PenController::_released);
    }
}

void PenController::OnDisable() {
    if (io) {
        io->OnGrabbed.Remove(this, &PenController::_grabbed);
        io->OnReleased.Remove(this, &PenController::_released);
    }
}

void PenController::_switchOff() {
    if (_vrDraw) _vrDraw->GetNode().SetActive(false);
    if (HitNearby) HitNearby->SetEnabled(false);
    if (SnapToCanvas) SnapToCanvas->SetEnabled(false);
    if (VariableDistance) VariableDistance->SetActive(false);
}

void PenController::_grabbed(const toolkit::Interaction& interaction) {
    OnGrabbed();
    _nameUse();
    if (_vrDraw) _vrDraw->controlHand = interaction.side == xr::Side::Right ? ControlHand::Right : ControlHand::Left;
    const bool lines = mode == PaintMode::Paint3D;
    // In any other mode the hand is still recorded, but the drawing parts stay off.
    if (mode != PaintMode::Paint2D && !lines) return;
    if (_vrDraw) _vrDraw->GetNode().SetActive(lines);
    if (HitNearby) HitNearby->SetEnabled(true);
    // Paint3D turns the line drawer on and canvas snapping off; Paint2D does the reverse.
    if (SnapToCanvas) SnapToCanvas->SetEnabled(!lines);
    if (VariableDistance) VariableDistance->SetActive(true);
}

void PenController::_released(const toolkit::Interaction& interaction) {
    OnUngrabbed();
    _switchOff();
}

void PenController::_nameUse() {
    if (!io) return;
    if (mode == PaintMode::Paint2D) io->useCaption = "Draw on a board";
    if (mode == PaintMode::Paint3D) io->useCaption = _vrDraw && _vrDraw->Erase ? "Erase" : "Draw";
}

void PenController::OnUpdate() {
    if (!_vrDraw || !_vrDraw->GetNode().IsActive()) return;
    _nameUse();
    bool heldBefore = false, heldNow = false;
    for (const xr::Side side : {xr::Side::Left, xr::Side::Right}) {
        const auto& controller = XRInput::ControllerOn(side);
        const auto counts = [](const XRInput::ControllerState& state) { return state.IsConnected && state.IsTracked; };
        const uint32_t two = uint32_t(XRInput::Button::Two);
        if (counts(controller.previousState) && (controller.previousState.Buttons & two)) heldBefore = true;
        if (counts(controller.currentState) && (controller.currentState.Buttons & two)) heldNow = true;
    }
    // The menu opens only when the state goes from no hand pressing to some hand pressing, so
    // holding the button does not reopen it. With Left already held, a press on Right finds
    // heldBefore true and is ignored.
    if (heldBefore || !heldNow || !_menu) return;
    _menu->ShowMenu(*_vrDraw);
}

void PenController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(mode, _vrDraw, PaintTip, HitNearby, SnapToCanvas, VariableDistance);
}

}  // namespace atrium::drawing

/*
 * Brings a panel of colour swatches to the free hand while a pen is held in 3D mode, and passes
 * the picked colour on to the pen. Grabbing and releasing the pen lead, after a short delay, to
 * Activate and Deactivate, which move the panel to another parent and start a fade. The fade alone
 * switches the canvas and the colliders, and fades share a counter by which a newer one ends an
 * older one.
 */
#include "tools/drawing/pen/VRDrawOptionsPanel.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Image.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/drawing/pen/PenController.h"
#include "tools/drawing/pen/VRDraw.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::drawing {

void VRDrawColor::ListFields(Fields& fields) {
    ATRIUM_FIELDS(selectedImage, rawImageColor);
}

void VRDrawOptionsPanel::ListFields(Fields& fields) {
    ATRIUM_FIELDS(showPanel, vrDraw, sizeButtons, colorButtons);
}

void VRDrawColor::OnCreate() {
    if (selectedImage) selectedImage->SetActive(false);
    if (!rawImageColor) rawImageColor = Get<canvas::Image>();
}

void VRDrawColor::ColorSelect() {
    if (!selectedImage || !rawImageColor) return;
    selectedImage->SetActive(true);
    ColorChanged(rawImageColor->color);
}

void VRDrawOptionsPanel::OnCreate() {
    _penController = GetNode().GetInParents<PenController>(scene::Search::All);
    _canvas = GetNode().GetInChildren<canvas::Canvas>(scene::Search::All);
    _canvasGroup = GetNode().GetInChildren<canvas::CanvasGroup>(scene::Search::All);
    // Runs before the swatches are connected below, so this first selection does not reach the pen
    // through the panel's own handler.
    if (!colorButtons.empty() && colorButtons[0]) colorButtons[0]->ColorSelect();
    Deactivate();
    if (showPanel && _isPaint3D()) _connectSwatches();
}

void VRDrawOptionsPanel::OnStart() {
    if (!showPanel || !_isPaint3D()) return;
    _penController->OnGrabbed.Add(this, &VRDrawOptionsPanel::_onGrabbed);
    _penController->OnUngrabbed.Add(this, &VRDrawOptionsPanel::_onUngrabbed);
}

void VRDrawOptionsPanel::OnDestroy() {
    if (!_isPaint3D()) return;
    _penController->OnGrabbed.RemoveAll(this);
    _penController->OnUngrabbed.RemoveAll(this);
}

// Also false without a controller, so callers may use `_penController` once this has returned
// true.
bool VRDrawOptionsPanel::_isPaint3D() const {
    return _penController && _penController->mode == PaintMode::Paint3D;
}

void VRDrawOptionsPanel::_connectSwatches() {
    for (const Ref<VRDrawColor>& swatch : GetNode().GetAllInChildren<VRDrawColor>(scene::Search::All)) {
        // Leaves the handler added next as the only one, so connecting again does not apply a
        // choice twice.
        swatch->ColorChanged.Clear();
        // `chosen` is a copy of the reference, because `swatch` ends with the loop. The handler
        // takes the selection mark from the other swatches listed in `colorButtons`.
        swatch->ColorChanged.Add(this, [this, chosen = swatch](Color color) {
            for (const Ref<VRDrawColor>& other : colorButtons) {
                if (other && other->selectedImage) other->selectedImage->SetActive(other == chosen);
            }
            // The pen keeps its colour while it is creating a line.
            if (vrDraw) vrDraw->UpdateLineColor(color);
        });
    }
}

void VRDrawOptionsPanel::_onGrabbed() {
    // Drops a pending call of either kind: a pen grabbed at 0 s and released at 0.1 s never
    // reaches Activate, and Deactivate follows at 0.3 s.
    CancelCalls();
    CallAfter("Activate", kShowDelay, {this, &VRDrawOptionsPanel::Activate});
}

void VRDrawOptionsPanel::_onUngrabbed() {
    CancelCalls();
    CallAfter("Deactivate", kShowDelay, {this, &VRDrawOptionsPanel::Deactivate});
}

// Looks up the holding hand only now, after the delay, and goes to the opposite one. Without a
// known hand, or without that hand in the rig, the panel keeps its parent and is not faded in.
void VRDrawOptionsPanel::Activate() {
    const Ref<toolkit::Rig> rig = scene::FindFirst<toolkit::Rig>(scene::Search::All);
    const ControlHand hand = vrDraw ? vrDraw->controlHand : ControlHand::NoSet;
    scene::Node& panel = GetNode();
    if (hand == ControlHand::Left && rig && rig->rightHand) {
        panel.SetParent(rig->rightHand, scene::Keep::Local);
        panel.SetLocalPosition({-0.15f, 0, 0});
        Run(_fade(true, kFadeSeconds));
    } else if (hand == ControlHand::Right && rig && rig->leftHand) {
        panel.SetParent(rig->leftHand, scene::Keep::Local);
        panel.SetLocalPosition({});
        Run(_fade(true, kFadeSeconds));
    }
    panel.SetLocalRotation({});
}

void VRDrawOptionsPanel::Deactivate() {
    Run(_fade(false, 0));
    if (vrDraw) {
        GetNode().SetParent(vrDraw->GetNode().Parent(), scene::Keep::Local);
        GetNode().SetLocalPose({});
    }
}

void VRDrawOptionsPanel::UpdateWidth(float width) {
    if (vrDraw) vrDraw->UpdateLineWidth(width);
}

void VRDrawOptionsPanel::_setColliders(bool on) {
    for (const Ref<physics::Collider>& collider : GetNode().GetAllInChildren<physics::Collider>(scene::Search::All)) {
        collider->SetEnabled(on);
    }
}

Task<> VRDrawOptionsPanel::_fade(bool show, float seconds) {
    // Its swatches cannot be touched while it fades in or is hidden. A later fade takes over from this one.
    const int fade = ++_latestFade;
    _shown = show;
    if (show && _canvas) _canvas->SetEnabled(true);
    if (!show) _setColliders(false);
    // Starts from the present alpha, so a fade that interrupts another does not jump: from 0.4 up
    // to 1 over 0.5 s, it stands at 0.7 after 0.25 s.
    const float from = _canvasGroup ? _canvasGroup->alpha : 1, to = show ? 1.f : 0.f;
    // With `seconds` at 0 the body never runs, so nothing is divided by zero and no frame is
    // awaited.
    for (double start = Time::Now(), t = 0; t < seconds; t = Time::Now() - start) {
        if (_canvasGroup) _canvasGroup->alpha = from + (to - from) * float(t / seconds);
        co_await NextFrame();
        // A newer fade has raised the counter during the wait; this one leaves without touching
        // the alpha, canvas or colliders that the newer one now controls.
        if (fade != _latestFade) co_return;
    }
    // The loop stops short of the end value, which is therefore set exactly here.
    if (_canvasGroup) _canvasGroup->alpha = to;
    if (show) _setColliders(true);
    if (!show && _canvas) _canvas->SetEnabled(false);
}

}  // namespace atrium::drawing

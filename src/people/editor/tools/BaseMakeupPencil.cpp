/*
 * Keeps the state that hand-held tools share and brings it up to date from the events of the
 * interactable above them. `OnCreate` looks up the interactable and the renderers, and `OnEnable`
 * and `OnDisable` subscribe and unsubscribe. The grab and release handlers change the state first;
 * a subclass then calls `_announce`, which passes the news on and starts or stops the poll behind
 * `_toggleFaceUi`.
 */
#include "people/editor/tools/BaseMakeupPencil.h"

#include "foundation/core/signals/Signals.h"
#include "people/avatar/gaze/GazeManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/rig/ControllerManager.h"

namespace atrium::editor {

namespace {

// All three are written, so the tip takes the colour whichever of them its shader reads.
constexpr std::string_view kTipColors[] = {"_BaseColor", "_Color", "_ColorVariant"};

}  // namespace

// The colour is stored first because `ColorTip` reads it from the member.
void BaseMakeupPencil::SetCurrentColor(Color color) {
    currentColor = color;
    ColorTip();
}

Vec3 BaseMakeupPencil::TipPosition() const {
    // With an offset of 0.07, an upright tool whose origin is at height 0.8 has its tip at 0.87.
    return GetNode().Position() + GetNode().Up() * pencilTipOffset;
}

void BaseMakeupPencil::UseStarted() {
    // Set before the event, so listeners already see the tool in use.
    isUsed = true;
    onUseStart(*this);
}

void BaseMakeupPencil::UseEnded() {
    isUsed = false;
    onUseEnd(*this);
}

void BaseMakeupPencil::Haptics() const {
    using Controller = interaction::XRInput::Controller;
    // With no hand recorded, the hand is looked up through the interactable instead.
    if (holdingHand == Hand::None) return PulseHoldingHand(GetNode());
    if (const Ref<interaction::ControllerManager>& controllers = interaction::ControllerManager::Instance())
        controllers->Vibrate(holdingHand == Hand::Right ? Controller::RController : Controller::LController);
}

void PulseHoldingHand(const scene::Node& node) {
    const Ref<toolkit::Interactable> interactable = node.GetInParents<toolkit::Interactable>(scene::Search::All);
    if (!interactable) return;
    using interaction::ControllerManager, interaction::XRInput;
    const bool right = ControllerManager::GetHand(interactable->GrabbingHand()) == ControllerManager::HandEnum::Right;
    if (const Ref<ControllerManager> controllers = ControllerManager::Instance())
        controllers->Vibrate(right ? XRInput::Controller::RController : XRInput::Controller::LController);
}

void BaseMakeupPencil::OnCreate() {
    // Taken once, at creation: enabling and disabling both put the tool back here, wherever it was
    // left.
    _startPose = GetNode().WorldPose();
    _interactableObject = GetNode().GetInParents<toolkit::Interactable>(scene::Search::All);
    // The list is not refreshed, so renderers added under the meshes later are not coloured.
    // Without a mesh parent it stays empty and `ColorTip` does nothing.
    if (pencilMeshParent) _rendererArray = pencilMeshParent->GetAllInChildren<graphics::Renderer>(scene::Search::All);
    ColorTip();
}

void BaseMakeupPencil::OnEnable() {
    GetNode().SetWorldPose(_startPose);
    if (!_interactableObject) return;
    // Each subscription here has its removal in `OnDisable`; the two lists must be changed
    // together.
    _interactableObject->OnGrabbed.Add(this, &BaseMakeupPencil::OnInteractableObjectGrabbed);
    _interactableObject->OnReleased.Add(this, &BaseMakeupPencil::OnInteractableObjectUngrabbed);
    _interactableObject->OnUsed.Add(this, &BaseMakeupPencil::InteractableObjectOnInteractableObjectUsed);
    _interactableObject->OnUnused.Add(this, &BaseMakeupPencil::InteractableObjectOnInteractableObjectUnused);
}

void BaseMakeupPencil::OnDisable() {
    GetNode().SetWorldPose(_startPose);
    if (!_interactableObject) return;
    _interactableObject->OnGrabbed.Remove(this, &BaseMakeupPencil::OnInteractableObjectGrabbed);
    _interactableObject->OnReleased.Remove(this, &BaseMakeupPencil::OnInteractableObjectUngrabbed);
    _interactableObject->OnUsed.Remove(this, &BaseMakeupPencil::InteractableObjectOnInteractableObjectUsed);
    _interactableObject->OnUnused.Remove(this, &BaseMakeupPencil::InteractableObjectOnInteractableObjectUnused);
}

void BaseMakeupPencil::ColorTip() {
    for (const Ref<graphics::Renderer>& renderer : _rendererArray) {
        // The empty check also keeps the slot index below from becoming -1.
        if (!renderer || renderer->materials.empty()) continue;
        // The slot's own block keeps its other values.
        graphics::PropertyBlock& block = renderer->EditPropertyBlock(int(renderer->materials.size()) - 1);
        for (std::string_view name : kTipColors) block.SetColor(name, currentColor);
    }
}

void BaseMakeupPencil::ToggleColliders(bool isOn) {
    for (const Ref<physics::Collider>& collider : _physicCollider) {
        if (collider) collider->SetEnabled(isOn);
    }
}

Ref<scene::Node> BaseMakeupPencil::GrabbingHand() const {
    return _interactableObject ? _interactableObject->GrabbingHand() : Ref<scene::Node>();
}

void BaseMakeupPencil::OnInteractableObjectGrabbed(const toolkit::Interaction&) {
    // Rebuilt at each grab, so a face interface that appears while the tool is held is not turned
    // until the next grab.
    _uiManagers.clear();
    for (const Ref<IFaceUiSide>& ui : scene::FindAll<IFaceUiSide>()) _uiManagers.push_back(ui);
    ToggleColliders(false);
    isGrabbed = true;
    const auto hand = interaction::ControllerManager::GetHand(GrabbingHand());
    holdingHand = hand == interaction::ControllerManager::HandEnum::Left    ? Hand::Left
                  : hand == interaction::ControllerManager::HandEnum::Right ? Hand::Right
                                                                            : Hand::None;
    // The first grab adds the gaze target; a release only disables it, so later grabs reuse it.
    GetNode().GetOrAdd<avatar::GazeTarget>().SetEnabled(true);
}

void BaseMakeupPencil::OnInteractableObjectUngrabbed(const toolkit::Interaction&) {
    ToggleColliders(true);
    isGrabbed = false;
    holdingHand = Hand::None;
    if (const Ref<avatar::GazeTarget> gaze = Get<avatar::GazeTarget>()) gaze->SetEnabled(false);
}

void BaseMakeupPencil::InteractableObjectOnInteractableObjectUsed(const toolkit::Interaction&) {
    UseStarted();
}

void BaseMakeupPencil::InteractableObjectOnInteractableObjectUnused(const toolkit::Interaction&) {
    UseEnded();
}

void BaseMakeupPencil::_toggleFaceUi() {
    // Leaves the interfaces where they are during use, so the controls don't change sides in the
    // middle of a stroke.
    if (!isGrabbed || isUsed) return;
    for (const Ref<IFaceUiSide>& ui : _uiManagers) {
        if (!ui) continue;
        const Vec3 local = ui->FaceUiNode().PointToLocal(GetNode().Position());
        _relativePoint = {local.x, local.y};
        // A tool at x = -0.2 in the interface's space passes true, one at 0.2 passes false;
        // exactly 0 keeps the present side.
        if (local.x != 0) ui->FlipFaceUi(local.x < 0);
    }
}

void BaseMakeupPencil::_startPolling() {
    // The name must equal the one in `_stopPolling`, which cancels by it.
    CallEvery("FaceUi", 0, kPollSeconds, {this, &BaseMakeupPencil::_toggleFaceUi});
}

void BaseMakeupPencil::_stopPolling() {
    CancelCalls("FaceUi");
}

// Call it after the base handler, since the poll does nothing until `isGrabbed` is set. A null
// `toggle` or an empty `key` skips that step. Pass the same `polls` on grab and release: false on
// release would leave a started poll running.
void BaseMakeupPencil::_announce(bool held, void (*toggle)(bool), std::string_view key, bool polls) {
    if (toggle) toggle(held);
    if (!key.empty()) core::Signals::Dispatch(key, held);
    if (!polls) return;
    held ? _startPolling() : _stopPolling();
}

void BaseMakeupPencil::ListFields(Fields& fields) {
    ATRIUM_FIELDS(currentColor, pencilTipOffset, pencilMeshParent, paintMode, isGrabbed, isUsed);
}

}  // namespace atrium::editor

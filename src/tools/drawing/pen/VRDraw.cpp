/*
 * Turns trigger, pinch, mouse and Space into lines in the shared store, and erases stored lines
 * near the tip. Each fixed step reads the trigger edges, then takes either the erase path or the
 * draw path. A new line is only a request: its id comes back through `_onLineCreated`, and until
 * then `isCreatingNewLine` holds back points, erasing and changes of style. A `_currentLineId`
 * above 0 is the line being drawn or deleted, and the store's events for finishing, splitting and
 * deleting keep it current.
 */
#include "tools/drawing/pen/VRDraw.h"

#include "foundation/core/colliders/TagComponent.h"
#include "people/avatar/classic/HeadsetHandGlue.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/physics/Body.h"
#include "platform/physics/Queries.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Input.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"
#include "world/interaction/input/XRInput.h"
#include "world/room/parenting/VRParentContainer.h"

namespace atrium::drawing {

using interaction::XRInput;

namespace {

// How far up from the tip the surface ray starts and the eraser's sphere is centred. `BuildPen3D`
// places the visible eraser at the same 0.02, so the two must change together.
constexpr float kRayLift = 0.02f;
constexpr float kIndicatorAlpha = 0.3f;
constexpr std::string_view kIndicatorShader = "Unlit/TransparentColor";
constexpr std::string_view kUnpaintable = "Unpaintable", kNoLineParenting = "NoLineParenting";

// Anything but `Left` counts as right, so a pen with `NoSet` reads the right hand.
xr::Side SideOf(ControlHand hand) {
    return hand == ControlHand::Left ? xr::Side::Left : xr::Side::Right;
}

// A controller that is not both connected and tracked counts as released, whatever its last values
// say.
bool Counts(const XRInput::ControllerState& state) {
    return state.IsConnected && state.IsTracked;
}

bool TriggerHeld(xr::Side side) {
    const auto& state = XRInput::ControllerOn(side).currentState;
    return Counts(state) && (state.Buttons & uint32_t(XRInput::Button::IndexTrigger)) != 0;
}

/// The first collider at or below the node, depth first.
Ref<physics::Collider> FirstCollider(const scene::Node& node) {
    return node.GetInChildren<physics::Collider>(scene::Search::All);
}

}  // namespace

void VRDraw::ListFields(Fields& fields) {
    ATRIUM_FIELDS(controlHand, objectToTrackMovement, minDistanceBeforeNewPoint, lineDefaultWidth, defaultColor, eraser,
                  manager, StraightLine, Erase, EditingDistance, SurfacePaintingDistance, SurfacePaintingMultiplier,
                  EraserThickness, SurfaceOffset, TriggerPressThreshold, TriggerReleaseThreshold, TipThickness,
                  creationTimeoutSeconds);
}

void VRDraw::_findManager() {
    if (!manager) manager = VRDrawManager::Find();
}

void VRDraw::OnCreate() {
    _findManager();
    graphics::LineRenderer& indicator = GetNode().Add<graphics::LineRenderer>();
    indicator.useWorldSpace = true;
    indicator.SetMaterial(graphics::Material::Create(kIndicatorShader, defaultColor.WithAlpha(kIndicatorAlpha)));
    // The indicator runs from the tip to the surface, so it tapers from the tip's thickness to the
    // width the line will have.
    indicator.startWidth = TipThickness;
    indicator.endWidth = lineDefaultWidth;
    _surfaceIndicator = indicator;
    isCreatingNewLine = false;
    TriggerThreshold = TriggerPressThreshold;
    if (eraser) eraser->SetEnabled(false);
}

void VRDraw::OnEnable() {
    _findManager();
    if (!manager) return;
    manager->OnLineCreated.Add(this, &VRDraw::_onLineCreated);
    manager->OnLineFinished.Add(this, &VRDraw::_onLineFinished);
    manager->OnLineDeleted.Add(this, &VRDraw::_onLineDeleted);
    manager->OnLineSegmentSplit.Add(this, &VRDraw::_onLineSegmentSplit);
    _checkingForSurface = true;
    _findFingerCollider();
    // Edges that happened while the pen was put away are not this pen's.
    for (xr::Side side : xr::kSides) _triggerHeldBefore[int(side)] = _triggerHeldNow[int(side)] = TriggerHeld(side);
}

void VRDraw::OnDisable() {
    _findManager();
    if (!manager) return;
    // A pen put down mid-stroke finishes its line, with its collider and its unsent points, while it still hears
    // the store: the press states alone say nothing after a completed step.
    if (_currentLineId > 0) _finishLine();
    // If the store answered within `_finishLine`, `_onLineFinished` has done this already and
    // repeating it changes nothing; otherwise the id must go here, before the events are dropped.
    _forgetLine();
    // A creation that is answered after this would be taken by nobody.
    isCreatingNewLine = false;
    _isDeletingLine = false;
    manager->OnLineCreated.RemoveAll(this);
    manager->OnLineFinished.RemoveAll(this);
    manager->OnLineDeleted.RemoveAll(this);
    manager->OnLineSegmentSplit.RemoveAll(this);
    _checkingForSurface = false;
    // Has to come before the reference is cleared, or a collider switched off by a press would
    // stay off.
    _switchFingerCollider(true);
    _fingerCollider = nullptr;
    _cachedPressState = _newPressState = false;
    if (_surfaceIndicator) _surfaceIndicator->points.clear();
}

// Without a set hand there is no finger to switch, and `_switchFingerCollider` then does nothing.
void VRDraw::_findFingerCollider() {
    _fingerCollider = nullptr;
    if (controlHand == ControlHand::NoSet) return;
    if (const Ref<avatar::OculusHandCollider> hands =
            scene::FindFirst<avatar::OculusHandCollider>(scene::Search::All)) {
        _fingerCollider = hands->Collider(SideOf(controlHand));
    }
}

void VRDraw::_switchFingerCollider(bool on) {
    if (_fingerCollider) _fingerCollider->SetEnabled(on);
}

void VRDraw::OnFixedUpdate() {
    _newPressState = false;
    _readControllerEdges();
    // While the flag is up no line can be started, extended or erased, so a lost answer would
    // block the pen. An answer that comes after the timeout is ignored by `_onLineCreated`.
    if (isCreatingNewLine && Time::Now() - _creationStartedAt > creationTimeoutSeconds) {
        // The store never answered: the creation was lost on its way.
        isCreatingNewLine = false;
    }
    Erase ? _eraseStep() : _drawStep();
}

// Must run once per step, before either path: a second call would overwrite the earlier state and
// lose the edge.
void VRDraw::_readControllerEdges() {
    for (xr::Side side : xr::kSides) {
        _triggerHeldBefore[int(side)] = _triggerHeldNow[int(side)];
        _triggerHeldNow[int(side)] = TriggerHeld(side);
    }
}

void VRDraw::_eraseStep() {
    if (eraser && !eraser->IsEnabled()) {
        eraser->SetEnabled(true);
        // The mesh has a diameter of 1, so twice the thickness makes its radius equal to that of
        // the overlap test: 0.03 gives a scale of 0.06.
        eraser->GetNode().SetLocalScale(Vec3(2 * EraserThickness));
    }
    const xr::Input& input = xr::Input::Current();
    const bool held = input.IsHeld(xr::MouseButton::Right) || _triggerHeldNow[0] || _triggerHeldNow[1];
    if (held) _eraseNear();
    const bool wasHeld = _triggerHeldBefore[0] || _triggerHeldBefore[1];
    // Erasing ends when the last trigger goes up. Letting go of the left while the right is still
    // held is no release.
    const bool released =
        input.WasReleased(xr::MouseButton::Right) || (wasHeld && !_triggerHeldNow[0] && !_triggerHeldNow[1]);
    // A radius of 0 at an endlessly distant point takes in no line, which replaces the area that
    // `_eraseNear` asked for.
    if (released && manager) manager->ActivateLineCollidersInRadius(Vec3(physics::kEndless), 0);
    // A switch to erasing in the middle of a press would otherwise leave the finger's collider
    // off.
    _switchFingerCollider(true);
}

// Brings the inputs down to one value: the trigger of a counted controller, or 1 when a tracked
// hand has the lowest pinch bit set. Space and the left mouse button count as a press whatever
// that value is.
bool VRDraw::_readPress() {
    const xr::Side side = SideOf(controlHand);
    const auto& controller = XRInput::ControllerOn(side).currentState;
    float value = Counts(controller) ? controller.IndexTrigger : 0;
    const auto& hand = XRInput::HandOn(side).currentState;
    if (hand.IsConnected && hand.IsTracked && (hand.Pinches & 1u) != 0) value = 1;
    if (value > TriggerReleaseThreshold) {
        TriggerThreshold = TriggerReleaseThreshold;
    } else if (value < TriggerPressThreshold) {
        TriggerThreshold = TriggerPressThreshold;
    }
    const xr::Input& input = xr::Input::Current();
    return value > TriggerThreshold || input.IsHeld(xr::Key::Space) || input.IsHeld(xr::MouseButton::Left);
}

// The order matters: the press is read first, then the surface, because a line started in this
// step takes its first point and its parent from the hit. Comparing the cached with the new press
// state gives the edges, so each way out must store the new one.
void VRDraw::_drawStep() {
    if (eraser && eraser->IsEnabled()) eraser->SetEnabled(false);
    _newPressState = _readPress();
    if (_newPressState && !_cachedPressState) _switchFingerCollider(false);
    if (!_newPressState && _cachedPressState) _switchFingerCollider(true);
    if (_checkingForSurface) _checkSurface();
    if (_newPressState && !_cachedPressState && !IsEditingLine()) _addNewLine();

    // Read after `_addNewLine`, so a line that the store created within that call already counts.
    const bool hasLine = _currentLineId > 0;
    // A straight line takes two presses. The first creates it with a count of 0, letting go makes
    // the count 1, and the second press makes it 2 and sends the end point. The right mouse button
    // counts as release and press at once, so it takes the count from 0 to 2 and ends the line in
    // one step.
    if (StraightLine) {
        const xr::Input& input = xr::Input::Current();
        const bool rightHeld = input.IsHeld(xr::MouseButton::Right);
        const bool released = rightHeld || (_triggerHeldBefore[0] && !_triggerHeldNow[0]) ||
                              (_triggerHeldBefore[1] && !_triggerHeldNow[1]);
        const bool pressed = rightHeld || (!_triggerHeldBefore[0] && _triggerHeldNow[0]) ||
                             (!_triggerHeldBefore[1] && _triggerHeldNow[1]);
        // On a desktop the left button and Space make the same two presses.
        const bool keyReleased = input.WasReleased(xr::MouseButton::Left) || input.WasReleased(xr::Key::Space);
        const bool keyPressed = input.WasPressed(xr::MouseButton::Left) || input.WasPressed(xr::Key::Space);
        if (released || keyReleased) {
            if (!hasLine) return void(_cachedPressState = _newPressState);
            if (_straightLinePointCount == 0) _straightLinePointCount = 1;
        }
        if (pressed || keyPressed) {
            if (!hasLine) return void(_cachedPressState = _newPressState);
            if (_straightLinePointCount >= 1) {
                ++_straightLinePointCount;
                _updateLine(true);
            }
        }
    } else if (_cachedPressState && _newPressState) {
        // The press is held but the store has not answered yet, so there is no line to extend.
        if (!hasLine) return void(_cachedPressState = _newPressState);
        _updateLine(false);
    } else if (_cachedPressState && !_newPressState) {
        // Letting go sends the end point even if the tip has hardly moved. `_updateLine` itself
        // does nothing when there is no line.
        _updateLine(true);
    }
    _cachedPressState = _newPressState;
}

void VRDraw::_addNewLine() {
    if (isCreatingNewLine || _isDeletingLine || !manager || !objectToTrackMovement) return;
    if (manager->IsLimitReached()) return;
    // A line begun on something with a body will be attached to that body once it is finished,
    // unless the first collider found from the top of the body's tree carries the
    // `NoLineParenting` tag.
    if (_surfaceIsHit && !_parentToBe && _surfaceHit && _surfaceHit->collider) {
        if (const Ref<physics::Body> body = _surfaceHit->collider->AttachedBody()) {
            const Ref<physics::Collider> first = FirstCollider(body->GetNode().Root());
            const bool refuses = first && core::TagComponent::HasTag(kNoLineParenting, *first);
            if (!refuses) _parentToBe = body->GetNode();
        }
    }
    _currentLineIsOnSurface = _surfaceIsHit;
    const Vec3 point = _drawingPoint();
    // `Vec3()` stands for "no point" throughout this class.
    if (point == Vec3()) return;
    // Raised before the call, since the store may answer within it and `_onLineCreated` ignores an
    // answer that nobody waits for.
    isCreatingNewLine = true;
    _creationStartedAt = Time::Now();
    if (manager->AddNewLine(point, lineDefaultWidth, lineDefaultWidth, defaultColor, 0, 0, true) ==
        VRDrawManager::kRefused) {
        // A refused request gets no answer, so the pen is freed here instead of waiting for the
        // timeout.
        isCreatingNewLine = false;
    }
    _straightLinePointCount = 0;
    prevPointDistance = point;
    _lastStraightPointPosition = point;
}

void VRDraw::_updateLine(bool lastPoint) {
    if (isCreatingNewLine || _isDeletingLine || !manager) return;
    const Vec3 point = _drawingPoint();
    if (prevPointDistance == Vec3()) prevPointDistance = point;
    // Distance is measured from the last accepted point, so slow movement adds up: with a minimum
    // of 0.002, a tip 0.0015 away is skipped, and at 0.0023 from the same point it is sent. The
    // last point passes at any distance.
    if (!lastPoint && Distance(prevPointDistance, point) < minDistanceBeforeNewPoint) return;
    // Once a line has touched a surface it stays a surface line until it is forgotten, which gives
    // `_checkSurface` its other reach.
    if (!_currentLineIsOnSurface && _surfaceIsHit) _currentLineIsOnSurface = true;
    prevPointDistance = point;
    if (_currentLineId <= 0) return;
    manager->UpdateLine(_currentLineId, point, lastPoint || point == Vec3(), false, true);
    _lastStraightPointPosition = point;
}

// Closes the line by sending its latest known point again as the last one. The id stays, so that
// `_onLineFinished` can recognise the line.
void VRDraw::_finishLine() {
    if (_currentLineId >= 1 && manager) {
        manager->UpdateLine(_currentLineId, StraightLine ? _lastStraightPointPosition : prevPointDistance, true, false,
                            true);
    }
    prevPointDistance = {};
}

Vec3 VRDraw::_drawingPoint() const {
    // Lifted off along the normal, so that the line does not lie within the surface.
    if (_surfaceIsHit && _surfaceHit) return _surfaceHit->point + _surfaceHit->normal * SurfaceOffset;
    return objectToTrackMovement ? objectToTrackMovement->Position() : Vec3();
}

// Needs `objectToTrackMovement`; both callers check it first.
Vec3 VRDraw::_rayPoint() const {
    return objectToTrackMovement->Position() + objectToTrackMovement->Up() * kRayLift;
}

void VRDraw::_checkSurface() {
    _surfaceIsHit = false;
    if (!objectToTrackMovement) return;
    // The multiplier applies only to a line already on a surface. With a distance of 0.05 and a
    // multiplier of 2, a line can start within 5 cm of the tip and keeps its surface up to 10 cm.
    const float reach = SurfacePaintingDistance * (_currentLineIsOnSurface ? SurfacePaintingMultiplier : 1);
    // The ray starts above the tip, so it reaches the tip plus its own reach.
    const Ray ray{_rayPoint(), -objectToTrackMovement->Up()};
    _surfaceHit =
        physics::Raycast(ray, kRayLift + reach, {.layers = _paintableLayer, .triggers = physics::Triggers::Ignore});
    // Only the first hit is looked at: an unpaintable thing counts as no surface, and what lies
    // behind it is not tried.
    if (_surfaceHit && _surfaceHit->collider && core::TagComponent::HasTag(kUnpaintable, *_surfaceHit->collider)) {
        _surfaceHit.reset();
    }
    _surfaceIsHit = _surfaceHit.has_value();
    if (!_surfaceIndicator) return;
    if (_surfaceIsHit) {
        _surfaceIndicator->points = {objectToTrackMovement->Position(), _surfaceHit->point};
    } else {
        _surfaceIndicator->points.clear();
    }
}

void VRDraw::_eraseNear() {
    if (!manager || !objectToTrackMovement) return;
    const Vec3 center = _rayPoint();
    // The overlap below can find only colliders that are on, so those of the lines around the
    // eraser are asked for first.
    manager->ActivateLineCollidersInRadius(center, EditingDistance + 3);
    std::ranges::fill(deleteColliders, nullptr);
    const size_t found = physics::Overlap(physics::Sphere{center, EraserThickness}, deleteColliders);
    for (size_t i = 0; i < found; ++i) {
        if (!deleteColliders[i]) continue;
        if (const Ref<VRLine> line = deleteColliders[i]->Get<VRLine>()) _eraseLine(*line);
    }
}

// One deletion at a time: until the store confirms it, other lines under the eraser wait for a
// later step.
void VRDraw::_eraseLine(VRLine& line) {
    if (isCreatingNewLine || _isDeletingLine || !manager) return;
    // A segment whose line went with an earlier one of this step has left the store already, and would never
    // answer with its deletion.
    if (!manager->IsStored(line)) return;
    _isDeletingLine = true;
    // The erased line takes the place of the drawn one, so that `_onLineDeleted` knows it by its
    // id and lowers the flag. Both are set before the call in case the answer comes within it.
    _currentLineId = line.lineId;
    manager->DeleteLine(line.lineId);
}

void VRDraw::_forgetLine() {
    _currentLineIsOnSurface = false;
    _currentLineId = 0;
    prevPointDistance = {};
    _parentToBe = nullptr;
}

void VRDraw::SetPaint() {
    Erase = false;
}

// An open line is closed and forgotten at once, because erasing uses `_currentLineId` for the line
// it deletes.
void VRDraw::SetErase() {
    if (_currentLineId > 0) {
        _finishLine();
        _forgetLine();
    }
    Erase = true;
}

// Ignored while a line is being created. An open line is ended with the width it began with, and
// the new width applies from the next one.
void VRDraw::UpdateLineWidth(float newValue) {
    if (isCreatingNewLine) return;
    lineDefaultWidth = newValue;
    if (_surfaceIndicator) _surfaceIndicator->endWidth = newValue;
    _finishLine();
}

// Like a new width, a new colour ends the open line and shows from the next.
void VRDraw::UpdateLineColor(Color color) {
    if (isCreatingNewLine) return;
    defaultColor = color;
    _finishLine();
    SetSurfaceIndicatorColor(color);
}

void VRDraw::SetSurfaceIndicatorColor(Color color) {
    if (_surfaceIndicator) _surfaceIndicator->OwnMaterial().SetMainColor(color.WithAlpha(kIndicatorAlpha));
}

// The store reports created lines to each listener, so a pen that is not waiting must leave the
// event alone.
void VRDraw::_onLineCreated(VRLine& line) {
    if (!isCreatingNewLine) return;
    isCreatingNewLine = false;
    _currentLineId = line.lineId;
}

// The store goes on with a split line under a new id; following it sends the next points to the
// new segment.
void VRDraw::_onLineSegmentSplit(int oldId, int newId) {
    if (oldId == _currentLineId) _currentLineId = newId;
}

void VRDraw::_onLineFinished(VRLine& line) {
    if (line.lineId != _currentLineId) return;
    if (_surfaceIndicator) _surfaceIndicator->points.clear();
    if (_parentToBe) {
        Ref<VRLine> toParent = line;
        // A line made of several segments is attached by its root, and by the finished segment if
        // the root is no longer found.
        if (line.groupRootLineId != -1 && manager) {
            if (const Ref<VRLine> root = manager->FindLine(line.groupRootLineId)) toParent = root;
        }
        if (toParent->parentContainer) toParent->parentContainer->AddParent(_parentToBe);
        _parentToBe = nullptr;
    }
    // Comes after the attaching, since it clears `_parentToBe`.
    _forgetLine();
}

// Answers the pen's own erasing, and also frees the pen when the line it is drawing is deleted by
// someone else.
void VRDraw::_onLineDeleted(VRLine& line) {
    if (line.lineId != _currentLineId) return;
    _currentLineId = 0;
    _isDeletingLine = false;
}

}  // namespace atrium::drawing

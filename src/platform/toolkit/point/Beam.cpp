/*
 * Keeps a beam's tracer, cursor and destination, and tells its pointer what the beam meets.
 * `Refresh` traces, judges the destination, colours the parts and then reports a hover, while
 * `SetDestination` raises enter and exit when the collider changes. The parts live from `OnEnable`
 * to `OnDisable`, so the methods that draw check that they exist.
 */
#include "platform/toolkit/point/Beam.h"

#include <array>

#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Template.h"
#include "platform/toolkit/point/TeleportSpot.h"

namespace atrium::toolkit {
namespace {

namespace theme = graphics::theme;

// Lifts the flat marks off the surface, which would flicker through them if it lay in the same
// plane.
constexpr float kCursorLift = 0.012f;

void AddMark(Node& cursor, std::string name, std::shared_ptr<graphics::Mesh> mesh, float lift, float alpha) {
    auto& mark = theme::AddShape(cursor, std::move(name), std::move(mesh), theme::Translucent(kWhite), kUp * lift,
                                 Euler(90, 0, 0));
    mark.castsShadows = false;
    mark.alpha = alpha;
}

void BuildRingCursor(Node& cursor) {
    AddMark(cursor, "Ring", graphics::shapes::Ring(0.21f, 0.25f), kCursorLift, 1);
    AddMark(cursor, "Fill", graphics::shapes::Disc(0.21f), kCursorLift, 0.3f);
}

Node& AddPart(Node& parent, std::string name, const scene::Builder& build) {
    return scene::Build(std::move(name),
                        [&](Node& part) {
                            if (build) build(part);
                            // Set after `build` has run, so that the layer reaches what it added
                            // as well.
                            part.SetLayerOfTree(scene::layer::kIgnoreRaycast);
                            PlayerPart::Mark(part, PlayerPart::Kind::Pointer);
                        },
                        {.parent = parent});
}

}  // namespace

void Beam::Toggle(bool pointerIsActive) {
    if (!IsActiveAndEnabled()) return;
    if (!pointerIsActive) {
        ClearDestination();
        _isValid = false;
    }
    ShowTracer(pointerIsActive);
    if (_cursor) _cursor->SetActive(false);  // until it is placed
}

void Beam::Refresh() {
    bool isActive = _pointer && _pointer->IsActive();
    // An idle pointer does not stop the work while either part is set to show always; such a beam
    // still traces and takes its colour, but does not hover.
    if (!IsActiveAndEnabled() || !(isActive || _shows(tracerVisibility) || _shows(cursorVisibility))) return;
    Trace();
    _isValid = ValidDestination();
    ApplyColor(_isValid ? validColor : invalidColor);
    if (isActive && _destination.collider) _pointer->Hover(_pointer->Describe(_destination));
}

void Beam::ListFields(Fields& fields) {
    ATRIUM_FIELDS(ignoredLayers, triggers, validColor, invalidColor, tracerVisibility, cursorVisibility,
                  tracerMaterial);
}

bool Beam::ValidDestination() {
    if (!_destination.collider) return false;
    Ref<TeleportSpot> spot = TeleportSpot::At(_destination);
    // A place without a teleport spot is valid; a spot can only forbid.
    return (!spot || spot->allowsTeleport) &&
           !(_pointer && _pointer->invalidTargets.Contains(_destination.collider->GetNode()));
}

std::optional<physics::Hit> Beam::Cast(const Ray& ray, float length) const {
    const physics::Filter filter = RayFilter();
    // With triggers left out there is nothing to pass over, so a single hit is enough.
    if (filter.triggers == physics::Triggers::Ignore) return physics::Raycast(ray, length, filter);
    std::array<physics::Hit, 16> hits;
    for (const physics::Hit& hit : std::span(hits).first(physics::RaycastAll(ray, hits, length, filter))) {
        // A trigger stops the beam only where there is a teleport spot. Given a plain trigger and
        // then a wall, the wall is returned. At most 16 hits are looked at.
        if (!hit.collider->IsTrigger() || TeleportSpot::At(hit)) return hit;
    }
    return {};
}

void Beam::CreateTracer() {
    auto& line = _tracer->Add<graphics::LineRenderer>();
    // A clone, so that what is done to this tracer's material leaves `tracerMaterial` as it was.
    line.SetMaterial(tracerMaterial ? tracerMaterial->Clone() : theme::Translucent(kWhite));
    line.startColor = kWhite.WithAlpha(0.35f);
    line.receivesShadows = false;
}

void Beam::DestroyParts() {
    // Both members are emptied before anything is destroyed, so a second call finds nothing to do.
    for (const Ref<Node>& part : {std::exchange(_tracer, {}), std::exchange(_cursor, {})}) {
        if (part) part->Destroy();
    }
}

void Beam::ShowTracer(bool pointerIsActive) {
    if (_tracer) _tracer->SetActive(_shows(tracerVisibility));
}

void Beam::ApplyColor(Color color) {
    if (_tracer) {
        if (auto line = _tracer->Get<graphics::Renderer>()) line->SetColor(color);
    }
    if (!_cursor) return;
    // Gathered once for each cursor: this runs every frame, and a search would allocate.
    if (_marksOf != _cursor) {
        _cursorMarks = _cursor->GetAllInChildren<graphics::Renderer>(scene::Search::All);
        _marksOf = _cursor;
    }
    for (const auto& mark : _cursorMarks) {
        if (mark) mark->SetColor(color);
    }
}

void Beam::PlaceCursor() {
    if (!_cursor) return;
    Ref<TeleportSpot> spot = TeleportSpot::At(_destination);
    _cursor->SetActive(_destination.collider && _shows(cursorVisibility) && !(spot && spot->hidesPointerCursor));
    // Tips the cursor's up onto the surface normal: no turn on a level floor, 90 degrees on a
    // wall. Without a hit it keeps its last pose, hidden.
    if (_destination.collider) _cursor->SetWorldPose({_destination.point, FromToRotation(kUp, _destination.normal)});
}

Node& Beam::Origin() const {
    return _pointer ? _pointer->Origin() : GetNode();
}

void Beam::SetDestination(const physics::Hit& hit) {
    // The new hit is stored even on the same collider, so the point follows the beam while no
    // event is raised. On a change, `_destination` is already the new one when the exits go out;
    // exits come before enters, and the spot hears before the pointer.
    physics::Hit last = std::exchange(_destination, hit);
    if (!_pointer || last.collider == _destination.collider) return;
    if (last.collider) {
        if (auto spot = TeleportSpot::At(last)) spot->Exit(_pointer->Describe(last));
        _pointer->Exit(_pointer->Describe(last));
    }
    if (_destination.collider) {
        if (auto spot = TeleportSpot::At(_destination)) spot->Enter(_pointer->Describe(_destination));
        _pointer->Enter(_pointer->Describe(_destination));
    }
}

void Beam::DrawTracer(std::span<const Vec3> points, float width) {
    auto line = _tracer ? _tracer->Get<graphics::LineRenderer>() : nullptr;
    if (!line) return;
    // Copied, since the span only borrows the caller's points.
    line->points.assign(points.begin(), points.end());
    line->SetWidth(width);
}

void Beam::OnEnable() {
    _tracer = AddPart(GetNode(), "Tracer", {});
    _cursor = AddPart(GetNode(), "Cursor", buildCursor ? buildCursor : BuildRingCursor);
    CreateTracer();
    // Comes last because it shows or hides the parts just made; a pointer that is already active
    // gets its tracer at once.
    Toggle(_pointer && _pointer->IsActive());
}

void Beam::OnDisable() {
    ClearDestination();
    _isValid = false;
    DestroyParts();
}

bool Beam::_shows(Visibility visibility) const {
    // Without a pointer, only `Always` shows a part.
    return visibility == Visibility::Always ||
           (visibility == Visibility::WhenActive && _pointer && _pointer->IsActive());
}

}  // namespace atrium::toolkit

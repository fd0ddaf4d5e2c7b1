/*
 * Sets up the teleport arc, draws its line and cursor, and tidies up after a teleport. OnCreate
 * prepares the proxy that tests for room, and OnEnable ties the cursor to this node and to
 * _teleportExecuted. When the pointer reports a choice, _onChosen first lets the cursor turn the
 * play area, then stores the destination for HandleTeleportButtonReleased. That starts a
 * correction which finishes a frame later, and clears the smoothing and the last valid spot, so
 * the next aim starts fresh.
 */
#include "world/interaction/teleport/VRTK_Custom_BezierPointerRenderer.h"

#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "world/interaction/locomotion/CameraYController.h"
#include "world/interaction/teleport/TeleportCursor.h"

namespace atrium::interaction {

using Arc = VRTK_Custom_BezierPointerRenderer;
using toolkit::Rig;

namespace {

/// The line comes down upright over this height.
constexpr float kDescent = 0.5f;
constexpr float kPointSpacing = 0.05f, kTilesPerMetre = 15, kShortestTiled = 0.01f;
constexpr int kFewestPoints = 8, kMostPoints = 200;
constexpr float kGroundProbeLift = 0.1f, kGroundProbeLength = 4, kLandingTolerance = 0.1f;

}  // namespace

void Arc::OnCreate() {
    maxSlope = maxAngle;
    _savedCursorVisibility = cursorVisibility;
    _markerSnapper.DebugLogging = debugLogging;
    ignoredLayers |= scene::MaskOf(scene::layer::kPlayer);
    _proxy.ground = RayFilter();
    // The mask is worked out here once, so ignoredLayers must be complete by now.
    _proxy.obstacles = {ObstacleLayerMask(), physics::Triggers::Ignore};

    scene::Node& probe = GetNode().AddChild("TeleportProxy");
    probe.SetLayer(scene::layer::kIgnoreRaycast);
    _proxy.probe = physics::AddSphereCollider(probe, DestinationProxy::ProxyRadius).SetTrigger();
    _proxy.probe->SetEnabled(false);  // or it would touch things for the hand
}

void Arc::OnEnable() {
    ArcBeam::OnEnable();
    auto& cursor = _cursor->Add<TeleportCursor>();
    cursor.SetController(GetNode());
    cursor.AddCallback(_teleportExecuted);
}

void Arc::OnStart() {
    Require<toolkit::Pointer>()->OnChosen.Add(this, &Arc::_onChosen);
}

void Arc::OnDestroy() {
    _markerSnapper.Reset();
    if (_proxy.probe) _proxy.probe->GetNode().Destroy();
}

scene::LayerMask Arc::ObstacleLayerMask() const {
    // The probe sits on the layer that rays ignore, so leaving that layer out keeps the body's
    // sphere from bumping into itself.
    return ~ignoredLayers & ~scene::MaskOf(scene::layer::kPlayer) & ~scene::MaskOf(scene::layer::kIgnoreRaycast);
}

void Arc::ListFields(Fields& fields) {
    ArcBeam::ListFields(fields);
    ATRIUM_FIELDS(maxAngle, lineWidth, curveStartOffset, curveEndHeight, verticalSnapThreshold, showProxyGizmo,
                  debugLogging);
}

void Arc::CreateTracer() {
    auto& line = _tracer->Add<graphics::LineRenderer>();
    // A clone, since ChangeMaterial recolours it and a shared material would change everywhere
    // else too.
    _tracerMaterial = (tracerMaterial ? tracerMaterial : graphics::theme::Translucent(kWhite))->Clone();
    line.SetMaterial(_tracerMaterial);
    line.SetWidth(lineWidth);
    line.startColor = kWhite.WithAlpha(0.35f);
    line.receivesShadows = false;
    line.tileTexture = true;
    line.points.reserve(kMostPoints);
}

void Arc::TogglePointerTracer(bool pointerState, bool) {
    if (_tracer) _tracer->SetActive(tracerVisibility == Visibility::Always || pointerState);
    // Each time the pointer comes on, the arc starts unsmoothed.
    if (pointerState && !_wasPointerActive) {
        _smoothedForward.reset();
        _proxy.ForgetSmoothing();
    }
    _wasPointerActive = pointerState;
    if (auto cursor = _cursor ? _cursor->Get<TeleportCursor>() : nullptr) cursor->Reset();
    // A hand that no longer points must not keep the other from locking on.
    if (!pointerState && IsSnapped()) _markerSnapper.Reset();
}

void Arc::ChangeMaterial(Color color) {
    ArcBeam::ApplyColor(color);
    auto squared = [](float a, float b) { return (a - b) * (a - b); };
    float change = squared(color.r, _lastTracerColor.r) + squared(color.g, _lastTracerColor.g) +
                   squared(color.b, _lastTracerColor.b) + squared(color.a, _lastTracerColor.a);
    if (!_tracerMaterial || change < 1e-10f) return;
    _lastTracerColor = color;
    _tracerMaterial->SetColor(graphics::kMainColor, color);
    if (_tracerMaterial->Has("_BaseColor"))
        _tracerMaterial->SetColor("_BaseColor", Color{color.r - 0.5f, color.g - 0.5f, color.b - 0.5f, color.a});
}

void Arc::DestroyPointerObjects() {
    _tracerMaterial.reset();
    ArcBeam::DestroyParts();
}

void Arc::DisplayCurvedBeam(Vec3 joint, Vec3 landing) {
    if (!_tracer || !_tracer->Get<graphics::LineRenderer>()) return;
    Vec3 start = Origin().Position() + Origin().Forward() * curveStartOffset;
    // The last two control points stand one above the other, so the curve arrives vertically: over
    // a landing at height 0 they lie at 0.58 and 0.08.
    Vec3 end = landing + kUp * curveEndHeight, aboveEnd = end + kUp * kDescent;
    Vec3 crest = (start + landing) / 2.f;
    crest.y = std::max(joint.y + curveOffset, start.y);
    // The mean of the control polygon and the straight line estimates the curve's length without
    // walking along it.
    float length = (Distance(start, crest) + Distance(crest, aboveEnd) + kDescent + Distance(start, end)) / 2;

    // Whole tiles only: 2.02 m gives Round(30.3) = 30 tiles and a scale of 30 / 2.02, about 14.85
    // per metre.
    float tiles = std::max(1.f, Round(length * kTilesPerMetre));
    _tracerMaterial->SetTextureScale({length > kShortestTiled ? tiles / length : 1, 1});
    // A 2 m curve gets 40 steps, so 41 points; from 9.95 m on the count stays at 200 and the
    // spacing grows. A length that is not finite must not reach the conversion to int.
    int count = std::isfinite(length)
                    ? std::clamp(CeilToInt(length / kPointSpacing), kFewestPoints - 1, kMostPoints - 1) + 1
                    : kFewestPoints;
    std::vector<Vec3>& points = _tracer->Get<graphics::LineRenderer>()->points;
    points.resize(count);
    for (int i = 0; i < count; ++i) points[i] = Bezier(start, crest, aboveEnd, end, float(i) / (count - 1));
    if (tracerVisibility == Visibility::Never) {
        _tracer->SetActive(false);
    } else if (_pointer) {
        _tracer->SetActive(_pointer->IsActive());
    }
}

void Arc::SetPointerCursor() {
    if (!IsSnapped() && cursorVisibility != _savedCursorVisibility) cursorVisibility = _savedCursorVisibility;
    ArcBeam::PlaceCursor();
    // A destination point shows its own cursor.
    if (_cursor && IsSnapped()) _cursor->SetActive(false);
}

void Arc::_onChosen(const toolkit::Destination& destination) {
    // The cursor turns the play area first.
    _teleportExecuted();
    // Any turn has been made by now, even if no teleport follows.
    if (!destination.allowsTeleport) return;
    _teleported = destination.hit;
    _teleported.point = destination.position;
    HandleTeleportButtonReleased();
}

float Arc::GetConfirmedGroundY(Vec3 position) const {
    // Starting 0.1 m up finds a floor that the position lies exactly on; the ray then reaches 3.9
    // m below it.
    std::optional<physics::Hit> ground = _below(position + kUp * kGroundProbeLift, kGroundProbeLength);
    return ground ? ground->point.y : position.y;
}

void Arc::HandleTeleportButtonReleased() {
    const physics::Hit& destination = _teleported.collider ? _teleported : _destination;
    Ref<toolkit::TeleportSpot> spot = toolkit::TeleportSpot::At(destination);
    // Skipped for a spot or marker that sets the exact place, which the correction could shift.
    if (!(spot && spot->snapsToPoint) && !IsSnapped() && destination.collider)
        CorrectTeleportPosition(destination.point);
    // The reference above may be to _teleported, so this waits until its last use; the correction
    // holds its own copy of the point.
    _teleported = {};
    _markerSnapper.NotifyTeleported();
    _lastValidDestination = {};
    _smoothedForward.reset();
    _proxy.ForgetSmoothing();
    _proxy.ForgetPushes();
}

Task<> Arc::CorrectTeleportPosition(Vec3 target) {
    target.y = GetConfirmedGroundY(target);
    co_await NextFrame();
    Ref<scene::Node> area = Rig::PlayArea(), head = Rig::Head();
    if (!area || !head) co_return;
    // Places the area so that the head, not the area's origin, ends up over the target: with the
    // head 0.4 m along x from the origin and a target at x = 3, the area goes to x = 2.6.
    target += kUp * CameraYController::CurrentOffset() - ProjectOnPlane(head->Position() - area->Position(), kUp);
    if (Distance(area->Position(), target) > kLandingTolerance) area->SetPosition(target);
}

}  // namespace atrium::interaction

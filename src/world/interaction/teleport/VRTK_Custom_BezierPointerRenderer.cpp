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
    ignoredLayers |= scene::MaskOf(scene::layer::kPlayer);
    _proxy.ground = RayFilter();
    _proxy.obstacles = {~ignoredLayers & physics::kDefaultRayLayers, physics::Triggers::Ignore};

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

void Arc::CreateTracer() {
    auto& line = _tracer->Add<graphics::LineRenderer>();
    _tracerMaterial = (tracerMaterial ? tracerMaterial : graphics::theme::Translucent(kWhite))->Clone();
    line.SetMaterial(_tracerMaterial);
    line.SetWidth(lineWidth);
    line.startColor = kWhite.WithAlpha(0.35f);
    line.receivesShadows = false;
    line.tileTexture = true;
    line.points.reserve(kMostPoints);
}

void Arc::ShowTracer(bool pointerIsActive) {
    ArcBeam::ShowTracer(pointerIsActive);
    _smoothedForward.reset();
    _proxy.ForgetSmoothing();
    if (auto cursor = _cursor ? _cursor->Get<TeleportCursor>() : nullptr) cursor->Reset();
    // A hand that no longer points must not keep the other from locking on.
    if (!pointerIsActive && IsSnapped()) _markerSnapper.Reset();
}

void Arc::DrawCurve(Vec3 joint, Vec3 landing) {
    Vec3 start = Origin().Position() + Origin().Forward() * curveStartOffset;
    Vec3 end = landing + kUp * curveEndHeight, aboveEnd = end + kUp * kDescent;
    Vec3 crest = (start + landing) / 2.f;
    crest.y = std::max(joint.y + curveOffset, start.y);
    float length = (Distance(start, crest) + Distance(crest, aboveEnd) + kDescent + Distance(start, end)) / 2;

    float tiles = std::max(1.f, Round(length * kTilesPerMetre));
    _tracerMaterial->SetTextureScale({length > kShortestTiled ? tiles / length : 1, 1});
    int count = std::clamp(CeilToInt(length / kPointSpacing), kFewestPoints - 1, kMostPoints - 1) + 1;
    std::vector<Vec3>& points = _tracer->Get<graphics::LineRenderer>()->points;
    points.resize(count);
    for (int i = 0; i < count; ++i) points[i] = Bezier(start, crest, aboveEnd, end, float(i) / (count - 1));
}

void Arc::PlaceCursor() {
    IsSnapped() ? _cursor->SetActive(false) : ArcBeam::PlaceCursor();
}

void Arc::_onChosen(const toolkit::Destination& destination) {
    _teleportExecuted();
    Ref<toolkit::TeleportSpot> spot = toolkit::TeleportSpot::At(destination.hit);
    if (destination.allowsTeleport && !spot && !IsSnapped()) _correctTeleportPosition(destination.position);
    _markerSnapper.NotifyTeleported();
    _lastValidDestination = {};
    _smoothedForward.reset();
    _proxy.ForgetSmoothing();
    _proxy.ForgetPushes();
}

Task<> Arc::_correctTeleportPosition(Vec3 target) {
    if (auto ground = _below(target + kUp * kGroundProbeLift, kGroundProbeLength)) target.y = ground->point.y;
    co_await NextFrame();
    Ref<scene::Node> area = Rig::PlayArea(), head = Rig::Head();
    if (!area || !head) co_return;
    target += kUp * CameraYController::CurrentOffset() - ProjectOnPlane(head->Position() - area->Position(), kUp);
    if (Distance(area->Position(), target) > kLandingTolerance) area->SetPosition(target);
}

}  // namespace atrium::interaction

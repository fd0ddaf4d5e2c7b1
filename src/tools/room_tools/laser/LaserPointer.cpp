/*
 * Drives a hand-held beam and the dot at its end, and builds the pointer and the stand that gives
 * it out. Using the tool sends "ToggleLaser" through the relay, or switches locally outside a
 * networked room; both ways end in _switch, which starts or ends _rayLoop. The loop calls Tick,
 * which casts a ray and sizes the beam and the dot from the hit. OnStart has to read the
 * renderers' original scales before the first switch, since Tick scales the dot from them and
 * _switch gives the beam its own back.
 */
#include "tools/room_tools/laser/LaserPointer.h"

#include <algorithm>

#include "foundation/core/colliders/TagComponent.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Queries.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Interactable.h"
#include "tools/room_tools/toolbox/ToolBoxSpawn.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/interaction/grab/TouchableObject.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;

void LaserPointer::ListFields(Fields& fields) {
    ATRIUM_FIELDS(laserBeam, hitPointRenderer, activatedScale, layerMask);
}

// The message goes straight to _switch. The renderers are not read here: BuildLaserPointer sets
// them after adding the component, so they wait for OnStart.
void LaserPointer::OnCreate() {
    _view = relay::View::Of(*this);
    if (_view) _view->Bind("ToggleLaser", this, &LaserPointer::_switch);
}

void LaserPointer::OnStart() {
    if (hitPointRenderer) {
        _dot = hitPointRenderer->GetNode();
        _dotScale = _dot->LocalScale();
        _pointRadius = hitPointRenderer->WorldBounds().Extents().y;
    }
    if (laserBeam) _beamScale = laserBeam->GetNode().LocalScale();
    _interactable = GetNode().GetInParents<toolkit::Interactable>();
    if (_interactable) {
        _interactable->OnUsed.Add(this, &LaserPointer::_onUse);
        _interactable->OnUnused.Add(this, &LaserPointer::_onUnuse);
    }
    if (laserBeam) laserBeam->SetEnabled(false);
    if (hitPointRenderer) hitPointRenderer->SetEnabled(false);
}

void LaserPointer::OnDestroy() {
    ++_run;
    if (_interactable) {
        _interactable->OnUsed.RemoveAll(this);
        _interactable->OnUnused.RemoveAll(this);
    }
}

// In a networked room nothing is switched here: this client, too, switches when the message
// arrives. Without a room or a networked view the pointer still works, for this client alone.
void LaserPointer::_onUse() {
    if (!relay::Client::Current().InRoom() || !_view || !_view->IsNetworked()) return ToggleLaser(true);
    _view->Call(relay::Target::AllViaServer, "ToggleLaser", true);
    if (const auto& analytics = view::Analytics::Instance()) analytics->ReportLaserPointer();
}

void LaserPointer::_onUnuse() {
    if (!relay::Client::Current().InRoom() || !_view || !_view->IsNetworked()) return ToggleLaser(false);
    _view->Call(relay::Target::AllViaServer, "ToggleLaser", false);
}

void LaserPointer::ToggleLaser(bool state) {
    _switch(state);
}

void LaserPointer::_switch(bool state) {
    // A repeated state ends here, so a second message does not restart the loop.
    if (state == _isActive) return;
    _isActive = state;
    if (laserBeam) laserBeam->SetEnabled(state);
    // Off and on again within one wait leaves the old loop asleep while _isActive is true once
    // more. On, off, on takes _run from 0 to 3: the first loop holds 1, sees 3 and ends, and the
    // one started with 3 carries on.
    ++_run;
    if (state) {
        Run(_rayLoop(_run));
        return;
    }
    if (laserBeam) laserBeam->GetNode().SetLocalScale(_beamScale);
    if (hitPointRenderer) hitPointRenderer->SetEnabled(false);
}

Task<> LaserPointer::_rayLoop(int run) {
    while (run == _run && _isActive) {
        Tick();
        co_await Seconds(kTickSeconds);
    }
}

void LaserPointer::Tick() {
    scene::Node& node = GetNode();
    const Vec3 up = node.Up();
    const Vec3 origin = node.Position() + up * RayStartOffset;
    // Trigger volumes are nothing to point at.
    const size_t count =
        physics::RaycastAll({origin, up}, _hits, kRange, {.layers = layerMask, .triggers = physics::Triggers::Ignore});
    // The loop below takes the first hit that counts, so the nearest has to come first. Entries
    // past count do not belong to this cast.
    std::sort(_hits.begin(), _hits.begin() + ptrdiff_t(count),
              [](const physics::Hit& a, const physics::Hit& b) { return a.distance < b.distance; });
    const physics::Hit* taken = nullptr;
    for (size_t i = 0; i < count && !taken; ++i) {
        const physics::Collider* collider = _hits[i].collider.Get();
        if (!collider) continue;
        // Untagged glass at 1 m before a wall at 3 m gives the wall; glass tagged "Laser" stops
        // the beam at 1 m.
        if (collider->GetNode().Layer() != scene::layer::kTransparentFx ||
            core::TagComponent::HasTag("Laser", *collider))
            taken = &_hits[i];
    }
    Node* beam = laserBeam ? &laserBeam->GetNode() : nullptr;
    if (!taken) {
        // With no hit inside kRange the beam is drawn 9.3 m long, 930 times 0.01 m, and has no
        // dot.
        if (beam) beam->SetLocalScale({activatedScale.x, kEndlessScale, activatedScale.z});
        if (hitPointRenderer) hitPointRenderer->SetEnabled(false);
        return;
    }
    const float d = taken->distance - SurfaceOffset;
    // A hit at 2 m gives d = 1.99 and a y scale of about 199, so the 0.01 m mesh reaches about
    // 1.99 m.
    if (beam) beam->SetLocalScale({activatedScale.x, d * 100 - _pointRadius * 0.5f, activatedScale.z});
    if (!_dot) return;
    hitPointRenderer->SetEnabled(true);
    const Vec3 at = origin + up * d + up * (_pointRadius * 0.5f);
    _dot->SetPosition(at);
    if (!_camera) {
        if (const Ref<Camera> main = Camera::Main()) _camera = main->GetNode();
    }
    // The dot grows with its distance from the eye, so it does not shrink away far off: twice its
    // original size at 3 m, three times at 6 m. Starting from _dotScale keeps the growth from
    // adding up over the ticks. Without a main camera the hit's distance stands in.
    const float c = _camera ? glm::distance(_camera->Position(), at) : taken->distance;
    _dot->SetLocalScale(_dotScale * (c / 3 + 1));
}

void BuildLaserPointer(Node& root) {
    root.Add<relay::View>();
    objects::AddSharedGrab(root);
    root.Add<room::ToolInstance>();
    root.Add<Tool>().toolType = ToolBoxSpawnBase::ToolEnum::LaserPointer;
    // In the hand that took it from its stand.
    root.Add<interaction::SnapOnSpawn>();
    // Dereferenced without a check, so AddSharedGrab has to come first and leave an Interactable
    // on the node.
    auto& grab = *root.Get<toolkit::Interactable>();
    grab.isUsable = true;
    grab.useOnlyWhenGrabbed = true;
    // The body lies along its up axis, with the tip at the top.
    theme::AddShape(root, "Body", shapes::Cylinder(0.011f, 0.11f, 0.003f), theme::Metal(theme::kCharcoal), {0, 0, 0});
    theme::AddShape(root, "Grip", shapes::Cylinder(0.0125f, 0.05f, 0.003f), theme::Matte(theme::kInk), {0, -0.02f, 0});
    theme::AddShape(root, "Tip", shapes::Cylinder(0.007f, 0.008f, 0.002f), theme::Flat(theme::kDanger), {0, 0.056f, 0});
    theme::AddShape(root, "Button", shapes::Sphere(0.005f), theme::Glossy(theme::kAmber), {0, 0.02f, -0.011f});
    physics::AddBoxCollider(root, {0.03f, 0.12f, 0.03f});
    auto& laser = root.Add<LaserPointer>();
    // The beam: 0.01 m long at scale 1, from the tip upwards.
    Node& beam = root.AddChild("Beam", {0, LaserPointer::RayStartOffset, 0});
    auto mesh = shapes::Cylinder(0.0015f, 0.01f);
    // The cylinder is built around its centre. Moved up by half its length it runs from 0 to 0.01,
    // so a larger y scale lengthens it from the tip outwards instead of both ways.
    for (Vec3& position : mesh->positions) position.y += 0.005f;
    mesh->MarkChanged();
    auto& beamShape = theme::AddShape(beam, "Ray", mesh, theme::Flat(theme::kDanger));
    beamShape.castsShadows = false;
    laser.laserBeam = beamShape;
    Node& dot = root.AddChild("Dot", {0, 0.1f, 0});
    auto& dotShape = theme::AddShape(dot, "Point", shapes::Sphere(0.008f), theme::Flat(theme::kDanger));
    dotShape.castsShadows = false;
    laser.hitPointRenderer = dotShape;
}

Node& AddLaserStand(Node& parent, Vec3 position, float yaw) {
    constexpr float kHeight = 1;
    Node& stand = parent.AddChild("Laser Stand", position, Euler(0, yaw, 0));
    theme::AddPedestal(stand, {}, kHeight, 0.16f);
    physics::AddBoxCollider(stand, {0.32f, kHeight, 0.32f}, {0, kHeight / 2, 0});
    Node& point = stand.AddChild("LaserSpawn", {0, kHeight + 0.01f, 0});
    auto& spawn = point.Add<ToolBoxSpawn>();
    spawn.tool = ToolBoxSpawnBase::ToolEnum::LaserPointer;
    spawn.toolPrefab = "TOOL_LaserPointer";
    theme::AddShape(point, "Plate", shapes::Cylinder(0.07f, 0.012f, 0.004f), theme::Matte(theme::kWell));
    // A pointer lying on the plate shows what it gives.
    Node& preview = point.AddChild("Preview", {0, 0.025f, 0}, Euler(0, 30, 90));
    theme::AddShape(preview, "Body", shapes::Cylinder(0.011f, 0.11f, 0.003f), theme::Metal(theme::kCharcoal));
    theme::AddShape(preview, "Tip", shapes::Cylinder(0.007f, 0.008f, 0.002f), theme::Flat(theme::kDanger),
                    {0, 0.056f, 0});
    theme::AddLabel(stand, "Caption", "Laser pointer", {0, kHeight - 0.1f, -0.165f},
                    {.size = theme::kCaptionSize, .color = theme::kMutedText});
    // Reaches from 0.01 below the point to 0.11 above it, so it starts at the pedestal's top. As a
    // trigger it is passed over by the pointers' own rays.
    physics::AddBoxCollider(point, {0.14f, 0.12f, 0.14f}, {0, 0.05f, 0}).SetTrigger();
    point.Add<interaction::ColliderGrabbableObject>();
    point.Add<interaction::ColliderTouchableObject>();
    return stand;
}

void RegisterLaser() {
    scene::RegisterComponent<LaserPointer>("LaserPointer");
    scene::RegisterTemplate("TOOL_LaserPointer", BuildLaserPointer);
}

}  // namespace atrium::room_tools

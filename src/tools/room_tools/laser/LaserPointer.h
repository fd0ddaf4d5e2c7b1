#pragma once

#include <array>

#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace atrium::graphics {
class Renderer;
}
namespace atrium::relay {
class View;
}
namespace atrium::toolkit {
class Interactable;
}

namespace atrium::room_tools {

/// A hand-held pointer: while it is used, a beam shoots from its tip along its up axis and a dot marks the first
/// surface. Switching it on and off is shared; every client casts the ray for its own copy, about 30 times a second.
/// Glass on the "TransparentFX" layer lets the beam through, unless it carries the tag "Laser".
class LaserPointer : public scene::Component {
public:
    static constexpr float SurfaceOffset = 0.01f;
    static constexpr float RayStartOffset = 0.05863f;
    static constexpr float kRange = 50;
    static constexpr double kTickSeconds = 0.033;
    /// The beam's y scale when nothing is hit.
    static constexpr float kEndlessScale = 930;
    static constexpr size_t kHits = 8;

    /// Its mesh is 0.01 m long at scale 1, from its node along y: the beam's length is its local y scale.
    Ref<graphics::Renderer> laserBeam;
    Ref<graphics::Renderer> hitPointRenderer;
    Vec3 activatedScale{1, 1, 1};
    scene::LayerMask layerMask = ~scene::MaskOf(scene::layer::kIgnoreRaycast);

    void ToggleLaser(bool state);
    bool IsActive() const { return _isActive; }
    /// One cast of the ray, as the loop does it.
    void Tick();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _onUse();
    void _onUnuse();
    void _switch(bool state);
    Task<> _rayLoop(int run);

    std::array<physics::Hit, kHits> _hits;
    Ref<relay::View> _view;
    Ref<toolkit::Interactable> _interactable;
    Ref<scene::Node> _dot, _camera;
    Vec3 _dotScale{1}, _beamScale{1};
    bool _isActive = false;
    float _pointRadius = 0;
    /// Bumped when a loop is to end.
    int _run = 0;
};

/// "TOOL_LaserPointer": the pointer's body, beam and dot, to be grabbed and used.
void BuildLaserPointer(scene::Node& root);
/// A pedestal whose top gives a laser pointer to the hand that grabs it.
scene::Node& AddLaserStand(scene::Node& parent, Vec3 position, float yaw);
void RegisterLaser();

}  // namespace atrium::room_tools

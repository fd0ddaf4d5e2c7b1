#pragma once

#include "platform/scene/Component.h"
#include "platform/xr/TrackingState.h"

namespace atrium::interaction {

/// The stick raises and lowers the user while that hand's trigger is held; a click of it puts them back on the floor.
class CameraYController : public scene::Component {
public:
    static Ref<CameraYController>& GetInstance() { return Slot<Ref<CameraYController>>(); }
    /// The `YOffset` of the instance, or 0.
    static float CurrentOffset() { return GetInstance() ? GetInstance()->YOffset : 0; }

    float adjustmentSpeed = 0.5f, minHeight = -3, maxHeight = 3;
    float YOffset = 0;

    void ResetHeight() { _moveTo(0); }
    void ApplyOffsetAfterTeleport();

private:
    void OnCreate() override;
    void OnUpdate() override;
    void _steer(xr::Side side);
    void _moveTo(float offset);

    /// What is too little yet to be applied.
    xr::PerSide<float> _pending{};
};

/// Glides over the floor while a stick is pressed in and pushed.
class CameraWalkController : public scene::Component {
public:
    /// The one that walks: the newest, since it sits on the rig's root and a new rig comes before the old one goes.
    static Ref<CameraWalkController>& Instance() { return Slot<Ref<CameraWalkController>>(); }

    float walkSpeed = 3, maxStepHeight = 0.35f, groundSnapSpeed = 8, groundCastDistance = 2.5f;
    scene::LayerMask walkableLayers = scene::kAllLayers;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
};

}  // namespace atrium::interaction

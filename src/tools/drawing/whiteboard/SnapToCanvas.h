#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Layers.h"

namespace atrium::toolkit {
class PaintSphere;
}

namespace atrium::drawing {

/// Tells when a whiteboard pen's tip touches a board: contact begins within `NormalDistance` along the tip and ends
/// beyond `ContactDistance`. While in contact the paint sphere is `ScaleFactor` larger.
class SnapToCanvas : public scene::Component {
public:
    bool isActive = false;
    scene::LayerMask layers = scene::kAllLayers;
    float NormalDistance = 0.005f;
    float ContactDistance = 0.015f;
    Vec3 ScaleFactor{1, 1, 1};
    /// Found on this node before the first frame when not set.
    Ref<toolkit::PaintSphere> pSphere;

    scene::LayerMask Layers() const { return layers; }
    void SetLayers(scene::LayerMask mask) { layers = mask; }
    /// One contact test now.
    void ManuallyHitNow() { _test(); }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;
    void OnUpdate() override { _test(); }
    int Order() const override { return -1; }
    void _test();

    Vec3 _origScale{1, 1, 1};
};

}  // namespace atrium::drawing

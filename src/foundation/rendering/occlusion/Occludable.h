#pragma once

#include "platform/scene/Component.h"

namespace atrium::rendering {

/// Something whose sample points the `OcclusionSystem` looks for.
class IOccludable {
public:
    virtual ~IOccludable() = default;
    virtual void SetVisibility(bool visible) = 0;
    /// Takes effect at the next registration.
    virtual void SetRaycastPoints(std::vector<Vec3> points) = 0;
    virtual scene::Node& Transform() const = 0;
    virtual scene::LayerMask CullingMask() const = 0;
    virtual const std::vector<Vec3>& CullingPoints() const = 0;
    virtual bool WasToldInvisible() const = 0;
};

/// Passes on whether any of its points is seen. It takes part only if a system exists when it is enabled.
class Occludable : public scene::Component, public IOccludable {
public:
    /// What can hide it.
    scene::LayerMask cullingMask = scene::MaskOf(scene::layer::kDefault);
    /// In the node's space.
    std::vector<Vec3> cullingPoints{Vec3(0)};
    /// Drawn only while it is seen.
    std::vector<Ref<scene::Node>> content;
    Event<bool> onVisibilityChange;
    Action<bool> onVisibilityChangeCallback;
    /// While set, changes are ignored.
    bool IsDisabled = false;

    void SetVisibility(bool visible) override;
    void SetRaycastPoints(std::vector<Vec3> points) override { cullingPoints = std::move(points); }
    scene::Node& Transform() const override { return GetNode(); }
    scene::LayerMask CullingMask() const override { return cullingMask; }
    const std::vector<Vec3>& CullingPoints() const override { return cullingPoints; }
    bool WasToldInvisible() const override { return _isVisible == false; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(cullingMask, cullingPoints, content); }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::optional<bool> _isVisible;
};

/// Makes a prop disappear while nothing of a box around it is seen: its middle and its corners are the points.
Occludable& MakeOccludable(scene::Node& prop, const Bounds& box);

}  // namespace atrium::rendering

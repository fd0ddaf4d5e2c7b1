#pragma once

#include <vector>

#include "foundation/model/wire/AxisEnum.h"
#include "platform/base/Geometry.h"
#include "platform/base/Task.h"
#include "platform/graphics/Renderer.h"

// The box of an object in its own frame, as snapping, physics and placement read it.
namespace atrium::objects {

/// What a measurement reads.
enum class BoundsCalculationType { Renderer = 0, SkinnedMeshes = 1, MeshFilter = 2, Both = 3 };

/// Names renderers that a measurement leaves out, such as the shadow planes of a model.
class IIgnoreBoundCalculation {
public:
    virtual ~IIgnoreBoundCalculation() = default;
    virtual std::vector<Ref<graphics::Renderer>> ExcludedRenderers() const = 0;
};

/// An object's box, its extents in the object's unscaled units once normalised, and how it was obtained.
struct DynamicBoundsData {
    Bounds bounds;
    /// Given from outside: never measured again.
    bool overrideBounds = false;
    BoundsCalculationType calculationType = BoundsCalculationType::Renderer;
    /// The largest edge length, kept for given boxes.
    float _size = 0;

    /// With a given box, `_size`; otherwise the largest edge of the box.
    float MaxSize() const;
    void SetMaxSize(float value) { _size = value; }

    /// Takes the box, or measures one without it; then keeps its largest edge and normalises by `go`'s scale.
    void SetPrecalculatedBounds(const std::optional<Bounds>& precalculatedBounds, scene::Node& go);
    /// Renderers' boxes in the world, or meshes' in their own space; a given box is left as it is.
    Bounds CalculateAxisAlignedBounds(scene::Node& go);
    /// Measured with `go` turned to the identity for the while.
    Bounds CalculateRotationInvariantBounds(scene::Node& go);
    void NormalizeBounds(const scene::Node& transform);
    Bounds DenormalizeBounds(float scale) const;
    /// Scales the box by the square of the factor; 0 leaves it.
    void UpdateNormalization(float preScaleFactor);
    /// The centre stays local; the extents take the node's scale and, on request, its ancestors'.
    Bounds GetWorldBounds(const scene::Node& transform, bool useParentScales) const;
    /// The centre of the box's face in that direction; throws for `None`.
    Vec3 GetLocalCenterByAxis(model::AxisEnum axis) const;
    void SetSize(Vec3 size) { bounds.size = size; }
    void SetBoundsLocalCenter(Vec3 center) { bounds.center = center; }
    bool BoundsAreNull() const { return bounds.center == Vec3{} && bounds.size == Vec3{}; }
    bool GetOverrideBounds() const { return overrideBounds; }
    void DisableOverrideBounds(bool value) { overrideBounds = value; }
    void SetCalculationType(BoundsCalculationType type) { calculationType = type; }
    /// Measures in `go`'s own frame until something is there, ten times 0.2 s apart, then falls back to a 0.25 m cube.
    Task<> FindBounds(scene::Node& go);

    /// "shadowplane" followed by a direction, in any case.
    static bool IsShadowSurface(std::string_view name);

    void ListFields(Fields& fields);

    static constexpr int kFindAttempts = 10;
    static constexpr float kFindInterval = 0.2f;
    static constexpr float kFallbackExtent = 0.125f;
};

}  // namespace atrium::objects

/*
 * Measures the box of an object from its renderers or meshes, or takes a given one, and converts
 * it between unscaled and scaled units. A measurement overwrites bounds with raw sizes, which
 * FindBounds and SetPrecalculatedBounds then divide by the local scale. GetWorldBounds multiplies
 * the scale back in on each read. FindBounds repeats the measurement over time, because an object
 * may have nothing to measure at first. A given box sets overrideBounds, which makes later
 * measurements return it unchanged.
 */
#include "world/objects/bounds/DynamicBoundsData.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Text.h"
#include "platform/base/Wait.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "world/objects/shadows/DynamicShadowPlaneController.h"

namespace atrium::objects {

namespace {

float LargestEdge(const Bounds& box) {
    return std::max({box.size.x, box.size.y, box.size.z});
}

/// The renderers that the nearest list of exclusions names: the node's and its ancestors', or else its descendants'.
std::vector<Ref<graphics::Renderer>> Exclusions(scene::Node& go) {
    std::vector<Ref<IIgnoreBoundCalculation>> lists = go.GetAllInParents<IIgnoreBoundCalculation>(scene::Search::All);
    if (lists.empty()) lists = go.GetAllInChildren<IIgnoreBoundCalculation>(scene::Search::All);
    std::vector<Ref<graphics::Renderer>> excluded;
    for (const auto& list : lists)
        for (const auto& renderer : list->ExcludedRenderers()) excluded.push_back(renderer);
    return excluded;
}

template <class T>
bool IsIn(const std::vector<Ref<graphics::Renderer>>& list, const T* renderer) {
    return std::ranges::any_of(list, [&](const Ref<graphics::Renderer>& r) { return r.Get() == renderer; });
}

}  // namespace

float DynamicBoundsData::MaxSize() const {
    // For a given box this is the edge before normalising; for a measured one it is read from the
    // current, possibly normalised box.
    return overrideBounds ? _size : LargestEdge(bounds);
}

void DynamicBoundsData::SetPrecalculatedBounds(const std::optional<Bounds>& precalculatedBounds, scene::Node& go) {
    if (precalculatedBounds) {
        bounds = *precalculatedBounds;
        overrideBounds = true;
    } else {
        CalculateAxisAlignedBounds(go);
    }
    // Taken before the scale is divided out: a given edge of 2 on a node scaled by 2 leaves _size
    // at 2 while the box shrinks to 1.
    _size = LargestEdge(bounds);
    NormalizeBounds(go);
}

Bounds DynamicBoundsData::CalculateAxisAlignedBounds(scene::Node& go) {
    if (overrideBounds) return bounds;
    const std::vector<Ref<graphics::Renderer>> excluded = Exclusions(go);
    // Every renderer that is neither excluded nor a shadow plane goes into the box, whatever else is excluded.
    auto counts = [&](const graphics::Renderer& renderer, std::string_view name) {
        return !IsIn(excluded, &renderer) && !IsShadowSurface(name);
    };
    Bounds box{};
    if (calculationType == BoundsCalculationType::Renderer) {
        // The first box is copied, not merged, since an empty box sits at the origin and would
        // pull it in: a renderer spanning 5 to 6 would measure 0 to 6.
        bool first = true;
        for (const auto& renderer : go.GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
            if (!counts(*renderer, renderer->GetNode().name)) continue;
            if (first)
                box = renderer->WorldBounds();
            else
                box.Include(renderer->WorldBounds());
            first = false;
        }
    } else {
        std::vector<Ref<graphics::MeshRenderer>> filters;
        std::vector<Ref<graphics::SkinnedMeshRenderer>> skinned;
        for (const auto& renderer : go.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
            if (auto skin = renderer.As<graphics::SkinnedMeshRenderer>())
                skinned.push_back(skin);
            else
                filters.push_back(renderer);
        }
        const bool meshes = calculationType != BoundsCalculationType::SkinnedMeshes;
        const bool skins = calculationType != BoundsCalculationType::MeshFilter;
        bool seeded = false;
        auto take = [&](const graphics::MeshRenderer& renderer, bool mayBeSeed) {
            // Here the mesh's name is tested for a shadow plane, while the renderer branch tests
            // the node's.
            if (!renderer.mesh || !counts(renderer, renderer.mesh->name)) return;
            const Bounds& own = renderer.mesh->GetBounds();
            if (mayBeSeed && !seeded) box.size = own.size;
            seeded = true;
            box.Include(own);
        };
        if (meshes)
            for (const auto& filter : filters) take(*filter, true);
        if (skins)
            for (const auto& skin : skinned) take(*skin, filters.empty());
    }
    bounds = box;
    return box;
}

Bounds DynamicBoundsData::CalculateRotationInvariantBounds(scene::Node& go) {
    // A turned object fills a larger box along the axes: a 1 by 1 plate turned by 45 degrees would
    // measure about 1.41 each way. The rotation is put back afterwards, and the result is not
    // normalised.
    const Quat rotation = go.Rotation();
    go.SetRotation(Quat{});
    CalculateAxisAlignedBounds(go);
    go.SetRotation(rotation);
    return bounds;
}

void DynamicBoundsData::NormalizeBounds(const scene::Node& transform) {
    // Only the size is divided, by the node's own scale without its ancestors': 2 at scale 4
    // becomes 0.5. A second call would divide again.
    const Vec3 scale = transform.LocalScale();
    bounds.size = Vec3(bounds.size.x / scale.x, bounds.size.y / scale.y, bounds.size.z / scale.z);
}

Bounds DynamicBoundsData::DenormalizeBounds(float scale) const {
    return {bounds.center * scale, bounds.size * scale};
}

void DynamicBoundsData::UpdateNormalization(float preScaleFactor) {
    if (preScaleFactor == 0) return;
    // With a factor of 2, an edge of 1 becomes 4; the sign of the factor makes no difference.
    const float square = preScaleFactor * preScaleFactor;
    bounds.center *= square;
    bounds.size *= square;
    _size = LargestEdge(bounds);
}

Bounds DynamicBoundsData::GetWorldBounds(const scene::Node& transform, bool useParentScales) const {
    // An edge of 1 at local scale 2 under a parent scaled by 3 gives 2, or 6 with the parents'
    // scales.
    Vec3 scale = transform.LocalScale();
    if (useParentScales)
        for (Ref<scene::Node> parent = transform.Parent(); parent; parent = parent->Parent())
            scale *= parent->LocalScale();
    return {bounds.center, bounds.size * scale};
}

Vec3 DynamicBoundsData::GetLocalCenterByAxis(model::AxisEnum axis) const {
    const Vec3 extents = bounds.Extents();
    switch (axis) {
        case model::AxisEnum::Right: return bounds.center + Vec3(extents.x, 0, 0);
        case model::AxisEnum::Left: return bounds.center - Vec3(extents.x, 0, 0);
        case model::AxisEnum::Up: return bounds.center + Vec3(0, extents.y, 0);
        case model::AxisEnum::Down: return bounds.center - Vec3(0, extents.y, 0);
        case model::AxisEnum::Forward: return bounds.center + Vec3(0, 0, extents.z);
        case model::AxisEnum::Back: return bounds.center - Vec3(0, 0, extents.z);
        default: throw std::invalid_argument("Undefined axis");
    }
}

Task<> DynamicBoundsData::FindBounds(scene::Node& go) {
    int attempts = 0;
    Ref<scene::Node> transform = &go;
    while (BoundsAreNull() && attempts < kFindAttempts) {
        ++attempts;
        // Turned to the identity, a renderer's world box has its centre at the world point that lies at the
        // object's local centre: bring it into the object's frame while the object still stands that way.
        const Quat rotation = transform->Rotation();
        transform->SetRotation(Quat{});
        CalculateAxisAlignedBounds(*transform);
        if (calculationType == BoundsCalculationType::Renderer && !BoundsAreNull())
            bounds.center = transform->PointToLocal(bounds.center);
        transform->SetRotation(rotation);
        // The wait follows a successful attempt too, so the task ends one interval after the box
        // is found; ten failures take 2 seconds.
        co_await Seconds(kFindInterval);
    }
    NormalizeBounds(*transform);
    // Set after normalising, so the cube's edge of 2 * 0.125 = 0.25 is in unscaled units and grows
    // with the object.
    if (BoundsAreNull()) bounds = {Vec3{}, Vec3(2 * kFallbackExtent)};
}

bool DynamicBoundsData::IsShadowSurface(std::string_view name) {
    const std::string lower = ToLower(name);
    constexpr std::string_view kStem = "shadowplane";
    // The search goes on after a stem without a direction, since a later one in the same name may
    // have it. Keywords match only in lower case, like the lowered name.
    for (size_t at = lower.find(kStem); at != std::string::npos; at = lower.find(kStem, at + 1)) {
        const std::string_view rest = std::string_view(lower).substr(at + kStem.size());
        for (const auto& [keyword, axis] : DynamicShadowPlaneController::AxisKeywords)
            if (rest.starts_with(keyword)) return true;
    }
    return false;
}

void DynamicBoundsData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(bounds, overrideBounds, calculationType, _size);
}

}  // namespace atrium::objects

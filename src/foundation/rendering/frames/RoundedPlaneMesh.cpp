/*
 * Builds a flat mesh with round corners again on enabling and at each size change, and fits a box
 * collider and edge nodes to it. The setters write the fields and then rebuild; the rebuild bounds
 * the numbers for the builder job, fills the cleared mesh and places the anchors last. Vertices
 * are shared by exact position, so neighbouring pieces must compute their common points alike.
 */
#include "foundation/rendering/frames/RoundedPlaneMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Renderer.h"
#include "platform/physics/Colliders.h"

namespace atrium::rendering {
namespace {

constexpr float kSmallest = 0.01f, kLargestSide = 100;
constexpr int kMostSegments = 256;

/// Fills a mesh with a middle rectangle, four corner fans and four edge strips.
struct RoundedPlaneMeshBuilderJob {
    void Execute() {
        Vec2 inner = half - radius;
        Vec2 c0 = -inner, c1{inner.x, -inner.y}, c2 = inner, c3{-inner.x, inner.y};
        AddQuad(c0, c1, c2, c3, true);
        // The start angles are pi, pi/2, 0 and -pi/2 for c0, c3, c2 and c1, so that each fan
        // sweeps the quarter turn facing away from the middle.
        for (int i = 0; Vec2 centre : {c0, c3, c2, c1}) AddCorner(centre, (1 - 0.5f * float(i++)) * kPi);
        AddStrip(c3, c2, {0, radius});
        AddStrip(c0, c1, {0, -radius});
        AddStrip(c0, c3, {-radius, 0});
        AddStrip(c1, c2, {radius, 0});
    }

    uint32_t Add(Vec2 point) {
        auto known = std::ranges::find(mesh.positions, Vec3(point, 0));
        if (known != mesh.positions.end()) return uint32_t(known - mesh.positions.begin());
        // Texture u runs against x: the point (-half.x, -half.y) gets (1, 0).
        Vec2 across = (point + half) / (2.f * half);
        return mesh.AddVertex({point, 0}, kForward, {1 - across.x, across.y});
    }

    void AddQuad(Vec2 first, Vec2 second, Vec2 third, Vec2 fourth, bool turnsLeft) {
        uint32_t a = Add(first), b = Add(second), c = Add(third), d = Add(fourth);
        // When the outline turns right, b and c, then c and d, are swapped, so that the triangles
        // all wind the same way.
        mesh.AddTriangle(a, turnsLeft ? b : c, turnsLeft ? c : b);
        mesh.AddTriangle(a, turnsLeft ? c : d, turnsLeft ? d : c);
    }

    void AddCorner(Vec2 centre, float startAngle) {
        uint32_t previous = 0;
        for (int i = 0; i <= segments; ++i) {
            float angle = startAngle + float(i) / float(segments) * kPi / 2;
            Vec2 direction(std::cos(angle), std::sin(angle));
            if (i == 0 || i == segments) direction = glm::round(direction);  // so that the strips share these ends
            uint32_t next = Add(centre + radius * direction);
            if (i > 0) mesh.AddTriangle(Add(centre), previous, next);
            previous = next;
        }
    }

    void AddStrip(Vec2 a, Vec2 b, Vec2 outwards) {
        // The cross product of the edge and `outwards` is positive when the strip lies left of a
        // to b: so for the top strip, not for the bottom one.
        AddQuad(a, b, b + outwards, a + outwards, (b.x - a.x) * outwards.y - (b.y - a.y) * outwards.x >= 0);
    }

    graphics::Mesh& mesh;
    Vec2 half;
    float radius;
    int segments;
};

}  // namespace

void RoundedPlaneMesh::SetSize(float newWidth, float newHeight) {
    width = Clamp(newWidth, 0, kLargestSide);
    height = Clamp(newHeight, 0, kLargestSide);
    // The field itself shrinks: 0.1 at 1×1 becomes 0.04 at 0.2×1 and stays 0.04 when the size
    // grows back.
    cornerRadius = Clamp(std::min(width, height) / 5, kSmallest, cornerRadius);
    _rebuild();
}

void RoundedPlaneMesh::SetAspectRatio(float aspectRatio) {
    // `cornerRadius` is left alone here; only the radius that is drawn gets bounded, in the
    // rebuild.
    width = height * aspectRatio;
    _rebuild();
}

void RoundedPlaneMesh::_rebuild() {
    // The lower bound keeps the division by `half` in Add from meeting zero.
    Vec2 half(std::fmax(width / 2, kSmallest), std::fmax(height / 2, kSmallest));
    float radius = std::fmax(std::fmin(cornerRadius, std::min(half.x, half.y)), kSmallest);
    // Add looks for known points in the mesh itself, so old vertices must go first.
    _mesh->Clear();
    RoundedPlaneMeshBuilderJob{*_mesh, half, radius, std::clamp(resolution, 2, kMostSegments)}.Execute();
    _mesh->MarkChanged();

    if (auto renderer = Get<graphics::MeshRenderer>()) renderer->mesh = _mesh;
    if (auto collider = Get<physics::BoxCollider>()) collider->SetSize({width, height, collider->Size().z});
    _placeAnchors();
}

void RoundedPlaneMesh::_placeAnchors() const {
    // Factors of half the size, with left at +x: at 2×1, topLeft lands on local (1, 0.5, 0).
    const std::pair<const Ref<scene::Node>&, Vec2> places[] = {
        {anchors.topLeft, {1, 1}},       {anchors.topMiddle, {0, 1}},    {anchors.topRight, {-1, 1}},
        {anchors.middleLeft, {1, 0}},    {anchors.middleRight, {-1, 0}}, {anchors.bottomLeft, {1, -1}},
        {anchors.bottomMiddle, {0, -1}}, {anchors.bottomRight, {-1, -1}}};
    for (const auto& [anchor, place] : places) {
        if (anchor)
            anchor->SetWorldPose(
                {GetNode().PointToWorld({place * Vec2(width, height) / 2.f, 0}), GetNode().Rotation()});
    }
}

}  // namespace atrium::rendering

/*
 * Turns a list of points into a flat strip that faces a given eye. `_build` does the work in world
 * space, so that widths are metres, and both drawing and `BakeMesh` go through it; baking then
 * takes the result back to the node's space if the points are there. Bounds and strip share
 * `_worldPoint` and `_widthAt`, which keeps them in agreement about places and widths.
 */
#include "platform/graphics/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace atrium::graphics {
namespace {

/// Keeps a sharp corner from shooting out.
constexpr float kMaxMitre = 2;

struct DefaultLineMaterial {
    Material material{shader::kUnlitTransparent};
};

float DistanceToSegment(Vec3 point, Vec3 from, Vec3 to) {
    float squaredLength = SquaredLength(to - from);
    // When both ends coincide there is no direction to project on, and the distance is simply that
    // to `from`.
    return Distance(point, Lerp(from, to, squaredLength > 0 ? Dot(point - from, to - from) / squaredLength : 0));
}

/// A half disc from one edge of the strip to the other, bulging by `outward`.
void AddCap(Mesh& mesh, Vec3 center, Vec3 side, Vec3 outward, Vec3 normal, float u, Color color, int steps) {
    // The rim runs from `center + side` over the bulge to `center - side`. `steps` has to be at
    // least 1, as the angle is divided by it; 2 steps give rim points at 0°, 90° and 180° and two
    // triangles.
    uint32_t middle = mesh.AddVertex(center, normal, {u, 0.5f});
    for (int i = 0; i <= steps; ++i) {
        float angle = kPi * float(i) / float(steps);
        uint32_t next = mesh.AddVertex(center + side * std::cos(angle) + outward * std::sin(angle), normal, {u, 0.5f});
        if (i > 0) mesh.AddTriangle(middle, next - 1, next);
    }
    mesh.colors.resize(mesh.positions.size(), color);
}

}  // namespace

void LineRenderer::Simplify(float tolerance) {
    if (points.size() < 3) return;
    std::vector<Vec3> kept{points.front()};
    // A stack of segment ends still to be reached, the nearest on top. Splitting at the farthest
    // point pushes it, so the near half is settled first and `kept` fills in the line's order.
    std::vector<size_t> ends{points.size() - 1};
    for (size_t from = 0; !ends.empty();) {
        size_t farthest = 0;
        // Starting at the tolerance means that only a point farther off than that can split the
        // segment. With a tolerance of 0.2, (1, 0.1) between (0, 0) and (2, 0) is dropped.
        float greatest = tolerance;
        for (size_t i = from + 1; i < ends.back(); ++i) {
            float distance = DistanceToSegment(points[i], points[from], points[ends.back()]);
            if (distance <= greatest) continue;
            greatest = distance;
            farthest = i;
        }
        // 0 can stand for "none", since the search begins at `from + 1`.
        if (farthest > 0) {
            ends.push_back(farthest);
        } else {
            from = ends.back();
            ends.pop_back();
            kept.push_back(points[from]);
        }
    }
    points = std::move(kept);
}

void LineRenderer::BakeMesh(Mesh& result, Vec3 eye) const {
    _build(result, eye);
    if (useWorldSpace) return;
    for (Vec3& position : result.positions) position = GetNode().PointToLocal(position);
    for (Vec3& normal : result.normals) normal = GetNode().DirectionToLocal(normal);
}

Bounds LineRenderer::LocalBounds() const {
    return WorldBounds().Transformed(glm::inverse(GetNode().WorldMatrix()));
}

Bounds LineRenderer::WorldBounds() const {
    if (points.empty()) return {GetNode().Position(), {}};
    Bounds bounds{_worldPoint(0), {}};
    for (size_t i = 1; i < points.size(); ++i) bounds.Include(_worldPoint(i));
    // The keys are sampled too, because a curve can be wider in the middle than at either end.
    float width = std::max(_widthAt(0), _widthAt(1));
    for (const Curve::Key& key : widthCurve.keys) width = std::max(width, _widthAt(key.time));
    bounds.size += width;
    return bounds;
}

void LineRenderer::ListFields(Fields& fields) {
    Renderer::ListFields(fields);
    ATRIUM_FIELDS(points, useWorldSpace, loop, startWidth, endWidth, widthCurve, widthMultiplier, startColor, endColor,
                  capVertices, tileTexture);
}

const Mesh* LineRenderer::MeshToDraw(Vec3 eye) {
    // The strip depends on the eye, so it is built anew on each call, and the mesh returned
    // earlier changes with it.
    _build(_strip, eye);
    return &_strip;
}

const Material* LineRenderer::DefaultMaterial() const {
    return &Slot<DefaultLineMaterial>().material;
}

void LineRenderer::_build(Mesh& result, Vec3 eye) const {
    result.Clear();
    if (points.size() < 2) return;
    // A loop visits its first point twice, at the start and again at the end, so that the texture
    // can run from 0 to its full length without a seam running backwards.
    size_t last = loop ? points.size() : points.size() - 1;
    float length = 0, travelled = 0;
    for (size_t i = 0; i < last; ++i) length += Distance(_worldPoint(i), _worldPoint(i + 1));

    Vec3 along = kRight;
    uint32_t previous = 0;
    for (size_t i = 0; i <= last; ++i) {
        Vec3 point = _worldPoint(i);
        // Adding the size before stepping back keeps the unsigned index from wrapping below zero;
        // `_worldPoint` takes the remainder. The vector keeps its length, which `travelled` needs.
        Vec3 in = i > 0 || loop ? point - _worldPoint(i + points.size() - 1) : Vec3();
        Vec3 out = i < last || loop ? Normalized(_worldPoint(i + 1) - point) : Vec3();
        if (i > 0) travelled += Length(in);
        // Where the line doubles straight back or points coincide, the mean is zero and the last
        // direction stays in use.
        if (Vec3 mean = Normalized(Normalized(in) + out); mean != Vec3()) along = mean;

        float fraction = length > 0 ? travelled / length : 0;
        float radius = _widthAt(fraction) / 2;
        // At a corner the strip has to be wider across to keep its width along both segments: a
        // right angle gives 1 / 0.707, about 1.41. Turns sharper than 120° stop at the limit of 2.
        float mitre = out == Vec3() ? 1 : 1 / std::max(Dot(along, out), 1 / kMaxMitre);
        Vec3 normal = Normalized(eye - point);
        Vec3 side = Normalized(Cross(along, normal)) * radius * mitre;
        float u = tileTexture ? travelled : fraction;
        Color color = Lerp(startColor, endColor, fraction);

        uint32_t pair = result.AddVertex(point - side, normal, {u, 0});
        result.AddVertex(point + side, normal, {u, 1});
        result.colors.resize(result.positions.size(), color);
        if (i > 0) result.AddQuad(previous, previous + 1, pair + 1, pair);
        // A cap adds its vertices after the pair, so the next quad can't find this pair by
        // counting back.
        previous = pair;
        if (capVertices > 0 && !loop && (i == 0 || i == last)) {
            float sign = i == 0 ? -1 : 1;
            // The cross product points along the line and is as long as `side`, which makes the
            // cap round. Flipping both vectors at the start is half a turn, not a mirroring, so
            // the triangles keep their winding.
            AddCap(result, point, side * sign, Cross(normal, side) * sign, normal, u, color, capVertices + 1);
        }
    }
}

Vec3 LineRenderer::_worldPoint(size_t index) const {
    // The remainder lets callers step past the end, but needs at least one point.
    Vec3 point = points[index % points.size()];
    return useWorldSpace ? point : GetNode().PointToWorld(point);
}

float LineRenderer::_widthAt(float fraction) const {
    float width = widthCurve.keys.empty() ? Lerp(startWidth, endWidth, fraction) : widthCurve.Evaluate(fraction);
    // The multiplier applies to the curve as well. A negative width would swap the strip's edges
    // and turn its face away.
    return std::abs(width * widthMultiplier);
}

}  // namespace atrium::graphics

/*
 * Turns graphics meshes into the triangles, search trees and hulls that collisions use. `Of` keeps
 * one baked copy per mesh and replaces it when the contents have changed. The constructor only
 * copies points and usable triangles; trees and hull wait for the first call of `Concave` or
 * `Hull`, where a once flag for each lets threads ask at the same time. The hull is made from the
 * copied points and does not need the concave tree.
 */
#include "platform/physics/detail/BakedMesh.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <map>

#include "platform/base/Slot.h"
#include "platform/graphics/Mesh.h"

namespace atrium::physics::detail {
namespace {

constexpr int kMaxHullPoints = 255;
// Bullet's quantized trees have 21 bits for a triangle's index, so larger meshes get a tree
// without quantization.
constexpr size_t kMaxQuantizedTriangles = 1 << 21;

struct Bakery {
    struct Entry {
        size_t fingerprint = 0;
        std::shared_ptr<BakedMesh> baked;
    };
    // The weak key keeps no mesh alive. Ordering by owner instead of address means that a new mesh
    // at a dead one's address does not find the old entry.
    std::map<std::weak_ptr<graphics::Mesh>, Entry, std::owner_less<>> entries;
    size_t sweepAt = 0;
};

// Reads the raw bytes, so the elements must have no padding.
template <class T>
size_t HashOf(const std::vector<T>& list) {
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(list.data()), list.size() * sizeof(T)});
}

/// The outermost points in directions that are spread evenly over a sphere.
std::vector<Vec3> Outermost(const std::vector<Vec3>& points) {
    constexpr float kGoldenAngle = 2.39996323f;
    std::vector<Vec3> kept;
    for (int i = 0; i < kMaxHullPoints; ++i) {
        // `y` falls in even steps from 1 at the first point through 0 at `i` = 127 to -1 at 254,
        // and `ring` is the radius of the unit sphere's slice at that height.
        float y = 1 - 2 * float(i) / (kMaxHullPoints - 1), ring = std::sqrt(std::max(0.f, 1 - y * y));
        Vec3 direction{ring * std::cos(kGoldenAngle * float(i)), y, ring * std::sin(kGoldenAngle * float(i))};
        // One point can win for several directions, so `kept` may hold repeats.
        kept.push_back(std::ranges::max(points, {}, [&](Vec3 point) { return glm::dot(point, direction); }));
    }
    return kept;
}

/// The corners of the hull, taken from the input: the hull computer's own are rounded to a grid.
std::vector<Vec3> ComputeHull(const std::vector<Vec3>& points, btConvexHullComputer& hull) {
    hull.compute(&points[0].x, sizeof(Vec3), int(points.size()), 0, 0);
    std::vector<Vec3> corners;
    for (int i = 0; i < hull.vertices.size(); ++i) corners.push_back(points[hull.original_vertex_index[i]]);
    return corners;
}

}  // namespace

BakedMesh::Triangles::Triangles() = default;
BakedMesh::Triangles::~Triangles() = default;

void BakedMesh::Triangles::BuildTree() {
    if (corners.empty()) return;
    btIndexedMesh part;
    part.m_numTriangles = int(corners.size() / 3);
    // Bullet keeps these pointers and copies nothing, so `points` and `corners` must be complete
    // by now and must not change while the tree lives.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(corners.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(points.data());
    part.m_vertexStride = sizeof(Vec3);
    part.m_vertexType = PHY_FLOAT;
    view = std::make_unique<btTriangleIndexVertexArray>();
    view->addIndexedMesh(part);
    tree = std::make_unique<btBvhTriangleMeshShape>(view.get(), corners.size() / 3 < kMaxQuantizedTriangles);
}

std::shared_ptr<BakedMesh> BakedMesh::Of(const std::shared_ptr<graphics::Mesh>& mesh) {
    if (!mesh) return nullptr;
    Bakery& bakery = Slot<Bakery>();
    // Dead entries are cleared only after the map has grown by about a quarter: if 100 remain, the
    // next sweep comes at 126.
    if (bakery.entries.size() >= bakery.sweepAt) {
        std::erase_if(bakery.entries, [](const auto& entry) { return entry.first.expired(); });
        bakery.sweepAt = bakery.entries.size() * 5 / 4 + 1;
    }
    Bakery::Entry& entry = bakery.entries[mesh];
    size_t fingerprint = HashOf(mesh->positions) ^ HashOf(mesh->indices);
    if (!entry.baked || entry.fingerprint != fingerprint) {
        // Whoever still holds the older copy keeps it alive; only new requests get this one.
        entry = {fingerprint, std::shared_ptr<BakedMesh>(new BakedMesh(*mesh))};
    }
    // The entry stays even when it has no triangles, so an unusable mesh is not baked, or
    // reported, again until its contents change.
    return entry.baked->_concave.corners.empty() ? nullptr : entry.baked;
}

BakedMesh::BakedMesh(const graphics::Mesh& mesh) {
    const std::vector<Vec3>& points = mesh.positions;
    if (points.empty() || !Accept(std::ranges::all_of(points, [](Vec3 p) { return IsFinite(p); }), "mesh")) return;
    _concave.points = points;
    // Starts at a real point, because the default box sits at the origin and would stretch the
    // extent to there.
    _extent = {ToBullet(points[0]), ToBullet(points[0])};
    for (Vec3 point : points) {
        _extent.min.setMin(ToBullet(point));
        _extent.max.setMax(ToBullet(point));
    }
    const auto& indices = mesh.indices;
    // One or two indices left at the end are ignored. A triangle that names a missing point is
    // skipped, as the tree would read past the list: with 4 points, {0, 1, 4} is dropped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (std::max({indices[i], indices[i + 1], indices[i + 2]}) >= points.size()) continue;
        _concave.corners.insert(_concave.corners.end(), &indices[i], &indices[i] + 3);
    }
}

const BakedMesh::Triangles& BakedMesh::Concave() {
    std::call_once(_concaveOnce, [this] { _concave.BuildTree(); });
    return _concave;
}

const BakedMesh::Triangles& BakedMesh::Hull() {
    std::call_once(_hullOnce, [this] { _buildHull(); });
    return _hull;
}

void BakedMesh::_buildHull() {
    btConvexHullComputer hull;
    // There is at least one point here, since `Of` hands out no mesh without triangles.
    _hull.points = ComputeHull(_concave.points, hull);
    // The second run overwrites `hull`, so the faces read below belong to the reduced points.
    if (_hull.points.size() > kMaxHullPoints) _hull.points = ComputeHull(Outermost(_hull.points), hull);
    for (Vec3 point : _hull.points) _hullCorners.push_back(ToBullet(point));

    for (int face = 0; face < hull.faces.size(); ++face) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[face]];
        // Edges count the hull's vertices, and `ComputeHull` keeps their order, so the same
        // numbers index `_hull.points`.
        int hub = first->getSourceVertex();
        // Cuts the face into a fan around its first corner: corners 0, 1, 2, 3 give the triangles
        // (0, 1, 2) and (0, 2, 3).
        for (auto* edge = first->getNextEdgeOfFace(); edge->getTargetVertex() != hub;
             edge = edge->getNextEdgeOfFace()) {
            _hull.corners.insert(_hull.corners.end(), {hub, edge->getSourceVertex(), edge->getTargetVertex()});
        }
    }
    _hull.BuildTree();
}

}  // namespace atrium::physics::detail

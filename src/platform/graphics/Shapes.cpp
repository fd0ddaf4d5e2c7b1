/*
 * Builds meshes for simple shapes out of flat faces, fans around a centre, and rows of vertices
 * that are sewn into sheets. Round solids start as a flat profile of points with normals, which is
 * turned about y; slabs stack rows of a rounded outline. Shapes given by a few measures go through
 * `Cached`, so equal measures share one mesh and a change to it shows in every use. Those made
 * from a list of points are built anew at each call. Fans and sheets take their winding from the
 * vertex normals, which therefore have to be set before the triangles are added.
 */
#include "platform/graphics/Shapes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>

#include "platform/graphics/ShapeCache.h"

namespace atrium::graphics::shapes {
namespace {

// Corner and bevel steps are counted for each quarter turn, round segments for the whole turn.
constexpr int kRoundSegments = 32, kCornerSteps = 8, kBevelSteps = 3;
constexpr size_t kMaxCachedShapes = 4096;

// `outward` becomes the normal, so two points at one position with different directions make a
// sharp edge.
struct OutlinePoint {
    Vec2 position, outward;
};

Vec2 Direction(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

/// Winds the triangle so that its front is where its normals point; one without area is left out.
void AddFacing(Mesh& mesh, uint32_t a, uint32_t b, uint32_t c) {
    Vec3 face = Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // Only the sign matters, so the normals need no averaging. Exactly 0 comes up where a row
    // shrinks to a point, as on a cylinder's axis, or where two rows coincide at a sharp edge.
    float agreement = Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]);
    if (agreement > 0) mesh.AddTriangle(a, b, c);
    if (agreement < 0) mesh.AddTriangle(a, c, b);
}

/// Joins the vertices from `first` on, which stand in rows of equal length, into a sheet.
void JoinRows(Mesh& mesh, uint32_t first, uint32_t rowLength) {
    for (uint32_t i = first; i + rowLength < mesh.positions.size(); ++i) {
        // The last vertex of a row has no neighbour: the next index already belongs to the row
        // after. Closed rows therefore repeat their first point at the end.
        if ((i - first) % rowLength == rowLength - 1) continue;
        AddFacing(mesh, i, i + 1, i + rowLength + 1);
        AddFacing(mesh, i, i + rowLength + 1, i + rowLength);
    }
}

void Fan(Mesh& mesh, uint32_t center, uint32_t first, uint32_t rowLength) {
    for (uint32_t i = first; i + 1 < first + rowLength; ++i) AddFacing(mesh, center, i, i + 1);
}

/// Once around, ending on its first point.
std::vector<OutlinePoint> RoundedOutline(Vec2 size, float radius, int steps = kCornerSteps) {
    // Beyond half the shorter side, the corners' arcs would overlap.
    radius = Clamp(radius, 0, std::min(size.x, size.y) / 2);
    constexpr Vec2 kCorners[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::vector<OutlinePoint> outline;
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= steps; ++step) {
            // Counted in quarter turns: corner 1 at step 4 of 8 is 1.5 of them, or 135 degrees,
            // which points to {-1, 1}, the second of `kCorners`. By default this gives 4 * 9
            // points and the closing one, 37 in all, whatever the radius.
            Vec2 outward = Direction((float(corner) + float(step) / float(steps)) * kPi / 2);
            outline.push_back({kCorners[corner] * (size / 2.f - radius) + outward * radius, outward});
        }
    }
    outline.push_back(outline.front());
    return outline;
}

uint32_t AddFlatVertex(Mesh& mesh, Vec2 position, Vec2 size) {
    return mesh.AddVertex({position, 0}, -kForward, position / size + 0.5f);
}

// `right` and `up` span the whole face. The winding is not fitted to `normal` here, so callers
// have to pass one along `Cross(up, right)`: for up y and right x that is -z, as in `Quad`.
void AddFace(Mesh& mesh, Vec3 center, Vec3 right, Vec3 up, Vec3 normal) {
    auto first = uint32_t(mesh.positions.size());
    for (Vec2 uv : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
        mesh.AddVertex(center + right * (uv.x - 0.5f) + up * (uv.y - 0.5f), normal, uv);
    }
    mesh.AddQuad(first, first + 1, first + 2, first + 3);
}

void BuildSlab(Mesh& mesh, Vec3 size, float cornerRadius, float bevel, int cornerSteps) {
    bevel = Clamp(bevel, 0, std::min({size.x, size.y, size.z}) / 2);
    // The outline is drawn in by up to `bevel` below, so a smaller corner radius would turn the
    // corners inside out.
    auto outline = RoundedOutline(size, std::max(cornerRadius, bevel), cornerSteps);
    auto rowLength = uint32_t(outline.size());
    for (float side : {-1.f, 1.f}) {
        for (int step = 0; step <= kBevelSteps; ++step) {
            // The rows run from the -z face to the +z face. With a depth of 0.1 and a bevel of
            // 0.02, the first side goes from z -0.05, drawn in and facing -z, to -0.03 at full
            // size and facing outward. The second side mirrors this from 0.03 to 0.05, and joining
            // the two middle rows makes the wall.
            Vec2 turn = Direction(float(side < 0 ? step : kBevelSteps - step) / kBevelSteps * kPi / 2);
            for (auto [position, outward] : outline) {
                Vec2 point = position - outward * bevel * (1 - turn.y);
                float z = side * (size.z / 2 - bevel * (1 - turn.x));
                mesh.AddVertex({point, z}, {outward * turn.y, side * turn.x}, point / Vec2(size) + 0.5f);
            }
        }
    }
    // Has to come before the two centres are added, as `JoinRows` takes every vertex up to the end
    // for part of a row.
    JoinRows(mesh, 0, rowLength);
    uint32_t lastRow = uint32_t(mesh.positions.size()) - rowLength;
    Fan(mesh, mesh.AddVertex({0, 0, -size.z / 2}, -kForward, {0.5f, 0.5f}), 0, rowLength);
    Fan(mesh, mesh.AddVertex({0, 0, size.z / 2}, kForward, {0.5f, 0.5f}), lastRow, rowLength);
}

/// Turns a profile about y.
void Revolve(Mesh& mesh, const std::vector<OutlinePoint>& profile, int segments = kRoundSegments) {
    for (size_t row = 0; row < profile.size(); ++row) {
        auto [position, outward] = profile[row];
        for (int i = 0; i <= segments; ++i) {
            Vec2 uv(float(i) / float(segments), float(row) / float(profile.size() - 1));
            // The remainder puts the last column exactly on the first, without a crack from
            // rounding, while its u is 1 instead of 0.
            Vec2 around = Direction(float(i % segments) / float(segments) * 2 * kPi);
            mesh.AddVertex({around.x * position.x, position.y, around.y * position.x},
                           {around.x * outward.x, outward.y, around.y * outward.x}, uv);
        }
    }
    JoinRows(mesh, 0, segments + 1);
}

// Angles are in degrees and both ends are included. A radius of 0 gives points at one place whose
// normals still turn.
void AddArc(std::vector<OutlinePoint>& profile, Vec2 center, float radius, float from, float to, int steps) {
    for (int step = 0; step <= steps; ++step) {
        Vec2 outward = Direction(Lerp(from, to, float(step) / float(steps)) * kDegToRad);
        profile.push_back({center + outward * radius, outward});
    }
}

// Twice the signed area of the triangle, positive when it is anticlockwise: (0, 0), (1, 0), (0, 1)
// gives 1.
float Turn(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Clips the ears of an anticlockwise polygon.
std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<Vec2>& outline) {
    std::vector<uint32_t> left(outline.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<std::array<uint32_t, 3>> triangles;
    // `misses` counts corners in a row that could not be cut. Without that limit, an outline with
    // no ear left, such as one that crosses itself, would go round for ever; as it is, it ends
    // with fewer triangles. After a cut, `i` already stands on the next corner, so the step passes
    // over it and the cuts are spread around.
    for (size_t i = 0, misses = 0; left.size() >= 3 && misses < left.size(); ++misses, i = (i + 1) % left.size()) {
        std::array ear{left[(i + left.size() - 1) % left.size()], left[i], left[(i + 1) % left.size()]};
        Vec2 a = outline[ear[0]], b = outline[ear[1]], c = outline[ear[2]];
        auto isInside = [&](uint32_t index) {
            Vec2 p = outline[index];
            // Compared by position, so that the ear's own corners and other points at the same
            // places don't block it. A point on an edge does.
            return p != a && p != b && p != c && Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
        };
        // A corner that bends inward is no ear. A straight one may be cut, and `AddFacing` later
        // drops its empty triangle.
        if (Turn(a, b, c) < 0 || std::ranges::any_of(left, isInside)) continue;
        triangles.push_back(ear);
        left.erase(left.begin() + ptrdiff_t(i));
        misses = 0;
    }
    return triangles;
}

}  // namespace

std::shared_ptr<Mesh> Cached(std::string_view name, std::array<float, 5> measures,
                             const std::function<void(Mesh&)>& build) {
    using Bits = std::array<uint32_t, 5>;
    // Recursive, because a builder may ask for another cached shape, as `Dome` does for `Sphere`.
    static std::recursive_mutex mutex;
    static std::map<std::pair<Bits, std::string>, std::shared_ptr<Mesh>> cache;
    std::scoped_lock lock(mutex);
    // Keys compare the bits, so even a NaN equals itself and keeps the map in order. Measures that
    // are not given are 0.
    std::pair key(std::bit_cast<Bits>(measures), std::string(name));
    if (auto found = cache.find(key); found != cache.end()) return found->second;

    // Something that is being resized asks for a new shape every frame.
    if (cache.size() >= kMaxCachedShapes) std::erase_if(cache, [](auto& each) { return each.second.use_count() == 1; });
    auto mesh = std::make_shared<Mesh>();
    build(*mesh);
    // Set after building, since a builder that copies a whole mesh, like that of `Dome`, brings
    // the other's name along.
    mesh->name = name;
    // The result is not used; the call is made here while no other thread can have the mesh.
    mesh->GetBounds();
    return cache[key] = mesh;
}

std::shared_ptr<Mesh> Quad(Vec2 size) {
    return Cached("Quad", {size.x, size.y},
                  [&](Mesh& mesh) { AddFace(mesh, {}, kRight * size.x, kUp * size.y, -kForward); });
}

std::shared_ptr<Mesh> Ground(Vec2 size) {
    return Cached("Ground", {size.x, size.y},
                  [&](Mesh& mesh) { AddFace(mesh, {}, kRight * size.x, kForward * size.y, kUp); });
}

std::shared_ptr<Mesh> Box(Vec3 size) {
    return Cached("Box", {size.x, size.y, size.z}, [&](Mesh& mesh) {
        for (Vec3 normal : {kRight, -kRight, kUp, -kUp, kForward, -kForward}) {
            // The top and bottom need another `up`, as the cross product with a parallel one would
            // be zero.
            Vec3 up = normal.y == 0 ? kUp : kForward;
            AddFace(mesh, normal * size / 2.f, Cross(normal, up) * size, up * size, normal);
        }
    });
}

std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius) {
    // The corner radius is raised to the bevel, and both arcs have the same number of steps, so
    // each corner is an eighth of a sphere.
    return Cached("RoundedBox", {size.x, size.y, size.z, radius},
                  [&](Mesh& mesh) { BuildSlab(mesh, size, 0, radius, kBevelSteps); });
}

std::shared_ptr<Mesh> Slab(Vec3 size, float cornerRadius, float bevel) {
    return Cached("Slab", {size.x, size.y, size.z, cornerRadius, bevel},
                  [&](Mesh& mesh) { BuildSlab(mesh, size, cornerRadius, bevel, kCornerSteps); });
}

std::shared_ptr<Mesh> Sphere(float radius) {
    return Cached("Sphere", {radius}, [&](Mesh& mesh) {
        std::vector<OutlinePoint> profile;
        // Half as many steps for half a turn, so both directions advance by 11.25 degrees.
        AddArc(profile, {}, radius, -90, 90, kRoundSegments / 2);
        Revolve(mesh, profile);
    });
}

std::shared_ptr<Mesh> Dome(float radius) {
    return Cached("Dome", {radius}, [&](Mesh& mesh) {
        // Changes a copy; the cached sphere stays as it is. Mirroring u keeps a picture the right
        // way round when seen from inside.
        mesh = *Sphere(radius);
        mesh.FlipFaces();
        for (Vec2& uv : mesh.uv) uv.x = 1 - uv.x;
    });
}

std::shared_ptr<Mesh> Capsule(float radius, float height) {
    return Cached("Capsule", {radius, height}, [&](Mesh& mesh) {
        // `height` includes the caps: 1 with a radius of 0.25 puts the arcs' centres at -0.25 and
        // 0.25. Below twice the radius, what is left is a sphere.
        float half = std::max(height / 2 - radius, 0.f);
        std::vector<OutlinePoint> profile;
        AddArc(profile, {0, -half}, radius, -90, 0, kCornerSteps);
        AddArc(profile, {0, half}, radius, 0, 90, kCornerSteps);
        Revolve(mesh, profile);
    });
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, float bevel) {
    return Cached("Cylinder", {radius, height, bevel}, [&](Mesh& mesh) {
        float edge = Clamp(bevel, 0, std::min(radius, height / 2));
        // Without a bevel, one step still gives two points on the rim, one facing along the axis
        // and one outward, which keeps the edge sharp.
        int steps = edge > 0 ? kBevelSteps : 1;
        std::vector<OutlinePoint> profile{{{0, -height / 2}, {0, -1}}};
        AddArc(profile, {radius - edge, edge - height / 2}, edge, -90, 0, steps);
        AddArc(profile, {radius - edge, height / 2 - edge}, edge, 0, 90, steps);
        profile.push_back({{0, height / 2}, {0, 1}});
        Revolve(mesh, profile, radius > 0.1f ? 2 * kRoundSegments : kRoundSegments);
    });
}

std::shared_ptr<Mesh> Cone(float bottomRadius, float height, float topRadius) {
    return Cached("Cone", {bottomRadius, height, topRadius}, [&](Mesh& mesh) {
        Vec2 bottom(bottomRadius, -height / 2), top(topRadius, height / 2);
        // The rims are given twice so that `Lathe` takes each copy's normal from one side only,
        // which makes the edges sharp.
        mesh = *Lathe({{0, bottom.y}, bottom, bottom, top, top, {0, top.y}});
    });
}

std::shared_ptr<Mesh> Torus(float radius, float tubeRadius) {
    return Cached("Torus", {radius, tubeRadius}, [&](Mesh& mesh) {
        std::vector<OutlinePoint> profile;
        AddArc(profile, {radius, 0}, tubeRadius, -180, 180, kRoundSegments / 2);
        Revolve(mesh, profile, kRoundSegments * 3 / 2);
    });
}

std::shared_ptr<Mesh> RoundedRect(Vec2 size, float cornerRadius) {
    return Cached("RoundedRect", {size.x, size.y, cornerRadius}, [&](Mesh& mesh) {
        for (const OutlinePoint& point : RoundedOutline(size, cornerRadius)) AddFlatVertex(mesh, point.position, size);
        uint32_t center = AddFlatVertex(mesh, {}, size);
        // The centre comes right after the outline, so its index is also the number of outline
        // points.
        Fan(mesh, center, 0, center);
    });
}

std::shared_ptr<Mesh> RoundedFrame(Vec2 size, float cornerRadius, float lineWidth) {
    return Cached("RoundedFrame", {size.x, size.y, cornerRadius, lineWidth}, [&](Mesh& mesh) {
        // Limited to half the shorter side, where the inner outline closes up.
        for (float inset : {0.f, std::min({lineWidth, size.x / 2, size.y / 2})}) {
            // The inner radius shrinks by the inset to keep the line equally wide around the
            // corners: 0.05 with a line of 0.01 gives 0.04. Below 0 it is clamped. Both outlines
            // have the same number of points, so they pair up as two rows.
            for (auto& point : RoundedOutline(size - 2 * inset, cornerRadius - inset))
                AddFlatVertex(mesh, point.position, size);
        }
        JoinRows(mesh, 0, mesh.VertexCount() / 2);
    });
}

std::shared_ptr<Mesh> Disc(float radius) {
    return Cached("Disc", {radius}, [&](Mesh& mesh) {
        Vec2 size(2 * radius);
        // With a radius of half the size, the four corners meet in a full circle, here of 64
        // steps.
        for (auto& point : RoundedOutline(size, radius, 2 * kCornerSteps)) AddFlatVertex(mesh, point.position, size);
        uint32_t center = AddFlatVertex(mesh, {}, size);
        Fan(mesh, center, 0, center);
    });
}

std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, float degrees) {
    return Cached("Ring", {innerRadius, outerRadius, degrees}, [&](Mesh& mesh) {
        constexpr int kSegments = 2 * kRoundSegments;
        for (float v : {0.f, 1.f}) {
            for (int i = 0; i <= kSegments; ++i) {
                float u = float(i) / kSegments;
                // Starts at the top and runs towards +x: a quarter of the way round a full ring,
                // the angle is 90 - 90 = 0 degrees.
                Vec2 point = Direction((90 - u * degrees) * kDegToRad) * Lerp(innerRadius, outerRadius, v);
                mesh.AddVertex({point, 0}, -kForward, {u, v});
            }
        }
        JoinRows(mesh, 0, kSegments + 1);
    });
}

std::shared_ptr<Mesh> Lathe(const std::vector<Vec2>& profile, int segments) {
    auto mesh = std::make_shared<Mesh>();
    if (profile.size() < 2) return mesh;
    std::vector<OutlinePoint> points;
    for (size_t i = 0; i < profile.size(); ++i) {
        Vec2 before = profile[i > 0 ? i - 1 : i], after = profile[std::min(i + 1, profile.size() - 1)];
        // The average direction of the two adjoining pieces. At the ends and at doubled points one
        // piece has no length, which counts on `Normalized` leaving zero at zero.
        Vec2 along = Normalized(Normalized(profile[i] - before) + Normalized(after - profile[i]));
        // A quarter turn to the right, so a profile has to run from bottom to top to face outward:
        // going up, (0, 1) gives (1, 0).
        points.push_back({profile[i], {along.y, -along.x}});
    }
    Revolve(*mesh, points, std::max(segments, 3));
    return mesh;
}

std::shared_ptr<Mesh> Tube(const std::vector<Vec3>& path, float radius, int sides) {
    auto mesh = std::make_shared<Mesh>();
    if (path.size() < 2 || sides < 3) return mesh;
    Quat frame;
    // A `lean` of 0 gives the normals of the side; -1 and 1 give those of the caps, facing back
    // and forward along the path.
    auto addRing = [&](size_t index, float ringRadius, float lean) {
        for (int i = 0; i <= sides; ++i) {
            Vec2 uv(float(i) / float(sides), float(index) / float(path.size() - 1));
            Vec3 outward = frame * Vec3(Direction(uv.x * 2 * kPi), 0);
            mesh->AddVertex(path[index] + outward * ringRadius, lean == 0 ? outward : frame * kForward * lean, uv);
        }
    };
    for (size_t i = 0; i < path.size(); ++i) {
        Vec3 along = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : i];
        // Each ring turns the frame of the one before instead of starting afresh, so that the
        // sides don't twist between rings. Between the ends, `along` runs from the previous point
        // to the next, which tilts the ring into the bend.
        frame = FromToRotation(frame * kForward, along) * frame;
        if (i == 0) {
            // The start cap is a ring of no radius and one of full radius. The side then begins
            // with a ring at the same place but with other normals, for a sharp edge.
            addRing(i, 0, -1);
            addRing(i, radius, -1);
        }
        addRing(i, radius, 0);
    }
    addRing(path.size() - 1, radius, 1);
    addRing(path.size() - 1, 0, 1);
    JoinRows(*mesh, 0, sides + 1);
    return mesh;
}

std::shared_ptr<Mesh> Extrude(std::vector<Vec2> outline, float depth) {
    auto mesh = std::make_shared<Mesh>();
    float area = 0;
    // Adds up to twice the signed area: 2 for an anticlockwise unit square. A clockwise outline is
    // reversed, as both `Triangulate` and the walls' normals count on the other direction.
    for (size_t i = 0; i < outline.size(); ++i) area += Turn({}, outline[i], outline[(i + 1) % outline.size()]);
    if (area < 0) std::ranges::reverse(outline);

    auto triangles = Triangulate(outline);
    for (float side : {-1.f, 1.f}) {
        auto first = uint32_t(mesh->positions.size());
        for (Vec2 point : outline) mesh->AddVertex({point, side * depth / 2}, kForward * side, point);
        // The same triangles serve both ends, since `AddFacing` turns them to suit each side's
        // normal.
        for (auto [a, b, c] : triangles) AddFacing(*mesh, first + a, first + b, first + c);
    }
    for (size_t i = 0; i < outline.size(); ++i) {
        Vec3 from(outline[i], 0), to(outline[(i + 1) % outline.size()], 0);
        // Each wall has four vertices of its own, which keeps the edges sharp. Along the bottom of
        // an anticlockwise outline, the direction (1, 0, 0) crossed with forward gives (0, -1, 0),
        // which is outward.
        AddFace(*mesh, (from + to) / 2.f, kForward * depth, to - from, Normalized(Cross(to - from, kForward)));
    }
    return mesh;
}

}  // namespace atrium::graphics::shapes

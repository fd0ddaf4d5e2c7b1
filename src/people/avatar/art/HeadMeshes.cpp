/*
 * Builds the face and beard meshes from code: balls, sheets and tubes are laid on the skull's
 * surface and gathered in a HeadBuilder, which keeps one tag per vertex saying what the vertex
 * belongs to and where it rests. Once the pieces are in, Finish turns the tags into blend shape
 * offsets, so nothing can be added after it. FaceMesh and BeardMesh are the way in: they look in
 * the app's own cache, then among the originals that the process shares behind a mutex, and build
 * only if both lack the level. A level picks a detail factor, which scales the number of columns
 * and rows and drops the smallest pieces.
 */
#include "people/avatar/art/HeadMeshes.h"

#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <functional>
#include <mutex>

#include "people/avatar/art/HeadShapes.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Shapes.h"

namespace atrium::avatar {

// The order carries meaning: a name's place is the index from which BrowStyleOffset works out the
// style, so "hb_008" is index 7.
const std::array<const char*, kBrowShapes> kBrowShapeNames = {"hb_001", "hb_002", "hb_003", "hb_004", "hb_005",
                                                              "hb_006", "hb_007", "hb_008", "hb_009", "hb_010",
                                                              "hb_011", "hb_012", "hb_013", "hb_014", "hb_015"};

using graphics::Mesh;
namespace shapes = graphics::shapes;

// Indices into kFaceSlotNames. The beard carries only these expressions, in this order, so its
// shape numbers differ from the face's: slot 22 is shape 1 here.
const std::array<int, 12> kBeardExpressionSlots = {7, 22, 23, 9, 8, 12, 10, 13, 3, 1, 28, 21};

namespace {

/// A brow style: a lift, an arch over the brow's length and a slant from its inner end.
Vec3 BrowStyleOffset(int index, const VertexTag& vertex) {
    // Other parts get a zero offset instead of being left out, since a shape holds one offset for
    // each vertex.
    if (vertex.part != Part::Brow) return {};
    constexpr float kLift[] = {-0.0018f, 0, 0.0022f};
    constexpr float kArch[] = {0, 0.0032f, -0.002f, 0.0052f, 0.0016f};
    // Three lifts times five arches give the 15 styles; an index of 15 or more would read past
    // kArch. Index 7 takes lift 7 % 3 = 1 (0), arch 7 / 3 = 2 (-0.002) and slant 49 % 5 - 2 = 2
    // steps (0.0024).
    const float lift = kLift[index % 3], arch = kArch[index / 3], slant = float((index * 7) % 5 - 2) * 0.0012f;
    // The sine leaves both ends of the brow alone and counts fully at its middle. The slant turns
    // about the middle: half of it down at the inner end (t = 0), half up at the outer one, or the
    // reverse when negative.
    return {0, lift + arch * std::sin(kPi * vertex.t) + slant * (vertex.t - 0.5f), 0};
}

constexpr Color kDark = Color::Rgb(0x241C1C), kMouth = Color::Rgb(0x5A2A2E);
// The beard uses every second entry. Some small pieces hang on thresholds: at 0.34 the lashes and
// lower lids are gone, and at 0.25 the eyes' highlights too, so changing a value can add or remove
// geometry.
constexpr float kDetail[kFaceLevels] = {1, 0.8f, 0.62f, 0.48f, 0.34f, 0.25f};

int Steps(int most, float detail, int least) {
    // The least count keeps a small piece from collapsing: a ball asks for 16 columns, which at
    // 0.25 would be 4, and gets 6.
    return std::max(least, int(std::lround(most * detail)));
}

/// Latitude runs from 0 at the top to 180; longitude from 0 at the face.
Vec3 Direction(float longitude, float latitude) {
    // Gives a unit vector: latitude 90 with longitude 0 is +z, the face's front, and with
    // longitude 90 it is +x.
    const float around = longitude * kDegToRad, down = latitude * kDegToRad;
    return {std::sin(down) * std::sin(around), std::cos(down), std::sin(down) * std::cos(around)};
}

/// A globe-like surface: `place` gets a longitude, and the way from its top (0) to its bottom (1).
Mesh Globe(int columns, int rows, const std::function<Vec3(float, float)>& place) {
    // Columns close on themselves without a doubled seam, so there are `columns` vertices to a
    // row, not one more. The top and bottom rows are full rows too, whose points coincide when
    // `place` ignores the longitude there.
    Mesh mesh;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column < columns; ++column)
            mesh.AddVertex(place(360.f * column / columns - 180, float(row) / rows), kUp);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The modulo joins the last column to the first: with 12 columns, row 1 and column 11,
            // `here` is 23 and `beside` is 12.
            const int here = row * columns + column, beside = row * columns + (column + 1) % columns;
            mesh.AddQuad(here, here + columns, beside + columns, beside);
        }
    }
    // Replaces the kUp that the vertices were given as a stand-by.
    mesh.RecalculateNormals();
    return mesh;
}

Mesh Ball(float detail) {
    Mesh ball = Globe(Steps(16, detail, 6), Steps(10, detail, 4),
                      [](float longitude, float v) { return Direction(longitude, 180 * v); });
    // On a unit ball about the origin the position is the normal. This is exact at the poles as
    // well, where the triangles have no area to take a normal from.
    ball.normals = ball.positions;
    return ball;
}

/// A grid from (0, 0) to (1, 1), each point placed by `place`; the front is the side from which u runs right and v
/// runs down.
Mesh Sheet(int columns, int rows, const std::function<Vec3(float, float)>& place) {
    // Unlike a globe, a sheet has open edges and so one more column of vertices than of quads. Its
    // UVs are (u, v) themselves, which reach the tag function of HeadBuilder::Add as the place
    // within the piece.
    Mesh mesh;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column)
            mesh.AddVertex(place(float(column) / columns, float(row) / rows), kUp,
                           {float(column) / columns, float(row) / rows});
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int here = row * (columns + 1) + column;
            // The corners go round from the top left by way of the top right. Where `place`
            // mirrors u, the front lands on the other side and the caller has to call FlipFaces.
            mesh.AddQuad(here, here + 1, here + columns + 2, here + columns + 1);
        }
    }
    mesh.RecalculateNormals();
    return mesh;
}

/// Gathers the pieces of a head with what each vertex is, and then gives every shape its offsets.
struct HeadBuilder {
    Mesh mesh;
    // Runs parallel to the mesh's positions: tags[i] describes vertex i. Vertices must therefore
    // come in through Add alone, or the offsets shift onto the wrong ones.
    std::vector<VertexTag> tags;

    /// `tag` gets each vertex's place and its place within the piece (the piece's own first UV set).
    void Add(const Mesh& piece, Color color, SkinRegion region, const Mat4& transform,
             const std::function<VertexTag(Vec3, Vec2)>& tag) {
        const size_t first = mesh.positions.size();
        mesh.Append(piece, transform);
        mesh.colors.resize(mesh.positions.size(), color);
        // The piece's own UVs are copied out first, because the loop overwrites them in the mesh.
        std::vector<Vec2> within(mesh.uv.begin() + long(first), mesh.uv.end());
        for (size_t i = first; i < mesh.positions.size(); ++i) {
            mesh.colors[i] = color;
            // The tag function sees the position after `transform`, in the head's space.
            VertexTag vertex = tag(mesh.positions[i], within[i - first]);
            // In the finished mesh the first UV set no longer places a texture: x holds the skin
            // region's number and y the strength of the cheek.
            mesh.uv[i] = {float(region), vertex.cheek};
            tags.push_back(vertex);
        }
    }
    // For pieces whose vertices share one tag; only the rest position differs from vertex to
    // vertex.
    void Add(const Mesh& piece, Color color, SkinRegion region, const Mat4& transform, VertexTag tag) {
        Add(piece, color, region, transform, [&](Vec3 at, Vec2) {
            VertexTag vertex = tag;
            vertex.rest = at;
            return vertex;
        });
    }

    /// The expressions that `slots` picks, then the head shapes.
    std::shared_ptr<Mesh> Finish(std::span<const int> slots) {
        // Takes the mesh out of the builder, which is spent afterwards; only the tags are still
        // read below.
        auto result = std::make_shared<Mesh>(std::move(mesh));
        for (int slot : slots) {
            graphics::BlendShape& shape = result->blendShapes.emplace_back();
            shape.name = std::string(kExpressionShapePrefix) + std::string(kFaceSlotNames[size_t(slot)]);
            for (const VertexTag& tag : tags) shape.positions.push_back(ExpressionOffset(slot, tag));
        }
        // Head shapes follow the expressions and brow styles come last, so brow style i is shape
        // slots.size() + kHeadShapes + i.
        for (int index = 0; index < kHeadShapes; ++index) {
            graphics::BlendShape& shape = result->blendShapes.emplace_back();
            shape.name = kHeadShapeNames[size_t(index)];
            for (const VertexTag& tag : tags) shape.positions.push_back(HeadShapeOffset(index, tag));
        }
        for (int index = 0; index < kBrowShapes; ++index) {
            graphics::BlendShape& shape = result->blendShapes.emplace_back();
            shape.name = kBrowShapeNames[size_t(index)];
            for (const VertexTag& tag : tags) shape.positions.push_back(BrowStyleOffset(index, tag));
        }
        // Depends on the final vertex count, so it has to wait until the pieces are all in.
        WriteDeltaTexels(*result);
        // Bound to the head joint, whose space lies below the skull's middle.
        result->boneWeights.assign(result->positions.size(), {{0}, {1, 0, 0, 0}});
        // The vertices are modelled about the skull's middle; this moves them into the space of
        // the joint.
        result->bindPoses = {glm::translate(Mat4(1), kSkullInHead)};
        return result;
    }
};

// Leaves `rest` at its default, so the caller has to fill it in for each vertex.
VertexTag Tag(Part part, float side = 0) {
    return {.part = part, .side = side};
}

// Never 0: a vertex on the middle line counts as the positive side.
float SideOf(Vec3 at) {
    return at.x < 0 ? -1.f : 1.f;
}

void AddSkull(HeadBuilder& head, float detail) {
    const Skull& skull = kSkull;
    const Mesh globe = Globe(Steps(44, detail, 12), Steps(32, detail, 9),
                             [&](float longitude, float v) { return skull.At(Direction(longitude, 180 * v)); });
    // Taken on the positive side only; the distance below uses |x|, which serves both cheeks with
    // one point.
    const Vec3 cheek = skull.OnFace(0.055f, -0.036f);
    head.Add(globe, kWhite, SkinRegion::Skin, Mat4(1), [&](Vec3 at, Vec2) {
        VertexTag tag = Tag(Part::Skin, SideOf(at));
        tag.rest = at;
        // 1 at the cheek's point, falling to 0 at a distance of 0.036: a vertex 0.009 away gets
        // 0.75.
        tag.cheek = Clamp01(InverseLerp(0.036f, 0, Distance({std::abs(at.x), at.y, at.z}, cheek)));
        return tag;
    });
    head.Add(Ball(detail), kWhite, SkinRegion::Skin, Compose(skull.OnFace(0, -0.025f), {}, {0.015f, 0.013f, 0.016f}),
             [&](Vec3 at, Vec2) {
                 VertexTag tag = Tag(Part::Nose);
                 tag.rest = at;
                 tag.cheek = 0.35f;
                 return tag;
             });
    for (float side : {-1.f, 1.f}) {
        head.Add(Ball(detail), kWhite, SkinRegion::Skin,
                 Compose({side * skull.radii.x, -0.012f, 0}, {}, {0.012f, 0.024f, 0.017f}), Tag(Part::Ear, side));
    }
}

/// A tube whose radius changes along it; `radius` gets the way along, from 0 to 1. Its first UV set gives the way
/// round (x) and along (y).
Mesh Strand(const std::vector<Vec3>& path, const std::function<float(float)>& radius, int sides) {
    Mesh tube;
    // The path needs at least two points, since `along` divides by count - 1.
    const int count = int(path.size());
    Vec3 normal;
    for (int index = 0; index < count; ++index) {
        // Inside the path the direction runs from the point before to the point after; at the ends
        // the clamped indices make it one-sided.
        const Vec3 tangent =
            Normalized(path[size_t(std::min(index + 1, count - 1))] - path[size_t(std::max(index - 1, 0))]);
        // Carried along the path, so that the rings don't twist.
        if (index == 0) {
            // The start must not be parallel to the path, or nothing would be left of it once the
            // tangent's share is taken away; a steep path therefore starts from kForward.
            normal = std::abs(tangent.y) < 0.9f ? kUp : kForward;
        }
        normal = Normalized(normal - tangent * Dot(normal, tangent));
        const Vec3 binormal = Cross(tangent, normal);
        // Measured in points, not in length: unevenly spaced points stretch the radius's profile
        // and the V coordinate.
        const float along = float(index) / float(count - 1), size = radius(along);
        for (int i = 0; i < sides; ++i) {
            const float angle = 2 * kPi * float(i) / float(sides);
            const Vec3 outward = normal * std::cos(angle) + binormal * std::sin(angle);
            tube.AddVertex(path[size_t(index)] + outward * size, outward, {float(i) / float(sides), along});
        }
    }
    for (int index = 0; index + 1 < count; ++index) {
        for (int i = 0; i < sides; ++i) {
            // Rings close without a seam vertex, so in the last strip the U coordinate runs back
            // to 0.
            const int here = index * sides + i, next = index * sides + (i + 1) % sides;
            tube.AddQuad(here, next, next + sides, here + sides);
        }
    }
    // Each end is closed by a fan about an extra vertex that faces along the path; it also gets V
    // 0 or 1, so tags made from V hold for the caps.
    for (int end : {0, count - 1}) {
        const Vec3 tangent = Normalized(path[size_t(end == 0 ? 1 : end)] - path[size_t(end == 0 ? 0 : end - 1)]);
        const uint32_t tip =
            tube.AddVertex(path[size_t(end)], end == 0 ? -tangent : tangent, {0, end == 0 ? 0.f : 1.f});
        for (int i = 0; i < sides; ++i) {
            const uint32_t a = uint32_t(end * sides + i), b = uint32_t(end * sides + (i + 1) % sides);
            if (end == 0) {
                // The two ends face opposite ways, so one fan is wound the other way round.
                tube.AddTriangle(tip, b, a);
            } else {
                tube.AddTriangle(tip, a, b);
            }
        }
    }
    return tube;
}

void AddMouth(HeadBuilder& head, float detail) {
    const Skull& skull = kSkull;
    const int points = Steps(12, detail, 5), sides = Steps(10, detail, 5);
    // `width` narrows the place and the lookup in MouthLineY alike, so a shorter lip still follows
    // the mouth's curve; `lift` then moves it up or down.
    const auto path = [&](float lift, float width, float depth) {
        std::vector<Vec3> line;
        for (int i = 0; i <= points; ++i) {
            const float s = Lerp(-1, 1, float(i) / points);
            line.push_back(
                skull.OnFace(s * kMouthHalfWidth * width, MouthLineY(s * kMouthHalfWidth * width) + lift, depth));
        }
        return line;
    };
    const auto along = [](Part part) {
        return [part](Vec3 at, Vec2) {
            VertexTag tag = Tag(part, SideOf(at));
            tag.rest = at;
            // Comes from the vertex's own x, not from the way along its tube. The lips are shorter
            // than the mouth line, yet vertices above one another get the same t.
            tag.t = Clamp(at.x / kMouthHalfWidth, -1, 1);
            return tag;
        };
    };
    head.Add(Strand(
                 path(0, 1, -0.001f), [](float t) { return 0.0034f * (0.55f + 0.45f * std::sin(kPi * t)); }, sides),
             kMouth, SkinRegion::Fixed, Mat4(1), along(Part::Mouth));
    head.Add(Strand(
                 path(-0.0046f, 0.86f, 0.0005f), [](float t) { return 0.0027f * (0.35f + 0.65f * std::sin(kPi * t)); },
                 sides),
             kWhite, SkinRegion::Lips, Mat4(1), along(Part::LowerLip));
    head.Add(
        Strand(
            path(0.0033f, 0.92f, 0.0002f), [](float t) { return 0.0016f * (0.4f + 0.6f * std::sin(kPi * t)); }, sides),
        kWhite, SkinRegion::Lips, Mat4(1), along(Part::UpperLip));
}

void AddEye(HeadBuilder& head, float side, float detail) {
    const Pose eye = EyeFrame(side);
    const Mat4 toHead = Compose(eye.position, eye.rotation, Vec3(1));
    // Towards the nose: -0.002 for the positive side and +0.002 for the negative one.
    const float inwards = -side * 0.002f;
    const auto blob = [&](Vec3 centre, Vec3 radii) { return toHead * Compose(centre, {}, radii); };
    const auto rigid = [&](Part part) {
        // `part` is captured by value because it belongs to the call of `rigid`, which is over by
        // the time the tag function runs.
        return [&, part](Vec3 at, Vec2) {
            VertexTag tag = Tag(part, side);
            tag.rest = at;
            return tag;
        };
    };
    head.Add(Ball(detail), kDark, SkinRegion::Fixed, blob({0, 0.002f, -0.001f}, {0.0195f, 0.0185f, 0.007f}),
             rigid(Part::Eye));
    head.Add(Ball(detail), kWhite, SkinRegion::Fixed, blob({}, {kEyeRadii.x, kEyeRadii.y, kEyeRadii.z}),
             rigid(Part::Eye));
    // The iris darkens towards its rim.
    const size_t irisStart = head.mesh.positions.size();
    head.Add(Ball(detail), kWhite, SkinRegion::Iris, blob({inwards, 0.001f, 0.0045f}, {0.012f, 0.0135f, 0.004f}),
             rigid(Part::Iris));
    // The front of the iris: its centre at z 0.0045 plus its depth of 0.004.
    const Vec3 irisMiddle = toHead * Vec4(inwards, 0.001f, 0.0085f, 1);
    for (size_t i = irisStart; i < head.mesh.positions.size(); ++i) {
        const float out = Distance(head.mesh.positions[i], irisMiddle) / 0.0125f;
        // Has to follow Add, which paints the piece in one colour. The iris stays white up to
        // about 0.0069 from the middle (0.55 * 0.0125) and reaches the grey at about 0.0131.
        head.mesh.colors[i] = Lerp(kWhite, Color{0.55f, 0.55f, 0.55f}, SmoothStep(0.55f, 1.05f, out));
    }
    // Tagged as Iris, like the highlight after it, so that these pieces get their offsets as the
    // iris does.
    head.Add(Ball(detail), kDark, SkinRegion::Fixed, blob({inwards, 0.001f, 0.0068f}, {0.007f, 0.008f, 0.0025f}),
             rigid(Part::Iris));
    // The highlight's shift of +0.004 isn't multiplied by `side`, so it lies the same way in both
    // eyes.
    if (detail > 0.3f) {
        head.Add(Ball(detail * 0.5f), kWhite, SkinRegion::Fixed,
                 blob({inwards + 0.004f, 0.006f, 0.0075f}, {0.0028f, 0.0028f, 0.0016f}), rigid(Part::Iris));
    }

    const int columns = Steps(10, detail, 4), rows = Steps(5, detail, 2);
    Mesh lid = Sheet(columns, rows, [&](float u, float v) { return UpperLidPoint(Lerp(-1, 1, u), v); });
    lid.FlipFaces();
    head.Add(lid, kWhite, SkinRegion::Lid, toHead, [&](Vec3 at, Vec2 within) {
        VertexTag tag = Tag(Part::UpperLid, side);
        tag.rest = at;
        // The tag keeps the same two values from which UpperLidPoint placed the vertex.
        tag.t = Lerp(-1, 1, within.x);
        tag.v = within.y;
        return tag;
    });
    if (detail > 0.4f) {
        std::vector<Vec3> rim;
        for (int i = 0; i <= columns; ++i) rim.push_back(LowerLidPoint(Lerp(-0.92f, 0.92f, float(i) / columns)));
        head.Add(Strand(
                     rim, [](float t) { return 0.0015f * (0.3f + 0.7f * std::sin(kPi * t)); }, Steps(8, detail, 4)),
                 kWhite, SkinRegion::Lid, toHead, [&](Vec3 at, Vec2) {
                     VertexTag tag = Tag(Part::LowerLid, side);
                     tag.rest = at;
                     return tag;
                 });
    }
}

/// The lashes and brows: the hair's sub-mesh.
void AddHairOfFace(HeadBuilder& head, float detail) {
    const Skull& skull = kSkull;
    // What was added before this call stays in the earlier sub-mesh, so the skin, mouth and eyes
    // have to be in by now.
    head.mesh.BeginSubMesh();
    for (float side : {-1.f, 1.f}) {
        std::vector<Vec3> brow;
        const int points = Steps(10, detail, 4);
        for (int i = 0; i <= points; ++i) {
            const float t = float(i) / points, x = Lerp(kBrowInner, kBrowOuter, t);
            // The power moves the arch's peak towards the nose: t to the 0.8 is 0.5 at t = 0.42.
            // Since x is multiplied by `side`, t = 0 is the inner end on both sides.
            brow.push_back(skull.OnFace(side * x, kBrowHeight + 0.005f * std::sin(kPi * std::pow(t, 0.8f)), 0.0015f));
        }
        head.Add(Strand(
                     brow, [](float t) { return Lerp(0.0052f, 0.003f, t); }, Steps(8, detail, 4)),
                 kWhite, SkinRegion::Fixed, Mat4(1), [&](Vec3 at, Vec2 within) {
                     VertexTag tag = Tag(Part::Brow, side);
                     tag.rest = at;
                     tag.t = Clamp01(within.y);
                     return tag;
                 });
        // Leaves out the lashes only; the brow of this side is already in.
        if (detail < 0.45f) continue;
        const Pose eye = EyeFrame(side);
        std::vector<Vec3> edge;
        const int columns = Steps(10, detail, 4);
        for (int i = 0; i <= columns; ++i)
            edge.push_back(UpperLidPoint(Lerp(-0.96f, 0.96f, float(i) / columns), 1) + Vec3(0, 0, 0.0006f));
        head.Add(Strand(
                     edge, [](float t) { return 0.0011f * (0.5f + 0.5f * std::sin(kPi * t)); }, 5),
                 kWhite, SkinRegion::Fixed, Compose(eye.position, eye.rotation, Vec3(1)), [&](Vec3 at, Vec2 within) {
                     VertexTag tag = Tag(Part::Lash, side);
                     tag.rest = at;
                     // The same range as the edge above, and v = 1 below, so a lash vertex is
                     // tagged with the point of the lid's edge on which it sits.
                     tag.t = Lerp(-0.96f, 0.96f, Clamp01(within.y));
                     tag.v = 1;
                     return tag;
                 });
    }
}

/// Where a patch of beard lies on the skull: longitudes and latitudes, and how thick it grows.
struct BeardPatch {
    // Counts along the rows of a 4 by 4 grid. The longitudes are those of the positive side;
    // `mirrored` adds the same patch on the other.
    int cell;
    Vec2 longitudes, latitudes;
    float thickness;
    bool mirrored;
};

// The cells follow the look's beard switches: 4 "BeardTopSideHair", 5 "BeardTopSideBurn", 6 "BeardSide",
// 7 "BeardCheek", 8 "BeardMoustacheFly", 9 "BeardTinyChin", 10 "BeardGoat", 11 "BeardChinWide", 12 "BeardMoustache",
// 13 "BeardMoustacheWide", 14 "BeardMoustacheExtend", 15 "BeardMoustachePipes".
constexpr BeardPatch kBeardPatches[] = {
    {4, {80, 92}, {70, 90}, 0.005f, true},      {5, {70, 84}, {86, 114}, 0.006f, true},
    {6, {52, 88}, {108, 150}, 0.008f, true},    {7, {26, 60}, {114, 142}, 0.007f, true},
    {8, {-5, 5}, {109, 117}, 0.004f, false},    {9, {-5, 5}, {128, 136}, 0.004f, false},
    {10, {-13, 13}, {130, 154}, 0.008f, false}, {11, {-36, 36}, {134, 160}, 0.009f, false},
    {12, {-17, 17}, {109, 118}, 0.005f, false}, {13, {-25, 25}, {108, 119}, 0.006f, false},
    {14, {12, 24}, {113, 136}, 0.005f, true},   {15, {18, 29}, {104, 114}, 0.004f, true},
};

}  // namespace

void WriteDeltaTexels(Mesh& mesh) {
    // Vertex i owns texel i, counted along the rows; the half aims at its centre. Of 3000 vertices
    // in 1024 by 3 texels, vertex 1500 lies in column 476 of row 1, at (476.5 / 1024, 1.5 / 3).
    const DeltaTextureSize size = DeltaTextureSize::For(mesh.VertexCount());
    mesh.uv3.resize(mesh.positions.size());
    for (int i = 0; i < mesh.VertexCount(); ++i)
        mesh.uv3[size_t(i)] = {(float(i % size.width) + 0.5f) / float(size.width),
                               (float(i / size.width) + 0.5f) / float(size.height)};
}

DeltaTextureSize DeltaTextureSize::For(int vertices) {
    // The width is a power of two up to 1024, and the height is rounded up: 300 vertices give 512
    // by 1, 3000 give 1024 by 3, and none still gives 1 by 1.
    const int width = std::min(1024, int(std::bit_ceil(unsigned(std::max(1, vertices)))));
    return {width, std::max(1, (vertices + width - 1) / width)};
}

namespace {

std::shared_ptr<Mesh> BuildFace(int level) {
    const float detail = kDetail[std::clamp(level, 0, kFaceLevels - 1)];
    HeadBuilder head;
    AddSkull(head, detail);
    AddMouth(head, detail);
    for (float side : {-1.f, 1.f}) AddEye(head, side, detail);
    // Last, because it opens the hair's sub-mesh.
    AddHairOfFace(head, detail);
    std::array<int, kExpressions> slots;
    // All expressions in their own order, so that a face's shape number is its slot.
    for (int i = 0; i < kExpressions; ++i) slots[size_t(i)] = i;
    return head.Finish(slots);
}

std::shared_ptr<Mesh> BuildBeard(int level) {
    // A beard level counts for two face levels: level 1 has the detail of face level 2, 0.62.
    const float detail = kDetail[std::clamp(level * 2, 0, kFaceLevels - 1)];
    HeadBuilder beard;
    for (const BeardPatch& patch : kBeardPatches) {
        for (float side : patch.mirrored ? std::initializer_list<float>{-1, 1} : std::initializer_list<float>{1}) {
            const Vec2 longitudes = patch.longitudes * side;
            // One column or row for every 3 degrees at full detail: cell 6 spans 36 by 42 degrees
            // and gets 12 by 14, or 4 by 5 at 0.34.
            const int columns = Steps(int(std::abs(longitudes.y - longitudes.x) / 3), detail, 2);
            const int rows = Steps(int((patch.latitudes.y - patch.latitudes.x) / 3), detail, 2);
            // Patches that overlap stand apart by a little.
            const float lift = patch.thickness + 0.0003f * float(patch.cell % 4);
            const auto base = [&](float u, float v) {
                return kSkull.At(
                    Direction(Lerp(longitudes.x, longitudes.y, u), Lerp(patch.latitudes.x, patch.latitudes.y, v)));
            };
            Mesh sheet = Sheet(columns, rows, [&](float u, float v) {
                const Vec3 at = base(u, v);
                const float grown = std::sqrt(std::sin(kPi * u) * std::sin(kPi * v));
                return at + Normalized(at) * (0.0008f + lift * grown);
            });
            // Negated longitudes make u run the other way round the skull, which turns the winding
            // by itself; only the positive side needs the flip.
            if (side > 0) sheet.FlipFaces();
            // The centre of the patch's cell: cell 7 is column 3 of row 1, at (0.875, 0.375).
            const Vec2 cell{(float(patch.cell % 4) + 0.5f) / 4, (float(patch.cell / 4) + 0.5f) / 4};
            const size_t first = beard.mesh.positions.size();
            beard.Add(sheet, kWhite, SkinRegion::Fixed, Mat4(1), [&](Vec3, Vec2 within) {
                VertexTag tag = Tag(Part::Beard, side);
                // The skull's point under the hair, not the raised vertex, so the offsets don't
                // depend on the patch's thickness.
                tag.rest = base(within.x, within.y);
                return tag;
            });
            // Must follow Add, whose region and cheek it replaces. A whole patch shares one UV and
            // so reads a single place of the grid.
            for (size_t i = first; i < beard.mesh.positions.size(); ++i) beard.mesh.uv[i] = cell;
        }
    }
    return beard.Finish(kBeardExpressionSlots);
}

/// Made once for each app, and shared by its avatars.
struct HeadMeshCache {
    std::array<std::shared_ptr<Mesh>, kFaceLevels> faces;
    std::array<std::shared_ptr<Mesh>, kBeardLevels> beards;
};

/// The head's geometry is the same for every app of a process and slow to make (each level carries every shape):
/// it is made once, and each app takes a copy of its own, which has its own GPU buffers.
template <size_t N>
std::shared_ptr<Mesh> CopyOfBuilt(std::array<std::shared_ptr<const Mesh>, N>& built, int level,
                                  std::shared_ptr<Mesh> (*build)(int), const char* name) {
    static std::mutex mutex;
    std::shared_ptr<const Mesh> original;
    {
        // Held while building, so that a second caller waits for the mesh instead of making it
        // again. If the build throws, the slot stays empty and the next call tries anew.
        std::lock_guard lock(mutex);
        auto& slot = built.at(size_t(level));
        if (!slot) {
            std::shared_ptr<Mesh> mesh = build(level);
            // Named before it goes into the slot, through which it can only be read.
            mesh->name = fmt::format("{}{}", name, level);
            slot = std::move(mesh);
        }
        // Only the pointer is taken under the lock. The stored mesh no longer changes, so the long
        // copy below needn't hold up other callers.
        original = slot;
    }
    return std::make_shared<Mesh>(*original);
}

// Filled on first use and kept until the process ends.
std::array<std::shared_ptr<const Mesh>, kFaceLevels> builtFaces;
std::array<std::shared_ptr<const Mesh>, kBeardLevels> builtBeards;

}  // namespace

std::shared_ptr<Mesh> FaceMesh(int level) {
    // A level outside the array throws here, before the clamp in BuildFace is reached.
    auto& face = Slot<HeadMeshCache>().faces.at(size_t(level));
    if (!face) face = CopyOfBuilt(builtFaces, level, &BuildFace, "Avatar_LOD");
    // Later calls for this app return the same mesh, so a change made through the pointer shows on
    // all avatars that use it.
    return face;
}

std::shared_ptr<Mesh> BeardMesh(int level) {
    auto& beard = Slot<HeadMeshCache>().beards.at(size_t(level));
    if (!beard) beard = CopyOfBuilt(builtBeards, level, &BuildBeard, "Beard_LOD");
    return beard;
}

}  // namespace atrium::avatar

/*
 * Builds the torso and hands at several levels of detail and keeps them for reuse. TorsoMesh and
 * HandMesh look in the cache first and build only what isn't there, so callers asking for the same
 * level share one mesh, and a change to it reaches all of them. Colours here are white or grey;
 * the skin parts carry their region number in the texture coordinates instead. In the torso the
 * order counts: the shirt comes first, then the skin as a second submesh, then the blend shapes,
 * and only then the lift to its final height.
 */
#include "people/avatar/art/BodyMeshes.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

#include "people/avatar/art/HeadMeshes.h"
#include "people/avatar/pose/Skeleton.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Shapes.h"

namespace atrium::avatar {

using graphics::Mesh;

namespace {

// The share of the full step counts that each level keeps. Every torso and hand level needs an
// entry.
constexpr float kDetail[] = {1, 0.62f, 0.38f};
/// The shirt's outline, from the hem up to the collar: radius and height about the chest joint.
constexpr Vec2 kProfile[] = {{0.11f, -0.34f}, {0.136f, -0.3f},  {0.148f, -0.2f}, {0.162f, -0.08f}, {0.166f, 0.0f},
                             {0.152f, 0.06f}, {0.118f, 0.105f}, {0.075f, 0.13f}, {0.05f, 0.138f}};
constexpr float kDepth = 0.62f, kCollar = 0.134f, kTorsoLift = 0.1f;

// The floor keeps coarse levels round: 18 steps at 0.38 come to 7, which is raised to 8.
int Steps(int most, float detail, int least) {
    return std::max(least, int(std::lround(most * detail)));
}

Vec2 ProfileAt(float t) {
    const float exact = Clamp01(t) * float(std::size(kProfile) - 1);
    // Stops at the last but one point so that `below + 1` exists. At t = 1 the position is 8,
    // `below` is 7 and f is 1, which gives exactly the last point.
    const size_t below = std::min(size_t(exact), std::size(kProfile) - 2);
    const float f = SmoothStep(0, 1, exact - float(below));
    return Lerp(kProfile[below], kProfile[below + 1], f);
}

// 1 at the centre, falling smoothly to 0 at the surface of the ellipsoid; halfway out it is about
// 0.56. The slope is 0 at the rim too, so a shape leaves no crease where it ends.
float Bump(Vec3 at, Vec3 centre, Vec3 radii) {
    const Vec3 d = (at - centre) / radii;
    const float r = Dot(d, d);
    return r >= 1 ? 0 : (1 - r) * (1 - r);
}

/// At a weight of 100, for a point of the shirt, the shoulders or the collar.
Vec3 BodyShapeOffset(int shape, Vec3 at) {
    // Working with |x| and a separate sign makes the two sides mirror images.
    const float side = at.x < 0 ? -1.f : 1.f, across = std::abs(at.x), front = SmoothStep(-0.02f, 0.06f, at.z);
    const float shoulders = SmoothStep(0.02f, 0.1f, at.y) * SmoothStep(0.06f, 0.15f, across);
    // The number is an index into kBodyShapeNames, so the cases must keep that list's order. A
    // name without a case gets a shape that moves nothing.
    switch (shape) {
        case 0: return Vec3(-0.028f * side, -0.008f, 0) * SmoothStep(0.11f, 0.17f, across);
        case 1: {
            const float belly = Bump(at, {0, -0.14f, 0}, {0.3f, 0.16f, 0.3f});
            return Vec3(at.x * 0.16f, 0, at.z * 0.16f + 0.03f * front) * belly;
        }
        case 2: {
            // The mirrored x lets a single centre serve both sides.
            const float bust = Bump({across, at.y, at.z}, {0.055f, 0.02f, 0.1f}, {0.06f, 0.055f, 0.06f});
            const float waist = Bump(at, {0, -0.12f, 0}, {0.4f, 0.08f, 0.4f});
            return Vec3(0, -0.004f, 0.022f) * bust - Vec3(at.x, 0, at.z) * 0.09f * waist -
                   Vec3(0.014f * side, 0, 0) * shoulders;
        }
        case 3: return Vec3(0, -0.022f, 0) * shoulders;
        case 4: return Vec3(0.016f * side, 0.004f, 0.004f * front) * shoulders;
        case 5: {
            // Opens the collar into a V on the chest.
            const float v = Clamp01(1 - across / 0.06f) * SmoothStep(0.07f, 0.12f, at.y) * SmoothStep(0, 0.03f, at.z);
            // The strip's falloff counts twice, here and in v: with the other factors at 1, the
            // middle drops by 0.075 and a point 0.03 to the side by about 0.019.
            return Vec3(0, -0.075f * (1 - across / 0.06f), -0.004f) * v;
        }
        // This case and the next scale the chest about the vertical axis, by up to 3.5 percent
        // outwards and 2.5 percent inwards.
        case 6: return Vec3(at.x, 0, at.z) * 0.035f * Bump(at, {0, 0.03f, 0}, {0.4f, 0.12f, 0.4f});
        case 7: return Vec3(at.x, 0, at.z) * -0.025f * Bump(at, {0, 0.03f, 0}, {0.4f, 0.12f, 0.4f});
        default: return {};
    }
}

void AddShape(Mesh& mesh, const Mesh& part, Color color, const Mat4& transform, Vec2 uv = {0, 0}) {
    const size_t first = mesh.positions.size();
    mesh.Append(part, transform);
    mesh.colors.resize(mesh.positions.size(), color);
    mesh.uv.resize(mesh.positions.size(), uv);
    mesh.uv2.resize(mesh.positions.size(), {-1, -1});
    // Resizing fills only what is missing, so coordinates that came along with the part are
    // overwritten here. The whole part ends up with the one value.
    for (size_t i = first; i < mesh.positions.size(); ++i) mesh.uv[i] = uv;
}

Mesh Ball(int columns, int rows) {
    Mesh ball;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const float around = 2 * kPi * float(column) / float(columns), down = kPi * float(row) / float(rows);
            const Vec3 at{std::sin(down) * std::sin(around), std::cos(down), std::sin(down) * std::cos(around)};
            ball.AddVertex(at, at);
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The modulo closes the ball without a doubled seam, which is enough because AddShape
            // gives all its vertices the same texture coordinate.
            const int here = row * columns + column, beside = row * columns + (column + 1) % columns;
            ball.AddQuad(here, here + columns, beside + columns, beside);
        }
    }
    return ball;
}

std::shared_ptr<Mesh> BuildTorso(int level) {
    const float detail = kDetail[level];
    auto mesh = std::make_shared<Mesh>();
    const int columns = Steps(40, detail, 12), rows = Steps(24, detail, 8);
    for (int row = 0; row <= rows; ++row) {
        const Vec2 ring = ProfileAt(float(row) / float(rows));
        // One column more than there are strips: the first and last lie in the same place but have
        // u = 0 and u = 1. Without the extra one, the last strip would run backwards through the
        // whole texture.
        for (int column = 0; column <= columns; ++column) {
            const float around = 2 * kPi * float(column) / float(columns);
            const Vec3 at{ring.x * std::sin(around), ring.y, ring.x * kDepth * std::cos(around)};
            mesh->AddVertex(at, kUp, {float(column) / float(columns), float(row) / float(rows)});
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int here = row * (columns + 1) + column;
            mesh->AddQuad(here, here + columns + 1, here + columns + 2, here + 1);
        }
    }
    // Done before the shoulders, collar and neck are added, so those keep the normals they come
    // with.
    mesh->RecalculateNormals();
    mesh->colors.assign(mesh->positions.size(), kWhite);
    mesh->uv2.resize(mesh->positions.size());
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3 at = mesh->positions[i];
        // A second set of coordinates for a patch on the chest, with its middle, x = 0 and y = 0,
        // at (0.5, 0.5). The back is marked with -1, as are the parts added by AddShape.
        mesh->uv2[i] =
            at.z > 0 ? Vec2(InverseLerp(0.085f, -0.085f, at.x), InverseLerp(-0.07f, 0.07f, at.y)) : Vec2(-1, -1);
    }
    const int ball = Steps(18, detail, 8);
    for (float side : {-1.f, 1.f}) {
        AddShape(*mesh, Ball(ball, ball / 2 + 1), kWhite,
                 Compose({side * 0.158f, 0.02f, 0}, Euler(0, 0, side * 24), {0.058f, 0.1f, 0.064f}), {0.5f, 0.5f});
    }
    // The collar, a little darker.
    const Mesh collar = *graphics::shapes::Torus(0.047f, 0.009f);
    AddShape(*mesh, collar, Color{0.86f, 0.86f, 0.86f}, Compose({0, kCollar, 0.006f}, Euler(10, 0, 0), {1, 1, 1.02f}),
             {0.5f, 1});

    mesh->BeginSubMesh();
    // Has to be taken before the neck is added: vertices from here on are skin, and the blend
    // shapes leave them in place.
    const size_t skinStart = mesh->positions.size();
    // The neck, from within the collar up into the head.
    const auto neck =
        graphics::shapes::Lathe({{0.038f, 0.125f}, {0.038f, 0.2f}, {0.036f, 0.26f}}, Steps(20, detail, 8));
    AddShape(*mesh, *neck, kWhite, Compose({}, {}, {1, 1, 0.85f}), {float(SkinRegion::Skin), 0});

    // Worked out before the lift, because the centres in BodyShapeOffset are given about the
    // unlifted chest. The results are differences, so they still hold afterwards. Each shape has
    // one entry per vertex, zeros included.
    for (size_t shape = 0; shape < std::size(kBodyShapeNames); ++shape) {
        graphics::BlendShape& blend = mesh->blendShapes.emplace_back();
        blend.name = kBodyShapeNames[shape];
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            // The skin stays: only the shirt moves.
            blend.positions.push_back(i < skinStart ? BodyShapeOffset(int(shape), mesh->positions[i]) : Vec3());
        }
    }
    // The shirt's collar sits a hand below the chin.
    for (Vec3& at : mesh->positions) at.y += kTorsoLift;
    // The whole torso hangs on bone 0 with an identity bind pose, so its vertices are already in
    // that bone's space.
    mesh->boneWeights.assign(mesh->positions.size(), {{0}, {1, 0, 0, 0}});
    mesh->bindPoses = {Mat4(1)};
    return mesh;
}

std::shared_ptr<Mesh> BuildHand(xr::Side side, int level) {
    const float detail = kDetail[level];
    constexpr float kFingerRadius = 0.0098f;
    auto mesh = std::make_shared<Mesh>();
    // Gives the joint to the vertices added since the last call and leaves earlier ones as they
    // are, so it must follow each group of parts.
    const auto bindTo = [&](int joint) {
        mesh->boneWeights.resize(mesh->positions.size(), {{uint16_t(joint)}, {1, 0, 0, 0}});
    };
    const int ball = Steps(14, detail, 6);
    const Vec2 skin{float(SkinRegion::Skin), 0}, nail{float(SkinRegion::Nails), 0};
    AddShape(*mesh, Ball(ball, ball / 2 + 1), kWhite, Compose({0, -0.002f, 0.045f}, {}, {0.041f, 0.019f, 0.052f}),
             skin);
    AddShape(*mesh, Ball(ball, ball / 2 + 1), kWhite, Compose({0, -0.002f, -0.004f}, {}, {0.03f, 0.022f, 0.03f}), skin);
    bindTo(0);
    HandPose joints = CurledHand(side);
    const int sides = Steps(10, detail, 5);
    for (int i = 0; i < kHandJoints; ++i) {
        const int parent = ParentOfHandJoint(i);
        // From here on the pose is relative to the hand rather than to the parent. The parent must
        // have been converted already, so joints have to come after their parents.
        if (i > 0) joints[size_t(i)] = joints[size_t(parent)] * joints[size_t(i)];
        mesh->bindPoses.push_back(
            glm::inverse(Compose(joints[size_t(i)].position, joints[size_t(i)].rotation, Vec3(1))));
        // The bind pose is stored before this, which keeps the list in step with the joint numbers
        // even where no finger part is drawn.
        if (parent == 0) continue;
        const Vec3 from = joints[size_t(parent)].position, to = joints[size_t(i)].position;
        AddShape(*mesh, *graphics::shapes::Tube({from, to}, kFingerRadius, sides), kWhite, Mat4(1), skin);
        AddShape(*mesh, Ball(sides, sides / 2 + 1), kWhite, Compose(to, {}, Vec3(kFingerRadius)), skin);
        // True for joints 5, 10, 15, 20 and 25.
        const bool isTip = i == 5 || (i >= 10 && (i - 10) % 5 == 0);
        if (isTip) {
            const Quat along = joints[size_t(i)].rotation;
            AddShape(*mesh, Ball(sides, sides / 2 + 1), kWhite,
                     Compose(to + along * Vec3(0, 0.0062f, -0.004f), along, {0.0072f, 0.0028f, 0.0085f}), nail);
        }
        // Tube, ball and nail move with the joint at the segment's start, not with the one at its
        // end.
        bindTo(parent);
    }
    mesh->RecalculateNormals();
    return mesh;
}

// Entries stay null until first asked for. Hands go by side, the left at 0, and then by level.
struct BodyMeshCache {
    std::array<std::shared_ptr<Mesh>, kBodyLevels> torsos;
    std::array<std::array<std::shared_ptr<Mesh>, kHandLevels>, 2> hands;
};

}  // namespace

std::shared_ptr<Mesh> TorsoMesh(int level) {
    // A reference, so that the mesh built below lands in the cache and not in a copy. `at` throws
    // for a level out of range, negative ones included, before BuildTorso reads kDetail with it.
    auto& torso = Slot<BodyMeshCache>().torsos.at(size_t(level));
    if (!torso) {
        torso = BuildTorso(level);
        torso->name = fmt::format("Body_LOD{}", level);
    }
    return torso;
}

std::shared_ptr<Mesh> HandMesh(xr::Side side, int level) {
    // The side is part of the key because the joints of the two hands are posed separately.
    auto& hand = Slot<BodyMeshCache>().hands[side == xr::Side::Left ? 0 : 1].at(size_t(level));
    if (!hand) {
        hand = BuildHand(side, level);
        hand->name = fmt::format("Hand_{}_LOD{}", side == xr::Side::Left ? 'L' : 'R', level);
    }
    return hand;
}

}  // namespace atrium::avatar

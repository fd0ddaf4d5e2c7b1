/*
 * Works out how far a head vertex moves from its rest, in metres, for an expression slot or a head
 * shape. `ExpressionOffset` and `HeadShapeOffset` are the two ways in, and both pick a formula by
 * the vertex's part. Skin moves by soft round pushes, the mouth and brows by the place along them,
 * and the eyes in a frame of their own that `EyeFrame` sets on the skull. The lid formulas serve
 * both ways in, so both start from the same rest lid. Nothing is kept between calls; the tables
 * are constant.
 */
#include "people/avatar/art/HeadShapes.h"

namespace atrium::avatar {

namespace {

/// A soft push: within `radius` of its centre the skin moves by `move` and grows by `grow` about the centre. Centres
/// and moves are given for the right side (x ≥ 0); the left side mirrors them.
struct Lump {
    Vec3 centre;
    // 0 marks an unused entry: a row with fewer than three lumps leaves the rest of its array at
    // zero, and `LumpsAt` passes over them.
    float radius = 0;
    // `move` is in metres, while `grow` is a share of the distance from the centre, axis by axis.
    // With `grow` 0.3 and a radius of 0.025, a point 0.01 from the centre weighs (1 − 0.16)² ≈
    // 0.71 and moves about 0.0021 outwards; a negative `grow` draws it in.
    Vec3 move, grow;
};

/// How a head shape moves the eyes with their lids: rigidly, scaled and tilted about the eye's middle. `cover` lowers
/// the upper lid, and `puff` swells both lids.
struct EyeChange {
    // In the head's space and for the right eye; the left eye takes it with x mirrored.
    Vec3 move;
    Vec3 scale{1, 1, 1};
    // `tilt` is in degrees, and a positive one raises the outer corners of both eyes. `cover` is
    // added to `kRestCover`, so a negative one opens the lid. `puff` is in metres along the eye's
    // forward axis.
    float tilt = 0, cover = 0, puff = 0;
};

// One row of the table. The row's place is the shape's index, so a row put in the middle shifts
// each shape after it, and `kHeadShapes` has to match the number of rows: too few would leave null
// names at the end.
struct HeadShape {
    const char* name;
    std::array<Lump, 3> lumps;
    EyeChange eye;
};

constexpr Lump L(float x, float y, float z, float radius, Vec3 move, Vec3 grow = {}) {
    return {{x, y, z}, radius, move, grow};
}

// Metres, about the middle of the skull: the face looks along +z, the eyes sit at y 0 and the mouth at y −0.062.
const HeadShape kShapeTable[kHeadShapes] = {
    {"fs_fat", {L(0.06f, -0.05f, 0.06f, 0.07f, {0.012f, 0, 0.006f}), L(0, -0.11f, 0.04f, 0.06f, {0, -0.008f, 0.004f})}},
    {"fs_square", {L(0.075f, -0.075f, 0.02f, 0.05f, {0.013f, -0.004f, 0})}},
    {"fs_triangle",
     {L(0.07f, -0.07f, 0.03f, 0.06f, {-0.013f, 0, 0}), L(0, -0.105f, 0.06f, 0.04f, {0, -0.006f, 0.004f})}},
    {"fs_round",
     {L(0.07f, -0.04f, 0.04f, 0.07f, {0.01f, 0, 0.004f}), L(0.06f, -0.08f, 0.03f, 0.05f, {0.006f, 0.004f, 0})}},
    {"fs_diamond",
     {L(0.085f, -0.01f, 0.03f, 0.05f, {0.01f, 0, 0}), L(0.08f, 0.05f, 0.02f, 0.04f, {-0.007f, 0, 0}),
      L(0.065f, -0.075f, 0.03f, 0.04f, {-0.007f, 0, 0})}},
    {"fb_define", {L(0.04f, 0.045f, 0.09f, 0.035f, {0, 0, 0.005f})}},
    {"fb_bulge", {L(0, 0.075f, 0.085f, 0.06f, {0, 0, 0.009f})}},
    {"fs_temple_haggered", {L(0.085f, 0.035f, 0.04f, 0.035f, {-0.007f, 0, 0})}},
    {"fs_ear_out", {L(0.1f, -0.012f, 0, 0.032f, {0.011f, 0, -0.003f})}},
    {"fs_jaw_hard", {L(0.07f, -0.085f, 0.03f, 0.04f, {0.007f, -0.005f, 0})}},
    {"fs_laryngeal_int", {L(0, -0.115f, 0.03f, 0.03f, {0, 0, 0.006f})}},
    {"fs_neck", {L(0, -0.115f, -0.01f, 0.07f, {0, -0.006f, 0}, {0.12f, 0, 0.12f})}},
    {"fj_eyelines", {L(0.045f, -0.022f, 0.09f, 0.02f, {0, 0, -0.003f})}},
    // Before its longer namesake, which contains it.
    {"fj_puff", {L(0.055f, -0.045f, 0.075f, 0.035f, {0.006f, 0, 0.007f})}},
    {"fj_puff_old", {L(0.06f, -0.075f, 0.06f, 0.035f, {0.004f, -0.007f, 0.004f})}},
    {"fj_masculine",
     {L(0.065f, -0.07f, 0.05f, 0.05f, {0.006f, -0.003f, 0}), L(0.04f, 0.04f, 0.09f, 0.03f, {0, 0, 0.003f})}},
    {"fj_haggard", {L(0.06f, -0.045f, 0.07f, 0.03f, {-0.004f, 0, -0.006f})}},
    {"fs_cheekbone", {L(0.07f, -0.015f, 0.07f, 0.03f, {0.005f, 0.002f, 0.004f})}},
    {"fj_ep_down", {L(0.05f, -0.065f, 0.08f, 0.03f, {0, -0.005f, 0})}},
    {"fc_round", {L(0, -0.098f, 0.07f, 0.03f, {0, -0.002f, 0.004f}, {0.15f, 0.1f, 0.1f})}},
    {"fc_hard", {L(0, -0.1f, 0.07f, 0.035f, {0, -0.006f, 0.006f})}},
    {"fc_groove", {L(0, -0.095f, 0.085f, 0.009f, {0, 0, -0.003f})}},
    {"fc_flatten", {L(0, -0.1f, 0.07f, 0.035f, {0, 0.003f, -0.006f})}},
    {"ns_v", {L(0.01f, -0.03f, 0.105f, 0.015f, {0.004f, 0, 0})}},
    {"ns_triangle", {L(0.012f, -0.033f, 0.1f, 0.015f, {0.005f, -0.002f, 0})}},
    {"ns_drop", {L(0, -0.03f, 0.113f, 0.015f, {0, -0.005f, 0})}},
    {"ns_flatten", {L(0, -0.025f, 0.112f, 0.02f, {0, 0, -0.006f})}},
    {"nb_wide_top", {L(0.006f, -0.005f, 0.1f, 0.012f, {0.004f, 0, 0})}},
    {"nb_other_top", {L(0, -0.005f, 0.1f, 0.012f, {0, 0, 0.004f})}},
    {"nb_straighten", {L(0, -0.015f, 0.108f, 0.01f, {0, 0, 0.003f})}},
    {"nb_curve_down", {L(0, -0.02f, 0.112f, 0.012f, {0, -0.003f, -0.002f})}},
    {"nb_bulge", {L(0, -0.015f, 0.108f, 0.012f, {0, 0, 0.004f}, {0.1f, 0.1f, 0.1f})}},
    {"nb_hump", {L(0, -0.012f, 0.107f, 0.008f, {0, 0, 0.005f})}},
    {"ns_enlarge", {L(0, -0.025f, 0.105f, 0.025f, {}, {0.3f, 0.3f, 0.3f})}},
    {"ns_lengthen", {L(0, -0.03f, 0.112f, 0.02f, {0, -0.004f, 0.005f})}},
    {"nt_flat", {L(0, -0.028f, 0.114f, 0.01f, {0, 0, -0.004f})}},
    {"nt_up", {L(0, -0.03f, 0.113f, 0.012f, {0, 0.004f, 0})}},
    {"no_sharp", {L(0.01f, -0.033f, 0.104f, 0.008f, {-0.002f, 0, 0.002f})}},
    {"nt_tight", {L(0, -0.028f, 0.113f, 0.012f, {}, {-0.25f, -0.25f, -0.25f})}},
    {"nt_shpere", {L(0, -0.028f, 0.112f, 0.012f, {}, {0.25f, 0.25f, 0.25f})}},
    {"nt_round", {L(0, -0.03f, 0.112f, 0.014f, {0, -0.001f, 0.002f}, {0.15f, 0.15f, 0.15f})}},
    {"nt_spike", {L(0, -0.027f, 0.116f, 0.008f, {0, 0, 0.006f})}},
    {"no_raise", {L(0.011f, -0.034f, 0.103f, 0.009f, {0, 0.003f, 0})}},
    {"no_raise_root", {L(0.013f, -0.034f, 0.1f, 0.007f, {0, 0.003f, 0})}},
    {"nl_strength_I", {L(0.026f, -0.045f, 0.095f, 0.01f, {0.001f, 0, 0.002f})}},
    {"nl_strength_II", {L(0.026f, -0.045f, 0.095f, 0.012f, {0.0015f, 0, 0.0035f})}},
    {"nl_strength_III", {L(0.026f, -0.045f, 0.095f, 0.015f, {0.002f, 0, 0.005f})}},
    {"no_wrinkle_extend", {L(0.014f, -0.03f, 0.1f, 0.008f, {0.003f, 0, 0})}},
    {"no_wrinkle_down", {L(0.014f, -0.034f, 0.1f, 0.008f, {0, -0.003f, 0})}},
    {"no_widen", {L(0.012f, -0.032f, 0.102f, 0.01f, {0.005f, 0, 0})}},
    {"no_fleshier", {L(0.012f, -0.032f, 0.102f, 0.01f, {}, {0.3f, 0.3f, 0.3f})}},
    {"no_nare_size", {L(0.006f, -0.036f, 0.108f, 0.006f, {}, {0.35f, 0.35f, 0.35f})}},
    {"no_nare_fleshier", {L(0.008f, -0.035f, 0.106f, 0.007f, {0, 0, 0.002f}, {0.2f, 0.2f, 0.2f})}},
    {"nr_wider", {L(0.005f, 0.005f, 0.098f, 0.012f, {0.004f, 0, 0})}},
    {"es_mandel", {}, {.scale = {1.05f, 0.85f, 1}, .cover = 0.1f}},
    {"es_rotate", {}, {.tilt = 10}},
    {"es_top_flat", {}, {.cover = 0.15f}},
    {"es_outter_corner",
     {L(0.058f, 0, 0.085f, 0.012f, {0.003f, 0.002f, 0})},
     {.move = {0.002f, 0, 0}, .scale = {1.05f, 1, 1}}},
    {"es_inner_corner", {L(0.02f, 0, 0.095f, 0.01f, {-0.003f, 0, 0})}, {.move = {-0.001f, 0, 0}}},
    {"es_bottom_curve_down", {}, {.move = {0, -0.001f, 0}, .scale = {1, 1.1f, 1}}},
    {"es_sharpening", {}, {.scale = {1.08f, 0.9f, 1}}},
    // Before its longer namesake.
    {"el_raise", {}, {.cover = -0.12f}},
    {"el_asian", {}, {.tilt = 6, .cover = 0.15f}},
    {"el_mongolian", {L(0.02f, 0.005f, 0.095f, 0.012f, {0, -0.002f, 0.001f})}, {.cover = 0.1f}},
    {"el_out_down", {}, {.tilt = -8}},
    {"el_inflate", {}, {.puff = 0.0015f}},
    {"ep_bulge", {}, {.move = {0, 0, 0.003f}}},
    {"ep_depth", {L(0.039f, 0, 0.09f, 0.02f, {0, 0, -0.002f})}, {.move = {0, 0, -0.003f}}},
    {"ep_smaer", {}, {.scale = {0.85f, 0.85f, 0.85f}}},
    {"ls_round", {L(0, -0.062f, 0.098f, 0.022f, {}, {-0.1f, 0.25f, 0})}},
    {"ls_strong_nosal", {L(0, -0.047f, 0.1f, 0.01f, {0, 0, 0.003f})}},
    {"lt_lower_bulge", {L(0, -0.067f, 0.1f, 0.012f, {0, -0.001f, 0.003f}, {0.2f, 0.2f, 0.2f})}},
    {"lt_upper_bulge", {L(0, -0.057f, 0.1f, 0.012f, {0, 0.001f, 0.003f}, {0.2f, 0.2f, 0.2f})}},
    {"ls_upper_flatten", {L(0, -0.057f, 0.1f, 0.012f, {0, -0.001f, -0.002f})}},
    {"ls_lower_flatten", {L(0, -0.067f, 0.1f, 0.012f, {0, 0.001f, -0.002f})}},
    {"fb_lower", {L(0.035f, 0.045f, 0.09f, 0.04f, {0, -0.004f, 0})}},
    {"nt_lengthen", {L(0, -0.03f, 0.113f, 0.012f, {0, 0, 0.005f})}},
    {"el_raise_ball", {}, {.move = {0, 0.002f, 0}}},
};

// How far the upper lid is down at rest. Changes of cover are added to it, and the sum has to stay
// at or above 0, because `UpperLidPoint` takes a negative cover to mean the lid at rest. The
// widest opening here, slot 27, ends at 0.02.
constexpr float kRestCover = 0.14f;

// `side` has to be −1 or 1, since any other size would scale x as well.
Vec3 Mirror(Vec3 v, float side) {
    return {v.x * side, v.y, v.z};
}

/// 1 at the centre, falling smoothly to 0 at the radius. The centre is mirrored to the point's side.
float Bump(Vec3 at, Vec3 centre, float radius) {
    const float distance = Distance({std::abs(at.x), at.y, at.z}, centre);
    // This also catches a radius of 0 before the division below.
    if (distance >= radius) return 0;
    // Both the weight and its slope reach 0 at the radius, so the push ends without a crease.
    // Half-way out the weight is (1 − 0.25)² = 0.5625.
    const float f = 1 - (distance / radius) * (distance / radius);
    return f * f;
}

// A point on the middle line counts as the right side.
float SideOf(Vec3 at) {
    return at.x < 0 ? -1.f : 1.f;
}

Vec3 LumpsAt(const HeadShape& shape, Vec3 at) {
    const float side = SideOf(at);
    const Vec3 mirrored{std::abs(at.x), at.y, at.z};
    Vec3 offset;
    for (const Lump& lump : shape.lumps) {
        if (lump.radius == 0) continue;
        const float weight = Bump(at, lump.centre, lump.radius);
        // `mirrored` and the centre are both on the right side, so the growth is worked out there
        // and only the result is turned back. With `at` in its place, the left half would grow by
        // the wrong distance.
        offset += weight * Mirror(lump.move + lump.grow * (mirrored - lump.centre), side);
    }
    return offset;
}

bool IsOfEye(Part part) {
    return part == Part::Eye || part == Part::Iris || part == Part::UpperLid || part == Part::LowerLid ||
           part == Part::Lash;
}

bool IsOfMouth(Part part) {
    return part == Part::Mouth || part == Part::UpperLip || part == Part::LowerLip || part == Part::UpperTeeth ||
           part == Part::LowerTeeth;
}

/// Turns an offset in the eye's space into one in the head's.
Vec3 FromEye(const VertexTag& vertex, Vec3 offset) {
    // Only the rotation applies, since an offset has no place of its own; the eye's position must
    // not be added.
    return EyeFrame(vertex.side).rotation * offset;
}

Vec3 InEye(const VertexTag& vertex) {
    const Pose eye = EyeFrame(vertex.side);
    return Inverse(eye.rotation) * (vertex.rest - eye.position);
}

/// How far the upper lid and its lashes move when the lid comes down by `cover` more.
Vec3 LidDown(const VertexTag& vertex, float cover) {
    if (vertex.part != Part::UpperLid && vertex.part != Part::Lash) return {};
    // The difference of two lid points is used, not the point itself, so a vertex that sits off
    // the lid's surface keeps its distance from it. At the root (v 0) both points are the same and
    // nothing moves.
    return FromEye(vertex, UpperLidPoint(vertex.t, vertex.v, kRestCover + cover) - UpperLidPoint(vertex.t, vertex.v));
}

/// The iris slides over the white, and sinks a little as it goes off the middle.
Vec3 IrisMove(const VertexTag& vertex, float x, float y) {
    if (vertex.part != Part::Iris) return {};
    // Keeps the iris on the eye's ellipsoid. A slide of 0.007 sideways is 0.39 of the radius, the
    // root is then 0.92, and the iris sinks by about 0.08 × 0.007 ≈ 0.0006. The clamp covers a
    // slide past the rim.
    const float across = x / kEyeRadii.x, up = y / kEyeRadii.y;
    return FromEye(vertex, {x, y, kEyeRadii.z * (std::sqrt(std::max(0.f, 1 - across * across - up * up)) - 1)});
}

// Most slots are a full move times a bump. Slots without a case here, such as 11 or 15, leave the
// skin still and move the mouth or the eyes instead.
Vec3 SkinExpression(int slot, Vec3 at) {
    const float side = SideOf(at);
    const auto b = [&](Vec3 centre, float radius) { return Bump(at, centre, radius); };
    const auto m = [&](float x, float y, float z) { return Mirror({x, y, z}, side); };
    // Comes from the landmarks, so the bumps around the mouth follow when those change. The corner
    // lies at y −0.062 + 0.011 = −0.051.
    const Vec3 corner = kSkull.OnFace(kMouthHalfWidth, MouthLineY(kMouthHalfWidth));
    const Vec3 mouth = kSkull.OnFace(0, kMouthY);
    switch (slot) {
        case 0: return m(-0.0015f, -0.004f, 0) * b({0.038f, 0.04f, 0.09f}, 0.032f);
        case 1: return m(0.008f, 0, 0.005f) * b({0.055f, -0.05f, 0.07f}, 0.038f);
        case 2: return m(0, 0.004f, 0.001f) * b({0.05f, -0.028f, 0.08f}, 0.032f);
        case 3: return m(0, 0.004f, 0.002f) * b({0, -0.095f, 0.075f}, 0.032f);
        case 4: return m(0.001f, 0, -0.003f) * b({0.031f, -0.053f, 0.088f}, 0.009f);
        case 6: return m(0, 0.004f, 0) * b({0.025f, 0.047f, 0.095f}, 0.025f);
        case 7: {
            // The jaw hinges near the ears: what lies below the mouth and in front drops most.
            const float below =
                SmoothStep(0, 1, InverseLerp(MouthLineY(at.x) + 0.0005f, MouthLineY(at.x) - 0.0035f, at.y));
            // 0 behind z −0.01 and full from z 0.08, so the skin near the ears stays. `below`
            // climbs from 0 at 0.0005 above the mouth line to 1 at 0.0035 under it, which leaves
            // the upper half of the face alone.
            const float front = SmoothStep(0, 1, InverseLerp(-0.01f, 0.08f, at.z));
            // The same move as the lower teeth and the middle of the lower lip make in
            // `MouthExpression`; change them together, or the lip parts from the chin.
            return Vec3(0, -0.02f, -0.005f) * below * front;
        }
        case 8: return m(0, -0.005f, 0) * b(corner, 0.018f);
        case 9:
            return m(0.003f, 0.005f, -0.002f) * b(corner, 0.02f) +
                   m(0, 0.003f, 0.001f) * b({0.05f, -0.035f, 0.08f}, 0.03f);
        case 10: return m(-0.002f, 0, 0.004f) * b(mouth, 0.025f);
        case 12: return m(-0.004f, 0, 0.005f) * b(mouth, 0.028f);
        case 13: return m(0.005f, -0.001f, -0.001f) * b(corner, 0.02f);
        case 14: return m(0, 0, -0.002f) * b(mouth, 0.02f);
        case 21: return m(0, -0.003f, 0) * b({0, -0.075f, 0.09f}, 0.018f);
        // A plain vector instead of `m`: both halves go the same way, so the mouth shifts sideways
        // instead of widening or narrowing.
        case 22: return Vec3(-0.006f, 0, 0) * b(mouth, 0.032f);
        case 23: return Vec3(0.006f, 0, 0) * b(mouth, 0.032f);
        case 24: return m(0, 0.003f, -0.001f) * b({0.014f, -0.018f, 0.1f}, 0.016f);
        case 25: return m(0, 0.004f, 0) * b({0.055f, 0.045f, 0.08f}, 0.025f);
        case 26: return m(0.001f, 0.006f, -0.001f) * b(corner, 0.016f);
        case 28: return m(0, 0.004f, 0.001f) * b({0, -0.05f, 0.1f}, 0.02f);
        default: return {};
    }
}

Vec3 MouthExpression(int slot, const VertexTag& vertex) {
    const Vec3 at = vertex.rest;
    // `corner` is 0 in the middle and 1 at both ends, so a pull on the corners fades quickly: at
    // `t` 0.5 a quarter of it is left. The side comes from `t` here, not from `vertex.side`.
    const float corner = vertex.t * vertex.t, side = vertex.t < 0 ? -1.f : 1.f;
    const float fromLine = (at.y - MouthLineY(at.x)) / 0.0034f;
    float lower = 0, upper = 0;
    switch (vertex.part) {
        case Part::LowerLip:
        case Part::LowerTeeth: lower = 1; break;
        case Part::UpperLip:
        case Part::UpperTeeth: upper = 1; break;
        // A vertex of neither lip is weighed by its height. On the mouth line both weights are 0,
        // and 0.0034 away from it one of them is full; 0.0017 below the line gives `lower` 0.5.
        default: lower = Clamp01(-fromLine), upper = Clamp01(fromLine);
    }
    const auto m = [&](float x, float y, float z) { return Mirror({x, y, z}, side); };
    const bool isTeeth = vertex.part == Part::UpperTeeth || vertex.part == Part::LowerTeeth;
    // Teeth are rigid: they take only the jaw's drop and the two sideways shifts. In slot 7
    // `lower` is 0 for the upper teeth, so just the lower row drops.
    if (isTeeth && slot != 7 && slot != 22 && slot != 23) return {};
    switch (slot) {
        case 3: return lower * Vec3(0, 0.002f, 0.002f);
        case 4: return m(0.001f, 0, -0.001f) * corner;
        // The corners hold back: the middle of the lower lip drops by 0.02, its ends by 45% of
        // that, 0.009.
        case 7: return Vec3(0, -0.02f, -0.005f) * lower * (isTeeth ? 1 : 1 - 0.55f * corner);
        case 8: return m(0, -0.006f, 0) * corner;
        case 9: return m(0.003f, 0.006f, -0.002f) * corner;
        case 2: return m(0, 0.002f, 0) * corner;
        // A move in proportion to −x narrows the mouth from both sides without mirroring: a point
        // at x 0.025 comes in by 0.005.
        case 10: return Vec3(-0.2f * at.x, 0, 0.005f) + upper * Vec3(0, 0.002f, 0) + lower * Vec3(0, -0.004f, 0);
        case 11: return Vec3(0, 0, -0.001f) + upper * Vec3(0, -0.0012f, 0) + lower * Vec3(0, 0.0018f, 0);
        case 12:
            return Vec3(-0.4f * at.x, 0, 0.006f * (1 - 0.5f * corner)) + upper * Vec3(0, 0.001f, 0) +
                   lower * Vec3(0, -0.001f, 0);
        case 13:
            return m(0.006f, -0.001f, -0.002f) * corner + upper * Vec3(0, -0.0012f, 0) + lower * Vec3(0, 0.0015f, 0);
        case 14: return Vec3(0, 0, -0.003f) + upper * Vec3(0, -0.001f, 0) + lower * Vec3(0, 0.0015f, 0);
        case 21: return lower * Vec3(0, -0.004f, 0) * (1 - 0.5f * corner);
        case 22: return {-0.006f, 0, 0};
        case 23: return {0.006f, 0, 0};
        // This makes the cube of |t|, which gathers the lift at the very ends: at `t` 0.5 an
        // eighth of it is left.
        case 26: return m(0.001f, 0.007f, -0.001f) * corner * std::sqrt(corner);
        case 28: return upper * Vec3(0, 0.004f, 0.001f) * (1 - 0.5f * corner);
        default: return {};
    }
}

// `LidDown` and `IrisMove` give zero for parts they do not serve, so a slot can add the two
// without asking for the part. The white of the eye stays still in every slot.
Vec3 EyeExpression(int slot, const VertexTag& vertex) {
    const bool left = vertex.side < 0;
    switch (slot) {
        case 0: return LidDown(vertex, 0.05f);
        case 2: return vertex.part == Part::LowerLid ? FromEye(vertex, {0, 0.003f, 0.0005f}) : LidDown(vertex, 0.06f);
        // Adding all but the rest cover brings the cover to 1. In the middle the lid's edge then
        // ends at y −0.0186, just past the lower rim's rest at −0.0178, and the rim rises by
        // 0.0025 to overlap it.
        case 5:
            return vertex.part == Part::LowerLid ? FromEye(vertex, {0, 0.0025f, 0.0005f})
                                                 : LidDown(vertex, 1 - kRestCover);
        case 15: return IrisMove(vertex, 0, -0.005f) + LidDown(vertex, 0.22f);
        // Slots 16 and 17 turn the eyes towards −x, 18 and 19 towards +x, one eye for each slot.
        // An eye goes farther outwards (0.007) than inwards (0.0056).
        case 16: return left ? IrisMove(vertex, -0.007f, 0) : Vec3();
        case 17: return left ? Vec3() : IrisMove(vertex, -0.0056f, 0);
        case 18: return left ? IrisMove(vertex, 0.0056f, 0) : Vec3();
        case 19: return left ? Vec3() : IrisMove(vertex, 0.007f, 0);
        case 20: return IrisMove(vertex, 0, 0.0045f) + LidDown(vertex, -0.08f);
        case 27: return LidDown(vertex, 0.02f - kRestCover);
        default: return {};
    }
}

// Slot 6 lifts the inner end and slot 25 the outer one; half-way along the brow each gives
// 0.00325. Only slot 0 moves sideways, so only it needs mirroring.
Vec3 BrowExpression(int slot, const VertexTag& vertex) {
    const float inner = 1 - vertex.t, outer = vertex.t;
    switch (slot) {
        case 0: return Mirror({-0.002f * inner, -0.005f, 0}, vertex.side);
        case 6: return {0, 0.0065f * inner, 0};
        case 24: return {0, -0.002f * inner, 0};
        case 25: return {0, 0.0065f * outer, 0};
        case 27: return {0, 0.0015f, 0};
        default: return {};
    }
}

}  // namespace

// Copied from the table, so that a name's index is the one `HeadShapeOffset` takes. The table has
// to stay above this, since objects of one file are initialised in order.
const std::array<const char*, kHeadShapes> kHeadShapeNames = [] {
    std::array<const char*, kHeadShapes> names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = kShapeTable[i].name;
    return names;
}();

Pose EyeFrame(float side) {
    return {kSkull.OnFace(side * kEyeSpacing, 0, -0.002f), Euler(0, side * 20, 0)};
}

// The lid hangs from a fixed `top` row: `cover` slides its edge from `top` to `closed`, and `v`
// spreads the rows between. At rest the middle of the edge sits at 0.0205 − 0.14 × 0.0391 ≈
// 0.0150.
Vec3 UpperLidPoint(float u, float v, float cover) {
    if (cover < 0) cover = kRestCover;
    const float round = std::sqrt(std::max(0.f, 1 - 0.82f * u * u));
    const float top = 0.0205f * round, closed = -0.0178f * round - 0.0008f;
    const float edge = Lerp(top, closed, cover);
    // Each row keeps its depth as the lid comes down, so that it stays in front of the eye all the way.
    const float front = 0.0092f * std::sqrt(std::max(0.f, 1 - 0.9f * u * u)) + 0.0016f;
    // The root starts at 15% of the depth, and the rows reach all of it at `v` 0.3. In the middle
    // that is 0.0108, ahead of the eye's own 0.007.
    return {u * 0.0205f, Lerp(top, edge, v), Lerp(front * 0.15f, front, SmoothStep(0, 1, v / 0.3f))};
}

// Lies farther back than the upper lid, 0.0062 against 0.0108 in the middle, so the closing lid
// passes in front of it.
Vec3 LowerLidPoint(float u) {
    return {u * 0.019f, -0.0182f * std::sqrt(std::max(0.f, 1 - 0.8f * u * u)) + 0.0004f,
            0.0062f * std::sqrt(std::max(0.f, 1 - 0.9f * u * u))};
}

// A beard vertex gets the offset of the skin at its `rest`, so the beard keeps to the face in each
// expression.
Vec3 ExpressionOffset(int slot, const VertexTag& vertex) {
    switch (vertex.part) {
        case Part::Skin:
        case Part::Ear:
        case Part::Beard: return SkinExpression(slot, vertex.rest);
        // Slot 24 lifts the whole nose evenly, where the skin's bump would move only a patch of
        // it.
        case Part::Nose: return slot == 24 ? Vec3(0, 0.0025f, -0.001f) : SkinExpression(slot, vertex.rest);
        case Part::Brow: return BrowExpression(slot, vertex);
        default: break;
    }
    if (IsOfMouth(vertex.part)) return MouthExpression(slot, vertex);
    if (IsOfEye(vertex.part)) return EyeExpression(slot, vertex);
    return {};
}

// `index` has to lie within 0 to `kHeadShapes` − 1. Parts outside the eye take the lumps at their
// own rest point.
Vec3 HeadShapeOffset(int index, const VertexTag& vertex) {
    const HeadShape& shape = kShapeTable[index];
    if (!IsOfEye(vertex.part)) return LumpsAt(shape, vertex.rest);
    // The eye keeps its roundness: it moves as a whole with the skin about its middle.
    const Pose eye = EyeFrame(vertex.side);
    Vec3 local = InEye(vertex);
    // A cover of 0.1 brings the middle of the edge from about 0.0150 down to 0.0111.
    if (shape.eye.cover != 0 && (vertex.part == Part::UpperLid || vertex.part == Part::Lash))
        local += UpperLidPoint(vertex.t, vertex.v, kRestCover + shape.eye.cover) - UpperLidPoint(vertex.t, vertex.v);
    // Scaling runs along the eye's own axes and so comes before the tilt; after it, an uneven
    // scale such as 1.05 by 0.85 would shear the eye.
    local *= shape.eye.scale;
    // The sign follows the side, so both outer corners rise together: a tilt of 10 lifts a point
    // 0.02 out by 0.02 × sin 10° ≈ 0.0035.
    const float tilt = vertex.side * shape.eye.tilt * kDegToRad;
    local = {local.x * std::cos(tilt) - local.y * std::sin(tilt), local.x * std::sin(tilt) + local.y * std::cos(tilt),
             local.z};
    if (vertex.part == Part::UpperLid || vertex.part == Part::LowerLid) local.z += shape.eye.puff;
    const Vec3 moved = eye.position + eye.rotation * local;
    // The lumps are taken at the eye's middle, so each vertex of an eye gets the same push. When a
    // row has no eye change, `moved` equals the rest point and only this push is left.
    return moved - vertex.rest + Mirror(shape.eye.move, vertex.side) + LumpsAt(shape, eye.position);
}

}  // namespace atrium::avatar

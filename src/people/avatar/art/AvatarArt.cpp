/*
 * Makes hair, hats and glasses as meshes in code, registers them with their pictures, and fits
 * them to a user's head. RegisterAvatarArt only stores the makers; a mesh is made when a template
 * is first built, then kept in the app's AccessoryMeshes slot and shared by later copies.
 * FitToHead works on such a built accessory and swaps the shared mesh for a copy whose vertices
 * follow the head shapes of the look. Pictures call the makers directly, past the shared table,
 * and may do so on workers, so a maker should depend on nothing but its arguments. Pieces are made
 * in the skull's space, which the template then places in the head.
 */
#include "people/avatar/art/AvatarArt.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <unordered_map>

#include "foundation/model/user/AvatarLook.h"
#include "people/avatar/art/AvatarMaterials.h"
#include "people/avatar/art/AvatarTextures.h"
#include "people/avatar/art/HeadShapes.h"
#include "people/avatar/art/Thumbnails.h"
#include "people/avatar/body/AvatarBodyParts.h"
#include "people/avatar/lod/BlendShapeBake.h"
#include "platform/base/Slot.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar {

using graphics::Mesh;
using scene::Node;

namespace {

// Accessories have levels 0 and 1, and the makers treat any level but 0 as the coarse one.
constexpr int kAccessoryLevels = 2;

// Latitude counts from the crown, not from the equator: 0 is straight up, 90 level and 180
// straight down. Longitude 0 is the face's side, +z, and 90 is +x, so Direction(90, 90) gives (1,
// 0, 0).
Vec3 Direction(float longitude, float latitude) {
    const float around = longitude * kDegToRad, down = latitude * kDegToRad;
    return {std::sin(down) * std::sin(around), std::cos(down), std::sin(down) * std::cos(around)};
}

/// From 0 to 1 as the longitude goes from `from` to `to` on either side.
float Sweep(float longitude, float from, float to) {
    // For example Sweep(-55, 35, 75) is halfway, 0.5, and the same as for 55. Callers add such
    // terms to a base angle, and the smooth ends keep corners out of a hairline.
    return SmoothStep(0, 1, InverseLerp(from, to, std::abs(longitude)));
}

/// Adds a piece in a colour; the alpha marks what takes the key colour on hats and glasses.
void Add(Mesh& mesh, const Mesh& part, Color color, const Mat4& transform = Mat4(1)) {
    // Remembers where the new piece starts, so that the loop below colours it alone, even where
    // the part brought colours of its own. The resizes keep colours and UVs as long as the
    // positions for parts that lack them.
    const size_t first = mesh.positions.size();
    mesh.Append(part, transform);
    mesh.colors.resize(mesh.positions.size(), color);
    mesh.uv.resize(mesh.positions.size());
    for (size_t i = first; i < mesh.positions.size(); ++i) mesh.colors[i] = color;
}

/// A cap over the skull from its top down to the latitude that `edge` gives for each longitude; `thickness` lifts it
/// off the skin, most at the top. The first UV set runs round (x) and down (y), for strands.
Mesh Shell(int columns, int rows, float thickness, const std::function<float(float)>& edge) {
    // The grid has one column more than it has faces around: the first and last lie on the same
    // seam at the back, with u at 0 and 1, so strands do not run backwards across it. A cap of 48
    // by 16 has 49 * 17 = 833 vertices.
    Mesh mesh;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            const float longitude = 360.f * float(column) / float(columns) - 180, v = float(row) / float(rows);
            // The sine packs the rows towards the edge, where the outline needs them. With an edge
            // at 60 degrees, the middle row is already at about 42.
            const float latitude = Lerp(0, edge(longitude), std::sin(v * kPi / 2));
            // The lift factor is 1 at the crown, still about 0.99 halfway down, and falls to 0 at
            // the last row, so the rim closes onto the skin instead of floating. v never passes 1,
            // which keeps the root real.
            const Vec3 at =
                kSkull.At(Direction(longitude, latitude)) * (1.0f + thickness * std::sqrt(1 - std::pow(v, 6.f)));
            mesh.AddVertex(at, kUp, {float(column) / float(columns), v});
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int here = row * (columns + 1) + column;
            // The corners go down, across and up again. The normals below are computed from this
            // winding and replace the placeholder kUp, so turning the order round would turn the
            // cap inside out.
            mesh.AddQuad(here, here + columns + 1, here + columns + 2, here + 1);
        }
    }
    mesh.RecalculateNormals();
    return mesh;
}

// Hair cuts, from a few base shapes: a cap with its hairline, volumes, strands and curls.

struct Haircut {
    // Part of the resource path and of the level nodes' names. HairMesh also tests it for
    // "Haircut_SidePart" and "Haircut_Short", so renaming those two changes their shape without an
    // error.
    const char* name;
    float fringe;     // how far the hair comes down the forehead, in degrees of latitude
    float sides;      // how far down over the ears (0 above, 1 covering)
    float thickness;  // lift of the cap at the top
    float length;     // of hair hanging down the back, in metres
    // One feature on top of the cap. Wavy adds no piece; it only bends the hairline.
    enum Extra {
        None,
        Bun,
        TopKnot,
        Ponytail,
        Pigtails,
        Curls,
        Afro,
        Spikes,
        Mohawk,
        Quiff,
        Braids,
        Wavy,
        Slick
    } extra;
};

// One row makes one haircut, with its template, its picture and its entry in HaircutNames, in this
// order. Even the bald one is a thin cap, lifted by 0.01 and ending 20 degrees from the crown over
// the forehead.
constexpr Haircut kHaircuts[] = {
    {"Haircut_Afro", 58, 0.3f, 0.15f, 0, Haircut::Afro},
    {"Haircut_Bald", 20, 0, 0.01f, 0, Haircut::None},
    {"Haircut_Bob", 62, 1, 0.2f, 0.05f, Haircut::None},
    {"Haircut_Braids", 58, 0.6f, 0.12f, 0, Haircut::Braids},
    {"Haircut_Bun", 58, 0.4f, 0.13f, 0, Haircut::Bun},
    {"Haircut_Buzz", 52, 0, 0.04f, 0, Haircut::None},
    {"Haircut_Curls", 58, 0.3f, 0.13f, 0, Haircut::Curls},
    {"Haircut_Fringe", 74, 0.4f, 0.15f, 0, Haircut::None},
    {"Haircut_Long", 60, 1, 0.2f, 0.2f, Haircut::None},
    {"Haircut_Mohawk", 30, 0, 0.02f, 0, Haircut::Mohawk},
    {"Haircut_Mullet", 56, 0.2f, 0.12f, 0.12f, Haircut::None},
    {"Haircut_Pigtails", 60, 0.5f, 0.14f, 0, Haircut::Pigtails},
    {"Haircut_Pixie", 66, 0.2f, 0.12f, 0, Haircut::None},
    {"Haircut_Ponytail", 56, 0.4f, 0.12f, 0, Haircut::Ponytail},
    {"Haircut_Quiff", 54, 0.1f, 0.12f, 0, Haircut::Quiff},
    {"Haircut_Short", 56, 0.1f, 0.13f, 0, Haircut::None},
    {"Haircut_Shoulder", 62, 1, 0.18f, 0.12f, Haircut::None},
    {"Haircut_SidePart", 60, 0.2f, 0.12f, 0, Haircut::None},
    {"Haircut_Slick", 48, 0.1f, 0.08f, 0, Haircut::Slick},
    {"Haircut_Spiky", 54, 0.1f, 0.1f, 0, Haircut::Spikes},
    {"Haircut_TopKnot", 52, 0.1f, 0.08f, 0, Haircut::TopKnot},
    {"Haircut_Undercut", 50, 0, 0.1f, 0, Haircut::None},
    {"Haircut_Wavy", 62, 0.8f, 0.17f, 0.08f, Haircut::Wavy},
};

// Starts with the cap, then adds the hanging volume if the cut has a length, then its extra. Level
// 1 cuts the cap to 26 by 8 faces and thins out the curls; the other pieces stay the same.
std::shared_ptr<Mesh> HairMesh(const Haircut& cut, int level) {
    const float detail = level == 0 ? 1 : 0.55f;
    auto mesh = std::make_shared<Mesh>();
    // The latitude at which the cap ends, for a longitude between -180 and 180. Haircut_Short,
    // with a fringe of 56 and sides of 0.1, ends at 56 over the nose, at 56 + 8 + 27 = 91 over the
    // ears, and at 131 at the back, where another 40 is added.
    const auto hairline = [&](float longitude) {
        // Six whole waves go round the head, so the line meets itself at the seam. The ripple of
        // 2.5 in the fringe would not, but it has faded out by longitude 70.
        const float wave = cut.extra == Haircut::Wavy ? 4 * std::sin(longitude * 6 * kDegToRad) : 0;
        // Lifts the hairline by 8 degrees except near longitude -30, where the parting lies; the
        // lift is back in full 30 degrees to either side.
        const float part = std::string_view(cut.name) == "Haircut_SidePart" ? 8 * Sweep(longitude + 30, 0, 30) : 0;
        const float fringe =
            cut.fringe + 6 * std::sin(longitude * 2.5f * kDegToRad) * (1 - Sweep(longitude, 40, 70)) + wave - part;
        // The comparison is strict: Haircut_Bob, at exactly 0.05, gets 40 more degrees at the back
        // and not 100.
        return fringe + 80 * cut.sides * Sweep(longitude, 35, 75) + 30 * (1 - cut.sides) * Sweep(longitude, 40, 80) +
               (40 + 60 * (cut.length > 0.05f)) * Sweep(longitude, 100, 150);
    };
    const Color main{1, 0, 0, 1}, deep{0.45f, 0, 0, 1}, detailColor{1, 1, 0, 1};
    Add(*mesh, Shell(int(48 * detail), int(16 * detail), cut.thickness, hairline), main);
    // Scales a sphere of radius 1, so the radii are the real half-sizes of the blob. The default
    // colour repeats `main` because a default argument cannot use a local variable.
    const auto blob = [&](Vec3 centre, Vec3 radii, Color color = Color{1, 0, 0, 1}) {
        Add(*mesh, *graphics::shapes::Sphere(1), color, Compose(centre, {}, radii));
    };
    // A longer cut both lowers the centre and stretches the blob, which keeps its top near the
    // neck. At a length of 0.2 the centre is at -0.1 with a half-height of 0.15, so it spans 0.05
    // down to -0.25.
    if (cut.length > 0)
        blob({0, -0.02f - cut.length * 0.4f, -0.05f}, {0.108f, 0.06f + cut.length * 0.45f, 0.07f}, deep);
    switch (cut.extra) {
        case Haircut::Bun: blob({0, 0.128f, -0.06f}, Vec3(0.05f)); break;
        case Haircut::TopKnot: blob({0, 0.15f, -0.01f}, Vec3(0.038f)); break;
        case Haircut::Ponytail:
            blob({0, 0.04f, -0.115f}, Vec3(0.03f));
            Add(*mesh, *graphics::shapes::Tube({{0, 0.04f, -0.12f}, {0, -0.04f, -0.15f}, {0, -0.14f, -0.14f}}, 0.026f),
                deep);
            break;
        case Haircut::Pigtails:
            for (float side : {-1.f, 1.f})
                Add(*mesh,
                    *graphics::shapes::Tube(
                        {{side * 0.1f, 0.01f, -0.03f}, {side * 0.14f, -0.06f, -0.04f}, {side * 0.13f, -0.15f, -0.03f}},
                        0.024f),
                    main);
            break;
        case Haircut::Braids:
            for (float side : {-1.f, 1.f}) {
                // Six beads go down each side, from a radius of 0.02 to 0.015, in turns of main
                // and deep colour so that they read as a plait.
                for (int i = 0; i < 6; ++i)
                    blob({side * 0.095f, -0.02f - 0.03f * float(i), -0.035f + 0.004f * float(i)},
                         Vec3(0.02f - 0.001f * float(i)), i % 2 ? deep : main);
            }
            break;
        case Haircut::Curls:
        case Haircut::Afro: {
            // The coarse level has 60 curls instead of 110 for the Afro and 38 instead of 70 for
            // the other cut. These are tries, as the ones past the hairline are dropped.
            const int curls = cut.extra == Haircut::Afro ? int(110 * detail) : int(70 * detail);
            const float size = cut.extra == Haircut::Afro ? 0.046f : 0.034f,
                        out = cut.extra == Haircut::Afro ? 1.22f : 1.13f;
            for (int i = 0; i < curls; ++i) {
                // Turning by the golden angle and taking the root of the index spreads the curls
                // evenly, without rows. DeltaAngle brings the sum back to -180 to 180, which the
                // hairline needs. On the coarse Afro, i = 15 gives latitude 60 and longitude about
                // -97, where the hairline is at 103, so the curl stays.
                const float longitude = DeltaAngle(0, float(i) * 137.508f),
                            latitude = 120 * std::sqrt(float(i) / float(curls));
                if (latitude < hairline(longitude) - 4)
                    blob(kSkull.At(Direction(longitude, latitude)) * out, Vec3(size), i % 3 ? main : detailColor);
            }
            break;
        }
        case Haircut::Spikes:
            for (int i = 0; i < 14; ++i) {
                // The curls' spiral again, over a smaller cap: the last spike is at about 53
                // degrees, inside the cut's fringe of 54.
                const float longitude = DeltaAngle(0, float(i) * 137.508f), latitude = 55 * std::sqrt(float(i) / 14.f);
                const Vec3 at = kSkull.At(Direction(longitude, latitude)) * 1.08f;
                Add(*mesh, *graphics::shapes::Cone(0.022f, 0.05f), main,
                    Compose(at, FromToRotation(kUp, Normalized(at)), Vec3(1)));
            }
            break;
        case Haircut::Mohawk:
            for (int i = 0; i < 9; ++i) {
                // Runs over the middle of the head in steps of 25 degrees, from 50 in front of the
                // crown to 150 behind it. A negative latitude at longitude 180 lands on the front.
                // The product with (0, 1, 1) drops the small x that rounding leaves, so the crest
                // stays on the centre line.
                const Vec3 at = kSkull.At(Direction(180, -50 + 25 * float(i)) * Vec3(0, 1, 1)) * 1.05f;
                // The first two cones are in front of the crown, so they take the same point
                // written as longitude 0 with a positive latitude.
                const Vec3 up = Normalized(kSkull.At(Direction(i < 2 ? 0.f : 180.f, std::abs(-50 + 25 * float(i)))));
                Add(*mesh, *graphics::shapes::Cone(0.018f, 0.06f), main,
                    Compose(at, FromToRotation(kUp, up), {0.6f, 1, 1}));
            }
            break;
        case Haircut::Quiff: blob({0.01f, 0.102f, 0.055f}, {0.068f, 0.036f, 0.055f}); break;
        case Haircut::Slick: blob({0, 0.09f, -0.02f}, {0.1f, 0.05f, 0.1f}, detailColor); break;
        default:
            // This cut has no extra of its own and is found by name; it gets a small volume over
            // the forehead.
            if (std::string_view(cut.name) == "Haircut_Short") blob({0.012f, 0.1f, 0.05f}, {0.066f, 0.034f, 0.052f});
            break;
    }
    return mesh;
}

// Hats, from a dome, brims, crowns, cones and bands. The alpha of a piece marks what takes the key colour.

constexpr const char* kHatNames[] = {"hat_Beanie", "hat_Beret",  "hat_Bowler", "hat_Bucket", "hat_Cap",
                                     "hat_Chef",   "hat_Cowboy", "hat_Crown",  "hat_Fedora", "hat_Headband",
                                     "hat_Helmet", "hat_Party",  "hat_Straw",  "hat_TopHat", "hat_Trapper",
                                     "hat_Turban", "hat_Visor"};
/// Hats that sit on the hair rather than hide it.
constexpr const char* kAddableHats[] = {"hat_Crown", "hat_Headband", "hat_Party", "hat_Visor"};

// The name chooses the branch, and a name that no branch knows gives an empty mesh. A new hat
// therefore needs both an entry in kHatNames and a branch here.
std::shared_ptr<Mesh> HatMesh(std::string_view name, int level) {
    auto mesh = std::make_shared<Mesh>();
    const Color key{1, 1, 1, 1}, trim{0.85f, 0.85f, 0.85f, 0}, dark{0.25f, 0.25f, 0.27f, 0};
    const int segments = level == 0 ? 40 : 20;
    // The edge is that of the front; it comes down 8 degrees further at the back. The cap's 62
    // ends at 70 behind the head.
    const auto dome = [&](float lift, float edge) {
        Add(*mesh,
            Shell(segments, level == 0 ? 12 : 7, lift,
                  [=](float longitude) { return edge + 8 * Sweep(longitude, 60, 180); }),
            key);
    };
    // A profile is a list of radius and height, turned around the vertical axis; the tilt and the
    // place come after.
    const auto lathe = [&](std::vector<Vec2> profile, Color color, Vec3 at = {0, 0, 0}, Quat tilt = {}) {
        Add(*mesh, *graphics::shapes::Lathe(profile, segments), color, Compose(at, tilt, Vec3(1)));
    };
    const auto band = [&](float height, float radius, float tube, Color color) {
        Add(*mesh, *graphics::shapes::Torus(radius, tube), color,
            Compose({0, height, -0.005f}, Euler(8, 0, 0), {1, 1, 1.04f}));
    };
    if (name == "hat_Beanie") {
        dome(0.17f, 64);
        band(0.045f, 0.108f, 0.016f, trim);
        Add(*mesh, *graphics::shapes::Sphere(0.026f), trim, Compose({0, 0.15f, -0.02f}, {}, Vec3(1)));
    } else if (name == "hat_Beret") {
        lathe({{0.0f, 0.06f}, {0.11f, 0.07f}, {0.13f, 0.1f}, {0.1f, 0.13f}, {0, 0.135f}}, key, {0.01f, 0.02f, -0.01f},
              Euler(-10, 0, 12));
    } else if (name == "hat_Bowler" || name == "hat_TopHat" || name == "hat_Fedora" || name == "hat_Cowboy" ||
               name == "hat_Straw" || name == "hat_Bucket" || name == "hat_Chef") {
        // These hats share one profile and differ in its numbers. The top hat goes from the brim
        // at 0.15 in to 0.104, up to 0.102 at height 0.19, and to 0.095 at 0.25 before it closes
        // at 0.255. The chef's hat has no brim, and its top of 0.13 is wider than its foot, so it
        // flares.
        const float height = name == "hat_TopHat"   ? 0.2f
                             : name == "hat_Chef"   ? 0.17f
                             : name == "hat_Bowler" ? 0.1f
                                                    : 0.11f;
        const float brim = name == "hat_Cowboy"   ? 0.2f
                           : name == "hat_Straw"  ? 0.21f
                           : name == "hat_Bucket" ? 0.15f
                           : name == "hat_Chef"   ? 0.0f
                           : name == "hat_TopHat" ? 0.15f
                                                  : 0.16f;
        const float top = name == "hat_Chef" ? 0.13f : name == "hat_Bucket" ? 0.085f : 0.095f;
        // The chef's and the straw hat keep their own white; on the straw hat the band takes the
        // key colour instead.
        const Color body = name == "hat_Chef" || name == "hat_Straw" ? Color{1, 1, 1, 0} : key;
        std::vector<Vec2> profile = {{0.001f, 0.03f}};
        if (brim > 0) profile.insert(profile.end(), {{brim, 0.035f}, {brim, 0.045f}});
        profile.insert(profile.end(),
                       {{0.104f, 0.05f}, {0.102f, 0.05f + height * 0.7f}, {top, 0.05f + height}, {0, 0.055f + height}});
        lathe(profile, body, {0, 0.02f, -0.01f}, Euler(-6, 0, 0));
        if (name != "hat_Chef") band(0.085f, 0.105f, 0.009f, name == "hat_Straw" ? key : dark);
    } else if (name == "hat_Cap" || name == "hat_Visor") {
        // Both have the same peak, a flat disc pushed forward. The visor has a band in place of
        // the dome, which leaves the hair on top in view.
        if (name == "hat_Cap")
            dome(0.12f, 62);
        else
            band(0.05f, 0.105f, 0.01f, key);
        Add(*mesh, *graphics::shapes::Cylinder(0.1f, 0.008f), key,
            Compose({0, 0.04f, 0.11f}, Euler(-8, 0, 0), {0.9f, 1, 0.65f}));
    } else if (name == "hat_Crown") {
        // Eight points, 45 degrees apart, stand on the ring made below. Its profile goes up the
        // outside and down the inside, which gives the wall a thickness.
        for (int i = 0; i < 8; ++i) {
            const float around = float(i) * 45 * kDegToRad;
            Add(*mesh, *graphics::shapes::Cone(0.018f, 0.05f), key,
                Compose({0.08f * std::sin(around), 0.125f, 0.08f * std::cos(around)}, {}, Vec3(1)));
        }
        lathe({{0.085f, 0.095f}, {0.088f, 0.13f}, {0.082f, 0.13f}, {0.079f, 0.095f}}, key);
        Add(*mesh, *graphics::shapes::Sphere(0.012f), Color{0.85f, 0.2f, 0.3f, 0},
            Compose({0, 0.115f, 0.087f}, {}, Vec3(1)));
    } else if (name == "hat_Headband") {
        band(0.06f, 0.106f, 0.012f, key);
    } else if (name == "hat_Helmet") {
        dome(0.22f, 92);
        band(0.0f, 0.118f, 0.012f, dark);
    } else if (name == "hat_Party") {
        Add(*mesh, *graphics::shapes::Cone(0.06f, 0.17f), key,
            Compose({0.01f, 0.17f, -0.01f}, Euler(0, 0, -8), Vec3(1)));
        Add(*mesh, *graphics::shapes::Sphere(0.018f), trim, Compose({-0.003f, 0.26f, -0.01f}, {}, Vec3(1)));
    } else if (name == "hat_Trapper") {
        dome(0.18f, 96);
        band(0.04f, 0.11f, 0.02f, trim);
    } else if (name == "hat_Turban") {
        // Four rolls climb from 0.03 to 0.12 while their radius shrinks from 0.105 to 0.069; the
        // small dome closes the gap on top.
        for (int i = 0; i < 4; ++i) band(0.03f + 0.03f * float(i), 0.105f - 0.012f * float(i), 0.024f, key);
        dome(0.16f, 40);
    }
    return mesh;
}

// Glasses, from one lens outline: how round, how wide, how it slants.

struct ShadeStyle {
    // As with the hair, the name makes the resource path and the level nodes' names.
    const char* name;
    // Width and height are half-sizes of a lens. A roundness of 2 is a plain ellipse and higher
    // values come closer to a rectangle. A positive slant lifts the outer upper corner and a
    // negative one lowers it.
    float width, height, roundness, slant;
    bool tinted, halfRim, rimless, mono;
};

constexpr ShadeStyle kShades[] = {
    {"Shades_Cateye", 0.03f, 0.022f, 3, 0.25f, false, false, false, false},
    {"Shades_HalfRim", 0.029f, 0.019f, 4, 0, false, true, false, false},
    {"Shades_Mono", 0.018f, 0.018f, 2, 0, false, false, false, true},
    {"Shades_Oval", 0.028f, 0.02f, 2, 0, false, false, false, false},
    {"Shades_Pilot", 0.03f, 0.026f, 2.5f, -0.2f, true, false, false, false},
    {"Shades_Reading", 0.024f, 0.014f, 4, 0, false, true, false, false},
    {"Shades_Rimless", 0.028f, 0.02f, 3, 0, false, false, true, false},
    {"Shades_Round", 0.026f, 0.026f, 2, 0, false, false, false, false},
    {"Shades_Sport", 0.038f, 0.018f, 3, 0.1f, true, false, false, false},
    {"Shades_Square", 0.029f, 0.022f, 6, 0, false, false, false, false},
    {"Shades_Wide", 0.034f, 0.021f, 5, 0, true, false, false, false},
};

std::shared_ptr<Mesh> ShadeMesh(const ShadeStyle& style, int level) {
    auto mesh = std::make_shared<Mesh>();
    const Color frame{1, 1, 1, 1}, glass{0.12f, 0.14f, 0.18f, 0};
    constexpr float kWire = 0.0024f;
    const float front = kSkull.radii.z + 0.01f;
    const int points = level == 0 ? 32 : 14;
    for (float side : style.mono ? std::initializer_list<float>{1} : std::initializer_list<float>{-1, 1}) {
        // kEyeSpacing counts from the middle of the face to one eye, so the two lenses are twice
        // that apart.
        const Vec3 middle{side * kEyeSpacing, 0.001f, front};
        std::vector<Vec3> rim;
        for (int i = 0; i <= points; ++i) {
            // The last step comes round to the first point again, so that a full rim closes.
            const float angle = 2 * kPi * float(i) / float(points);
            const float c = std::cos(angle), s = std::sin(angle);
            // The exponent that turns a circle into the rounded box. For a roundness of 6 it is
            // 1/3: at 45 degrees, 0.707 becomes 0.891, and a lens 0.029 wide reaches 0.0258
            // instead of 0.0205. The power is taken of the absolute value and the sign put back,
            // since a negative base would give NaN.
            const float power = 2 / style.roundness;
            Vec2 at{std::copysign(std::pow(std::abs(c), power), c) * style.width,
                    std::copysign(std::pow(std::abs(s), power), s) * style.height};
            // Multiplying by the side mirrors the slant between the two lenses. Only the upper
            // half moves.
            at.y += style.slant * at.x * side * (at.y > 0);
            if (style.halfRim && at.y < -0.004f) continue;
            rim.push_back(middle + Vec3(at.x, at.y, 0));
        }
        if (!style.rimless) Add(*mesh, *graphics::shapes::Tube(rim, kWire, 6), frame);
        if (style.tinted) {
            Mesh lens;
            const uint32_t centre = lens.AddVertex(middle, -kForward);
            for (int i = 0; i < points; ++i) {
                const float angle = 2 * kPi * float(i) / float(points);
                const float power = 2 / style.roundness, c = std::cos(angle), s = std::sin(angle);
                lens.AddVertex(middle + Vec3(std::copysign(std::pow(std::abs(c), power), c) * style.width,
                                             std::copysign(std::pow(std::abs(s), power), s) * style.height, 0),
                               -kForward);
            }
            // Vertex 0 is the centre and the outline starts at 1. The remainder leads the last
            // triangle back to the start: with 32 points it is 0, 1, 32.
            for (int i = 0; i < points; ++i) lens.AddTriangle(centre, uint32_t(1 + (i + 1) % points), uint32_t(1 + i));
            Add(*mesh, lens, glass);
        }
        // A monocle ends here, without an arm, and gets no bridge below either.
        if (style.mono) continue;
        const std::vector<Vec3> arm = {{side * (kEyeSpacing + style.width), 0.004f, front},
                                       {side * kSkull.radii.x * 0.96f, 0.008f, 0.06f},
                                       {side * kSkull.radii.x * 1.03f, 0.01f, 0}};
        Add(*mesh, *graphics::shapes::Tube(arm, kWire, 6), frame);
    }
    if (!style.mono) {
        // The inner edge of a lens, measured from the middle of the face; the bridge spans from
        // one to the other and bows slightly forward.
        const float inner = kEyeSpacing - style.width;
        Add(*mesh,
            *graphics::shapes::Tube({{-inner, 0.006f, front}, {0, 0.009f, front + 0.002f}, {inner, 0.006f, front}},
                                    kWire, 6),
            frame);
    }
    return mesh;
}

/// Made once for each app and shared by the avatars that wear them: the accessories' levels, and what the head
/// shapes of the last few looks made of them. A room builds an avatar again each time its look changes, and most
/// changes leave the head as it was.
struct AccessoryMeshes {
    /// How far each head shape moves each vertex of a mesh at a weight of 100, where it moves it at all: the shapes
    /// that move vertex `i` are `moves[first[i]]` up to `moves[first[i + 1]]`. Most shapes reach only part of the
    /// head, and a piece covers only part of it.
    struct Reach {
        // Has one entry more than the mesh has vertices, so the end of the last range can be read
        // like the others. If three vertices are moved by 2, 0 and 1 shapes, it holds 0, 2, 2, 3.
        std::vector<uint32_t> first;
        std::vector<std::pair<int, Vec3>> moves;
    };
    struct Fit {
        // Weak, so that a remembered fit does not keep its source alive.
        std::weak_ptr<const Mesh> source;
        // By rising shape index and without zeros, so two looks with the same head give equal
        // lists.
        std::vector<std::pair<int, float>> weights;
        std::shared_ptr<Mesh> fitted;
    };

    // Each level of a piece takes a place of its own, so this is room for eight pieces fitted to a
    // head.
    static constexpr size_t kKeptFits = 16;
    /// Names that come in looks are few, but a look may be anyone's: past this many, the table starts again.
    static constexpr size_t kKeptNames = 1024;

    // Keyed by the template's path and level, as in "Hats/hat_Cap#0". The table owns the meshes,
    // so they outlive the avatars that wear them.
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> levels;
    /// The head shape that a look's shape of that name weighs, or -1 for an expression or none.
    std::unordered_map<std::string, int> shapeOfName;
    // Ordered by owner, which stays the same when the mesh dies; an order by address could not
    // tell a dead mesh from a new one in its place.
    std::map<std::weak_ptr<const Mesh>, Reach, std::owner_less<>> reaches;
    /// The newest first.
    std::deque<Fit> fits;
};

// Asks for each vertex how every head shape moves the skin beneath it. This is the slow part of a
// fit, and it does not depend on the weights, so it is done once for a mesh.
AccessoryMeshes::Reach ReachOf(const Mesh& mesh) {
    AccessoryMeshes::Reach reach;
    reach.first.reserve(mesh.positions.size() + 1);
    for (const Vec3& at : mesh.positions) {
        reach.first.push_back(uint32_t(reach.moves.size()));
        // The skin straight below, in the skull's space in which the pieces are made.
        if (Length(at) < 1e-4f) continue;
        // The piece takes over the skin's offset as it is, whatever its height above the skin, so
        // hair and glasses move with the head. A vertex at the very centre has no direction to
        // project along and is left with an empty range.
        const VertexTag skin{.part = Part::Skin, .side = at.x < 0 ? -1.f : 1.f, .rest = kSkull.At(Normalized(at))};
        for (int index = 0; index < kHeadShapes; ++index) {
            if (const Vec3 offset = HeadShapeOffset(index, skin); offset != Vec3(0))
                reach.moves.emplace_back(index, offset);
        }
    }
    reach.first.push_back(uint32_t(reach.moves.size()));
    return reach;
}

// The reference holds while the mesh lives: a later miss clears out entries of dead meshes only,
// and the map does not move the rest.
const AccessoryMeshes::Reach& ReachOf(const std::shared_ptr<const Mesh>& mesh) {
    auto& reaches = Slot<AccessoryMeshes>().reaches;
    auto found = reaches.find(mesh);
    if (found != reaches.end()) return found->second;
    std::erase_if(reaches, [](const auto& entry) { return entry.first.expired(); });
    return reaches.emplace(mesh, ReachOf(*mesh)).first->second;
}

/// A template of an accessory: its "head_JNT" at the root, and a renderer for each level beside it.
void RegisterAccessory(std::string path, std::string name, std::function<std::shared_ptr<Mesh>(int)> make,
                       std::function<std::shared_ptr<graphics::Material>()> material, bool addable = false) {
    // Runs again for each accessory that is built, long after registration, and so holds copies of
    // its arguments.
    scene::RegisterTemplate(path, [path, name, make, material, addable](Node& root) {
        root.AddChild("head_JNT");
        if (addable) root.AddChild("Addable");
        for (int level = 0; level < kAccessoryLevels; ++level) {
            Node& node = root.AddChild(fmt::format("{}_LOD{}", name, level), kSkullInHead);
            auto& renderer = node.Add<graphics::MeshRenderer>();
            // A reference into the table: the first build fills it and later ones share the mesh.
            // The mesh on the renderer must therefore not be changed in place.
            std::shared_ptr<Mesh>& shared = Slot<AccessoryMeshes>().levels[fmt::format("{}#{}", path, level)];
            if (!shared) shared = make(level);
            renderer.mesh = shared;
            renderer.SetMaterial(material());
            renderer.receivesShadows = false;
        }
    });
}

/// The editor's picture of a piece, under the same path as its template.
void RegisterThumbnail(std::string path, std::function<std::shared_ptr<Mesh>(int)> make, ThumbnailKind kind,
                       Color tint) {
    // Drawing one takes tens of milliseconds: a list that shows many draws them on workers.
    scene::RegisterResourceOnWorker<graphics::Texture, graphics::Image>(
        std::move(path), [make, kind, tint] { return DrawThumbnail(*make(0), kind, tint); },
        [](graphics::Image image) {
            auto texture = std::make_shared<graphics::Texture>(std::move(image));
            texture->wrap = graphics::Wrap::Clamp;
            return texture;
        });
}

void RegisterGenerators() {
    for (int level = 0; level < kFaceLevels; ++level) {
        scene::RegisterResource<Mesh>(fmt::format("Avatar_ShapeBuilder_LOD{}", level), [level] {
            // A copy, because the new name must not show on the mesh that FaceMesh gives to the
            // avatars' faces.
            auto mesh = std::make_shared<Mesh>(*FaceMesh(level));
            mesh->name = fmt::format("Generator Avatar_LOD{}", level);
            return mesh;
        });
    }
    for (int level = 0; level < kBeardLevels; ++level) {
        scene::RegisterResource<Mesh>(fmt::format("Beard/Beard_ShapeBuilder_LOD{}", level), [level] {
            auto mesh = std::make_shared<Mesh>(*BeardMesh(level));
            mesh->name = fmt::format("Generator Beard_LOD{}", level);
            return mesh;
        });
    }
    scene::RegisterTemplate("Beard/Beard", [](Node& root) {
        root.AddChild("head_JNT");
        std::vector<Ref<AvatarBodyComponent>> levels;
        // The beard has a few of the expressions; this says which one each of its slots follows.
        std::vector<int> order(kBeardExpressionSlots.begin(), kBeardExpressionSlots.end());
        for (int level = 0; level < kBeardLevels; ++level) {
            Node& node = root.AddChild(fmt::format("Beard_LOD{}", level));
            auto& renderer = node.Add<graphics::SkinnedMeshRenderer>();
            renderer.mesh = BeardMesh(level);
            renderer.SetMaterial(BeardMaterial());
            renderer.receivesShadows = false;
            levels.push_back(node.Add<AvatarBodyComponent>([&](AvatarBodyComponent& component) {
                component.jointDefinitions = {"head_JNT"};
                component.faceBlendShapeOrder = order;
            }));
        }
        root.Add<AvatarBeard>([&](AvatarBeard& beard) { beard.bodyComponents = levels; });
    });
}

/// Each look shape takes the first of the face's shapes whose name holds its own; the expressions come first.
int HeadShapeOf(const std::string& name) {
    // The full names of the expressions, put together once. The search below asks whether a full
    // name contains the look's name, not the other way round, so a short name can match several
    // and the first one counts. An empty name would match an expression, which is why FitToHead
    // passes over it.
    static const std::vector<std::string> expressions = [] {
        std::vector<std::string> names;
        for (std::string_view slot : std::span(kFaceSlotNames).first(kExpressions))
            names.push_back(std::string(kExpressionShapePrefix) + std::string(slot));
        return names;
    }();
    if (std::ranges::any_of(expressions, [&](const std::string& slot) { return slot.find(name) != std::string::npos; }))
        return -1;
    for (int index = 0; index < kHeadShapes; ++index) {
        if (std::string_view(kHeadShapeNames[size_t(index)]).find(name) != std::string_view::npos) return index;
    }
    return -1;
}

}  // namespace

// Expects an accessory fresh from its template. The offsets are added to the mesh that the
// renderer has, so a second call would add them on top of the first.
void FitToHead(Node& accessory, const std::vector<model::Shape>& shapes) {
    // A face shape that the look names again takes the last weight, as the face's bake does.
    AccessoryMeshes& meshes = Slot<AccessoryMeshes>();
    std::array<float, kHeadShapes> byShape{};
    for (const model::Shape& shape : shapes) {
        if (shape.n.empty()) continue;
        // Results of -1 are remembered too, so an expression's name costs a single search.
        // Clearing the table loses nothing but time.
        auto known = meshes.shapeOfName.find(shape.n);
        if (known == meshes.shapeOfName.end()) {
            if (meshes.shapeOfName.size() >= AccessoryMeshes::kKeptNames) meshes.shapeOfName.clear();
            known = meshes.shapeOfName.emplace(shape.n, HeadShapeOf(shape.n)).first;
        }
        // Looks give weights in percent while the offsets are those at 100, so a value of 50
        // counts as 0.5.
        if (known->second >= 0) byShape[size_t(known->second)] = shape.v / 100;
    }
    std::vector<std::pair<int, float>> weights;
    for (int index = 0; index < kHeadShapes; ++index) {
        if (byShape[size_t(index)] != 0) weights.emplace_back(index, byShape[size_t(index)]);
    }
    // A head without shapes keeps the shared meshes, with no copy made.
    if (weights.empty()) return;
    std::deque<AccessoryMeshes::Fit>& fits = meshes.fits;
    for (const Ref<graphics::MeshRenderer>& renderer :
         accessory.GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
        if (!renderer->mesh || renderer.As<graphics::SkinnedMeshRenderer>()) continue;
        const std::shared_ptr<const Mesh> source = renderer->mesh;
        const auto kept = std::ranges::find_if(fits, [&](const AccessoryMeshes::Fit& fit) {
            // Neither owner before the other means the same mesh, and this works without locking
            // the weak pointer. The weights have to be exactly equal.
            return !fit.source.owner_before(source) && !source.owner_before(fit.source) && fit.weights == weights;
        });
        if (kept != fits.end()) {
            // Has to come before the rotation, after which `kept` points at another fit. Rotating
            // moves the hit to the front and keeps the others in order: A, B, C with a hit on C
            // becomes C, A, B.
            renderer->mesh = kept->fitted;
            std::rotate(fits.begin(), kept, kept + 1);
            continue;
        }
        const AccessoryMeshes::Reach& reach = ReachOf(source);
        // The source is shared with other avatars, so the shapes go into a copy.
        auto fitted = std::make_shared<Mesh>(*source);
        for (size_t i = 0; i < fitted->positions.size(); ++i) {
            Vec3 offset;
            // Walks only the shapes that reach this vertex. With one at weight 0.5 that moves it
            // by 4 mm, the vertex moves by 2 mm.
            for (uint32_t move = reach.first[i]; move < reach.first[i + 1]; ++move) {
                const auto& [index, by] = reach.moves[move];
                if (const float weight = byShape[size_t(index)]; weight != 0) offset += weight * by;
            }
            fitted->positions[i] += offset;
        }
        fitted->MarkChanged();
        renderer->mesh = fitted;
        fits.push_front({source, weights, std::move(fitted)});
        // Drops the fit that went unused for longest. Its mesh lives on while a renderer still
        // holds it.
        if (fits.size() > AccessoryMeshes::kKeptFits) fits.pop_back();
    }
}

const std::vector<std::string>& HaircutNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Haircut& cut : kHaircuts) all.push_back(cut.name);
        return all;
    }();
    return names;
}

const std::vector<std::string>& HatNames() {
    static const std::vector<std::string> names(std::begin(kHatNames), std::end(kHatNames));
    return names;
}

const std::vector<std::string>& ShadeNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const ShadeStyle& style : kShades) all.push_back(style.name);
        return all;
    }();
    return names;
}

void RegisterAvatarArt() {
    RegisterAvatarShaders();
    RegisterAvatarTextures();
    RegisterGenerators();
    UseBlendShapeBake();
    constexpr Color kHairTint = Color::Rgb(0x6B4A33);
    for (const Haircut& cut : kHaircuts) {
        // The maker holds its own copy of the row, as it runs long after this loop.
        const auto make = [cut](int level) { return HairMesh(cut, level); };
        RegisterAccessory(fmt::format("Haircuts/{}", cut.name), cut.name, make, HairMaterial);
        RegisterThumbnail(fmt::format("Haircuts/{}", cut.name), make, ThumbnailKind::Hair, kHairTint);
    }
    for (const char* name : kHatNames) {
        // Searching for a string_view compares the text; searching for the bare pointer would
        // compare addresses.
        const bool addable = std::ranges::find(kAddableHats, std::string_view(name)) != std::end(kAddableHats);
        const auto make = [name](int level) { return HatMesh(name, level); };
        RegisterAccessory(fmt::format("Hats/{}", name), name, make, StylingMaterial, addable);
        RegisterThumbnail(fmt::format("Hats/{}", name), make, ThumbnailKind::Styling, graphics::theme::kTeal);
    }
    for (const ShadeStyle& style : kShades) {
        const auto make = [style](int level) { return ShadeMesh(style, level); };
        RegisterAccessory(fmt::format("Shades/{}", style.name), style.name, make, StylingMaterial);
        RegisterThumbnail(fmt::format("Shades/{}", style.name), make, ThumbnailKind::Styling,
                          graphics::theme::kCharcoal);
    }
}

}  // namespace atrium::avatar

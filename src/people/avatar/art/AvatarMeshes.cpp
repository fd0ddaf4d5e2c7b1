/*
 * Builds a look's head, eyes, torso and hands from simple solids, with the colour stored in each
 * vertex. The constructor first reads the colours and shape weights, then derives one Skull that
 * the face, hair, hat, beard, glasses and eyes are all placed on, so they follow a change of its
 * width or taper together. Parts are merged through Add, which keeps the colours in step with the
 * positions. On the head mesh AddFace has to come first, because it tints from the first vertex
 * on. The hands also get bone weights, which must be filled in right after the vertices they
 * belong to.
 */
#include "people/avatar/art/AvatarMeshes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/graphics/Shapes.h"

namespace atrium::avatar {

using graphics::Mesh;
namespace shapes = graphics::shapes;

namespace {

constexpr Color kDark = Color::Rgb(0x241C1C), kBlush = Color::Rgb(0xD9605A), kPlain = Color::Rgb(0xC9A184);
constexpr float kEyeSpacing = 0.039f;

// Gives kPlain both when the name is missing and when its text doesn't parse. The alpha is forced
// to 1, so a stored transparency has no effect.
Color ColorOf(const model::ShaderElements& group, std::string_view name) {
    const auto found = std::ranges::find(group.shaderColorElements, name, &model::ShaderColorElement::n);
    return found == group.shaderColorElements.end() ? kPlain : Color::Parse(found->c).value_or(kPlain).WithAlpha(1);
}

// Weights are stored on a scale of 100: 50 gives 0.5, 130 is held at 1, and a missing name counts
// as 0.
float WeightOf(const std::vector<model::Shape>& list, std::string_view name) {
    const auto found = std::ranges::find(list, name, &model::Shape::n);
    return found == list.end() ? 0 : Clamp01(found->v / 100);
}

void Add(Mesh& mesh, const Mesh& part, Color color, const Mat4& transform = Mat4(1)) {
    const size_t first = mesh.positions.size();
    mesh.Append(part, transform);
    // Resizing only fills entries that are new, so colours that came along with the part are first
    // cut off; otherwise they would win over `color`.
    mesh.colors.resize(first);
    mesh.colors.resize(mesh.positions.size(), color);
}

/// Latitude runs from 0 at the top to 180; longitude from 0 at the face.
Vec3 Direction(float longitude, float latitude) {
    // Longitude 0 at latitude 90 gives (0, 0, 1), so the face looks along +z, and longitude 90
    // gives +x.
    const float around = longitude * kDegToRad, down = latitude * kDegToRad;
    return {std::sin(down) * std::sin(around), std::cos(down), std::sin(down) * std::cos(around)};
}

/// A globe-like surface: `place` gets a longitude, and the way from its top (0) to its bottom (1).
Mesh Globe(int columns, int rows, const std::function<Vec3(float, float)>& place) {
    // Each row has `columns` vertices and no doubled seam: with 16 columns the longitudes run from
    // -180 to 157.5, and the modulo below joins the last column to the first. The up normals are
    // placeholders until the end.
    Mesh mesh;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column < columns; ++column)
            mesh.AddVertex(place(360.f * column / columns - 180, float(row) / rows), kUp);
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int here = row * columns + column, beside = row * columns + (column + 1) % columns;
            mesh.AddQuad(here, here + columns, beside + columns, beside);
        }
    }
    mesh.RecalculateNormals();
    return mesh;
}

void AddBlob(Mesh& mesh, Color color, Vec3 centre, Vec3 radii, Quat rotation = {}) {
    // One unit ball, built on first use, serves every blob; the radii become the scale of its
    // transform.
    static const Mesh kBall = [] {
        Mesh ball = Globe(16, 10, [](float longitude, float v) { return Direction(longitude, 180 * v); });
        // On a unit ball around the origin the position is itself the exact normal.
        ball.normals = ball.positions;
        return ball;
    }();
    Add(mesh, kBall, color, Compose(centre, rotation, radii));
}

/// An ellipsoid that narrows towards the chin.
struct Skull {
    Vec3 radii;
    float taper;

    // `height` is the y of a unit direction. The upper half keeps its full width; below, a taper
    // of 0.08 leaves 0.98 at -0.5 and 0.92 at -1. A negative taper widens the jaw instead.
    float Width(float height) const { return 1 - taper * std::pow(std::min(height, 0.f), 2.f); }
    Vec3 At(Vec3 direction) const { return direction * radii * Vec3(Width(direction.y), 1, 1); }
    // Solves the same surface as At for z, given x and y. Points beyond the outline would need the
    // root of a negative number, so they are held at z = 0 before the lift.
    Vec3 OnFace(float x, float y, float lift = 0) const {
        const float v = y / radii.y, u = x / (radii.x * Width(v));
        return {x, y, radii.z * std::sqrt(std::max(0.f, 1 - u * u - v * v)) + lift};
    }
    /// A layer from a pole to the latitude that `edge` gives for each longitude, where it tucks into the skin.
    Mesh Shell(float pole, float thickness, const std::function<float(float)>& edge) const {
        return Globe(48, 14, [&](float longitude, float v) {
            // `out` is 0 at the pole and 1 at the edge. For the lower pole it runs against v, so
            // that the latitude still grows from row to row and the faces keep the same winding.
            const float out = pole == 0 ? v : 1 - v;
            // The sine packs the rows closer together near the edge, where the thickness falls off
            // fastest.
            const float latitude = Lerp(pole, edge(longitude), std::sin(out * kPi / 2));
            // At the pole the layer stands at 0.99 + thickness, such as 1.12 for 0.13. At the edge
            // the root is 0, which leaves 0.99: just under the skin, so no gap shows.
            return At(Direction(longitude, latitude)) * (0.99f + thickness * std::sqrt(1 - std::pow(out, 6.f)));
        });
    }
};

/// From 0 to 1 as the longitude goes from `from` to `to` on either side.
float Sweep(float longitude, float from, float to) {
    return SmoothStep(0, 1, InverseLerp(from, to, std::abs(longitude)));
}

/// A line on the face, which sags in the middle.
void AddStroke(Mesh& mesh, const Skull& skull, Color color, Vec2 middle, Vec2 halfWidthAndSag, float radius) {
    std::vector<Vec3> path;
    // Nine points, whose offset in y grows with the square of the distance from the middle. The
    // mouth's 0.011 lifts its ends from -0.062 to -0.051; the brows' -0.004 lowers theirs from
    // 0.037 to 0.033.
    for (int i = -4; i <= 4; ++i)
        path.push_back(skull.OnFace(middle.x + halfWidthAndSag.x * i / 4, middle.y + halfWidthAndSag.y * i * i / 16));
    Add(mesh, *shapes::Tube(path, radius, 8), color);
    for (Vec3 end : {path.front(), path.back()}) AddBlob(mesh, color, end, Vec3(radius));
}

// Expects an empty mesh, since the blush pass below starts at vertex 0.
void AddFace(Mesh& mesh, const Skull& skull, Color skin, Color hair) {
    Add(mesh, Globe(36, 28, [&](float longitude, float v) { return skull.At(Direction(longitude, 180 * v)); }), skin);
    const Vec3 cheek = skull.OnFace(0.055f, -0.036f);
    // Runs while the mesh holds the bare skull only, so the nose, mouth, ears and brows added
    // later keep their colours. Taking |x| lets one cheek point tint both sides: the blend is 0.3
    // at its centre and 0.15 at a distance of 0.017.
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 at = mesh.positions[i];
        mesh.colors[i] =
            Lerp(skin, kBlush, 0.3f * InverseLerp(0.034f, 0, Distance({std::abs(at.x), at.y, at.z}, cheek)));
    }
    AddBlob(mesh, Lerp(skin, kBlush, 0.12f), skull.OnFace(0, -0.025f), {0.015f, 0.013f, 0.016f});
    AddStroke(mesh, skull, Lerp(skin * Color{0.5f, 0.3f, 0.3f}, kDark, 0.3f), {0, -0.062f}, {0.025f, 0.011f}, 0.0032f);
    for (float side : {-1, 1}) {
        // The ears are placed by the skull's half width, so they move outwards with a rounder
        // face.
        AddBlob(mesh, skin, {side * skull.radii.x, -0.012f, 0}, {0.012f, 0.024f, 0.017f});
        AddStroke(mesh, skull, Lerp(hair, kDark, 0.3f), {side * 0.041f, 0.037f}, {0.015f, -0.004f}, 0.0036f);
    }
}

void AddEyes(Mesh& mesh, const Skull& skull, Color iris) {
    for (float side : {-1, 1}) {
        // Each eye has its own frame, sunk 0.002 into the face and turned by 20 degrees, mirrored
        // between the sides. The flattened blobs are stacked along its z and each reaches further
        // forward than the one before: 0.006, 0.007, 0.0085, 0.0093 and 0.0108 for the glint.
        // Changing a depth or radius can bury a layer.
        const Pose eye{skull.OnFace(side * kEyeSpacing, 0, -0.002f), Euler(0, side * 20, 0)};
        const float inwards = -side * 0.002f;
        AddBlob(mesh, kDark, eye * Vec3(0, 0.002f, -0.001f), {0.0195f, 0.0185f, 0.007f}, eye.rotation);
        AddBlob(mesh, kWhite, eye.position, {0.018f, 0.0175f, 0.007f}, eye.rotation);
        AddBlob(mesh, iris, eye * Vec3(inwards, 0.001f, 0.0045f), {0.012f, 0.0135f, 0.004f}, eye.rotation);
        AddBlob(mesh, kDark, eye * Vec3(inwards, 0.001f, 0.0068f), {0.007f, 0.008f, 0.0025f}, eye.rotation);
        // The 0.004 isn't multiplied by `side`, so both glints sit towards the same side, as from
        // one light.
        AddBlob(mesh, kWhite, eye * Vec3(inwards + 0.004f, 0.006f, 0.008f), Vec3(0.0028f));
    }
}

// A cut that none of the names below match still gets the plain shell with the short hairline.
void AddHair(Mesh& mesh, const Skull& skull, std::string_view cut, Color color) {
    const bool isLong = cut == "Haircut_Long", coversEars = isLong || cut == "Haircut_Bob";
    // The latitude at which the hair ends. In front it is 56 with a wave of up to 7, which has
    // faded out by longitude 70. Cuts over the ears reach 136 from longitude 75 on; the others
    // reach 86 at the sides and 126 at the back.
    const auto hairline = [&](float longitude) {
        const float fringe = 56 + 7 * std::sin(longitude * 2.5f * kDegToRad) * (1 - Sweep(longitude, 40, 70));
        return fringe + (coversEars ? 80 * Sweep(longitude, 35, 75)
                                    : 30 * Sweep(longitude, 40, 80) + 40 * Sweep(longitude, 100, 150));
    };
    Add(mesh, skull.Shell(0, coversEars ? 0.2f : 0.13f, hairline), color);
    if (isLong) AddBlob(mesh, color, {0, -0.07f, -0.045f}, {0.115f, 0.14f, 0.07f});
    if (cut == "Haircut_Bun") AddBlob(mesh, color, {0, 0.135f, -0.055f}, Vec3(0.05f));
    if (cut == "Haircut_Short")
        AddBlob(mesh, color, {0.012f, 0.1f, 0.05f}, {0.066f, 0.034f, 0.052f}, Euler(20, 0, -10));
    if (cut != "Haircut_Curls") return;
    constexpr int kCurls = 70;
    constexpr float kGoldenAngle = 137.508f;
    for (int i = 0; i < kCurls; ++i) {
        // Steps of the golden angle with a root for the latitude spread the curls evenly over the
        // cap: curl 35 of 70 lies at about 85 degrees. The angle has to be wrapped, because Sweep
        // goes by its size and would otherwise take later curls for the back of the head.
        const float longitude = DeltaAngle(0, i * kGoldenAngle), latitude = 120 * std::sqrt(float(i) / kCurls);
        // Curls that would come within 4 degrees of the hairline or pass it are left out, which
        // keeps the face clear.
        if (latitude < hairline(longitude) - 4)
            AddBlob(mesh, color, skull.At(Direction(longitude, latitude)) * 1.14f, Vec3(0.036f));
    }
}

void AddHat(Mesh& mesh, const Skull& skull, Color color) {
    const auto brim = [](float longitude) { return 62 + 42 * Sweep(longitude, 0, 180); };
    Add(mesh, skull.Shell(0, 0.17f, brim), color);
    std::vector<Vec3> cuff;
    // Both ends of the range are included, giving 31 points of which the last meets the first, so
    // the tube closes at the back. It lies 6 degrees above the brim, which itself runs from 62 in
    // front to 104 behind.
    for (int longitude = -180; longitude <= 180; longitude += 12)
        cuff.push_back(skull.At(Direction(longitude, brim(longitude) - 6)) * 1.08f);
    Add(mesh, *shapes::Tube(cuff, 0.016f), Lerp(color, kDark, 0.15f));
    AddBlob(mesh, Lerp(color, kWhite, 0.6f), {0, 0.15f, -0.02f}, Vec3(0.026f));
}

void AddGlasses(Mesh& mesh, const Skull& skull) {
    constexpr float kLens = 0.028f, kWire = 0.0024f;
    // The lenses stand in one flat plane just before the skull's foremost point. The bridge spans
    // what the lens radius leaves of the eye spacing, from -0.011 to 0.011.
    const float front = skull.radii.z + 0.008f;
    Add(mesh, *shapes::Tube({{kLens - kEyeSpacing, 0.005f, front}, {kEyeSpacing - kLens, 0.005f, front}}, kWire, 6),
        kDark);
    for (float side : {-1, 1}) {
        Add(mesh, *shapes::Torus(kLens, kWire), kDark,
            Compose({side * kEyeSpacing, 0, front}, Euler(90, 0, 0), Vec3(1)));
        const std::vector<Vec3> arm = {{side * (kEyeSpacing + kLens), 0.005f, front},
                                       {side * skull.radii.x * 0.95f, 0.008f, 0.06f},
                                       {side * skull.radii.x * 1.03f, 0.01f, 0}};
        Add(mesh, *shapes::Tube(arm, kWire, 6), kDark);
    }
}

void AddTorso(Mesh& mesh, Color skin, Color shirt) {
    // Pairs of radius and height, from the bottom up. Both ends have radius 0, which closes the
    // trunk, and the transform then flattens its depth to 0.62 of its width.
    const auto trunk = shapes::Lathe({{0, -0.24f},
                                      {0.06f, -0.23f},
                                      {0.11f, -0.195f},
                                      {0.138f, -0.13f},
                                      {0.152f, 0},
                                      {0.168f, 0.11f},
                                      {0.165f, 0.17f},
                                      {0.14f, 0.21f},
                                      {0.09f, 0.238f},
                                      {0, 0.255f}});
    Add(mesh, *trunk, shirt, Compose({}, {}, {1, 1, 0.62f}));
    for (float side : {-1, 1})
        AddBlob(mesh, shirt, {side * 0.16f, 0.125f, 0}, {0.056f, 0.095f, 0.06f}, Euler(0, 0, side * 22));
    Add(mesh, *shapes::Torus(0.048f, 0.011f), Lerp(shirt, kWhite, 0.4f),
        Compose({0, 0.243f, 0.004f}, Euler(12, 0, 0), Vec3(1)));
    // The neck reaches down to 0.18, well inside the trunk that ends at 0.255, so the joint stays
    // hidden.
    AddBlob(mesh, skin, {0, 0.27f, 0}, {0.042f, 0.09f, 0.042f});
}

std::shared_ptr<Mesh> Hand(xr::Side side, Color skin, Color shirt) {
    constexpr float kFingerRadius = 0.0098f;
    auto mesh = std::make_shared<Mesh>();
    // Binds every vertex added since the last call, as resizing leaves earlier weights alone. Each
    // group of parts must therefore be followed by its own call.
    const auto bindTo = [&](int joint) {
        mesh->boneWeights.resize(mesh->positions.size(), {{uint16_t(joint)}, {1, 0, 0, 0}});
    };
    AddBlob(*mesh, skin, {0, -0.002f, 0.045f}, {0.041f, 0.019f, 0.052f});
    AddBlob(*mesh, shirt, {0, 0, -0.002f}, {0.032f, 0.025f, 0.016f});
    bindTo(0);
    HandPose joints = CurledHand(side);
    for (int i = 0; i < kHandJoints; ++i) {
        const int parent = ParentOfHandJoint(i);
        // Turns a pose relative to the parent into one relative to the hand, in place. This relies
        // on a parent being handled before its children.
        if (i > 0) joints[i] = joints[parent] * joints[i];
        mesh->bindPoses.push_back(glm::inverse(Compose(joints[i].position, joints[i].rotation, Vec3(1))));
        // Skipped only after the bind pose is stored, so that bind pose i stays that of joint i.
        // Bones that start at joint 0 get no tube, as they run through the palm.
        if (parent == 0) continue;
        Add(*mesh, *shapes::Tube({joints[parent].position, joints[i].position}, kFingerRadius, 10), skin);
        AddBlob(*mesh, skin, joints[i].position, Vec3(kFingerRadius));
        // The segment and the ball at its far end follow the parent, so joint i bends around that
        // ball.
        bindTo(parent);
    }
    return mesh;
}

}  // namespace

AvatarMeshes::AvatarMeshes(const model::AvatarLook& look)
    : head(std::make_shared<Mesh>()), eyes(std::make_shared<Mesh>()), torso(std::make_shared<Mesh>()) {
    const model::Head& person = look.head;
    const Color skin = ColorOf(person.shaderElements, "_ColorSkin");
    const Color hair = ColorOf(person.hairElements.shaderElements, "_ColorHairMain");
    const Color shirt = ColorOf(look.body.cloth.shaderElements, "_ColorCloth");
    // The half width goes from 0.098 to 0.112 with full roundness. The taper is 0.08 by default,
    // 0.33 for a full triangle and -0.32 for a full square, and the two weights offset each other.
    const Skull skull{
        {0.098f + 0.014f * WeightOf(person.shapes, "fs_round"), 0.116f, 0.102f},
        0.08f + 0.25f * WeightOf(person.shapes, "fs_triangle") - 0.4f * WeightOf(person.shapes, "fs_square")};

    AddFace(*head, skull, skin, hair);
    // A hat takes the place of the hair entirely. Its key colour falls back to the shirt's if it
    // doesn't parse.
    if (!person.accessoriesList.hat.n.empty()) {
        AddHat(*head, skull, Color::Parse(look.keyColor.c).value_or(shirt).WithAlpha(1));
    } else if (!person.hairElements.hairString.empty()) {
        AddHair(*head, skull, person.hairElements.hairString, hair);
    }
    // One flag set is enough, and which one makes no difference to the shape.
    if (std::ranges::any_of(person.beardElements.beardBoolElements, &model::BeardBoolElement::b)) {
        const auto edge = [](float longitude) {
            // The shell grows up from the lower pole, so a smaller latitude means a higher beard:
            // 131 at the chin, about 90 before the ears, and back down to 159 behind them.
            return 131 - 42 * Sweep(longitude, 20, 85) + 70 * Sweep(longitude, 82, 110);
        };
        Add(*head, skull.Shell(180, 0.09f, edge), hair);
    }
    if (!person.accessoriesList.shade.n.empty()) AddGlasses(*head, skull);
    AddEyes(*eyes, skull, ColorOf(person.shaderElements, "_ColorEyes"));
    AddTorso(*torso, skin, shirt);
    leftHand = Hand(xr::Side::Left, skin, shirt);
    rightHand = Hand(xr::Side::Right, skin, shirt);
}

}  // namespace atrium::avatar

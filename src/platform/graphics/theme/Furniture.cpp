/*
 * Builds parts of rooms and furniture from simple shapes. A piece is a new node under the given
 * parent, with its parts placed in the node's own space, where the floor is at height 0 and walls
 * face negative z. Meshes joined from several shapes go through shapes::Cached, whose key has to
 * name each varying size that the builder reads. Variation comes from Scatter, the golden angle
 * and the position, with no random state, so the same calls give the same scene. Many pieces end
 * with a soft patch on the floor from AddContactShadow.
 */
#include "platform/graphics/theme/Furniture.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/ShapeCache.h"

namespace atrium::graphics::theme {
namespace {

using scene::Node;

constexpr float kWallThickness = 0.16f;
/// Walls reach this far past their ends and into the floor, so that no light shows between their softened edges.
constexpr float kWallOverlap = 0.03f;
// In degrees. Its multiples first return to the same direction after 144 turns, so neither the 26
// leaves nor the 11 clumps repeat one.
constexpr float kGoldenAngle = 137.5f;
/// Above a rug.
constexpr float kContactShadowHeight = 0.014f;

struct ContactShadows {
    std::map<float, std::shared_ptr<Material>> byStrength;
};

Node& Piece(Node& parent, std::string name, Vec3 position, float yaw = 0) {
    return parent.AddChild(std::move(name), position, Euler(0, yaw, 0));
}

Mat4 At(Vec3 position, Quat rotation = {}, Vec3 scale = Vec3(1)) {
    return Compose(position, rotation, scale);
}

/// Even-looking numbers from 0 to 1 that are the same on every machine.
float Scatter(int index) {
    // The product wraps at 32 bits, and its bits 16 to 25 are kept. Index 0 gives 567 / 1023,
    // about 0.55, and index 1 gives 110 / 1023, about 0.11. Without the added 1, index 0 would
    // give 0.
    return float(uint32_t(index + 1) * 2654435761u >> 16 & 1023) / 1023;
}

/// Four tapered legs that splay out from the corners of `spread`.
void AddLegs(Node& piece, Vec2 spread, float height, float radius, std::shared_ptr<Material> material = Wood()) {
    auto legs = shapes::Cached("Legs", {spread.x, spread.y, height, radius}, [&](Mesh& mesh) {
        constexpr float kSplay = 4;
        for (Vec2 side : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
            // Tilted by 4 degrees about two axes, a leg loses about half a percent of its height,
            // which the extra one percent makes up for. It tilts about its middle, so `spread`
            // holds at half height and the feet stand further out.
            mesh.Append(*shapes::Cone(radius * 0.6f, height * 1.01f, radius),
                        At({side.x * spread.x / 2, height / 2, side.y * spread.y / 2},
                           Euler(-side.y * kSplay, 0, side.x * kSplay)));
        }
    });
    AddShape(piece, "Legs", legs, std::move(material));
}

/// A slab that lies flat, with its top at `position`.
void AddBoard(Node& piece, std::string name, Vec3 size, float corner, std::shared_ptr<Material> material,
              Vec3 position) {
    // The slab is made upright with its thickness along z, so y and z of the size change places
    // and the quarter turn lays it down. Its centre goes half a thickness below `position`: a seat
    // 0.065 thick with its top at 0.47 has its underside at 0.405.
    AddShape(piece, std::move(name), shapes::Slab({size.x, size.z, size.y}, corner, size.y * 0.35f),
             std::move(material), position - kUp * (size.y / 2), Euler(90, 0, 0));
}

/// One metre long along z, arched and folded along its rib, and seen from both sides.
Mesh Leaf() {
    constexpr uint32_t kSteps = 8;
    Mesh leaf;
    for (uint32_t i = 0; i <= kSteps; ++i) {
        float t = float(i) / kSteps;
        // The sine of pi can round to just below 0, and a negative number to the power of 0.75 is
        // NaN, hence the absolute value.
        float width = 0.3f * std::pow(std::abs(std::sin(t * kPi)), 0.75f) * (1.1f - 0.35f * t);
        // Three vertices to a step: the rib and two raised edges. The leaf sinks with the square
        // of its length, to 0.3 below the root at the tip.
        for (float side : {-1.f, 0.f, 1.f})
            leaf.AddVertex({side * width, std::abs(side) * width * 0.3f - 0.3f * t * t, t}, kUp);
        // Joins this step to the one before, so the first step adds no quads. Step 1 adds 0, 3, 4,
        // 1 and 1, 4, 5, 2.
        for (uint32_t k = 0; i > 0 && k < 2; ++k) leaf.AddQuad(3 * i - 3 + k, 3 * i + k, 3 * i + 1 + k, 3 * i - 2 + k);
    }
    leaf.RecalculateNormals();
    Mesh underside = leaf;
    underside.FlipFaces();
    leaf.Append(underside);
    return leaf;
}

/// Shades the vertices that were added last, so that one material gives many tones.
void Tint(Mesh& mesh, float brightness, float warmth = 0) {
    // Resizing writes only the new entries, so vertices that already have a colour keep it. It has
    // to follow each part before the next is appended. Warmth is taken out of the blue.
    mesh.colors.resize(mesh.positions.size(), {brightness, brightness, brightness - warmth});
}

/// One metre high, growing from a pot's soil.
void BuildFoliage(Mesh& mesh) {
    constexpr int kLeaves = 26;
    Mesh leaf = Leaf();
    for (int i = 0; i < kLeaves; ++i) {
        float rise = float(i) / (kLeaves - 1);
        Quat around = Euler(0, float(i) * kGoldenAngle, 0);
        // Stems start at 0.2, below the soil that AddPlant lays at 0.24, so their lower ends do
        // not show.
        Vec3 root = around * Vec3(0, 0.2f, 0.02f),
             tip = around * Vec3(0, Lerp(0.42f, 0.86f, rise), Lerp(0.11f, 0.03f, rise));
        mesh.Append(*shapes::Tube({root, Lerp(root, tip, 0.4f) + kUp * 0.25f * (tip.y - root.y), tip}, 0.0035f, 5));
        // Low leaves rise by 15 degrees and the top ones by 65, each rolled by up to 20 either
        // way.
        mesh.Append(leaf, At(tip, around * Euler(Lerp(-15, -65, rise), 0, 40 * Scatter(i) - 20),
                             Vec3(Lerp(0.25f, 0.19f, rise))));
        Tint(mesh, 0.75f + 0.25f * Scatter(i + kLeaves), 0.2f * rise);
    }
}

void BuildCrown(Mesh& mesh) {
    constexpr int kClumps = 11;
    for (int i = 0; i < kClumps; ++i) {
        float rise = float(i) / (kClumps - 1);
        // Clumps draw in as they rise, from 0.17 off the axis to 0. The lowest centre is at 0.48,
        // so AddTree's trunk, which ends at 0.6, runs into the crown.
        Vec3 center =
            Euler(0, float(i) * kGoldenAngle, 0) * Vec3(0, Lerp(0.48f, 0.85f, rise), 0.17f * std::sqrt(1 - rise));
        mesh.Append(*shapes::Sphere(), At(center, {}, Vec3(1, 0.85f, 1) * (0.27f + 0.09f * Scatter(i))));
        Tint(mesh, 0.84f + 0.16f * rise, 0.12f * Scatter(i));
    }
}

void BuildBooks(Mesh& mesh, float shelfGap) {
    constexpr Color kCovers[] = {kTeal, kLinen, kAmber, kCharcoal, kPaper, kClay, kLinen};
    constexpr float kRowStarts[] = {-0.52f, 0.08f, -0.52f, -0.1f};
    int book = 0;
    for (int row = 0; row < 4; ++row) {
        float x = kRowStarts[row];
        // The rows hold 11, 10, 9 and 8 books. A book with its gap takes at most 0.05, so the
        // third row ends by -0.07 and leaves room for the plant that AddShelf puts at 0.33.
        for (int i = 0; i < 11 - row; ++i, ++book) {
            Vec3 size(0.028f + 0.02f * Scatter(book * 7), 0.2f + 0.08f * Scatter(book * book), 0.19f);
            mesh.Append(*shapes::Box(), At({x + size.x / 2, float(row) * shelfGap + size.y / 2, 0}, {}, size));
            mesh.colors.resize(mesh.positions.size());
            // Steps of 3 through 7 covers use each one before any comes again, and keep the two
            // linen ones apart.
            std::fill(mesh.colors.end() - shapes::Box()->VertexCount(), mesh.colors.end(),
                      kCovers[book * 3 % std::size(kCovers)]);
            x += size.x + 0.002f;
        }
    }
}

}  // namespace

Light& AddDaylight(Node& parent, float sunPitch, float sunYaw) {
    Node& node = parent.AddChild("Daylight", {}, Euler(sunPitch, sunYaw, 0));
    node.Add<SceneLighting>([](SceneLighting& own) {
        own.lighting.skybox = Material::Create(shader::kSky);
        own.lighting.ambientSky = Color::Rgb(0xD6DAE0);
        own.lighting.ambientEquator = Color::Rgb(0xD8D5D0);
        own.lighting.ambientGround = Color::Rgb(0xC2B8AA);
    });
    auto& sun = node.Add<Light>();
    sun.kind = LightKind::Directional;
    sun.color = Color::Rgb(0xFFF4E4);
    sun.intensity = 0.72f;
    return sun;
}

Node& AddFloor(Node& parent, Vec2 size, Vec3 position) {
    constexpr float kThickness = 0.2f;
    Node& floor = Piece(parent, "Floor", position);
    AddBlock(floor, "Boards", {size.x + kWallOverlap, kThickness, size.y + kWallOverlap}, Floorboards(),
             {0, -kThickness / 2, 0})
        .castsShadows = false;
    return floor;
}

Node& AddWall(Node& parent, Vec2 size, Vec3 position, float yaw, Color color) {
    Node& wall = Piece(parent, "Wall", position, yaw);
    // Longer at both ends but extended only downwards: a wall 3 high runs from -0.03 to 3. The
    // face lies at z = 0 with the thickness behind it, so `position` marks the edge of the room.
    AddBlock(wall, "Plaster", {size + Vec2(2, 1) * kWallOverlap, kWallThickness}, Matte(color),
             {0, (size.y - kWallOverlap) / 2, kWallThickness / 2});
    AddBlock(wall, "Skirting", {size.x, 0.09f, 0.03f}, Wood(), {0, 0.045f, 0});
    AddContactShadow(wall, {size.x, 0.25f}, {}, 0.2f);
    return wall;
}

Node& AddWindowWall(Node& parent, Vec2 size, Vec3 position, float yaw) {
    constexpr float kPaneWidth = 1.4f, kBar = 0.05f, kSill = 0.3f, kLintel = 0.3f;
    Node& wall = Piece(parent, "WindowWall", position, yaw);
    float z = kWallThickness / 2, height = size.y - kSill - kLintel;
    AddBlock(wall, "Base", {size.x + 2 * kWallOverlap, kSill + kWallOverlap, kWallThickness}, Matte(kWall),
             {0, (kSill - kWallOverlap) / 2, z});
    AddBlock(wall, "Sill", {size.x, 0.035f, kWallThickness + 0.1f}, Wood(), {0, kSill, z});
    AddBlock(wall, "Lintel", {size.x + 2 * kWallOverlap, kLintel, kWallThickness}, Matte(kWall),
             {0, size.y - kLintel / 2, z});
    auto bars = shapes::Cached("WindowBars", {size.x, size.y}, [&](Mesh& mesh) {
        // Panes are stretched or squeezed to fill the wall: a width of 4 gives 2.86, rounded to 3
        // panes of 1.33 between four posts. The minimum of 1 also keeps the division below from
        // being by 0.
        int panes = std::max(RoundToInt(size.x / kPaneWidth), 1);
        for (int i = 0; i <= panes; ++i) {
            float x = size.x * (float(i) / float(panes) - 0.5f);
            mesh.Append(*shapes::RoundedBox({kBar, height, 0.08f}, 0.006f), At({x, height / 2, 0}));
        }
        for (float y : {0.04f, height * 0.76f, height - 0.02f}) {
            mesh.Append(*shapes::RoundedBox({size.x, kBar * 0.8f, 0.06f}, 0.006f), At({0, y, 0}));
        }
    });
    AddShape(wall, "Bars", bars, Matte(kCharcoal), {0, kSill, z});
    AddShape(wall, "Glass", shapes::Box({size.x, height, 0.008f}), Translucent(Color::Rgb(0xE6F4F6, 0.07f)),
             {0, kSill + height / 2, z})
        .sortingOrder = -2;
    return wall;
}

Node& AddSlatWall(Node& parent, Vec2 size, Vec3 position, float yaw) {
    constexpr float kPitch = 0.085f;
    Node& wall = Piece(parent, "SlatWall", position, yaw);
    // The ground's front is at z = -0.02 and the slats reach back to -0.015, so they sink into it
    // and leave no gap.
    AddShape(wall, "Ground", shapes::Box({size, 0.02f}), Matte(Color::Rgb(0x5A4836)), {0, size.y / 2, -0.01f});
    auto slats = shapes::Cached("Slats", {size.x, size.y}, [&](Mesh& mesh) {
        // Built lying along x, which is the way the grain runs.
        int count = std::max(RoundToInt(size.x / kPitch), 1);
        for (int i = 0; i < count; ++i) {
            float y = size.x * ((float(i) + 0.5f) / float(count) - 0.5f);
            mesh.Append(*shapes::RoundedBox({size.y, 0.06f, 0.03f}, 0.005f), At({0, y, 0}));
            Tint(mesh, 0.94f + 0.06f * Scatter(i * i));
        }
    });
    // The turn about z stands the slats up: their length along x becomes the wall's height, and
    // their stack along y its width.
    AddShape(wall, "Slats", slats, Wood(), {0, size.y / 2, -0.03f}, Euler(0, 0, 90));
    return wall;
}

Node& AddRug(Node& parent, Vec2 size, Vec3 position, Color color) {
    constexpr float kThickness = 0.01f, kCorner = 0.25f, kBorder = 0.12f;
    Node& rug = Piece(parent, "Rug", position);
    AddBoard(rug, "Pile", {size.x, kThickness, size.y}, kCorner, Fabric(color), {0, kThickness, 0});
    // The inset and the corner radius are both 0.12 less than the rug's edge, so the line keeps an
    // even distance round the corners. The lift keeps it out of the pile's own plane, where the
    // two would flicker.
    AddShape(rug, "Border", shapes::RoundedFrame(size - 2 * kBorder, kCorner - kBorder, 0.025f),
             Fabric(Lerp(color, kPaper, 0.6f)), {0, kThickness + kLift, 0}, Euler(90, 0, 0));
    for (const auto& part : rug.GetAllInChildren<Renderer>(scene::Search::All)) part->castsShadows = false;
    return rug;
}

Node& AddTable(Node& parent, Vec3 position, float yaw, Vec3 size) {
    Node& table = Piece(parent, "Table", position, yaw);
    AddBoard(table, "Top", {size.x, 0.036f, size.z}, 0.09f, Wood(), {0, size.y, 0});
    AddBlock(table, "Frame", {size.x - 0.26f, 0.05f, size.z - 0.24f}, Matte(kCharcoal), {0, size.y - 0.06f, 0});
    AddLegs(table, {size.x - 0.24f, size.z - 0.22f}, size.y - 0.036f, 0.026f, Matte(kCharcoal));
    AddContactShadow(table, {size.x, size.z}, {}, 0.25f);
    return table;
}

Node& AddRoundTable(Node& parent, Vec3 position, float radius, float height) {
    Node& table = Piece(parent, "RoundTable", position);
    AddShape(table, "Top", shapes::Cylinder(radius, 0.034f, 0.012f), Wood(), {0, height - 0.017f, 0});
    auto foot = shapes::Cached("TableFoot", {radius, height}, [&](Mesh& mesh) {
        float base = radius * 0.55f, top = height - 0.03f;
        // Pairs of radius and height from the floor up: a flat base, a thin stem and a flare that
        // ends 0.004 inside the board. The heights rise in order only for tables higher than 0.28,
        // where top - 0.1 passes 0.15.
        mesh = *shapes::Lathe({{base, 0},
                               {base, 0.012f},
                               {base * 0.5f, 0.03f},
                               {0.05f, 0.07f},
                               {0.028f, 0.15f},
                               {0.028f, top - 0.1f},
                               {0.05f, top - 0.03f},
                               {base * 0.5f, top}});
    });
    AddShape(table, "Foot", foot, Glossy(kPaper));
    AddContactShadow(table, Vec2(radius * 1.5f), {}, 0.3f);
    return table;
}

Node& AddChair(Node& parent, Vec3 position, float yaw, Color color) {
    Node& chair = Piece(parent, "Chair", position, yaw);
    AddLegs(chair, {0.39f, 0.38f}, 0.42f, 0.019f);
    AddBoard(chair, "Seat", {0.47f, 0.065f, 0.46f}, 0.1f, Fabric(color), {0, 0.47f, 0});
    // Leans back by 10 degrees about the rear of the seat. Cushion and posts are placed in its
    // tilted space and so lean together. The sitter faces negative z.
    Node& back = chair.AddChild("Back", {0, 0.42f, 0.2f}, Euler(10, 0, 0));
    AddShape(back, "Cushion", shapes::Slab({0.45f, 0.26f, 0.05f}, 0.09f, 0.022f), Fabric(color), {0, 0.29f, -0.015f});
    for (float x : {-0.14f, 0.14f}) AddShape(back, "Post", shapes::Capsule(0.014f, 0.36f), Wood(), {x, 0.17f, 0.018f});
    AddContactShadow(chair, {0.5f, 0.5f}, {}, 0.25f);
    return chair;
}

Node& AddStool(Node& parent, Vec3 position, Color color) {
    Node& stool = Piece(parent, "Stool", position);
    AddShape(stool, "Base", shapes::Cylinder(0.2f, 0.05f, 0.006f), Wood(), {0, 0.025f, 0});
    AddShape(stool, "Cushion", shapes::Cylinder(0.23f, 0.38f, 0.06f), Fabric(color), {0, 0.235f, 0});
    AddContactShadow(stool, {0.5f, 0.5f}, {}, 0.45f);
    return stool;
}

Node& AddSofa(Node& parent, Vec3 position, float yaw, Color color, int seats) {
    constexpr float kSeat = 0.66f, kArm = 0.16f, kDepth = 0.86f;
    Node& sofa = Piece(parent, "Sofa", position, yaw);
    // The seats alone, without the arms: 1.98 for three, and 2.3 with both arms. Base and back are
    // 0.1 wider than this, so they run 0.05 into each arm.
    float width = kSeat * float(seats);
    auto pad = [&](std::string name, Vec3 size, float radius, Vec3 center, Quat rotation = {}) -> MeshRenderer& {
        return AddShape(sofa, std::move(name), shapes::RoundedBox(size, radius), Fabric(color), center, rotation);
    };
    AddLegs(sofa, {width + 0.1f, kDepth - 0.18f}, 0.15f, 0.028f);
    pad("Base", {width + 0.1f, 0.15f, kDepth - 0.04f}, 0.03f, {0, 0.22f, 0});
    pad("Back", {width + 0.1f, 0.58f, 0.15f}, 0.06f, {0, 0.44f, 0.355f});
    for (float side : {-1.f, 1.f}) pad("Arm", {kArm, 0.46f, kDepth}, 0.06f, {side * (width + kArm) / 2, 0.375f, 0});
    for (int seat = 0; seat < seats; ++seat) {
        // Centres the row of seats: three of them lie at -0.66, 0 and 0.66. The pads are slightly
        // narrower than their places, which leaves a seam.
        float x = (float(seat) + 0.5f) * kSeat - width / 2;
        pad("Seat", {kSeat - 0.005f, 0.16f, 0.68f}, 0.055f, {x, 0.37f, -0.1f});
        pad("Cushion", {kSeat - 0.015f, 0.42f, 0.17f}, 0.07f, {x, 0.63f, 0.22f}, Euler(12, 0, 0));
    }
    // Lies at the left end. `pad` first gives it the sofa's colour, and the call after it replaces
    // that with amber, or with linen on an amber sofa.
    pad("Pillow", {0.36f, 0.36f, 0.12f}, 0.06f, {0.23f - width / 2, 0.61f, 0.04f}, Euler(20, -22, 4))
        .SetMaterial(Fabric(color == kAmber ? kLinen : kAmber));
    AddContactShadow(sofa, {width + 2 * kArm, kDepth}, {}, 0.55f);
    return sofa;
}

Node& AddShelf(Node& parent, Vec3 position, float yaw) {
    constexpr float kWidth = 1.2f, kDepth = 0.32f, kGap = 0.4f, kFirst = 0.12f, kBoard = 0.028f;
    Node& shelf = Piece(parent, "Shelf", position, yaw);
    for (int i = 0; i < 5; ++i)
        AddBlock(shelf, "Board", {kWidth, kBoard, kDepth}, Wood(), {0, kFirst + kGap * float(i), 0});
    float height = kFirst + 4 * kGap + 0.06f;
    for (Vec2 side : {Vec2(1, 1), Vec2(1, -1), Vec2(-1, 1), Vec2(-1, -1)}) {
        AddBlock(shelf, "Post", {0.022f, height, 0.022f}, Matte(kCharcoal),
                 {side.x * (kWidth / 2 - 0.03f), height / 2, side.y * kDepth / 2});
    }
    // The key can be empty because the gap is the same for all shelves. Were it to vary, it would
    // have to go into the key.
    auto books = shapes::Cached("Books", {}, [](Mesh& mesh) { BuildBooks(mesh, kGap); });
    AddShape(shelf, "Books", books, Matte(kWhite), {0, kFirst + kBoard / 2, 0});
    AddPlant(shelf, {0.33f, kFirst + 2 * kGap + kBoard / 2, 0}, 0.34f);
    AddContactShadow(shelf, {kWidth, kDepth});
    return shelf;
}

Node& AddPlant(Node& parent, Vec3 position, float height) {
    // The turn follows from the position, so plants along x look different though they share one
    // mesh.
    Node& plant = Piece(parent, "Plant", position, position.x * kGoldenAngle);
    // The parts are modelled for a height of 1 and scaled together, the contact shadow and its
    // lift included.
    plant.SetLocalScale(Vec3(height));
    auto pot = shapes::Cached("Pot", {}, [](Mesh& mesh) {
        mesh = *shapes::Lathe({{0.085f, 0},
                               {0.105f, 0.02f},
                               {0.13f, 0.13f},
                               {0.135f, 0.26f},
                               {0.129f, 0.268f},
                               {0.123f, 0.26f},
                               {0.12f, 0.23f}});
    });
    AddShape(plant, "Pot", pot, Matte(kClay));
    // At 0.24 the pot's inner wall is 0.121 from the axis. The disc is a little wider, so no open
    // ring shows round the soil.
    AddShape(plant, "Soil", shapes::Disc(0.122f), Matte(Color::Rgb(0x40332A)), {0, 0.24f, 0}, Euler(90, 0, 0));
    AddShape(plant, "Leaves", shapes::Cached("Foliage", {}, BuildFoliage), Matte(Lerp(kLeaf, kSuccess, 0.3f)));
    AddContactShadow(plant, {0.26f, 0.26f}, {}, 0.4f);
    return plant;
}

Node& AddTree(Node& parent, Vec3 position, float height) {
    Node& tree = Piece(parent, "Tree", position, (position.x + position.z) * kGoldenAngle);
    tree.SetLocalScale(Vec3(height));
    AddShape(tree, "Trunk", shapes::Cone(0.028f, 0.6f, 0.014f), Matte(kDarkWood), {0, 0.3f, 0});
    AddShape(tree, "Crown", shapes::Cached("Crown", {}, BuildCrown), Fabric(Color::Rgb(0x7FAE6E)));
    return tree;
}

Node& AddFloorLamp(Node& parent, Vec3 position) {
    Node& lamp = Piece(parent, "FloorLamp", position);
    AddShape(lamp, "Foot", shapes::Cylinder(0.15f, 0.025f, 0.008f), Matte(kCharcoal), {0, 0.0125f, 0});
    AddShape(lamp, "Stem", shapes::Cylinder(0.011f, 1.4f), Metal(Color::Rgb(0xD8B573)), {0, 0.7f, 0});
    Material& shade =
        AddShape(lamp, "Shade", shapes::Cone(0.22f, 0.3f, 0.16f), Matte(kLinen), {0, 1.52f, 0}).OwnMaterial();
    shade.SetColor("_EmissionColor", Color::Rgb(0xC8903C));
    // The shade spans 1.37 to 1.67, so the bulb hangs inside it, just above the end of the stem at
    // 1.4.
    auto& bulb = lamp.AddChild("Bulb", {0, 1.45f, 0}).Add<Light>();
    bulb.color = Color::Rgb(0xFFD29A);
    bulb.intensity = 0.5f;
    bulb.range = 3;
    AddContactShadow(lamp, {0.3f, 0.3f});
    return lamp;
}

Node& AddPedestal(Node& parent, Vec3 position, float height, float radius) {
    Node& pedestal = Piece(parent, "Pedestal", position);
    AddShape(pedestal, "Column", shapes::Cylinder(radius * 0.92f, height - 0.03f, 0.01f), Matte(kWall),
             {0, (height - 0.03f) / 2, 0});
    AddShape(pedestal, "Top", shapes::Cylinder(radius, 0.03f, 0.01f), Wood(), {0, height - 0.015f, 0});
    AddContactShadow(pedestal, Vec2(radius * 2), {}, 0.4f);
    return pedestal;
}

Node& AddSign(Node& parent, std::string name, std::string text, std::string_view icon, Vec3 position, float yaw,
              float height) {
    Node& sign = Piece(parent, std::move(name), position, yaw);
    AddShape(sign, "Foot", shapes::Cylinder(0.13f, 0.02f, 0.006f), Matte(kCharcoal), {0, 0.01f, 0.03f});
    AddShape(sign, "Post", shapes::Cylinder(0.02f, height), Metal(), {0, height / 2, 0.03f});
    Node& plate = sign.AddChild("Plate", {0, height, 0});
    AddCard(plate, "Card", {0.62f, 0.2f});
    AddIcon(plate, "Icon", icon, 0.09f, {-0.2f, 0, 0}, kBrightTeal);
    AddLabel(plate, "Name", std::move(text), {0.06f, 0, 0},
             {.size = 0.08f, .weight = FontWeight::Medium, .box = {0.4f, 0.16f}});
    return sign;
}

MeshRenderer& AddContactShadow(Node& parent, Vec2 size, Vec3 position, float strength) {
    // Nine patches, whose texture coordinates run from 0 in the middle one to 1 at the rim.
    auto mesh = shapes::Cached("ContactShadow", {size.x, size.y}, [&](Mesh& patches) {
        // The fade takes at most half of the shorter side, or the inner edges would cross. A
        // shadow of 0.5 by 0.5 gets a blur of 0.25: its middle patch shrinks to nothing and its
        // rim lies at 0.45.
        float blur = std::min(std::min(size.x, size.y) / 2, 0.25f);
        Vec2 inner = size / 2.f - blur, outer = size / 2.f + blur * 0.8f;
        float xs[] = {-outer.x, -inner.x, inner.x, outer.x}, zs[] = {-outer.y, -inner.y, inner.y, outer.y};
        for (uint32_t i = 0; i < 16; ++i) {
            // The index holds a column, i % 4, and a row, i / 4. The outer ones, 0 and 3, both
            // leave 0 when divided by 3 and get the coordinate 1; the inner ones get 0.
            patches.AddVertex({xs[i % 4], 0, zs[i / 4]}, kUp, {i % 4 % 3 == 0, i / 4 % 3 == 0});
            if (i % 4 > 0 && i / 4 > 0) patches.AddQuad(i - 5, i - 1, i, i - 4);
        }
    });
    // Made at the first use of a strength and then shared. Keys are compared exactly, so strengths
    // that differ by a rounding error get a material each.
    auto& material = Slot<ContactShadows>().byStrength[strength];
    if (!material) material = Material::Create("Theme/ContactShadow", Color::Rgb(0x1A140E, strength));
    return AddShape(parent, "ContactShadow", std::move(mesh), material, position + kUp * kContactShadowHeight);
}

}  // namespace atrium::graphics::theme

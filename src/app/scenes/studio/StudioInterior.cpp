/*
 * Builds the studio's fixed surroundings below one root: daylight, hall, furniture and garden,
 * with box colliders fitted to the solid pieces. BuildStudioInterior sets the order, and the order
 * counts: the rooms go under Building, then plants and the quiet room's furnishings are pulled out
 * to Props, and what is left is merged when a camera first draws. One
 * LocationPerformanceController on the root collects the nodes that can be switched off. The
 * helpers place things in the local space of the node they are given, with y = 0 as the floor.
 */
#include "app/scenes/studio/StudioInterior.h"

#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/rendering/occlusion/Occludable.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "tools/room_tools/tiles/LocationRoom.h"

namespace atrium::scenes {

using namespace graphics;
using namespace graphics::theme;
using scene::Node;

namespace {

// Half extents, as the floor is centred on the origin: the east wall stands at x = 8, the north
// wall at z = 6, and the ceiling's underside is at 3.9.
constexpr float kEast = kStudioSize.x / 2, kNorth = kStudioSize.z / 2, kHeight = kStudioSize.y;
constexpr Vec2 kSkylight{6.4f, 5};

/// Merges what is below its node before the first picture, so that an app which never draws never pays for it.
class StaticBatch : public scene::Component {
    void OnCreate() override { CameraEvents::Current().OnBegin.Add(this, &StaticBatch::_combine); }

    void _combine() {
        // Leaves the event before merging, so the merge runs once. Nodes put under this one after
        // that picture stay unmerged.
        CameraEvents::Current().OnBegin.RemoveAll(this);
        CombineStatic(GetNode());
    }
};

/// Gives a piece that stands on the floor its collider.
void Solid(Node& piece, Vec3 size, float z = 0) {
    // Lifting the box by half its height puts its bottom at the piece's origin, so the origin must
    // be at the foot. A positive z moves the box towards the piece's back.
    physics::AddBoxCollider(piece, size, {0, size.y / 2, z});
}

constexpr float kWallThickness = 0.16f;

// The collider begins at the wall's origin plane and reaches back along its local +z. The yaws in
// AddHall turn that side outwards: the north wall's box fills z = 6 to 6.16 and takes no space
// from the hall.
void SolidWall(Node& wall, Vec2 size) {
    Solid(wall, {size, kWallThickness}, kWallThickness / 2);
}

/// It stops hands and rays as a wall does, but what stands behind it is still seen.
void GlassWall(Node& wall, Vec2 size) {
    // The collider gets a child of its own, so that the layer is set on it and not on the wall's
    // own node.
    Node& pane = wall.AddChild("Pane");
    pane.SetLayer(scene::layer::kTransparentFx);
    Solid(pane, {size, kWallThickness}, kWallThickness / 2);
}

void PlaceSofa(Node& group, Vec3 position, float yaw, Color color, int seats) {
    Node& sofa = AddSofa(group, position, yaw, color, seats);
    // Three seats give 0.66 * 3 + 0.32 = 2.3. Two boxes follow the sofa's outline, a low one for
    // the seat and a taller, thin one at +z for the back, so the space above the seat stays free.
    float width = 0.66f * float(seats) + 0.32f;
    Solid(sofa, {width, 0.45f, 0.86f});
    Solid(sofa, {width, 0.8f, 0.25f}, 0.3f);
}

void PlaceTable(Node& group, Vec3 position, float yaw, Vec3 size) {
    constexpr float kTop = 0.08f;
    // Only the slab of the top is solid, with its upper face at size.y: a height of 0.74 gives a
    // box from 0.66 to 0.74. The space below stays open for legs and chairs.
    physics::AddBoxCollider(AddTable(group, position, yaw, size), {size.x, kTop, size.z}, {0, size.y - kTop / 2, 0});
}

void PlaceCoffeeTable(Node& group, Vec3 position, float radius) {
    constexpr float kTop = 0.42f;
    // A square stands in for the circle. At radius 0.5 it is 0.8 wide: its sides fall 0.1 short of
    // the rim and its corners pass it by about 0.07.
    Solid(AddRoundTable(group, position, radius, kTop), {radius * 1.6f, kTop, radius * 1.6f});
}

/// A white that stays light where no sun reaches.
std::shared_ptr<Material> Glowing(Color color, float glow) {
    // Works on a clone, so that the glow does not reach other users of the material that Matte
    // returns.
    auto material = Matte(color)->Clone();
    material->Set("_EmissionColor", (color * glow).WithAlpha(1));
    return material;
}

void AddCeiling(Node& hall) {
    constexpr float kThickness = 0.3f, kY = kHeight + kThickness / 2, kEaves = 0.2f, kRafterGap = 0.8f;
    auto plaster = Glowing(Lerp(kWall, kWhite, 0.6f), 0.58f);
    // Four slabs frame the skylight. Here outer is (8.2, 6.2) and inner (3.2, 2.5), so the slabs
    // are 5 and 3.7 wide, centred 5.7 and 4.35 from the middle. The pair along x runs the full
    // depth, and the other pair fills the gap between them.
    Vec2 outer(kEast + kEaves, kNorth + kEaves), inner = kSkylight / 2.f, width = outer - inner,
                                                 middle = (outer + inner) / 2.f;
    for (float side : {-1.f, 1.f}) {
        AddShape(hall, "Ceiling", shapes::Box({width.x, kThickness, 2 * outer.y}), plaster, {side * middle.x, kY, 0});
        AddShape(hall, "Ceiling", shapes::Box({kSkylight.x, kThickness, width.y}), plaster, {0, kY, side * middle.y});
        for (float x : {inner.x, 5.6f}) {
            // The top reaches 3.91, a centimetre into the slab, so no gap shows between beam and
            // ceiling.
            AddBlock(hall, "Beam", {2 * kNorth, 0.22f, 0.14f}, Wood(), {side * x, kHeight - 0.1f, 0}, Euler(0, 90, 0));
        }
    }
    // Seven rafters from z = -2.4 to 2.4, which keeps them inside the opening that ends at 2.5 on
    // either side.
    for (int i = -3; i <= 3; ++i) {
        AddBlock(hall, "Rafter", {kSkylight.x, 0.16f, 0.07f}, Wood(), {0, kHeight - 0.07f, float(i) * kRafterGap});
    }
    // One box covers the whole hall, the skylight included, so the opening lets light in but no
    // thrown object out.
    physics::AddBoxCollider(hall, {kStudioSize.x, kThickness, kStudioSize.z}, {0, kY, 0});
}

void AddHall(Node& hall) {
    constexpr Vec2 kLongWall{kStudioSize.x, kHeight}, kShortWall{kStudioSize.z, kHeight};
    // The box is a metre thick and sunk by half of that, which puts its top at y = 0, where the
    // furniture stands.
    physics::AddBoxCollider(hall, {kStudioSize.x, 1, kStudioSize.z}, {0, -0.5f, 0});
    AddFloor(hall, {kStudioSize.x, kStudioSize.z});
    SolidWall(AddWall(hall, kLongWall, {0, 0, kNorth}), kLongWall);
    SolidWall(AddWall(hall, kShortWall, {kEast, 0, 0}, 90), kShortWall);
    GlassWall(AddWindowWall(hall, kShortWall, {-kEast, 0, 0}, -90), kShortWall);
    GlassWall(AddWindowWall(hall, kLongWall, {0, 0, -kNorth}, 180), kLongWall);
    AddCeiling(hall);
    AddShape(hall, "Carpet", shapes::Cylinder(2.7f, 0.01f, 0.004f), Fabric(Color::Rgb(0xB9D2CB)), {0, 0.005f, 0.4f})
        .castsShadows = false;
    // The carpet's top is at 0.01, so the line lies 2 mm above it and the two do not flicker.
    AddShape(hall, "Carpet Line", shapes::Ring(2.46f, 2.5f), Fabric(kPaper), {0, 0.012f, 0.4f}, Euler(90, 0, 0))
        .castsShadows = false;
    // The east one stands between the whiteboard and the quiet room's glass, clear of both.
    for (float x : {-3.7f, 3.95f}) AddPlant(hall, {x, 0, kNorth - 0.65f}, 1.9f);
    AddPlant(hall, {0.7f - kEast, 0, 0.3f}, 1.7f);
    AddPlant(hall, {0.7f - kEast, 0, 0.7f - kNorth}, 2);
    AddPlant(hall, {kEast - 0.7f, 0, 0.7f - kNorth}, 1.8f);
}

/// A framed relief of a sun over two hills.
void AddArtwork(Node& parent, Vec3 position, float yaw, Color sun, Color hill) {
    Node& art = parent.AddChild("Artwork", position, Euler(0, yaw, 0));
    AddBlock(art, "Frame", {1.06f, 1.36f, 0.05f}, Wood());
    // The picture faces -z, so each layer needs a smaller z than the one it covers. The frame's
    // front is at -0.025, just behind the paper.
    AddShape(art, "Paper", shapes::Quad({1, 1.3f}), Matte(kPaper), {0, 0, -0.027f});
    // The sun sets behind the first hill, by a hair: were they level, either might show where they overlap.
    AddShape(art, "Sun", shapes::Disc(0.17f), Fabric(sun), {0.14f, 0.28f, -0.0285f});
    AddShape(art, "Hill", shapes::Ring(0, 0.38f, 180), Fabric(kLinen), {0, -0.2f, -0.03f}, Euler(0, 0, 90));
    AddShape(art, "Hill", shapes::Ring(0.14f, 0.38f, 180), Fabric(hill), {0, -0.48f, -0.033f}, Euler(0, 0, 90));
}

void AddLounge(Node& lounge) {
    AddRug(lounge, {3.8f, 3.4f}, {0, 0, 0});
    PlaceSofa(lounge, {0, 0, 1.45f}, 0, kTeal, 3);
    PlaceSofa(lounge, {-1.55f, 0, -0.3f}, -80, kLinen, 1);
    PlaceCoffeeTable(lounge, {0, 0, 0}, 0.5f);
    // Stands on the coffee table: 0.42 is the kTop of PlaceCoffeeTable, and the two must change
    // together.
    AddPlant(lounge, {0.1f, 0.42f, 0.1f}, 0.36f);
    for (Vec3 place : {Vec3(1.2f, 0, -0.3f), Vec3(0.5f, 0, -1.1f)})
        Solid(AddStool(lounge, place), {0.42f, 0.43f, 0.42f});
    AddFloorLamp(lounge, {-1.6f, 0, 1.5f});
    // The lounge's origin is 2.1 from the north wall, so 2.07 leaves the back of the 0.05 frame 5
    // mm clear of the wall.
    AddArtwork(lounge, {-0.62f, 1.95f, 2.07f}, 0, kAmber, kTeal);
    AddArtwork(lounge, {0.62f, 1.95f, 2.07f}, 0, kTeal, kAmber);
}

void AddPendant(Node& parent, Vec3 position, std::shared_ptr<Material> bulb) {
    // The cord fills the distance from the bulb to the ceiling, 1.6 for a bulb at 2.3. This holds
    // only while the parent stands at floor level.
    float drop = kHeight - position.y;
    AddShape(parent, "Cord", shapes::Cylinder(0.005f, drop), Matte(kCharcoal), position + kUp * (drop / 2));
    AddShape(parent, "Shade", shapes::Cone(0.22f, 0.2f, 0.04f), Matte(kCharcoal), position + kUp * 0.1f);
    AddShape(parent, "Bulb", shapes::Sphere(0.07f), std::move(bulb), position);
}

void AddMeetingTable(Node& group) {
    PlaceTable(group, {}, 0, {3, 0.74f, 1.15f});
    auto bulb = Flat(Color::Rgb(0xFFF1D0));
    for (float x : {-0.95f, 0.f, 0.95f}) {
        Solid(AddChair(group, {x, 0, 0.8f}, x * 8), {0.47f, 0.47f, 0.46f});
        // The yaws turn the outer chairs by a few degrees, so that the row looks used. The exact
        // test for 0 is sound because x comes straight from the list.
        Solid(AddChair(group, {x, 0, -0.8f}, 180 - x * 6, x == 0 ? kAmber : kTeal), {0.47f, 0.47f, 0.46f});
        AddPendant(group, {x, 2.3f, 0}, bulb);
    }
}

void AddWorkshop(Node& wall) {
    PlaceTable(wall, {kWorkbenchTop.x, 0, kWorkbenchTop.z}, 90, {3.2f, kWorkbenchTop.y, 0.75f});
    // The bench covers z = -3.4 to -0.2. Shelves 1.2 wide at these places end 0.5 and 0.4 away
    // from it.
    for (float z : {0.9f, -4.4f}) Solid(AddShelf(wall, {kEast - 0.22f, 0, z}, 90), {1.2f, 1.78f, 0.32f});
}

/// A room within the room, with a glass front and a doorway. Its origin is the middle of its floor.
void AddQuietRoom(Node& room) {
    constexpr Vec3 kSize = kQuietRoomSize;
    // The booth fills the hall's north-east corner, so the hall's walls close two sides and only
    // the west and south ones are built here. The doorway takes x = -1.8 to -0.65 of the south
    // side, and the plaster the rest.
    constexpr float kWest = -kSize.x / 2, kSouth = -kSize.z / 2, kDoor = 1.15f, kDoorHeight = 2.2f;
    constexpr Vec2 kGlass{kSize.z, kSize.y}, kPlaster{kSize.x - kDoor, kSize.y};
    // At this yaw the collider's thickness lies inside the booth, not in the hall.
    GlassWall(AddWindowWall(room, kGlass, {kWest, 0, 0}, 90), kGlass);
    SolidWall(AddWall(room, kPlaster, {kDoor / 2, 0, kSouth}, 0, kTeal), kPlaster);
    AddBlock(room, "Post", {0.32f, kSize.y, 0.28f}, Matte(kTeal), {kWest + 0.08f, kSize.y / 2, kSouth + 0.08f});
    // Closes the wall above the door, from 2.2 to 2.7, and overlaps by 0.05 at either end. At
    // 0.158 deep it stays a millimetre within the wall's 0.16 on both faces.
    AddBlock(room, "Lintel", {kDoor + 0.1f, kSize.y - kDoorHeight, 0.158f}, Matte(kTeal),
             {kWest + kDoor / 2, (kSize.y + kDoorHeight) / 2, kSouth + 0.08f});
    Node& roof =
        AddBlock(room, "Roof", {kSize.x + 0.2f, 0.1f, kSize.z + 0.2f}, Wood(), {0, kSize.y + 0.04f, 0}).GetNode();
    physics::AddBoxCollider(roof, {kSize.x, 0.1f, kSize.z});
    auto& sign = AddLabel(room, "Sign", "Quiet Room", {0.55f, 1.65f, kSouth},
                          {.size = kFarTitleSize, .weight = FontWeight::Medium});
    auto& named = room.Add<room_tools::LocationRoom>();
    named.id = "quiet";
    named.roomNameLabel = sign;
    AddRug(room, {2.6f, 2.6f}, {0.1f, 0, 0.2f});
    // AddSwitchableProps looks this node up by its path "Booth/Furnishings", so a new name here
    // must be matched there.
    Node& furnishings = room.AddChild("Furnishings");
    PlaceSofa(furnishings, {0.1f, 0, 1.35f}, 0, kAmber, 2);
    PlaceSofa(furnishings, {1.2f, 0, -0.4f}, 100, kLinen, 1);
    PlaceCoffeeTable(furnishings, {0, 0, 0.1f}, 0.35f);
    AddPlant(furnishings, {1.4f, 0, 1.45f}, 1.4f);
}

// Searches depth first, below matches too, and appends to found without clearing it. The start
// node itself is not tested.
void FindNamed(Node& node, std::string_view name, std::vector<Ref<Node>>& found) {
    for (const Ref<Node>& child : node.Children()) {
        if (child->name == name) found.push_back(child);
        FindNamed(*child, name, found);
    }
}

/// A pond by the terrace and a lake below the hills, for the switches of water and ocean.
void AddWaters(Node& garden, rendering::LocationPerformanceController& switches) {
    auto water = std::make_shared<Material>(rendering::kWaterShader);
    water->SetMainColor(Color::Rgb(0x5E9DB0));
    // Lies 0.1 above the lawn and just beyond the terrace, which ends at x = -10.5, while the rim
    // reaches -10.65.
    Node& pond =
        AddShape(garden, "Pond", shapes::Disc(1.6f), water, {-kEast - 4.5f, -0.02f, 1.5f}, Euler(90, 0, 0)).GetNode();
    AddShape(garden, "Pond Rim", shapes::Ring(1.6f, 1.85f), Matte(kStone), {-kEast - 4.5f, -0.015f, 1.5f},
             Euler(90, 0, 0));
    Node& lake = AddShape(garden, "Lake", shapes::Disc(60), water, {-40, -0.1f, -95}, Euler(90, 0, 0)).GetNode();
    // AddGarden has already run its sweep over the garden's renderers, so these later ones are set
    // here.
    for (Node* each : {&pond, &lake}) each->Get<Renderer>()->castsShadows = false;
    switches.disableWater = {pond};
    switches.disableOcean = {lake};
}

/// Props that can be switched off, or hidden while walls stand between them and the viewer, must stay out of the
/// merged meshes: so they move to a node of their own.
void AddSwitchableProps(Node& root, Node& building, rendering::LocationPerformanceController& switches) {
    Node& props = root.AddChild("Props");
    std::vector<Ref<Node>> plants, glass;
    // Gathers first and moves afterwards, because SetParent changes the lists of children that
    // FindNamed walks.
    FindNamed(building, "Plant", plants);
    FindNamed(building, "Glass", glass);
    for (const Ref<Node>& plant : plants) {
        plant->SetParent(props);
        rendering::MakeOccludable(*plant, {kUp * 0.5f, {0.6f, 1, 0.6f}});
    }
    switches.disablePlants = plants;
    switches.disableGlassObjects = glass;
    // Seen through the glass front, or else hidden by the walls.
    if (const Ref<Node> furnishings = building.Find("Booth/Furnishings")) {
        furnishings->SetParent(props);
        // The box rests on the floor, 1.2 high about a centre at 0.6, and has to enclose the sofas
        // and the table. Enlarge it if the furnishings grow, or they may vanish while still in
        // view.
        rendering::MakeOccludable(*furnishings, {{0.3f, 0.6f, 0.5f}, {2.6f, 1.2f, 2.6f}});
    }
}

}  // namespace

void AddGarden(Node& garden) {
    constexpr Vec3 kTrees[] = {{-15, 6.5f, 5}, {-19, 8, -3}, {-14, 5, -10},  {-24, 9, 13},
                               {-16, 7, 19},   {-5, 6, -15}, {4, 7.5f, -18}, {12, 5.5f, -13}};  // x, height, z
    AddShape(garden, "Lawn", shapes::Disc(300), Matte(Color::Rgb(0x9DB884)), {0, -0.12f, 0}, Euler(90, 0, 0));
    AddShape(garden, "Terrace", shapes::Box({kStudioSize.x + 5, 0.1f, kStudioSize.z + 5}), Matte(kStone),
             {0, -0.08f, 0});
    for (int i = 0; i < 9; ++i) {
        // Nine hills run in an arc from yaw 140 to 340, past -z and -x. Odd ones stand farther
        // off, at 190, and are scaled taller, so they show behind the near ones at 130.
        Quat around = Euler(0, 140 + 25 * float(i), 0);
        auto grass = Matte(i % 2 ? Color::Rgb(0xA9C4B0) : Color::Rgb(0x96B892));
        // The same turn places the hill and rotates it, so its broad side of 130 faces the studio.
        // The centre lies below the lawn, which hides the underside.
        AddShape(garden, "Hill", shapes::Sphere(), grass, around * Vec3(0, -4, i % 2 ? 190 : 130), around)
            .GetNode()
            .SetLocalScale({130, float(20 + i % 2 * 18 + i % 3 * 4), 70});
    }
    for (Vec3 tree : kTrees) AddTree(garden, {tree.x, -0.12f, tree.z}, tree.y);
    // Comes last, so that it reaches every renderer made above.
    for (const auto& part : garden.GetAllInChildren<Renderer>(scene::Search::All)) part->castsShadows = false;
}

void BuildStudioInterior(Node& root) {
    Light& sun = AddDaylight(root, 44, 58);
    // A reference, so the ambient colours are written into the scene's own lighting.
    Lighting& lighting = sun.Get<SceneLighting>()->lighting;
    lighting.ambientSky = Color::Rgb(0xE4E3E2);
    lighting.ambientEquator = Color::Rgb(0xE6E1DA);
    lighting.ambientGround = Color::Rgb(0xCFC5B6);

    Node& building = root.AddChild("Building");
    AddHall(building.AddChild("Hall"));
    AddLounge(building.AddChild("Lounge", {-5.7f, 0, kNorth - 2.1f}));
    AddMeetingTable(building.AddChild("Meeting", {-5.6f, 0, -2.6f}, Euler(0, 90, 0)));
    AddWorkshop(building.AddChild("Workshop"));
    AddQuietRoom(building.AddChild("Booth", {kQuietRoomCenter.x, 0, kQuietRoomCenter.z}));
    auto& switches = root.Add<rendering::LocationPerformanceController>();
    switches.optimize = true;
    // Must follow the last piece of the building: a plant added later would be neither switchable
    // nor kept out of the merge.
    AddSwitchableProps(root, building, switches);
    building.Add<StaticBatch>();
    // Outside the batch, which would lay the grain across the slats.
    AddSlatWall(root, {7, kHeight}, {0, 0, kNorth - 0.01f});
    Node& garden = root.AddChild("Garden");
    AddGarden(garden);
    AddWaters(garden, switches);
}

}  // namespace atrium::scenes

// The 3D catalogue: models, symbols, a scene, two locations and an add-on.

#include <fmt/core.h>

#include <numbers>

#include "app/scenes/LocationPacking.h"
#include "app/scenes/Register.h"
#include "demo/Demo.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "platform/bundles/Directory.h"
#include "platform/bundles/Packer.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"

namespace atrium::demo {

using namespace graphics;
using namespace graphics::theme;
using bundles::Model;
using bundles::Packer;
using scene::Node;

namespace {

const std::string kTools = "/GlobalResources/Tools/threed", kPavilion = "/Workspaces/pavilion/threed";

// `group` is the storage path of the folder that holds the models or bundles; the cover is a plain
// upright picture in one colour.
void PutCover(const Shelf& shelf, const std::string& group, Color color) {
    shelf.Put(group + "/cover.jpg", Image::Filled(96, 128, color).EncodeJpeg());
}

/// Three levels of detail in a glass case.
Bytes Vase() {
    // Parts name their looks by position in this list: 0 is the glaze and 1 the glass.
    Model model{.looks = {{.name = "Glaze", .color = kTeal, .smoothness = 0.8f},
                          {.name = "Glass", .color = kWhite.WithAlpha(0.2f), .alpha = Model::Alpha::Blend}}};
    // A round belly, a narrow neck and a lip.
    std::vector<Vec2> profile{{0, 0}};
    // The first point, on the axis, closes the bottom. The radius grows from 0.03 to about 0.085
    // near t = 0.4, is back at 0.03 from t = 0.8, and widens to 0.048 at the lip, 0.24 up.
    for (int i = 0; i <= 16; ++i) {
        const float t = float(i) / 16;
        profile.push_back({0.03f + 0.055f * std::sin(std::numbers::pi_v<float> * std::min(t * 1.25f, 1.f)) +
                               (t > 0.85f ? (t - 0.85f) * 0.12f : 0),
                           0.24f * t});
    }
    // The same outline turned with fewer segments at each level: LOD0 has 48, LOD1 16 and LOD2 6.
    for (int level = 0; int segments : {48, 16, 6})
        model.parts.push_back(
            {.name = fmt::format("Vase_LOD{}", level++), .mesh = shapes::Lathe(profile, segments), .looks = {0}});
    // Raised by half its height of 0.3 to stand on the ground. With a radius of 0.17 it clears the
    // vase's widest part.
    model.parts.push_back(
        {.name = "Case", .pose = {kUp * 0.15f}, .mesh = shapes::Cylinder(0.17f, 0.3f, 0.02f), .looks = {1}});
    return bundles::WriteGlb(model);
}

/// Large enough to hold other models back.
Bytes Terrain() {
    // Gives 62,500 vertices and, one fewer along each side, 249 * 249 = 62,001 quads.
    constexpr int kSide = 250;
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < kSide * kSide; ++i) {
        // The remainder is the column and the quotient the row, both brought to the range from
        // -0.5 to just under 0.5.
        Vec2 at = Vec2(i % kSide, i / kSide) / float(kSide) - 0.5f;
        // The factor scales the height too, so the patch is 0.4 wide and its waves lie between
        // 0.008 and 0.072. The upward normal only holds the place until the normals are
        // recalculated.
        mesh->AddVertex(Vec3(at.x, 0.1f + 0.08f * std::sin(at.x * 9) * std::cos(at.y * 7), at.y) * 0.4f, kUp);
        // Joins the vertex to its neighbours in the column and the row before, which have already
        // been added. The first column and the first row have none, so they are skipped.
        if (i % kSide > 0 && i >= kSide) mesh->AddQuad(i - kSide - 1, i - 1, i, i - kSide);
    }
    mesh->RecalculateNormals();
    return bundles::WriteGlb(
        {.parts = {{.name = "Terrain", .mesh = mesh, .looks = {0}}}, .looks = {{.color = kLinen}}});
}

/// A tent card with a striped texture, as the files of an OBJ model.
bundles::Files Card() {
    Image stripes = Image::Filled(64, 64, kPaper);
    // Covers indices 0 to 1023, which are the first 16 of the 64 rows.
    for (int i = 0; i < 64 * 16; ++i) stripes.Set(i % 64, i / 64, kAmber);
    // The two faces share the card's upper edge, vertices 3 and 4, so six vertices are enough. The
    // file names are also the keys by which PutModels sorts the files into folders.
    return {{"Card.obj",
             ToBytes("mtllib Card.mtl\nusemtl Stripes\nv -0.1 0 0.05\nv 0.1 0 0.05\nv 0.1 0.12 0\nv -0.1 0.12 0\n"
                     "v 0.1 0 -0.05\nv -0.1 0 -0.05\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                     "f 1/1 2/2 3/3 4/4\nf 5/1 6/2 4/3 3/4\n")},
            {"Card.mtl", ToBytes("newmtl Stripes\nKd 1 1 1\nmap_Kd textures/Stripes.png\n")},
            {"Stripes.png", stripes.EncodePng()}};
}

/// A desk lamp, which the partners' shop offers through the studio's connector.
Bytes DeskLamp() {
    Model model{.looks = {{.name = "Enamel", .color = kTeal, .smoothness = 0.7f},
                          {.name = "Brass", .color = kAmber, .metallic = 0.9f}}};
    model.parts.push_back(
        {.name = "Foot", .pose = {kUp * 0.01f}, .mesh = shapes::Cylinder(0.08f, 0.02f, 0.005f), .looks = {0}});
    // Reaches from 0.01 to 0.39, so it starts inside the foot and ends inside the shade, with no
    // gap at either end.
    model.parts.push_back({.name = "Stem", .pose = {kUp * 0.2f}, .mesh = shapes::Cylinder(0.01f, 0.38f), .looks = {1}});
    model.parts.push_back(
        {.name = "Shade", .pose = {kUp * 0.36f}, .mesh = shapes::Cone(0.09f, 0.12f, 0.03f), .looks = {0}});
    // Off in every copy, as all lights of a model are.
    model.parts.push_back({.name = "Bulb", .pose = {kUp * 0.33f}, .lamp = Model::Lamp{LightKind::Point, kPaper}});
    return bundles::WriteGlb(model);
}

/// One model of a single part; its file name carries its physics.
Bytes Solid(std::string name, std::shared_ptr<Mesh> mesh, Color color, float smoothness = 0.4f) {
    // The lift of 0.1 is the same for each mesh, whatever its size. The name given here is the
    // part's; the physics suffix is only in the path that the caller stores it under.
    return bundles::WriteGlb(
        {.parts = {{.name = std::move(name), .pose = {kUp * 0.1f}, .mesh = std::move(mesh), .looks = {0}}},
         .looks = {{.color = color, .smoothness = smoothness}}});
}

/// A tray with a rim, to carry balls in.
Bytes Tray() {
    Model model{.looks = {{.name = "Wood", .color = kAmber, .smoothness = 0.3f}}};
    model.parts.push_back(
        {.name = "Bottom", .pose = {kUp * 0.01f}, .mesh = shapes::Box({0.4f, 0.02f, 0.3f}), .looks = {0}});
    // Each pass adds one rim across the width and one across the depth. Their middles lie half a
    // rim's thickness inside the edge: 0.19 + 0.01 is half of 0.4, and 0.14 + 0.01 is half of 0.3.
    // They start at 0.01, within the bottom's thickness.
    for (float side : {-1.f, 1.f}) {
        model.parts.push_back({.name = "Rim",
                               .pose = {{side * 0.19f, 0.04f, 0}},
                               .mesh = shapes::Box({0.02f, 0.06f, 0.3f}),
                               .looks = {0}});
        model.parts.push_back({.name = "Rim",
                               .pose = {{0, 0.04f, side * 0.14f}},
                               .mesh = shapes::Box({0.4f, 0.06f, 0.02f}),
                               .looks = {0}});
    }
    return bundles::WriteGlb(model);
}

/// A plinth with a shadow plane under each of its six faces, shown while it is snapped.
Bytes Plinth() {
    Model model{.looks = {{.name = "Stone", .color = kStone, .smoothness = 0.2f},
                          {.name = "Shadow", .color = kBlack.WithAlpha(0.35f), .alpha = Model::Alpha::Blend}}};
    // Its middle is at 0.1, half of its side, and the shadow planes below are placed around that
    // same point.
    model.parts.push_back({.name = "Plinth", .pose = {kUp * 0.1f}, .mesh = shapes::Box(Vec3(0.2f)), .looks = {0}});
    const std::pair<const char*, Vec3> faces[] = {{"Right", kRight}, {"Left", -kRight},   {"Up", kUp},
                                                  {"Down", -kUp},    {"Front", kForward}, {"Back", -kForward}};
    for (const auto& [face, normal] : faces) {
        // Turns the plane's up direction to point against the face's normal, back towards the
        // plinth. The plane sits 0.101 from the middle, a thousandth beyond the face, so the two
        // surfaces do not coincide and flicker.
        const Quat turn = FromToRotation(kUp, -normal);
        // "shadowplane" and the face's direction: the bounds leave it out, and it shows under that face.
        model.parts.push_back({.name = fmt::format("shadowplane{}", face),
                               .pose = {kUp * 0.1f + normal * 0.101f, turn},
                               .mesh = shapes::Quad({0.3f, 0.3f}),
                               .looks = {1}});
    }
    return bundles::WriteGlb(model);
}

/// The models whose names give them physics and a snap axis.
void PutPhysicsModels(const Shelf& shelf) {
    const std::string folder = kTools + "/models/Samples";
    shelf.Put(folder + "/Ball_PHYS01.glb", Solid("Ball", shapes::Sphere(0.11f), kClay, 0.7f));
    shelf.Put(folder + "/Anvil_PHYS02.glb", Solid("Anvil", shapes::Box({0.3f, 0.15f, 0.15f}), kCharcoal, 0.6f));
    shelf.Put(folder + "/Bowl_PHYS03.glb", Solid("Bowl", shapes::Cone(0.06f, 0.08f, 0.12f), kTeal, 0.8f));
    shelf.Put(folder + "/Gum_PHYS04.glb", Solid("Gum", shapes::RoundedBox(Vec3(0.1f), 0.03f), kDanger));
    shelf.Put(folder + "/Balloon_PHYS05.glb", Solid("Balloon", shapes::Sphere(0.15f), kBrightTeal, 0.8f));
    shelf.Put(folder + "/Tray_PHYS06.glb", Tray());
    // The same model as the plain Vase.glb of PutModels; only the name differs, which makes the
    // two easy to compare.
    shelf.Put(folder + "/Vase_SNAP-Y.glb", Vase());
    shelf.Put(folder + "/Block.glb", Solid("Block", shapes::Box(Vec3(0.15f)), kLinen));
    shelf.Put(folder + "/Plinth_SNAP-Y.glb", Plinth());
}

void PutModels(const Shelf& shelf) {
    const std::string samples = kTools + "/models/Samples", team = "/Teams/atrium/threed/models/Cards";
    shelf.Put(samples + "/Vase.glb", Vase());
    PutPhysicsModels(shelf);
    shelf.Put(samples + "/Terrain.glb", Terrain());
    PutCover(shelf, samples, kTeal);
    // The model lies in the group's folder, while its material and texture go into a folder named
    // after it with ".textures" added.
    for (const auto& [name, file] : Card())
        shelf.Put(team + (name == "Card.obj" ? "/" : "/Card.obj.textures/") + name, file);
    // The same three files once more, this time as one archive.
    shelf.Put(team + "/Packed card.zip", bundles::WriteArchive(Card()));
    PutCover(shelf, team, kAmber);
    // Plain text under a model's extension, for the case where a model cannot be read.
    shelf.Put("/Teams/lab/threed/models/Faulty/Broken.fbx", AsBytes("This is no model."));
    PutCover(shelf, "/Teams/lab/threed/models/Faulty", kStone);

    // A partner's service that a connector of the studio names; the server stands in for it.
    shelf.Put("/Connectors/shop/threed/models/Lamps/Desk lamp.glb", DeskLamp());
    PutCover(shelf, "/Connectors/shop/threed/models/Lamps", kTeal);
    // The uid is also the name of the folder under /Connectors that holds the lamp. "{server}" is
    // stored as it stands; nothing here fills it in.
    shelf.PutJson("/Workspaces/studio/config/threed-connector.json",
                  Value::Array{Value::Map{{"uid", "shop"},
                                          {"name", "Partners' shop"},
                                          {"type", "models"},
                                          {"apiUrl", "{server}/connectors/shop?catalogue=demo"}}});
}

// Used for two locations, the pavilion and the terrace, so a change here alters both.
void BuildPavilion(Node& root) {
    AddFloor(root, {10, 10});
    AddSlatWall(root, {10, 3.2f}, {0, 0, 5});
    // Its underside is at 3.3 - 0.1 = 3.2, the height of the wall and the posts. It reaches from
    // 0.2 to 5.2 in depth, which covers the posts at 0.5 and the wall at 5.
    AddBlock(root, "Roof", {10.4f, 0.2f, 5}, Matte(kWall), {0, 3.3f, 2.7f});
    for (float side : {-1.f, 1.f}) AddBlock(root, "Post", {0.16f, 3.2f, 0.16f}, Wood(), {side * 4.8f, 1.6f, 0.5f});
    AddSofa(root, {0, 0, 3.9f}, 0, kTeal, 3);
    AddRoundTable(root, {0, 0, 2.6f}, 0.5f, 0.42f);
}

// The shared materials come first, because the furniture and the pavilion are packed against them
// and both directories need their hash. Bundles packed without them have no such dependency.
void PutBundles(const Shelf& shelf) {
    Packer shared("materials");
    shared.AddAsset(Wood());
    // Written once and kept, so the stored copies and the hashes all come from the same bytes.
    const Bytes sharedFile = shared.Write();
    shelf.Put("/GlobalResources/Locations/dependencies/Android/materials", sharedFile);

    // Handing over the shared packer is what makes this bundle depend on "materials"; the
    // directories below have to list that dependency.
    Packer symbols("furniture", &shared);
    symbols.AddTemplate("furniture/chair.prefab", [](Node& root) { AddChair(root, {}); });
    symbols.AddTemplate("furniture/stool.prefab", [](Node& root) { AddStool(root, {}); });
    symbols.AddTemplate("furniture/plant.prefab", [](Node& root) { AddPlant(root, {}, 1); });
    shelf.Put(kTools + "/symbols/Furniture/furniture.bundle", symbols.Write());
    PutCover(shelf, kTools + "/symbols/Furniture", kLinen);

    Packer grove("grove_scene");
    grove.AddScene("Grove.scene", [](Node& root) {
        // The last argument grows with the place in the row: 2.25, 3 and 3.75.
        for (float x : {-3.f, 0.f, 3.f}) AddTree(root, {x, 0, 6}, 3 + x / 4);
    });
    shelf.Put(kTools + "/scenes/Outdoors/grove_scene.bundle", grove.Write());
    PutCover(shelf, kTools + "/scenes/Outdoors", kStone);

    // The 3D display's showpieces: a sculpture of one asset, and a small garden that is a scene of its own. Both fit
    // on the display's stage.
    Packer sculpture("sculpture");
    sculpture.AddTemplate("Sculpture.prefab", [](Node& root) {
        // Beside the garden, which takes the stage's other half.
        Node& piece = root.AddChild("Piece", {0.32f, 0, 0});
        // The base ends at 0.08, where the column begins, since 0.33 - 0.25 = 0.08. Changing the
        // height of one means moving the other.
        AddShape(piece, "Base", shapes::Cylinder(0.22f, 0.08f, 0.01f), Matte(kStone), {0, 0.04f, 0});
        AddShape(piece, "Column", shapes::Cylinder(0.05f, 0.5f, 0.01f), Metal(kSteel), {0, 0.33f, 0});
        AddShape(piece, "Ring", shapes::Ring(0.12f, 0.2f), Glossy(kTeal), {0, 0.6f, 0}, Euler(70, 20, 0));
        AddShape(piece, "Orb", shapes::Sphere(0.07f), Glossy(kAmber), {0, 0.66f, 0});
    });
    shelf.Put(kTools + "/scenes/Showpieces/sculpture.bundle", sculpture.Write());
    Packer garden("garden_scene");
    garden.AddScene("Garden.scene", [](Node& root) {
        Node& bed = root.AddChild("Garden");
        // Lies between -0.525 and 0.025 across, while the sculpture's base starts at 0.32 - 0.22 =
        // 0.1, so the two can stand side by side. Its top is at 0.06, the height at which the
        // plants are set.
        AddShape(bed, "Bed", shapes::Slab({0.55f, 0.06f, 0.6f}, 0.05f, 0.01f), Matte(kLeaf), {-0.25f, 0.03f, 0});
        AddPlant(bed, {-0.36f, 0.06f, 0.12f}, 0.5f);
        AddPlant(bed, {-0.15f, 0.06f, -0.15f}, 0.35f);
        AddShape(bed, "Stone", shapes::Sphere(0.07f), Matte(kStone), {-0.2f, 0.09f, 0.17f});
    });
    shelf.Put(kTools + "/scenes/Showpieces/garden_scene.bundle", garden.Write());
    PutCover(shelf, kTools + "/scenes/Showpieces", kTeal);
    // A scene whose file is not a bundle, for the display's error.
    shelf.Put("/Workspaces/studio/threed/scenes/Faulty/broken_scene.bundle", AsBytes("This is no bundle."));
    PutCover(shelf, "/Workspaces/studio/threed/scenes/Faulty", kClay);

    // The same bytes are stored twice: here as the catalogue's location and further down among the
    // dependencies.
    const Bytes pavilion = scenes::PackLocation("pavilion", BuildPavilion, &shared);
    shelf.Put(kPavilion + "/locations/Pavilion/pavilion.bundle", pavilion);
    Packer plants("plants");
    plants.AddTemplate("Plants.prefab", [](Node& root) {
        // Placed in the pavilion's own coordinates, to both sides of the sofa and in front of the
        // wall at 5, so the add-on needs no offset.
        for (float side : {-1.f, 1.f}) AddPlant(root, {side * 2.2f, 0, 4.2f}, 1.8f);
    });
    shelf.Put(kPavilion + "/locationaddons/Plants/plants.bundle", plants.Write());
    // A pond before the pavilion, a scene of its own: its water is made ready as the add-on comes in.
    Packer pond("pond_scene");
    pond.AddScene("Pond.scene", [](Node& root) {
        // The floor ends at -5 and the rim, 1.65 in radius, at -5.35, so the pond lies just clear
        // of the pavilion.
        Node& group = root.AddChild("Pond", {0, 0, -7});
        auto water = std::make_shared<Material>(rendering::kWaterShader);
        water->SetMainColor(Color::Rgb(0x5E9DB0));
        // The quarter turn lays the disc flat. The rim starts at the water's radius of 1.4 and
        // lies 0.01 higher, so the two meet without overlapping.
        AddShape(group, "Water", shapes::Disc(1.4f), water, {0, 0.02f, 0}, Euler(90, 0, 0)).castsShadows = false;
        AddShape(group, "Rim", shapes::Ring(1.4f, 1.65f), Matte(kStone), {0, 0.03f, 0}, Euler(90, 0, 0));
    });
    shelf.Put(kPavilion + "/locationaddons/Pond/pond_scene.bundle", pond.Write());
    // Sits beside the bundle under its full name with ".json" added. It says that the bundle holds
    // a scene, as the pond was added with AddScene and not as a template, and its scale factors of
    // 1 leave the size alone.
    shelf.PutJson(
        kPavilion + "/locationaddons/Pond/pond_scene.bundle.json",
        Value::Map{{"meta", Value::Map{{"preScaleFactor", 1.0}, {"scaleFactor", 1.0}, {"containsScene", true}}}});
    PutCover(shelf, kPavilion + "/locations/Pavilion", kLinen);
    PutCover(shelf, kPavilion + "/locationaddons/Plants", kTeal);
    PutCover(shelf, kPavilion + "/locationaddons/Pond", kStone);
    // The gallery's location itself is packed from an operator's model after this.
    PutCover(shelf, "/Workspaces/gallery/threed/locations/Gallery", kAmber);

    // A catalogue bundle finds its dependencies under its own name in a directory.
    bundles::Directory directory{{{"materials", bundles::HashOf(sharedFile)}}};
    // Each hash is taken from the very bytes stored in the same pass, so the directory matches its
    // files. Both entries name "materials", which the directory already lists.
    for (const auto& [name, file] : {std::pair("furniture", symbols.Write()), std::pair("pavilion", pavilion)}) {
        shelf.Put(std::string("/GlobalResources/Locations/dependencies/Android/") + name, file);
        directory.bundles.push_back({name, bundles::HashOf(file), {"materials"}});
    }
    // The directory is stored under the name of its own folder, beside the bundles it lists.
    shelf.Put("/GlobalResources/Locations/dependencies/Android/Android", directory.Pack());

    // The symbols have a directory of their own, which the start-up load reads first.
    const std::string symbolsFolder = "/GlobalResources/Tools/3dasset-symbols/dependencies/Android/";
    bundles::Directory symbolsDirectory{{{"materials", bundles::HashOf(sharedFile)}}};
    // The materials are stored here again, so that each file this directory names is in its own
    // folder.
    shelf.Put(symbolsFolder + "materials", sharedFile);
    // Kept in a variable so that one and the same result is both stored and hashed.
    const Bytes symbolsFile = symbols.Write();
    shelf.Put(symbolsFolder + "furniture", symbolsFile);
    symbolsDirectory.bundles.push_back({"furniture", bundles::HashOf(symbolsFile), {"materials"}});
    shelf.Put(symbolsFolder + "Android", symbolsDirectory.Pack());

    // The same building packed without the shared materials, so it depends on no other bundle, and
    // its manifest gives just a name and a hash.
    const Bytes terrace = scenes::PackLocation("terrace", BuildPavilion);
    const std::string outside = "/GlobalResources/Locations/terrace/AssetBundles/Android/terrace";
    shelf.Put(outside, terrace);
    shelf.Put(outside + ".manifest", AsBytes(bundles::WriteTextManifest({"terrace", bundles::HashOf(terrace)})));
}

}  // namespace

void MakeCatalogue(const Shelf& shelf) {
    // Comes before the packing below, which builds and writes scene nodes.
    scenes::Register();
    PutModels(shelf);
    PutBundles(shelf);
}

}  // namespace atrium::demo

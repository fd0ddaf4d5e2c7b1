// The theme's furniture, every shader, and text from near and far.

#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Rendering.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/scene/Template.h"
#include "tests/stage/Stage.h"
#include "tests/tour/Tour.h"

namespace atrium::tour {
namespace {

using namespace graphics;
using namespace graphics::theme;
using scene::Node;

// The room is ten units square, with walls at z = 5, x = 5 and x = -5. The side at z = -5 has
// none, and the shots look in from its direction.
void BuildStudio(Node& root) {
    AddDaylight(root, 38, 65);
    // The lawn lies 0.2 below the floor so that the two surfaces don't meet at one height. The
    // trees are lowered by the same amount, and a change to one needs the other.
    AddShape(root, "Lawn", shapes::Ground({400, 400}), Matte(Color::Rgb(0xA3B88C)), {0, -0.2f, 0});
    AddFloor(root, {10, 10});
    AddWall(root, {10, 3.4f}, {0, 0, 5});
    AddWall(root, {10, 3.4f}, {5, 0, 0}, 90);
    AddWindowWall(root, {10, 3.4f}, {-5, 0, 0}, -90);
    // At 3.6 wide around x = -2.2 the slats cover -4 to -0.4, which leaves the wall from 0.6 to 3
    // free for the board.
    AddSlatWall(root, {3.6f, 3.4f}, {-2.2f, 0, 5});
    AddRug(root, {3.8f, 2.6f}, {-2.2f, 0, 3.3f});
    AddSofa(root, {-2.2f, 0, 4.3f});
    AddRoundTable(root, {-2.2f, 0, 3}, 0.45f, 0.42f);
    AddStool(root, {-1.1f, 0, 2.6f});
    AddFloorLamp(root, {-3.75f, 0, 4.45f});
    AddPlant(root, {-0.3f, 0, 4.4f}, 1.6f);
    AddPlant(root, {-4.4f, 0, 2.2f});
    AddShelf(root, {4.1f, 0, 4.78f});
    AddTable(root, {1.6f, 0, 2});
    for (float x : {1.15f, 2.05f}) {
        AddChair(root, {x, 0, 2.65f});
        AddChair(root, {x, 0, 1.35f}, 180);
    }
    // All four stand beyond x = -5, on the far side of the window wall.
    for (Vec3 place : {Vec3(-14, 0, 9), Vec3(-11, 0, 16), Vec3(-19, 0, 5), Vec3(-22, 0, 15)})
        AddTree(root, place - kUp * 0.2f, 6);

    Node& board = AddCard(root, "Board", {2.4f, 1.3f}, {1.8f, 1.8f, 4.95f}).GetNode();
    AddLabel(board, "Title", "Welcome to the studio", {-1.05f, 0.42f, 0},
             {kFarTitleSize, kText, Align::Left, FontWeight::Bold});
    // A box 2.1 wide centred at 0 has its left edge at -1.05, the x of the title, so both texts
    // start on one line.
    AddLabel(board, "Body",
             "Shared screens, models, drawings and notes that are <color=#F2A93B>still there</color> next time.\n\n" +
                 Icon("account-multiple") + " 4 people   " + Icon("clock") + " 10:30",
             {0, -0.17f, 0},
             {kFarBodySize, kMutedText, Align::Left, FontWeight::Regular, {2.1f, 0.8f}, VerticalAlign::Top});
}

void BuildMenu(Node& root) {
    Node& card = AddCard(root, "Menu", {0.4f, 0.27f}, {1.6f, 1.2f, 1}).GetNode();
    AddIcon(card, "Mark", "lightbulb-outline", 0.03f, {-0.168f, 0.1f, 0}, kAmber);
    AddLabel(card, "Title", "Design review", {-0.145f, 0.1f, 0}, {kHeadingSize, kText, Align::Left, FontWeight::Bold});
    AddButton(card, "Close", {.icon = "close", .size = {0.03f, 0.03f}, .round = true}, {0.168f, 0.102f, 0});
    // The lone "<" in "2 < 3" opens no tag and has to show as text. The alpha tag has no closing
    // form here, so a second one restores full strength. The greetings mix left-to-right and
    // right-to-left scripts.
    AddLabel(card, "Body",
             "Text is <b>bold</b>, <i>italic</i>, <color=#45CFC4>coloured</color>, <alpha=#80>faint<alpha=#FF> or "
             "<size=140%>large</size>, and wraps at its box when 2 < 3. Grüße, Привет, Γειά, مرحبا بكم, שלום, नमस्ते ✓",
             {0, 0.03f, 0}, {kBodySize, kText, Align::Left, FontWeight::Regular, {0.36f, 0.09f}, VerticalAlign::Top});
    AddLabel(card, "Caption", "A caption that is far too long for its line ends in an ellipsis, as this one does here",
             {0, -0.04f, 0}, {kCaptionSize, kMutedText, Align::Left, FontWeight::Regular, {0.36f, 0.015f}});
    // Join's left edge, -0.125 - 0.055 = -0.18, matches that of the body's box. The last icon
    // button ends at 0.18.
    AddButton(card, "Join", {"Join", "login", {0.11f, 0.04f}, kTeal}, {-0.125f, -0.092f, 0});
    AddButton(card, "Save", {"Save", "", {0.08f, 0.04f}, kAmber}, {-0.02f, -0.092f, 0});
    // x carries over from pass to pass: 0.06, 0.11, 0.16. Only the last exceeds 0.15, so "delete"
    // alone gets the danger colour.
    for (float x = 0.06f; auto icon : {"microphone", "pencil", "delete"}) {
        AddButton(card, icon, {"", icon, {0.04f, 0.04f}, x > 0.15f ? kDanger : kControl}, {x, -0.092f, 0});
        x += 0.05f;
    }
}

// Paints a square texture from a function of position. The function is a plain pointer, so a
// lambda passed here can't capture anything.
std::shared_ptr<Texture> Pattern(Color (*paint)(Vec2), PixelFormat format = PixelFormat::Srgb) {
    constexpr int kSide = 128;
    Image image = Image::Filled(kSide, kSide, kClear);
    // Each axis runs from 0 up to just short of 16 pi, eight whole sine periods of 16 pixels, so
    // the pattern meets itself without a seam when repeated.
    for (int i = 0; i < kSide * kSide; ++i)
        image.Set(i % kSide, i / kSide, paint(Vec2(i % kSide, i / kSide) * (16 * kPi / kSide)));
    return std::make_shared<Texture>(std::move(image), true, format);
}

void BuildSamples(Node& root) {
    // The comparison gives an alpha of 1 or 0. Holes appear where both sines are strong with the
    // same sign: at p = (pi/2, pi/2) the product is 1, so that pixel is cut.
    auto holes = Pattern([](Vec2 p) { return kWhite.WithAlpha(std::sin(p.x) * std::sin(p.y) < 0.4f); });
    // Clones take the changes below, which leaves the materials from Glossy and Matte as they
    // were.
    auto bumpy = Glossy(kClay)->Clone(), glowing = Matte(kCharcoal)->Clone();
    // The colours hold directions, with 0.5 meaning no tilt, so the texture is linear: an sRGB
    // conversion would bend the normals.
    bumpy->SetTexture(
        "_BumpMap",
        Pattern([](Vec2 p) { return Color{0.5f + 0.25f * std::sin(2 * p.x), 0.5f + 0.25f * std::sin(p.y), 1}; },
                PixelFormat::Linear));
    glowing->SetColor("_EmissionColor", kAmber);
    // White bands let the amber through and black ones give no light.
    glowing->SetTexture("_EmissionMap", Pattern([](Vec2 p) { return std::sin(p.y) > 0.6f ? kWhite : kBlack; }));
    const std::pair<const char*, std::shared_ptr<Material>> samples[] = {
        {"Matte", Matte(kTeal)},
        {"Glossy", Glossy(kAmber)},
        {"Metal", Metal()},
        {"Normal map", bumpy},
        {"Emission", glowing},
        {"Glass", Glass(kBrightTeal.WithAlpha(0.35f))},
        {"Cut-out", Material::Create(shader::kLitCutout, kPaper, holes)},
        {"Unlit", Flat(kBrightTeal)},
        {"Additive", Material::Create(shader::kAdditive, kDanger)},
        {"Error", Material::Create(shader::kError)}};
    // Turned by 90 degrees, the row runs along the room's z, and its local -z side, where the
    // captions are, faces the camera.
    Node& row = root.AddChild("Samples", {4.3f, 0, -1.5f}, Euler(0, 90, 0));
    auto& line = row.Add<LineRenderer>();
    // The points are in the row's own space, so the wave moves and turns with it.
    line.useWorldSpace = false;
    line.capVertices = 6;
    line.SetWidth(0.03f);
    line.startColor = kTeal;
    line.endColor = kAmber;
    for (float x = -1.6f; x < 1.6f; x += 0.04f) line.points.emplace_back(x, 1.6f + 0.12f * std::sin(x * 5), 0);
    // Ten samples, 0.4 apart, fill -1.8 to 1.8 evenly; another one would push the row off centre.
    for (float x = -1.8f; const auto& [name, material] : samples) {
        AddPedestal(row, {x, 0, 0}, 0.9f, 0.17f);
        // A radius of 0.15 around 1.05 puts the sphere's lowest point at 0.9, on top of the
        // pedestal.
        AddShape(row, name, shapes::Sphere(0.15f), material, {x, 1.05f, 0});
        AddLabel(row, "Label", name, {x, 0.78f, -0.17f}, {0.05f, kInk});
        x += 0.4f;
    }
    // Six shapes from -1 to 1, above the wave, whose crest reaches 1.72.
    Vec3 place(-1, 2.1f, 0);
    for (const auto& mesh :
         {shapes::Torus(0.1f, 0.04f), shapes::Capsule(0.07f, 0.3f), shapes::Cone(0.12f, 0.25f), shapes::Box(Vec3(0.2f)),
          shapes::Extrude({{-0.1f, -0.1f}, {0, 0.15f}, {0.1f, -0.1f}, {0, -0.03f}}, 0.06f),
          shapes::Ring(0.07f, 0.12f, 270)}) {
        AddShape(row, "Shape", mesh, Glossy(kTeal), place, Euler(-25, 25, 0));
        place.x += 0.4f;
    }
}

}  // namespace

void Gallery(Album& album) {
    test::Stage stage;
    scene::Build("Studio", BuildStudio);
    auto& camera = Node::Create("Camera").Add<Camera>();
    // Only the direction from `from` to `at` counts, and the two must differ. The stage steps
    // after the camera has moved and before the picture is taken.
    auto shoot = [&](std::string_view title, Vec3 from, Vec3 at) {
        camera.GetNode().SetWorldPose({from, LookRotation(at - from)});
        stage.Step();
        SaveScreenshot(camera, album.Next(title));
    };
    shoot("studio", {1.5f, 1.65f, -2.2f}, {-0.6f, 1.1f, 4});
    shoot("furniture", {-0.6f, 1.4f, 1}, {-2.2f, 0.7f, 4});
    // The camera at z = 0.95 is 4 from the board at 4.95.
    shoot("text-at-4-m", {1.8f, 1.65f, 0.95f}, {1.8f, 1.5f, 5});
    // Built only now, so that the card doesn't hang in the earlier views of the studio.
    scene::Build("Menu", BuildMenu);
    shoot("text-at-40-cm", {1.62f, 1.24f, 0.6f}, {1.6f, 1.2f, 1});
    scene::Build("Samples", BuildSamples);
    shoot("shaders", {1.9f, 1.5f, -1.5f}, {4.3f, 1.3f, -1.5f});
}

}  // namespace atrium::tour

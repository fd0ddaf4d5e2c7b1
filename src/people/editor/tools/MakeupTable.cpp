/*
 * Builds the make-up table as a tree of nodes: swatches and pans that give colours, tools to pick
 * up, and triggers on the avatar's head for the bottle and the lipstick. `AddMakeupTable` places
 * everything in the table's space with the help of small builders. A tool goes through them in
 * order: `AddToolBody` makes the root and its collider, the meshes and tip follow, and
 * `FinishTool` adds the component that refers to them. The swatch pictures are computed pixel by
 * pixel, and each sampler keeps the picture that its card was drawn from.
 */
#include "people/editor/tools/MakeupTable.h"

#include "people/editor/makeup/PaletteSampler.h"
#include "people/editor/makeup/TouchTriggers.h"
#include "people/editor/tools/MakeupTools.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::editor {

using scene::Node;
using namespace graphics::theme;

namespace {

constexpr float kTableHeight = 0.8f;

// Alpha becomes 1 whatever the input had, so shaded pixels are opaque.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, 1};
}

/// Hues across, from light to dark downwards; its lower corners are clear, where the pencil keeps its colour.
graphics::Image MakeupPalettePicture() {
    constexpr int kSide = 64;
    graphics::Image picture = graphics::Image::Filled(kSide, kSide, Color(0, 0, 0, 0));
    // Starts at row 8, so rows 0 to 7 stay clear over the whole width.
    for (int y = 8; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Brightness runs from 0.25 at row 8 to about 0.84 at row 63; column 32 has hue 0.5.
            const float hue = float(x) / kSide, light = 0.25f + 0.6f * float(y - 8) / (kSide - 8);
            picture.Set(x, y, Color::FromHsv(hue, 0.65f, light));
        }
    }
    return picture;
}

graphics::Image SkinPicture() {
    constexpr int kSide = 32;
    graphics::Image picture = graphics::Image::Filled(kSide, kSide, kWhite);
    const Color light = Color::Rgb(0xF6D7C3), dark = Color::Rgb(0x5A3825);
    for (int y = 0; y < kSide; ++y) {
        // Dividing by `kSide - 1` lets the last column reach the light tone in full: column 0 is
        // all dark, column 31 all light. The rows only shade this, from 0.85 up to almost 1.
        for (int x = 0; x < kSide; ++x)
            picture.Set(x, y, Shade(Lerp(dark, light, float(x) / (kSide - 1)), 0.85f + 0.15f * float(y) / kSide));
    }
    return picture;
}

graphics::Image EyePicture() {
    constexpr int kSide = 32;
    const Color colours[] = {Color::Rgb(0x3B6EA5), Color::Rgb(0x4F8A5B), Color::Rgb(0x7A5230), Color::Rgb(0x6B7B8C)};
    graphics::Image picture = graphics::Image::Filled(kSide, kSide, kWhite);
    for (int y = 0; y < kSide; ++y) {
        // `x * 4 / kSide` is integer arithmetic and makes four bands of 8 columns: x = 7 gives 0,
        // x = 8 gives 1 and x = 31 gives 3, the last colour.
        for (int x = 0; x < kSide; ++x)
            picture.Set(x, y, Shade(colours[x * 4 / kSide], 0.6f + 0.4f * float(y) / kSide));
    }
    return picture;
}

graphics::Image KeyPicture() {
    constexpr int kSide = 32;
    graphics::Image picture = graphics::Image::Filled(kSide, kSide, kWhite);
    for (int y = 0; y < kSide; ++y) {
        // Here the division is by `kSide`, so the hue ends at 31/32 and the first red is not
        // repeated in the last column.
        for (int x = 0; x < kSide; ++x) picture.Set(x, y, Color::FromHsv(float(x) / kSide, 0.8f, 0.9f));
    }
    return picture;
}

/// What a swatch shows: its clear parts as a pale checker, as clear is drawn, while the fingertip samples them clear.
graphics::Image Shown(graphics::Image picture) {
    // Works on its own copy of the picture, so the caller's stays clear where the checker is
    // painted.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y).a > 0) continue;
            // Squares of 4 by 4 pixels: (0, 0) sums to 0 and takes the darker tone, (4, 0) sums to
            // 1 and takes the paler one, (4, 4) sums to 2 and is darker again.
            picture.Set(x, y, ((x / 4 + y / 4) % 2) ? Color::Rgb(0xF4F1EA) : Color::Rgb(0xD9D4CB));
        }
    }
    return picture;
}

/// A swatch card on the table, facing up; the fingertip samples it.
template <class Sampler>
Sampler& AddSwatch(Node& table, std::string name, std::string caption, Vec3 at, graphics::Image picture) {
    Node& swatch = table.AddChild(std::move(name), at, Euler(90, 0, 0));
    Node& face = swatch.AddChild("Face");
    face.SetLocalScale({0.16f, 0.1f, 1});
    auto& quad = face.Add<graphics::MeshRenderer>();
    quad.mesh = graphics::shapes::Quad();
    quad.SetMaterial(graphics::Material::Create(graphics::shader::kUnlit, kWhite));
    // Must come before the sampler is added, because the picture is moved into it there.
    quad.materials[0]->SetTexture("_BaseMap", std::make_shared<graphics::Texture>(Shown(picture), false));
    // The box is in the face's scaled space: 1 by 1 covers the 0.16 by 0.1 card, while z is
    // unscaled and runs from -0.225 to 0.025. Negative z points up from the table, so most of the
    // box is above the card.
    physics::AddBoxCollider(face, {1, 1, 0.25f}, {0, 0, -0.1f}).SetTrigger();
    auto& sampler = face.Add<Sampler>([&](Sampler& s) {
        s.paletteGeo = face;
        s.texture = std::move(picture);
    });
    AddLabel(swatch, "Caption", std::move(caption), {0, -0.065f, 0}, {.size = 0.018f, .color = kInk});
    return sampler;
}

struct ToolParts {
    Node& root;
    Node& meshes;
};

/// A tool lying on the table, along x: its body, its solid collider, a tip that touches and the meshes. `centre` is
/// where the middle of the tool lies from its origin: a pencil's origin is its tip, where it samples.
ToolParts AddToolBody(Node& table, std::string name, Vec3 at, Vec3 size, Vec3 centre = {}) {
    // Raises the tool by half its height so that it rests on the surface, and takes `centre` off
    // so that its middle lands on `at`. The pencil, with x = -0.42 and a centre of -0.08, gets its
    // root at -0.34 and its meshes back at -0.42.
    Node& root = table.AddChild(std::move(name), at + Vec3(0, size.y / 2, 0) - centre);
    root.Add<physics::Body>();
    root.Add<toolkit::Interactable>();
    Node& meshes = root.AddChild("Meshes", centre);
    physics::AddBoxCollider(root, size, centre);
    return {root, meshes};
}

template <class Tool>
Tool& FinishTool(ToolParts parts, PaintModeEnum mode, float tip, Color color) {
    // Call it once the meshes are built, since the tool collects the renderers below `meshes` a
    // single time, in `OnCreate`.
    return parts.root.Add<Tool>([&](Tool& tool) {
        tool.pencilMeshParent = parts.meshes;
        tool.paintMode = mode;
        tool.pencilTipOffset = tip;
        tool.currentColor = color;
        // The root's own box, which is switched off while the tool is held. The tip triggers are
        // on child nodes, so they are not in this list and keep working in the hand.
        tool._physicCollider = {parts.root.Get<physics::Collider>()};
    });
}

/// A stick with a coloured tip at +x: the tip's material is the last slot.
void AddStick(Node& meshes, float length, float radius, Color body, Color tip) {
    // The body takes 0.8 of the length and is set back by 0.1 of it. For a length of 0.16 it runs
    // from -0.08 to 0.048, and the tip is placed at 0.048, where the body ends.
    AddShape(meshes, "Body", graphics::shapes::Cylinder(radius, length * 0.8f, 0.002f), Glossy(body),
             {-length * 0.1f, 0, 0}, Euler(0, 0, 90));
    auto& point = AddShape(meshes, "Tip", graphics::shapes::Cone(radius, length * 0.2f), Matte(tip),
                           {length * 0.3f, 0, 0}, Euler(0, 0, -90));
    // Pushes the tip's material from slot 0 to slot 1. `NailPenTip::ColorTip` needs both slots and
    // recolours the second.
    point.materials.insert(point.materials.begin(), Matte(body));
}

void AddTipTrigger(Node& root, Vec3 at, float radius, std::string tag = "Untagged") {
    Node& tip = root.AddChild("TipTouch", at);
    tip.tag = std::move(tag);
    physics::AddSphereCollider(tip, radius).SetTrigger();
}

}  // namespace

void NailTriggerMount::OnStart() {
    for (toolkit::Side side : {toolkit::Side::Left, toolkit::Side::Right}) {
        const Ref<Node> hand = toolkit::Rig::Hand(side);
        if (!hand) continue;
        const std::string prefix = side == toolkit::Side::Left ? "L_" : "R_";
        // Mirrors the thumb: its x is 0.03 on the left hand and -0.03 on the right.
        const float inward = side == toolkit::Side::Left ? 1.f : -1.f;
        const std::pair<const char*, Vec3> nails[] = {{"IndexNail", {0, 0.012f, 0.095f}},
                                                      {"ThumbNail", {inward * 0.03f, 0.01f, 0.06f}}};
        for (const auto& [finger, at] : nails) {
            Node& nail = hand->AddChild(prefix + finger, at);
            physics::AddSphereCollider(nail, kNailRadius).SetTrigger();
            nail.Add<NailTrigger>();
            // The nails hang under the hands, not under this node, so they have to be remembered
            // to be removed with it.
            _nails.push_back(nail);
        }
    }
}

void NailTriggerMount::OnDestroy() {
    for (const Ref<Node>& nail : _nails) {
        if (nail) nail->Destroy();
    }
    _nails.clear();
}

void AddMakeupTable(Node& editor, Vec3 position, float yaw, Node& head) {
    Node& table = AddTable(editor, position, yaw, {1.1f, kTableHeight, 0.55f});
    table.name = "MakeupTable";
    // The slab is 0.04 thick and centred 0.02 below the table height, so its upper face is exactly
    // at 0.8.
    physics::AddBoxCollider(table, {1.1f, 0.04f, 0.55f}, {0, kTableHeight - 0.02f, 0});
    // 2 mm above the table height, which keeps flat cards from lying in the same plane as the
    // surface.
    const float top = kTableHeight + 0.002f;
    // Its name on a card that stands on a foot at the far edge, behind the swatches.
    AddBlock(table, "TitleFoot", {0.3f, 0.012f, 0.04f}, Matte(kCharcoal), {0, top + 0.006f, 0.245f});
    // The card is 0.075 high, so its lower edge is at `top` + 0.0125, just clear of the foot,
    // which ends at `top` + 0.012.
    AddCard(table, "TitleCard", {0.28f, 0.075f}, {0, top + 0.05f, 0.24f}, kPaper);
    AddLabel(table, "Title", "Make-up", {0, top + 0.05f, 0.24f},
             {.size = 0.045f, .color = kTeal, .weight = graphics::FontWeight::Medium});

    // The swatches along the far edge.
    AddSwatch<EyeColorSampler>(table, "EyeSwatch", "Eyes", {-0.36f, top, 0.14f}, EyePicture());
    AddSwatch<SkinColorSampler>(table, "SkinSwatch", "Skin", {-0.18f, top, 0.14f}, SkinPicture());
    AddSwatch<KeyColorSampler>(table, "KeySwatch", "Key colour", {0.0f, top, 0.14f}, KeyPicture());
    auto& palette =
        AddSwatch<TexturePaletteSampler>(table, "MakeupPalette", "Palette", {0.2f, top, 0.14f}, MakeupPalettePicture());
    // The pencil dips into the palette: it samples where its tip first goes in, just above the colours.
    palette.GetNode().Get<physics::BoxCollider>()->SetSize({1, 1, 0.03f});
    // With the new size the box runs from -0.025 to 0.005 in z, against -0.225 for the other
    // swatches.
    palette.GetNode().Get<physics::BoxCollider>()->SetCenter({0, 0, -0.01f});

    // Pans of one colour.
    const std::pair<const char*, uint32_t> pans[] = {
        {"PanRose", 0xD77A8A}, {"PanBronze", 0xA8714B}, {"PanPlum", 0x6E3B5E}};
    // Two pans to a row: the first two are at x = 0.36 and 0.43 with z = 0.19, and the third
    // starts a new row at x = 0.36, z = 0.12. `i / 2` has to stay an integer division for this.
    for (size_t i = 0; i < std::size(pans); ++i) {
        Node& pan =
            table.AddChild(pans[i].first, {0.36f + 0.07f * float(i % 2), top + 0.006f, 0.19f - 0.07f * float(i / 2)});
        auto& dish = AddShape(pan, "Pan", graphics::shapes::Cylinder(0.028f, 0.012f, 0.002f), Glossy(kWhite));
        // Much taller than the dish, 0.06 against 0.012, so a touch already counts a little above
        // the pan.
        physics::AddCapsuleCollider(dish.GetNode(), 0.03f, 0.06f).SetTrigger();
        dish.GetNode().Add<MakeUpPalette>().paletteColorSlot = Color::Rgb(pans[i].second);
    }

    // The tools along the near edge.
    const float z = -0.12f;
    ToolParts pencilParts =
        AddToolBody(table, "MakeupPencil", {-0.42f, top, z}, {0.16f, 0.016f, 0.016f}, {-0.08f, 0, 0});
    AddStick(pencilParts.meshes, 0.16f, 0.007f, kCharcoal, Color::Rgb(0xB04A5A));
    // Needs no offset: the centre of -0.08 is half the pencil's length, so the root's origin is
    // already at the +x end.
    AddTipTrigger(pencilParts.root, {}, 0.008f);
    FinishTool<MakeupPencil>(pencilParts, PaintModeEnum::MakeUp, 0, Color::Rgb(0xB04A5A));

    ToolParts lipstickParts = AddToolBody(table, "Lipstick", {-0.22f, top, z}, {0.09f, 0.024f, 0.024f});
    AddStick(lipstickParts.meshes, 0.09f, 0.011f, Color::Rgb(0xC9A227), Color::Rgb(0xB0243A));
    // The lipstick's origin is its middle, so the tip is half the length away, at 0.045. The tag
    // has to match `requiredTag` on the lips below.
    AddTipTrigger(lipstickParts.root, {0.045f, 0, 0}, 0.012f, "Lipstick");
    auto& lipstickGood = lipstickParts.root.Add<TableGood>();
    lipstickGood.variant = std::make_shared<model::StyleObject>();
    lipstickGood.variant->name = "Cherry";
    lipstickGood.variant->category = model::StyleObjectCategory::Lipstick;
    lipstickGood.variant->shaderElements.emplace().shaderColorElements = {
        {"_ColorLipstick", std::string(kLipstickColor)}};
    // White is only the starting colour: `MakeUpLipstick::OnStart` replaces it with the
    // "_ColorLipstick" value of the good above.
    FinishTool<MakeUpLipstick>(lipstickParts, PaintModeEnum::LipStick, 0.045f, kWhite);

    ToolParts razorParts = AddToolBody(table, "BeardRazor", {-0.04f, top, z}, {0.14f, 0.02f, 0.04f});
    AddBlock(razorParts.meshes, "Handle", {0.1f, 0.018f, 0.022f}, Glossy(kTeal), {-0.02f, 0, 0});
    AddBlock(razorParts.meshes, "Head", {0.02f, 0.02f, 0.04f}, Metal(), {0.055f, 0, 0});
    AddTipTrigger(razorParts.root, {0.06f, 0, 0}, 0.015f);
    FinishTool<BeardRazorPencil>(razorParts, PaintModeEnum::Beard, 0.06f, kWhite);

    ToolParts padParts = AddToolBody(table, "DeMakeupPad", {0.12f, top, z}, {0.07f, 0.012f, 0.07f});
    AddShape(padParts.meshes, "Pad", graphics::shapes::Cylinder(0.035f, 0.01f, 0.003f), Fabric(kPaper));
    // A little wider than the pad's radius of 0.035, so the rim touches as well as the middle.
    AddTipTrigger(padParts.root, {}, 0.04f);
    FinishTool<DeMakeupPad>(padParts, PaintModeEnum::DeMakeUp, 0, kPaper);

    ToolParts bottleParts = AddToolBody(table, "HairBottle", {0.28f, top, z}, {0.05f, 0.14f, 0.05f});
    // Bottle and cap together fill the height of 0.14: the bottle runs from -0.07 to 0.04 and the
    // cap from there to 0.07.
    AddShape(bottleParts.meshes, "Bottle", graphics::shapes::Cylinder(0.024f, 0.11f, 0.006f),
             Glossy(Color::Rgb(kBottleHair[0])), {0, -0.015f, 0});
    AddShape(bottleParts.meshes, "Cap", graphics::shapes::Cylinder(0.012f, 0.03f, 0.003f), Matte(kCharcoal),
             {0, 0.055f, 0});
    AddTipTrigger(bottleParts.root, {0, 0.06f, 0}, 0.03f);
    auto& bottle = FinishTool<HairBottle>(bottleParts, PaintModeEnum::MakeUp, 0.07f, Color::Rgb(kBottleHair[0]));
    bottle._colorHairMain = Color::Rgb(kBottleHair[0]);
    bottle._colorHairDetail = Color::Rgb(kBottleHair[1]);
    bottle._colorTopFine = Color::Rgb(kBottleHair[2]);
    bottle._colorHairDepth = Color::Rgb(kBottleHair[3]);

    ToolParts penParts = AddToolBody(table, "NailPen", {0.44f, top, z}, {0.12f, 0.016f, 0.016f});
    AddStick(penParts.meshes, 0.12f, 0.007f, kPaper, Color::Rgb(0xC2185B));
    auto& penGood = penParts.root.Add<TableGood>();
    penGood.variant = std::make_shared<model::StyleObject>();
    penGood.variant->name = "Raspberry";
    penGood.variant->category = model::StyleObjectCategory::Nailpaint;
    penGood.variant->shaderElements.emplace().shaderColorElements = {{"_ColorNails", std::string(kNailPaintColor)}};
    FinishTool<NailPen>(penParts, PaintModeEnum::NailPaint, 0.06f, Color::Rgb(0xC2185B));
    // A node of its own, because `NailPenTip` switches the collider beside it on and off with the
    // grab, independently of the root's box.
    Node& penTip = penParts.root.AddChild("NailTip", {0.06f, 0, 0});
    physics::AddSphereCollider(penTip, 0.008f).SetTrigger();
    auto& tip = penTip.Add<NailPenTip>();
    // These names come from `AddStick` and the results are used unchecked, so a renamed part must
    // be renamed here too.
    tip.pencilTipMesh = penParts.meshes.Find("Tip")->Get<graphics::MeshRenderer>();
    tip.pencilBodyMesh = penParts.meshes.Find("Body")->Get<graphics::MeshRenderer>();

    // What the tools touch on the mirror avatar: the head for the bottle, the lips for the lipstick.
    Node& hair = head.AddChild("HairBottleTrigger", {0, 0.12f, 0});
    physics::AddSphereCollider(hair, 0.12f).SetTrigger();
    // Kinematic, so the trigger moves with the head joint and physics does not push it away.
    physics::AddKinematicBody(hair);
    hair.Add<HairBottleHeadTrigger>();
    Node& lips = head.AddChild("LipsTrigger", {0, 0.03f, 0.1f});
    physics::AddSphereCollider(lips, 0.025f).SetTrigger();
    physics::AddKinematicBody(lips);
    auto& lipstick = lips.Add<MakeUpTrigger>();
    lipstick.shaderName = "_ColorLipstick";
    lipstick.requiredTag = "Lipstick";

    // On the table, so that the nails leave the user's hands when the table is destroyed.
    table.Add<NailTriggerMount>();
}

}  // namespace atrium::editor

#include "people/editor/wardrobe/WardrobeScene.h"

#include "people/avatar/art/BodyMeshes.h"
#include "people/avatar_api/styles/BuiltInStyles.h"
#include "people/editor/app/EditorScene.h"
#include "people/editor/mirrorpanel/MirrorPanelScene.h"
#include "people/editor/wardrobe/AvatarEditorZone.h"
#include "people/editor/wardrobe/AvatarReposition.h"
#include "people/editor/wardrobe/VirtualGoodInfo.h"
#include "people/editor/wardrobe/VirtualGoodManager.h"
#include "people/editor/wardrobe/VirtualGoodPreview.h"
#include "people/editor/wardrobe/VirtualGoodSpawner.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Shader.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Interactable.h"

namespace atrium::editor {

using scene::Node;
using namespace graphics::theme;
using model::StyleObjectCategory;

namespace {

constexpr const char* kPreviewShader = "Shader Graphs/ZA_Product_Preview";
constexpr int kHangingShape = 3, kDrivenShape = 5;

// A product's own colours and textures, over the cloth's textile, normals and print.
constexpr const char* kPreviewSurface = R"(
void Shade(inout Surface s) {
    vec3 textile = texture(_MapTextile, vUv * _MapTextile_ST.xy + _MapTextile_ST.zw).rgb;
    vec3 color = textile * _ColorCloth.rgb * _ColorVariant.rgb;
    if (_VariantTextureOnOff > 0.5) color = texture(_MapColorVariant, vUv).rgb;
    if (all(greaterThanEqual(vUv2, vec2(0.0))) && all(lessThanEqual(vUv2, vec2(1.0)))) {
        vec4 motive = texture(_MapMotive, vUv2);
        color = mix(color, motive.rgb, motive.a);
    }
    if (_LayerCustom > 0.5) {
        vec4 layer = texture(_MapMasks, vUv);
        color = mix(color, layer.rgb, layer.a);
    }
    vec3 bump = texture(_MapNormals, vUv * 6.0).xyz * 2.0 - 1.0;
    s.normal = normalize(s.normal + (bump.x * vec3(1.0, 0.0, 0.0) + bump.y * vec3(0.0, 1.0, 0.0)) * 0.2);
    s.albedo = color * vColor.rgb;
    s.smoothness = 0.3;
}
)";

void RegisterPreviewShader() {
    if (graphics::FindShader(kPreviewShader)) return;
    graphics::RegisterShader({.name = kPreviewShader,
                              .properties = {{"_ColorVariant", kWhite},
                                             {"_MapColorVariant", graphics::Texture::White()},
                                             {"_VariantTextureOnOff", 0.f},
                                             {"_LayerCustom", 0.f},
                                             {"_MapMasks", graphics::Texture::Black()},
                                             {"_MapTextile", graphics::Texture::White()},
                                             {"_MapNormals", graphics::Texture::FlatNormal()},
                                             {"_MapMaske", graphics::Texture::Black()},
                                             {"_MapMotive", graphics::Texture::Black()},
                                             {"_ColorCloth", kWhite}},
                              .surface = kPreviewSurface});
}

/// One for all the products of the app: a preview colours its model through blocks of values, never its own copy.
std::shared_ptr<graphics::Material> PreviewMaterial() {
    struct Shared {
        std::shared_ptr<graphics::Material> material;
    };
    auto& shared = Slot<Shared>().material;
    if (!shared) {
        RegisterPreviewShader();
        shared = graphics::Material::Create(kPreviewShader);
        shared->name = "Product preview";
    }
    return shared;
}

/// The shirt as it hangs on a rack: the avatar's torso at each level, with the hanging shape moved to the place
/// that pulling it from the rack drives.
std::shared_ptr<graphics::Mesh> HangingShirt(int level) {
    auto mesh = std::make_shared<graphics::Mesh>(*avatar::TorsoMesh(level));
    if (mesh->blendShapes.size() > size_t(kDrivenShape))
        std::swap(mesh->blendShapes[kHangingShape], mesh->blendShapes[kDrivenShape]);
    return mesh;
}

void BuildClothModel(Node& root) {
    auto& lods = root.Add<graphics::LodGroup>();
    const auto cloth = PreviewMaterial(), skin = Matte(Color::Rgb(0xE8D6C4));
    for (int level = 0; level < avatar::kBodyLevels; ++level) {
        Node& node = root.AddChild(fmt::format("Shirt_LOD{}", level), {0, -1.3f, 0});
        auto& renderer = node.Add<graphics::SkinnedMeshRenderer>();
        renderer.mesh = HangingShirt(level);
        renderer.materials = {cloth, skin};
        renderer.SetBlendShapeWeight(kDrivenShape, 100);
        lods.levels.push_back({.screenHeight = 0.3f / float(level + 1), .renderers = {renderer}});
    }
    lods.RecalculateBounds();
}

/// A stick of lipstick: the case, and the tip in the product's colour.
void BuildLipstickModel(Node& root) {
    AddShape(root, "Case", graphics::shapes::Cylinder(0.012f, 0.05f, 0.002f), Metal(Color::Rgb(0xC9A77C)),
             {0, 0.025f, 0});
    AddShape(root, "Tip", graphics::shapes::Capsule(0.009f, 0.035f), PreviewMaterial(), {0, 0.06f, 0});
}

/// A bottle of colour: glass that shows it, and a cap.
void BuildBottleModel(Node& root, float height) {
    AddShape(root, "Bottle", graphics::shapes::RoundedBox({0.04f, height, 0.04f}, 0.01f), PreviewMaterial(),
             {0, height / 2, 0});
    AddShape(root, "Cap", graphics::shapes::Cylinder(0.012f, 0.025f, 0.002f), Matte(kCharcoal),
             {0, height + 0.012f, 0});
}

/// A palette of make-up: a tray with the set's picture.
void BuildPaletteModel(Node& root) {
    AddShape(root, "Tray", graphics::shapes::RoundedBox({0.1f, 0.012f, 0.07f}, 0.006f), Matte(kCharcoal));
    AddShape(root, "Colours", graphics::shapes::RoundedBox({0.088f, 0.004f, 0.058f}, 0.004f), PreviewMaterial(),
             {0, 0.007f, 0});
}

Node& AddLabelPart(Node& label, std::string name, std::string_view icon, std::string text, Color color) {
    Node& part = label.AddChild(std::move(name));
    AddCard(part, "Card", {0.12f, 0.032f}, {}, color);
    AddIcon(part, "Icon", icon, 0.018f, {-0.045f, 0, 0}, TextOn(color));
    AddLabel(part, "Text", std::move(text), {0.008f, 0, 0},
             {.size = 0.0125f, .color = TextOn(color), .weight = graphics::FontWeight::Medium});
    return part;
}

/// A good on a rack: grabbable, with its model and the label above it. It has no body of its own: a hand's body meets
/// its label and its model.
void BuildGood(Node& root, bool store) {
    auto& io = root.Add<toolkit::Interactable>();
    root.Add<VirtualGoodPreview>();
    if (store) {
        root.Add<VirtualGoodStoreItem>();
    } else {
        root.Add<VirtualGoodBase>();
    }
    Node& label = root.AddChild("Label", {0, 0.15f, 0});
    physics::Collider& trigger = physics::AddBoxCollider(label, {0.12f, 0.032f, 0.02f}).SetTrigger();
    // The label is touched, never gripped.
    io.ignoredColliders.push_back(trigger);
    auto& info = label.Add<VirtualGoodInfo>();
    info.addLabel = AddLabelPart(label, "Add", "plus", "add", kTeal);
    info.inLabel = AddLabelPart(label, "In", "check", "in inventory", kSuccess);
    info.blockLabel = AddLabelPart(label, "Blocked", "lock", "blocked", kControl);
    Node& line = root.AddChild("Line");
    auto& lineRenderer = line.Add<graphics::LineRenderer>();
    lineRenderer.SetWidth(0.002f);
    lineRenderer.materials = {Flat(kMutedText)};
    info.lineRenderer = lineRenderer;
    Node& panel = label.AddChild("InfoPanel", {0, 0.085f, 0});
    AddCard(panel, "Card", {0.24f, 0.12f});
    graphics::TextRenderer& text =
        AddLabel(panel, "Text", "", {}, {.size = 0.011f, .align = graphics::Align::Left, .box = {0.22f, 0.11f}});
    text.style.richText = true;
    info.infoPanel = panel;
    info.infoPanelText = text;
    panel.SetActive(false);
    // The product's details show while a hand is near the good.
    const Ref<VirtualGoodInfo> shown = info;
    io.OnTouched.Add(&info, [shown](const toolkit::Interaction&) { shown->Show(); });
    io.OnUntouched.Add(&info, [shown](const toolkit::Interaction&) { shown->Hide(); });
}

struct RackSpec {
    StyleObjectCategory category;
    Vec3 position;
    float yaw;
    /// Rows of goods that its board has room for.
    int rows = 2;
};

/// What a board says it holds.
std::string BoardTitle(StyleObjectCategory category) {
    switch (category) {
        case StyleObjectCategory::Haircut: return "Haircuts";
        case StyleObjectCategory::HeadWear: return "Hats";
        case StyleObjectCategory::EyeWear: return "Glasses";
        case StyleObjectCategory::Cloth: return "Shirts";
        case StyleObjectCategory::Lipstick: return "Lipsticks";
        case StyleObjectCategory::HairColor: return "Hair colours";
        case StyleObjectCategory::Nailpaint: return "Nail paint";
        case StyleObjectCategory::MakeUp: return "Make-up";
    }
    return EnumName(category);
}

/// A board with a rack of goods before it.
VirtualGoodSpawner& AddRack(Node& zone, const RackSpec& spec, ProductSource source) {
    const int rows = spec.rows;
    const Ref<AvatarEditorZone> zoneTrigger = zone.GetInChildren<AvatarEditorZone>(scene::Search::All);
    Node& rack = zone.AddChild(EnumName(spec.category) + "Rack", spec.position, Euler(0, spec.yaw, 0));
    // Below the lowest row, room for what hangs from it; above the highest, for its labels.
    const float top = 0.2f * float(rows) + 0.1f, bottom = -0.16f;
    AddCard(rack.AddChild("Board", {-0.2f, (top + bottom) / 2, 0.12f}, Euler(0, 180, 0)), "Card", {0.72f, top - bottom},
            {}, kLinen);
    AddLabel(rack, "Title", BoardTitle(spec.category), {-0.2f, top + 0.05f, 0.1f},
             {.size = 0.035f, .color = kInk, .weight = graphics::FontWeight::Medium});
    if (source == ProductSource::Inventory)
        AddLabel(rack, "Hint", "What you take in the store hangs here", {-0.2f, top - 0.04f, 0.1f},
                 {.size = 0.024f, .color = kInk});
    auto& spawner = rack.Add<VirtualGoodSpawner>([&](VirtualGoodSpawner& made) { made.editorZone = zoneTrigger; });
    spawner.source = source;
    spawner.category = spec.category;
    spawner.prefab = scene::FindTemplate(kGoodTemplate);
    spawner.prefabStore = scene::FindTemplate(kStoreGoodTemplate);
    spawner.alignment = AlignEnum::Bottom;
    return spawner;
}

/// A walk-in zone of the editor, beside it: its floor and walls, the trigger, the manager and where the mirror goes.
template <class Zone, class Manager>
Node& AddZone(Node& root, std::string name, float side, std::string title, Color accent) {
    Node& zone = root.AddChild(name, kEditorPlace, Euler(0, kEditorYaw, 0));
    const Vec3 middle{side * 3.9f, 0, 0.4f};
    AddFloor(zone, {3.2f, 4.2f}, middle);
    physics::AddBoxCollider(zone, {3.2f, 1, 4.2f}, middle + Vec3(0, -0.5f, 0));
    AddRug(zone, {2.0f, 1.6f}, middle, accent);
    AddWall(zone, {3.2f, 2.9f}, {middle.x, 0, 2.5f});
    // Its back to the outside, as the back wall has: the boards before it stand clear of the plaster.
    AddWall(zone, {4.2f, 2.9f}, {side * 5.5f, 0, 0.4f}, side * 90);
    AddLabel(zone, "Title", std::move(title), {middle.x, 2.55f, 2.48f},
             {.size = 0.16f, .color = kTeal, .weight = graphics::FontWeight::Medium});
    auto& manager = zone.Add<Manager>();
    Node& trigger = zone.AddChild(name + "Zone", middle + Vec3(0, 1.3f, 0));
    physics::AddBoxCollider(trigger, {3.0f, 2.6f, 4.0f}).SetTrigger();
    trigger.Add<Zone>();
    manager.mirrorAvatarPosition = zone.AddChild("AvatarPose", middle + Vec3(0, 0, 0.5f), Euler(0, 180, 0));
    // The mirror comes along, and turns round for a user who walks behind it.
    Node& area = zone.AddChild(name + "MirrorArea", middle + Vec3(0, 1.3f, 0));
    physics::AddBoxCollider(area, {3.0f, 2.6f, 4.0f}).SetTrigger();
    auto& mirror = area.Add<MirrorReposition>();
    mirror.flipBehind = true;
    // It stands in the middle facing the racks, so that a user may walk round it.
    mirror.overrideTransform = zone.AddChild("MirrorPose", middle + Vec3(0, 0, -0.3f));
    auto& avatar = area.Add<MirrorAvatarReposition>();
    avatar.overrideTransform = manager.mirrorAvatarPosition;
    return zone;
}

/// The editor's own floor brings the mirror back before the avatar.
void AddHomeArea(Node& root) {
    Node& editor = root.AddChild("EditorArea", kEditorPlace, Euler(0, kEditorYaw, 0));
    Node& area = editor.AddChild("MirrorArea", {0, 1.3f, 0.4f});
    physics::AddBoxCollider(area, {4.4f, 2.6f, 4.0f}).SetTrigger();
    auto& mirror = area.Add<MirrorReposition>();
    mirror.flipBehind = true;
    mirror.overrideTransform = editor.AddChild("MirrorPose", {0, 0, 1.6f}, Euler(0, 180, 0));
}

}  // namespace

void RegisterWardrobeContent() {
    scene::RegisterTemplate(kGoodTemplate, [](Node& root) { BuildGood(root, false); });
    scene::RegisterTemplate(kStoreGoodTemplate, [](Node& root) { BuildGood(root, true); });
    scene::RegisterTemplate(VirtualGoodPreview::kClothModel, BuildClothModel);
    scene::RegisterTemplate("Products/Product_Lipstick", BuildLipstickModel);
    scene::RegisterTemplate("Products/Product_HairColor", [](Node& root) { BuildBottleModel(root, 0.11f); });
    scene::RegisterTemplate("Products/Product_Nailpaint", [](Node& root) { BuildBottleModel(root, 0.05f); });
    scene::RegisterTemplate("Products/Product_MakeUp", BuildPaletteModel);
}

void BuildWardrobeScene(Node& root) {
    Node& zone = AddZone<WardrobeEditorZone, WardrobeManager>(root, "Wardrobe", 1, "Wardrobe", Color::Rgb(0xE2D4BE));
    // The user's goods, at most as many as the inventory holds of each.
    const RackSpec racks[] = {{StyleObjectCategory::Haircut, {2.9f, 0.9f, 2.35f}, 0},
                              {StyleObjectCategory::HeadWear, {3.7f, 0.9f, 2.35f}, 0},
                              {StyleObjectCategory::EyeWear, {4.5f, 0.9f, 2.35f}, 0},
                              {StyleObjectCategory::Cloth, {5.35f, 0.7f, 1.6f}, 90}};
    for (const RackSpec& rack : racks) AddRack(zone, rack, ProductSource::Inventory);
    // The mirror stands in the middle facing the racks: its panel is at its side, turned to the user before it.
    const Vec3 mirror = zone.Find("MirrorPose")->LocalPosition();
    AddMirrorPanel(zone, {.panel = mirror + Vec3(0.98f, 1.2f, 0.2f),
                          .panelYaw = 148,
                          .spot = mirror + Vec3(0, 1.2f, 1.05f),
                          .puppet = mirror + Vec3(0, 0, 0.3f),
                          .puppetYaw = 0});
    AddPlant(zone, {5.0f, 0, -1.3f}, 1.4f);
    AddHomeArea(root);
}

void BuildStoreScene(Node& root) {
    Node& zone = AddZone<StoreEditorZone, StoreManager>(root, "Store", -1, "Store", Color::Rgb(0xCFE3E0));
    // Each board is as tall as the rows of the catalogue that the app ships, three goods to a row, from knee height:
    // the haircuts reach well above the head, the small things of the side wall stay within reach.
    const auto rows = [](StyleObjectCategory category) {
        return std::max(1, int(avatar_api::MakeStyleList(category)->objectList.size() + 2) / 3);
    };
    const RackSpec racks[] = {
        {StyleObjectCategory::Haircut, {-2.5f + 0.4f, 0.4f, 2.35f}, 0, rows(StyleObjectCategory::Haircut)},
        {StyleObjectCategory::HeadWear, {-3.3f + 0.4f, 0.4f, 2.35f}, 0, rows(StyleObjectCategory::HeadWear)},
        {StyleObjectCategory::EyeWear, {-4.1f + 0.4f, 0.4f, 2.35f}, 0, rows(StyleObjectCategory::EyeWear)},
        {StyleObjectCategory::Cloth, {-4.9f + 0.4f, 0.4f, 2.35f}, 0, rows(StyleObjectCategory::Cloth)},
        {StyleObjectCategory::Lipstick, {-5.35f, 0.4f, 1.6f}, -90, rows(StyleObjectCategory::Lipstick)},
        {StyleObjectCategory::HairColor, {-5.35f, 0.4f, 0.8f}, -90, rows(StyleObjectCategory::HairColor)},
        {StyleObjectCategory::Nailpaint, {-5.35f, 0.4f, 0.0f}, -90, rows(StyleObjectCategory::Nailpaint)},
        {StyleObjectCategory::MakeUp, {-5.35f, 0.4f, -0.8f}, -90, rows(StyleObjectCategory::MakeUp)}};
    for (const RackSpec& rack : racks) AddRack(zone, rack, ProductSource::Store);
    for (const auto& add : StoreSceneAdditions()) add(zone);
}

std::vector<std::function<void(Node& zone)>>& StoreSceneAdditions() {
    return Slot<std::vector<std::function<void(Node & zone)>>>();
}

void BuildEnvironmentScene(Node& root) {
    Node& environment = root.AddChild("Environment");
    AddDaylight(environment);
    AddFloor(environment, {30, 30}, {0, -0.01f, 0});
    physics::AddBoxCollider(environment, {30, 1, 30}, {0, -0.51f, 0});
    for (int i = 0; i < 6; ++i) {
        const float angle = float(i) * 60.f;
        AddTree(environment, Euler(0, angle, 0) * Vec3(0, 0, 12), 4.5f + float(i % 3));
    }
}

}  // namespace atrium::editor

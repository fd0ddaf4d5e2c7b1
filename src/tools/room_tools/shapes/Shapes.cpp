/*
 * Defines the shapes on offer, the items they become and the stand that offers them. One Catalogue
 * supplies both the lists and the items, so an index picked in a list means the same shape in the
 * item built for it. RegisterShapes ties the two item builders to the template names that the
 * lists ask for, and AddShapeStand puts both lists in one place with buttons that swap them.
 */
#include "tools/room_tools/shapes/Shapes.h"

#include "foundation/core/flow_list/FlowList.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/toolkit/grab/SecondGrip.h"
#include "platform/toolkit/rig/BasicRig.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "tools/room_tools/shapes/ShapesList.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/grab/SnapOnSpawn.h"
#include "world/objects/SharedGrab.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/widgets/carousel/Carousel.h"

namespace atrium::room_tools {

using namespace graphics;
using scene::Node;
using ToolType = room::ToolInstance::ToolTypeEnum;

namespace {

/// A shape whose configuration gives it no size of its own.
constexpr float kItemScale = 0.16f, kListHalfWidth = 0.65f, kListHeight = 1.2f;
// These bound the two-handed scaling of primitives. Icons derive their limits from their own scale
// instead, in IconItem::AdaptToScale.
constexpr float kMinScale = 0.04f, kMaxScale = 3;
constexpr Color kSky = Color::Rgb(0x5B9BD5), kPlum = Color::Rgb(0x8E6BB0), kRose = Color::Rgb(0xE58A8A);

/// A polygon whose corners lie alternately on the two radii.
std::shared_ptr<Mesh> Prism(int corners, float outer, float inner, float depth) {
    // The corners run from the top, starting on the outer radius. The star has 10 corners on 0.52
    // and 0.24: corner 0 is (0, 0.52), corner 1, at 36 degrees, about (0.14, 0.19). Equal radii
    // give a regular polygon; with unequal ones the count must be even, or the last corner and the
    // first would both lie on the outer radius.
    std::vector<Vec2> outline;
    for (int i = 0; i < corners; ++i) {
        const float angle = 2 * kPi * float(i) / float(corners);
        outline.push_back((i % 2 ? inner : outer) * Vec2(std::sin(angle), std::cos(angle)));
    }
    return shapes::Extrude(std::move(outline), depth);
}

// The builder runs later and may run many times, so it captures its arguments by value; the copies
// of the pointer share one mesh. The collider goes on the renderer's own node, where
// ShapeItem::_setCollider looks for it, and the single LOD level gives that method something to
// work on.
scene::Template Primitive(std::string name, std::shared_ptr<Mesh> mesh, Color color, Quat rotation = {}) {
    return {std::move(name), [=](Node& root) {
                MeshRenderer& body = theme::AddShape(root, "Body", mesh, theme::Glossy(color), {}, rotation);
                physics::AddMeshCollider(body.GetNode(), mesh, true);
                root.Add<LodGroup>([&](LodGroup& group) { group.levels = {{.renderers = {body}}}; });
            }};
}

/// A coin with the icon on both faces.
scene::Template Token(std::string name, const char* icon, Color color) {
    // No LOD group is added here: BuildIcon puts one on the item's root, and IconItem::AdaptShape
    // fills it with the renderers of the coin.
    return {std::move(name), [=](Node& root) {
                constexpr float kThickness = 0.18f;
                const auto mesh = shapes::Cylinder(0.5f, kThickness, 0.05f);
                physics::AddMeshCollider(
                    theme::AddShape(root, "Body", mesh, theme::Glossy(color), {}, Euler(90, 0, 0)).GetNode(), mesh,
                    true);
                // Half the thickness is 0.09, so the icon lies at z = -0.1, just 0.01 off the
                // coin. The half turn carries the second one to z = 0.1, facing the other way.
                for (const float yaw : {0.f, 180.f}) {
                    theme::AddIcon(root.AddChild("Face", {}, Euler(0, yaw, 0)), "Icon", icon, 0.62f,
                                   {0, 0, -kThickness / 2 - 0.01f}, theme::kPaper);
                }
            }};
}

/// All are about a metre across. Saved rooms know them by name.
struct Catalogue {
    // The order matters as well as the names: a newly taken shape is requested by its index, so 6
    // means "Cube" here. Names must be unique within a list, because the lookup stops at the first
    // match.
    std::vector<scene::Template> primitives{
        Primitive("Panel", shapes::Slab({1, 0.7f, 0.06f}, 0.08f, 0.02f), theme::kPaper),
        Primitive("Wedge", Prism(3, 0.58f, 0.58f, 0.7f), theme::kLeaf),
        Primitive("Capsule", shapes::Capsule(0.24f, 1), kRose),
        Primitive("Hexagon", Prism(6, 0.5f, 0.5f, 0.3f), kPlum),
        Primitive("Cone", shapes::Cone(0.45f, 1), theme::kClay),
        Primitive("Sphere", shapes::Sphere(), theme::kAmber),
        Primitive("Cube", shapes::RoundedBox(Vec3(1), 0.08f), theme::kTeal),
        Primitive("Ring", shapes::Torus(0.36f, 0.14f), theme::kDanger, Euler(90, 0, 0)),
        Primitive("Cylinder", shapes::Cylinder(0.38f, 1, 0.04f), kSky),
        Primitive("Star", Prism(10, 0.52f, 0.24f, 0.2f), theme::kAmber),
        Primitive(
            "Arrow",
            shapes::Extrude(
                {{0, 0.5f}, {0.4f, 0}, {0.15f, 0}, {0.15f, -0.5f}, {-0.15f, -0.5f}, {-0.15f, 0}, {-0.4f, 0}}, 0.2f),
            theme::kBrightTeal),
        Primitive("Bowl", shapes::Cone(0.28f, 0.45f, 0.5f), theme::kCharcoal)};
    // The first argument is the name that gets saved. The second picks the picture and can change
    // without touching saved rooms.
    std::vector<scene::Template> icons{Token("Person", "account", kSky),
                                       Token("Time", "clock", theme::kCharcoal),
                                       Token("Flag", "flag", theme::kClay),
                                       Token("Question", "help", kPlum),
                                       Token("Heart", "heart", kRose),
                                       Token("Like", "thumb-up", kSky),
                                       Token("Idea", "lightbulb", theme::kAmber),
                                       Token("Yes", "check", theme::kSuccess),
                                       Token("No", "close", theme::kDanger),
                                       Token("Comment", "comment", theme::kTeal),
                                       Token("Warning", "alert", theme::kAmber),
                                       Token("Rocket", "rocket", kPlum)};
};

// Holds what both families share. The item looks shapes up in `shapes` and writes `bundleName`
// into its saved form, so both must be set before it reads or gives a configuration.
template <class Item>
void BuildItem(Node& root, const char* bundleName, const std::vector<scene::Template>& shapes, ToolType type) {
    objects::AddSharedGrab(root).m_SynchronizeScale = true;
    // This size remains when a configuration has no usable scale, since SetConfig then leaves the
    // node's scale alone.
    root.SetLocalScale(Vec3(kItemScale));
    auto& item = root.Add<Item>();
    item.bundleName = bundleName;
    item.shapes = shapes;
    root.Add<room::ToolInstance>().toolType = type;
    root.Add<toolkit::TwoHandScale>();
    root.Add<interaction::SnapOnSpawn>();
}

void BuildPrimitive(Node& root) {
    BuildItem<PrimitiveItem>(root, "primitives", Slot<Catalogue>().primitives, ToolType::Primitive);
    // Fixed limits work here because PrimitiveItem does not override AdaptToScale, so no
    // configuration moves them.
    root.Get<toolkit::TwoHandScale>()->lowerLimit = kMinScale;
    root.Get<toolkit::TwoHandScale>()->upperLimit = kMaxScale;
}

void BuildIcon(Node& root) {
    BuildItem<IconItem>(root, "icons", Slot<Catalogue>().icons, ToolType::Icon);
    // The group starts without levels. If it were missing, AdaptShape would have nothing to fill.
    root.Add<LodGroup>();
}

// `List` must be a ShapesList, whose templates, highlight and block size are used here.
template <class List>
Node& AddList(Node& stand, std::string name, const std::vector<scene::Template>& shapes) {
    Node& node = stand.AddChild(std::move(name), {0, kListHeight, 0});
    auto& flow = node.Add<core::FlowList>();
    flow.SetOutLeft(-kListHalfWidth);
    flow.SetOutLeftDistance(-0.2f);
    flow._gapX = 0.06f;
    auto& list = node.Add<List>();
    list.templates = shapes;
    // With a block size of 0.25 the highlight is a cube of 0.3, so it shows around the preview on
    // all sides. It starts hidden under the list itself, and ShapeSpawn moves it to the element
    // that is touched.
    list.highlighter = theme::AddShape(node, "Highlight", shapes::RoundedBox(Vec3(list.blockSize * 1.2f), 0.02f),
                                       theme::Translucent(theme::kBrightTeal.WithAlpha(0.3f)))
                           .GetNode();
    list.highlighter->SetActive(false);
    widgets::AddCarouselControls(node, {.height = list.blockSize, .handTag = toolkit::kFingertipTag});
    return node;
}

}  // namespace

Node& AddShapeStand(Node& parent, Vec3 position, float yaw) {
    Node& stand = parent.AddChild("ShapeStand", position, Euler(0, yaw, 0));
    // The box is 0.06 high around 0.71, so its top is at 0.74, level with the table's.
    physics::AddBoxCollider(theme::AddTable(stand, {0, 0, 0.05f}, 0, {1.5f, 0.74f, 0.45f}), {1.5f, 0.06f, 0.45f},
                            {0, 0.71f, 0});
    const Ref<Node> primitives = AddList<PrimitivesList>(stand, "Primitives", Slot<Catalogue>().primitives);
    const Ref<Node> icons = AddList<IconsList>(stand, "Icons", Slot<Catalogue>().icons);
    // Both lists hang at the same spot, so one has to start hidden.
    icons->SetActive(false);

    Node& desk = stand.AddChild("Controls", {0, 0.8f, -0.1f}, Euler(45, 0, 0));
    theme::AddCard(desk, "Card", {0.62f, 0.14f});
    const auto addButton = [&](const char* name, const char* icon, float x, Ref<Node> shown, Ref<Node> other) {
        auto& button = interaction::AddButton(
            desk, name, {.label = name, .icon = icon, .size = {0.27f, 0.09f}, .color = theme::kTeal}, {x, 0, 0});
        // The references are captured by value, because the parameters of addButton are gone when
        // a press arrives. Pressing the button of the list already shown changes nothing.
        button.OnPressCallback.Add(&stand, [=] {
            other->SetActive(false);
            shown->SetActive(true);
        });
    };
    // At 0.27 wide and 0.145 off centre, the buttons leave a gap of 0.02 between them.
    addButton("Shapes", "cube-outline", -0.145f, primitives, icons);
    addButton("Icons", "lightbulb", 0.145f, icons, primitives);
    return stand;
}

void RegisterShapes() {
    // The key is the same constant that the list's ItemTemplate returns, so a request from the
    // list finds this builder.
    tooling::ToolKinds::Current().AddSaved<PrimitiveItem>(PrimitiveItem::kTemplate, BuildPrimitive);
    tooling::ToolKinds::Current().AddSaved<IconItem>(IconItem::kTemplate, BuildIcon);
}

}  // namespace atrium::room_tools

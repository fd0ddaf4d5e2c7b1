#include "world/objects/templates/SnapTools.h"

#include <cmath>
#include <numbers>

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/buttons/Button.h"
#include "world/interaction/grab/GrabbableObject.h"
#include "world/objects/bounds/CustomBoundsProvider.h"
#include "world/objects/bounds/DynamicBounds.h"
#include "world/objects/bounds/DynamicBoundsData.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/objects/shadows/DynamicShadowPlaneController.h"
#include "world/objects/snapping/DynamicSnappableObject.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnappableObject.h"
#include "world/objects/snapping/ThreeDSnappableObject.h"
#include "world/objects/templates/SnapCanvas.h"
#include "world/room/parenting/VRParentContainer.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/ToolKinds.h"
#include "world/widgets/menu/MenuBuilder.h"

namespace atrium::objects {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

namespace {

constexpr Vec3 kNoteSize{0.12f, 0.12f, 0.006f};
constexpr Vec3 kBoardSize{1.2f, 0.8f, 0.03f};
constexpr Vec3 kBoxSize{0.2f, 0.2f, 0.2f};
constexpr float kPlinthSize = 0.2f;
constexpr float kShadowStrength = 0.5f;

/// Marks a tool of one kind that a user spawned, which the room saves; the studio's own carry none.
template <size_t Kind>
class SavedSnapTool final : public scene::Component {};

template <size_t Kind, void (*Build)(scene::Node&)>
void BuildSaved(scene::Node& root) {
    Build(root);
    root.Add<SavedSnapTool<Kind>>();
}

/// Leaves out of a tool's measured box whatever is not its model: its menus, the line of its snap ray. Before its
/// model is there, all.
class ModelBoundsOnly final : public scene::Component, public IIgnoreBoundCalculation {
public:
    std::vector<Ref<graphics::Renderer>> ExcludedRenderers() const override {
        const Ref<IThreeDItem> item = Get<IThreeDItem>();
        const Ref<scene::Node> model = item ? item->SpawnedAsset() : Ref<scene::Node>();
        std::vector<Ref<graphics::Renderer>> others;
        for (const Ref<graphics::Renderer>& renderer :
             GetNode().GetAllInChildren<graphics::Renderer>(scene::Search::All))
            if (!model || !renderer->GetNode().IsWithin(*model)) others.push_back(renderer);
        return others;
    }
};

/// The identity, the physics and the parenting of a snappable tool; its model goes below.
scene::Node& SnappableTool(scene::Node& root, std::string model) {
    root.Add<room::ToolInstance>();
    BuildPhysicsObject(root);
    root.Add<room::VRParentContainer>();
    root.Add<ModelBoundsOnly>();
    return AddBuiltInModel(root, std::move(model));
}

/// Above a tall model, where it is clear of it.
void RaiseMenu(scene::Node& root, float height) {
    root.Find("MenuPivot/Menu")->SetLocalPosition({0, height, 0});
}

/// The room's switch for dynamic snapping, beside the physics toggle.
Ref<interaction::Button> AddSnapToggle(scene::Node& root) {
    const Ref<widgets::MenuView> menu = root.Find("MenuPivot/Menu")->Get<widgets::MenuView>();
    return widgets::AddMenuToggle(*menu, "Snap", {.icon = "magnet", .caption = "Snap"}).Get<interaction::Button>();
}

/// A 3D model that snaps by its measured box, or the box that its author gave it, and fades in its shadow planes.
/// The face that goes onto a surface is what the desktop's hand presses there with the left button, as it does a
/// pen's nib.
void PressedOnBy(scene::Node& root, scene::Node& origin) {
    if (const Ref<toolkit::Interactable> thing = root.Get<toolkit::Interactable>()) thing->GetHold().tip = origin;
}

void AddThreeDSnapping(scene::Node& root) {
    root.Add<DynamicBounds>();
    scene::Node& origin = root.AddChild("RayOrigin");
    const Ref<interaction::Button> toggle = AddSnapToggle(root);
    root.Add<ThreeDSnappableObject>([&](ThreeDSnappableObject& snappable) {
        snappable.rayOrigin = origin;
        snappable.snappingButton = toggle;
    });
    root.Add<DynamicShadowPlaneController>();
    root.Add<interaction::VRTK_GrabbableObject>();
    PressedOnBy(root, origin);
}

/// A soft shadow that lies flat against a face, seen from outside the object.
void AddShadowPlane(scene::Node& model, const std::string& face, Vec3 center, Vec3 normal, float size) {
    graphics::MeshRenderer& plane = theme::AddContactShadow(model, Vec2(size), {}, kShadowStrength);
    plane.castsShadows = false;
    scene::Node& node = plane.GetNode();
    node.name = "shadowplane" + face;
    node.SetLocalPosition(center + normal * 0.002f);
    node.SetLocalRotation(FromToRotation(kUp, -normal));
}

}  // namespace

void AddModelPhysicsAndSnapping(scene::Node& root) {
    BuildPhysicsObject(root);
    root.Add<ModelBoundsOnly>();
    AddThreeDSnapping(root);
}

void BuildSnapNote(scene::Node& root) {
    scene::Node& model = SnappableTool(root, "Memo");
    theme::AddBlock(model, "Look", kNoteSize, theme::Matte(theme::kAmber));
    physics::AddBoxCollider(model, kNoteSize);
    scene::Node& origin = root.AddChild("RayOrigin", {0, 0, kNoteSize.z / 2});
    root.Add<SnappableObject>([&](SnappableObject& snappable) {
        snappable.rayOrigin = origin;
        snappable.snapAxis = model::AxisEnum::Forward;
    });
    root.Add<interaction::VRTK_GrabbableObject>();
}

void BuildSnapBoard(scene::Node& root) {
    root.Add<room::ToolInstance>();
    BuildPhysicsObject(root);
    scene::Node& model = AddBuiltInModel(root, "Board");
    theme::AddBlock(model, "Look", kBoardSize, theme::Matte(theme::kPaper));
    physics::AddBoxCollider(model, kBoardSize);
    RaiseMenu(root, kBoardSize.y / 2 + 0.12f);
    root.Add<SnapSurface>();
}

void BuildSnapBox(scene::Node& root) {
    scene::Node& model = SnappableTool(root, "Box");
    // Darker than the table it stands on, whose pale grain it would seem to let through.
    theme::AddShape(model, "Look", shapes::RoundedBox(kBoxSize, 0.012f), theme::Wood(theme::kDarkWood));
    physics::AddBoxCollider(model, kBoxSize);
    root.Add<DynamicBounds>();
    scene::Node& origin = root.AddChild("RayOrigin");
    const Ref<interaction::Button> toggle = AddSnapToggle(root);
    root.Add<DynamicSnappableObject>([&](DynamicSnappableObject& snappable) {
        snappable.rayOrigin = origin;
        snappable.staticSnapAxis = model::AxisEnum::Down;
        snappable.snappingButton = toggle;
    });
    root.Add<interaction::VRTK_GrabbableObject>();
    // Its snap looks the way that the hand last pushed it: from the desktop, it is lowered onto what it goes on.
    if (const Ref<toolkit::Interactable> thing = root.Get<toolkit::Interactable>()) thing->GetHold().setsDown = true;
}

void BuildSnapVase(scene::Node& root) {
    scene::Node& model = SnappableTool(root, kVaseModel);
    // A round belly, a narrow neck and a lip.
    std::vector<Vec2> profile{{0, 0}};
    for (int i = 0; i <= 16; ++i) {
        const float t = float(i) / 16;
        profile.push_back({0.03f + 0.055f * std::sin(std::numbers::pi_v<float> * std::min(t * 1.25f, 1.f)) +
                               (t > 0.85f ? (t - 0.85f) * 0.12f : 0),
                           0.24f * t});
    }
    theme::AddShape(model, "Look", shapes::Lathe(profile, 40), theme::Glossy(theme::kTeal));
    physics::AddBoxCollider(model, {0.17f, 0.24f, 0.17f}, {0, 0.12f, 0});
    AddShadowPlane(model, "Down", {}, -kUp, 0.2f);
    AddThreeDSnapping(root);
}

void BuildSnapPlinth(scene::Node& root) {
    scene::Node& model = SnappableTool(root, "Plinth_SNAP-Y");
    const Vec3 center = kUp * (kPlinthSize / 2);
    theme::AddShape(model, "Look", shapes::RoundedBox(Vec3(kPlinthSize), 0.01f), theme::Matte(theme::kStone), center);
    physics::AddBoxCollider(model, Vec3(kPlinthSize), center);
    const std::pair<const char*, Vec3> faces[] = {{"Right", kRight}, {"Left", -kRight},   {"Up", kUp},
                                                  {"Down", -kUp},    {"Front", kForward}, {"Back", -kForward}};
    for (const auto& [face, normal] : faces)
        AddShadowPlane(model, face, center + normal * (kPlinthSize / 2), normal, kPlinthSize);
    AddThreeDSnapping(root);
}

void BuildSnapLamp(scene::Node& root) {
    scene::Node& model = SnappableTool(root, "Lamp_SNAP-Y");
    const auto metal = theme::Metal(theme::kCharcoal);
    theme::AddShape(model, "Foot", shapes::Cylinder(0.08f, 0.02f, 0.005f), metal, {0, 0.01f, 0});
    theme::AddShape(model, "Stem", shapes::Cylinder(0.008f, 0.32f), metal, {0, 0.18f, 0});
    theme::AddShape(model, "Arm", shapes::Cylinder(0.007f, 0.22f), metal, {0.09f, 0.36f, 0}, Euler(0, 0, -65));
    theme::AddShape(model, "Shade", shapes::Cone(0.07f, 0.09f, 0.025f), theme::Glossy(theme::kAmber), {0.2f, 0.33f, 0});
    physics::AddBoxCollider(model, {0.16f, 0.4f, 0.16f}, {0, 0.2f, 0});
    // The shade reaches beyond the foot: the author's box keeps the foot centred on what it stands on.
    scene::Node& bounds = model.AddChild("Bounds", {0, 0.2f, 0});
    auto& box = physics::AddBoxCollider(bounds, {0.16f, 0.4f, 0.16f});
    box.SetTrigger();
    bounds.Add<CustomBoundsProvider>().customBounds = box;
    RaiseMenu(root, 0.5f);
    AddThreeDSnapping(root);
}

void RegisterSnapTools() {
    tooling::ToolKinds& kinds = tooling::ToolKinds::Current();
    kinds.AddSaved<SavedSnapTool<0>>(kSnapNoteTemplate, BuildSaved<0, BuildSnapNote>);
    kinds.AddSaved<SavedSnapTool<1>>(kSnapBoardTemplate, BuildSaved<1, BuildSnapBoard>);
    kinds.AddSaved<SavedSnapTool<2>>(kSnapBoxTemplate, BuildSaved<2, BuildSnapBox>);
    kinds.AddSaved<SavedSnapTool<3>>(kSnapVaseTemplate, BuildSaved<3, BuildSnapVase>);
    kinds.AddSaved<SavedSnapTool<4>>(kSnapPlinthTemplate, BuildSaved<4, BuildSnapPlinth>);
    kinds.AddSaved<SavedSnapTool<5>>(kSnapLampTemplate, BuildSaved<5, BuildSnapLamp>);
    kinds.AddSaved<SavedSnapTool<6>>(kSnapCanvasTemplate, BuildSaved<6, BuildSnapCanvas>);
    RegisterSnapCanvas();
}

}  // namespace atrium::objects

/*
 * Builds the 2D pen and the 3D pen's menu as node trees, and wires a pen's controller to the parts
 * below it. The links go by node name, so a builder has to create "Tip", "VRDraw" or
 * "VariableDistance" before `AddPenController` looks for them, and renaming one of these nodes
 * cuts its link. Both builders are registered as templates, so that a scene can make them by name.
 */
#include "tools/drawing/pen/PenParts.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "platform/toolkit/grab/Hold.h"
#include "platform/toolkit/grab/Interactable.h"
#include "platform/toolkit/paint/Paint.h"
#include "tools/drawing/pen/PenHaptics.h"
#include "tools/drawing/pen/VRDraw.h"
#include "tools/drawing/pen/VRDrawMenu.h"
#include "tools/drawing/whiteboard/SnapToCanvas.h"
#include "tools/drawing/whiteboard/Whiteboard.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/objects/physics/PhysicsTemplate.h"
#include "world/widgets/menu/MenuBuilder.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::drawing {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;
using scene::Node;

namespace {

// Along z the body spans -0.065 to 0.065 and the nib ends at 0.087, where the tip stands. The
// collider, ring and touch ray are placed from the same values, so they follow a change of size.
constexpr float kBodyLength = 0.13f, kBodyRadius = 0.0095f, kNibLength = 0.022f;
// Gaps and the menu's collider are multiples of this, so the menu scales as a whole.
constexpr float kMenuItem = 0.045f;

}  // namespace

// Needs the finished tree. A part that is not found leaves its field unset: the 2D pen has no
// "VRDraw" node, the 3D pen no "VariableDistance".
PenController& AddPenController(Node& root, PaintMode mode) {
    auto& controller = root.Add<PenController>();
    controller.mode = mode;
    if (const Ref<Node> drawing = root.FindDeep("VRDraw")) controller._vrDraw = drawing->Get<VRDraw>();
    if (const Ref<Node> tip = root.FindDeep("Tip")) {
        controller.PaintTip = tip;
        controller.HitNearby = tip->Get<toolkit::HitNearby>();
        controller.SnapToCanvas = tip->Get<SnapToCanvas>();
    }
    if (const Ref<Node> shown = root.FindDeep("VariableDistance")) controller.VariableDistance = shown;
    return controller;
}

void BuildPen2D(Node& root) {
    objects::BuildPhysicsObject(root);
    Node& model = objects::AddBuiltInModel(root, "Pen2D");
    // The pen lies along its z axis, the nib forward.
    const Quat along = LookRotation(-kUp, kForward);
    const Color ink = theme::kInk;
    theme::AddShape(model, "Body", shapes::Cylinder(kBodyRadius, kBodyLength, 0.003f), theme::Glossy(theme::kPaper), {},
                    along);
    // Five percent wider than the body, so that the two surfaces do not coincide; it covers the
    // rear 3 cm, from -0.065 to -0.035.
    theme::AddShape(model, "Cap", shapes::Cylinder(kBodyRadius * 1.05f, 0.03f, 0.002f), theme::Glossy(ink),
                    {0, 0, -kBodyLength / 2 + 0.015f}, along);
    theme::AddShape(model, "Nib", shapes::Cone(kBodyRadius * 0.8f, kNibLength, 0.0015f), theme::Matte(ink),
                    {0, 0, kBodyLength / 2}, along);
    physics::AddCapsuleCollider(model.AddChild("Grip"), kBodyRadius, kBodyLength).GetNode().SetLocalRotation(along);

    // The tip looks out of the nib; what it paints is shared through the pen's view.
    Node& tip = model.AddChild("Tip", {0, 0, kBodyLength / 2 + kNibLength});
    AddWhiteboardTip(tip, ink);
    // A ring of the accent colour shows while the pen is held.
    Node& shown = model.AddChild("VariableDistance", {0, 0, kBodyLength / 2 - 0.004f});
    theme::AddShape(shown, "Ring", shapes::Cylinder(kBodyRadius * 1.08f, 0.004f), theme::Flat(theme::kAmber), {}, along)
        .castsShadows = false;

    // The touch ray runs from inside the nib to a little beyond the tip.
    auto& haptics = model.Add<PenHaptics>();
    // The ray is 0.026 long and the tip lies 0.022 along it. A surface just touched by the tip
    // therefore gives a strength of 0.026 / 0.022 - 1, about 0.18, and one pushed back to 0.013
    // gives the full 1.
    haptics.pointA = model.AddChild("TouchFrom", {0, 0, kBodyLength / 2});
    haptics.pointB = model.AddChild("TouchTo", {0, 0, kBodyLength / 2 + kNibLength + 0.004f});

    // Held like a pen whichever way it lay: its nib goes where the fingertip is.
    toolkit::Hold& hold = root.Get<toolkit::Interactable>()->GetHold();
    hold.precisionGrab = false;
    hold.leftHandle = hold.rightHandle = model.AddChild("Handle", {0, 0, -0.01f});
    hold.tip = tip;

    // Comes last, because it looks up the tip and the ring made above.
    AddPenController(root, PaintMode::Paint2D);
}

void BuildPenMenu(Node& root) {
    const int perLine = 6;
    // One item more than a full line, which leaves room for the gaps: 7 * 0.045 = 0.315.
    const float reach = kMenuItem * float(perLine + 1);
    physics::AddBoxCollider(root, {reach, reach, 2 * kMenuItem});
    auto& menu = root.Add<VRDrawMenu>([&](VRDrawMenu& menu) {
        menu.m_ItemContainer = root.AddChild("Items");
        menu.maxItemsPerLine = perLine;
        menu.alignment = widgets::MenuViewAlignment::Center;
        menu.itemSize = Vec3(kMenuItem);
        menu.itemSpace = Vec2(kMenuItem * 0.12f);
        menu.groupSpace = kMenuItem * 0.24f;
        menu.invertOrientation = true;
    });
    using widgets::MenuViewItemGroup;
    menu.buttonDraw = widgets::AddMenuButton(menu, "Draw", {.icon = "pencil", .caption = "Draw"}).GetButton();
    menu.buttonErase = widgets::AddMenuButton(menu, "Erase", {.icon = "eraser", .caption = "Erase"}).GetButton();
    auto& straight = widgets::AddMenuToggle(menu, "Straight", {.icon = "vector-line", .caption = "Straight"});
    menu.buttonLineTypeItem = straight;
    menu.buttonLineType = straight.GetButton();
    const std::pair<float, const char*> widths[] = {{0.002f, "Fine"}, {0.005f, "Medium"}, {0.01f, "Bold"}};
    for (const auto& [width, caption] : widths) {
        SizeButton size;
        size.size = width;
        size.iconButton = widgets::AddMenuToggle(
            menu, caption, {.icon = "format-line-weight", .caption = caption, .group = MenuViewItemGroup::GroupB});
        // The active icon is the default one, so switching a width on does not change its picture.
        size.iconDefault = size.iconButton->iconDefault;
        size.iconActive = size.iconDefault;
        menu.sizeButtons.push_back(size);
    }
    for (const Color color : {kWhite, theme::kInk, theme::kTeal, theme::kAmber, theme::kDanger, theme::kLeaf}) {
        ColorSwatchButton swatch;
        swatch.color = color;
        swatch.swatchButton = widgets::AddMenuSwatch(menu, "Colour " + color.ToHexRgb(), color);
        menu.colorButtons.push_back(swatch);
    }
    // The swatches are added without a group and get theirs here, counted from the end. With one
    // item per button, the three actions and three widths take 0 to 5 and the six colours 6 to 11.
    // An item added after the swatches would shift this range.
    for (size_t i = menu.itemObjects.size() - menu.colorButtons.size(); i < menu.itemObjects.size(); ++i)
        menu.itemObjects[i].group = MenuViewItemGroup::GroupC;
}

void RegisterPenParts() {
    scene::RegisterComponent<PenController>("PenController");
    scene::RegisterComponent<PenHaptics>("PenHaptics");
    scene::RegisterComponent<VRDrawMenu>("VRDrawMenu");
    scene::RegisterTemplate(kPen2DTemplate, BuildPen2D);
    scene::RegisterTemplate(kPenMenuTemplate, BuildPenMenu);
}

}  // namespace atrium::drawing

/*
 * Builds the 3D pen, with its line drawing and its panel of colours and widths, and registers it
 * for scenes and for tool boxes. `BuildPen3D` makes the tip and eraser first, hands them to
 * `VRDraw`, and only then adds the controller and the panel, which both need that component.
 * Swatches and width buttons act on the panel, which holds the link to the pen's `VRDraw`.
 */
#include "tools/drawing/pen/PenTemplates.h"

#include "platform/canvas/Build.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Resources.h"
#include "tools/drawing/pen/PenParts.h"
#include "tools/drawing/pen/VRDraw.h"
#include "tools/drawing/pen/VRDrawOptionsPanel.h"
#include "world/interaction/buttons/Build.h"
#include "world/objects/SharedGrab.h"
#include "world/tooling/ToolKinds.h"

namespace atrium::drawing {

namespace theme = graphics::theme;
namespace shapes = graphics::shapes;

namespace {

// The body ends at z = 0.07 and the nib at 0.095, where the tip stands.
constexpr float kBodyLength = 0.14f, kBodyRadius = 0.009f, kNibLength = 0.025f;

}  // namespace

void BuildPen3D(scene::Node& root) {
    objects::AddSharedGrab(root);
    // The pen lies along its z axis, the tip forward; the meshes stand along y.
    const Quat along = LookRotation(-kUp, kForward);
    theme::AddShape(root, "Body", shapes::Cylinder(kBodyRadius, kBodyLength, 0.003f), theme::Glossy(theme::kTeal), {},
                    along);
    theme::AddShape(root, "Nib", shapes::Cone(kBodyRadius, kNibLength), theme::Matte(theme::kInk),
                    {0, 0, kBodyLength / 2}, along);
    physics::AddCapsuleCollider(root.AddChild("Grip", {}, along), kBodyRadius, kBodyLength);

    // Its up points back into the pen, so that the surface ray goes out through the tip.
    scene::Node& tip = root.AddChild("Tip", {0, 0, kBodyLength / 2 + kNibLength}, LookRotation(-kUp, -kForward));
    // The eraser's sphere stands where it erases, 2 cm back from the tip; it shows only in erase mode.
    auto& eraser = theme::AddShape(tip, "Eraser", shapes::Sphere(0.5f),
                                   theme::Translucent(theme::kAmber.WithAlpha(0.35f)), {0, 0.02f, 0});
    // The mesh has radius 0.5, so a scale of 0.06 gives a sphere of radius 3 cm. `VRDraw` sets the
    // scale again from its own eraser thickness when erasing starts.
    eraser.GetNode().SetLocalScale(Vec3(0.06f));
    eraser.castsShadows = false;
    eraser.SetEnabled(false);

    // `AddPenController` finds this node by its name.
    scene::Node& drawing = root.AddChild("VRDraw");
    // Both references must be set for erasing to show: `VRDraw` measures from the tip and switches
    // the eraser's shape on and off itself.
    drawing.Add<VRDraw>([&](VRDraw& pen) {
        pen.objectToTrackMovement = tip;
        pen.eraser = eraser;
        // Points two millimetres apart make a smooth line; the component's own default is for a coarse one.
        pen.minDistanceBeforeNewPoint = 0.002f;
    });
    // The pen controller switches it on while the pen is held to draw in space.
    drawing.SetActive(false);
    AddPenController(root, PaintMode::Paint3D);
    AddDrawOptionsPanel(root, drawing.Get<VRDraw>());
}

VRDrawOptionsPanel& AddDrawOptionsPanel(scene::Node& pen, Ref<VRDraw> vrDraw) {
    constexpr float kSwatch = 17, kGap = 5, kPadding = 8;
    const Color colors[] = {kWhite, theme::kInk, theme::kTeal, theme::kAmber, theme::kDanger, theme::kLeaf};
    const std::pair<float, float> widths[] = {{0.002f, 4}, {0.005f, 7}, {0.01f, 11}};
    // Six swatches in the upper row and the widths in the lower: 6 * 17 + 5 * 5 + 2 * 8 = 143 wide
    // and 2 * 17 + 5 + 2 * 8 = 55 high. The 6 and 5 here must follow the number of colours.
    const float width = 6 * kSwatch + 5 * kGap + 2 * kPadding, height = 2 * kSwatch + kGap + 2 * kPadding;

    scene::Node& root = pen.AddChild("OptionsPanel");
    root.Add<canvas::CanvasGroup>();
    // It faces the user above the back of the hand.
    canvas::Canvas& board = canvas::AddCanvas(root, "Canvas", {width, height}, {0, 0.06f, 0.02f});
    board.GetNode().SetLocalRotation(Euler(50, 0, 0));
    scene::Node& card = canvas::AddCard(board.GetNode(), "Card", canvas::Place::Fill(), theme::kCard).GetNode();

    auto& panel = root.Add<VRDrawOptionsPanel>([&](VRDrawOptionsPanel& options) { options.vrDraw = vrDraw; });
    // Centre of the first swatch, measured from the middle of the card: -71.5 + 8 + 8.5 = -55 and
    // 27.5 - 8 - 8.5 = 11. Each column adds 22, so the sixth stands at 55, and the second row lies
    // at -11.
    const float left = -width / 2 + kPadding + kSwatch / 2, top = height / 2 - kPadding - kSwatch / 2;
    for (size_t i = 0; i < std::size(colors); ++i) {
        const Vec2 at{left + float(i) * (kSwatch + kGap), top};
        auto& image = canvas::AddImage(card, fmt::format("Colour {}", colors[i].ToHexRgb()),
                                       canvas::Place::At(at, Vec2(kSwatch)), colors[i], kSwatch / 2);
        // The ring reaches 2.5 beyond the swatch, half the gap of 5, so the rings of two
        // neighbours can meet but do not overlap. Its radius grows by the same 2.5 to stay
        // concentric.
        auto& ring = canvas::AddImage(image.GetNode(), "Selected", canvas::Place::Fill(-2.5f), theme::kBrightTeal,
                                      kSwatch / 2 + 2.5f);
        ring.borderWidth = 1.5f;
        auto& swatch = image.GetNode().Add<VRDrawColor>([&](VRDrawColor& color) {
            color.selectedImage = ring.GetNode();
            color.rawImageColor = image;
        });
        interaction::MakePressable(image.GetNode(), {kSwatch, kSwatch, 8})
            .OnClick.Add(&swatch, &VRDrawColor::ColorSelect);
        panel.colorButtons.push_back(swatch);
    }
    for (size_t i = 0; i < std::size(widths); ++i) {
        // The first value is the line's width in the scene, the second only the size of the dot
        // that stands for it on the panel.
        const auto [lineWidth, dot] = widths[i];
        const Vec2 at{left + float(i) * (kSwatch + kGap), top - kSwatch - kGap};
        scene::Node& size = canvas::AddImage(card, fmt::format("Width {}", lineWidth),
                                             canvas::Place::At(at, Vec2(kSwatch)), theme::kControl, kSwatch / 2)
                                .GetNode();
        // The dot lies over the button and must let the pointer through to it.
        canvas::AddImage(size, "Dot", canvas::Place::Sized(Vec2(dot)), theme::kText, dot / 2).raycastTarget = false;
        interaction::Button& button = interaction::MakePressable(size, {kSwatch, kSwatch, 8});
        // `lineWidth` is captured by value, because it ends with this pass of the loop while the
        // handler stays.
        button.OnClick.Add(&panel, [&panel, lineWidth] { panel.UpdateWidth(lineWidth); });
        panel.sizeButtons.push_back(button);
    }
    return panel;
}

void RegisterPens() {
    scene::RegisterComponent<VRDraw>("VRDraw");
    scene::RegisterComponent<VRDrawOptionsPanel>("VRDrawOptionsPanel");
    scene::RegisterComponent<VRDrawColor>("VRDrawColor");
    scene::RegisterTemplate(kPen3DTemplate, BuildPen3D);
    // A second name for the same builder, so the pen from a tool box and the one from the scene
    // template do not differ.
    tooling::ToolKinds::Current().AddHandTool(
        {.name = kHandPenTemplate, .label = "Pen", .icon = "pen", .kind = tooling::HandToolKind::Pen, .order = 10},
        BuildPen3D);
}

}  // namespace atrium::drawing

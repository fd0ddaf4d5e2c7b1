/*
 * Builds the node tree of the face interface under the head joint and wires its parts together.
 * `AddFaceInterface` lays out the shape groups, the make-up sliders and the beard sliders under
 * one root and stores them in the manager's slots, through which the manager later shows and hides
 * them. The shape cube and the eyebrow toggle aren't built here at once: their builder functions
 * are handed to the face dots and the eyebrow slider as prefabs. Positions are in metres relative
 * to the skull's middle.
 */
#include "people/editor/faceui/FaceUiScene.h"

#include "people/editor/faceui/FaceUiMakeupElement.h"
#include "people/editor/faceui/FaceUiManager.h"
#include "people/editor/faceui/FaceUiToggles.h"
#include "people/editor/handle/ThreeAxisSliderMoveTowardsHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Body.h"
#include "platform/physics/Colliders.h"
#include "platform/scene/Layers.h"
#include "platform/toolkit/grab/Interactable.h"
#include "world/interaction/actions/TransformAction.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::editor {

using scene::Node;
using namespace graphics::theme;

namespace {

/// The skull's middle in the head joint's space, which the interface is laid out around.
constexpr Vec3 kSkullCentre{0, 0.09f, 0.01f};
// Radii of the group dots and of the smaller dots on the face. The press areas are multiples of
// them, so changing a radius resizes both.
constexpr float kDotRadius = 0.011f, kSmallDot = 0.007f;

/// The handle of the shape cube: a hand takes the grip, and the handle follows it inside the cube.
class ShapeCubeGrip : public scene::Component {
public:
    Ref<Node> handle;
    Ref<ThreeAxisSliderMoveTowardsHandler> cube;

private:
    void OnCreate() override {
        // The `Interactable` must already be on the node when this runs; without it nothing is
        // subscribed and the cube never hears of a grab.
        if (const Ref<toolkit::Interactable> grip = Get<toolkit::Interactable>()) {
            grip->OnGrabbed.Add(this, &ShapeCubeGrip::_grabbed);
            grip->OnReleased.Add(this, &ShapeCubeGrip::_released);
        }
    }
    void _grabbed(const toolkit::Interaction&) {
        if (cube) cube->ToggleIsGrabbed(true);
    }
    void _released(const toolkit::Interaction&) {
        if (cube) cube->ToggleIsGrabbed(false);
        // Brings the grip back to where the handle ended up, so the next grab starts at the
        // visible ball even if the hand had pulled the grip elsewhere.
        if (handle) GetNode().SetPosition(handle->Position());
    }
    void OnUpdate() override {
        const Ref<toolkit::Interactable> grip = Get<toolkit::Interactable>();
        // Copies the world position while the grip is held. Outside a grab the handle is left
        // alone, so the cube's own code can move it.
        if (grip && grip->IsGrabbed() && handle) handle->SetPosition(GetNode().Position());
    }
};

Node& Dot(Node& parent, std::string name, Vec3 at, float radius, Color color) {
    Node& dot = parent.AddChild(std::move(name), at);
    AddShape(dot, "Disc", graphics::shapes::Sphere(radius), Glossy(color));
    return dot;
}

// One shape group: its node name, its title, the place of its dot, and the blendshape sets it
// offers, each with the place of its dot on the face.
struct GroupRow {
    const char* name;
    const char* title;
    Vec3 dot;
    std::vector<std::pair<int, Vec3>> sets;
};

// Builds one shape group and files it in the manager. The group dot opens it through `DotPressed`,
// the close button shuts it, and the small dots under "Content" open a cube for their blendshape
// set.
void AddGroup(Node& root, const GroupRow& row, FaceUiManager& manager) {
    Node& node = root.AddChild(row.name);
    auto& group = node.Add<FaceUiGrp>();
    // Each group keeps its own cube, which its first close takes away.
    const Ref<Node> cubes = node.AddChild("Cubes");
    Node& dot = Dot(node, "GroupDot", row.dot, kDotRadius, Color::Rgb(0xA06614));
    // The press area is larger than the ball's radius suggests: 2.4 × 0.011 gives 0.0264 on each
    // axis.
    interaction::MakePressable(dot, Vec3(kDotRadius * 2.4f))
        .OnClick.Add(Ref<FaceUiGrp>(&group), &FaceUiGrp::DotPressed);
    AddLabel(dot, "Title", row.title, {0, -0.02f, 0}, {.size = 0.009f, .color = kInk});
    group._dot = dot;
    // Sits at the same place as the group dot, so opening and closing happen at one spot.
    Node& close = node.AddChild("Close", row.dot);
    AddShape(close, "Disc", graphics::shapes::Sphere(kDotRadius * 0.8f), Glossy(kCharcoal));
    AddIcon(close, "Icon", "close", 0.012f, {0, 0, kDotRadius}, kText);
    interaction::MakePressable(close, Vec3(kDotRadius * 2)).OnClick.Add(Ref<FaceUiGrp>(&group), &FaceUiGrp::CloseGroup);
    group._closeGroupMesh = close;
    Node& content = node.AddChild("Content");
    // The face dots and the eyebrow choice go under this one node, so the group can treat them as
    // a single child.
    group._childList = {content};
    group.cubePosition = cubes;
    for (const auto& [set, at] : row.sets) {
        Node& identity = Dot(content, fmt::format("Dot{}", set), at, kSmallDot, Color::Rgb(0x14A085));
        auto& faceDot = identity.Add<FaceUiIdentityDot>();
        // The set number picks the shapes that the cube edits; a row entry `{3, ...}` becomes the
        // node "Dot3" with set 3.
        faceDot.blendshapeSetId = set;
        faceDot.cubePosition = cubes;
        // Passes the function itself, not a built cube, so the dot can build one on a node when it
        // needs it.
        faceDot.faceUiSliderPrefab = BuildShapeCube;
        interaction::MakePressable(identity, Vec3(kSmallDot * 2.6f))
            .OnClick.Add(Ref<FaceUiIdentityDot>(&faceDot), &FaceUiIdentityDot::DotPressed);
    }
    // Wrapped in a `string_view` because comparing two `const char*` would compare addresses, not
    // text.
    if (std::string_view(row.name) == "mod_Hair") {
        // The eyebrow choice runs to the left along the brow line.
        Node& brows = content.AddChild("EyebrowSelector", {0.085f, 0.045f, 0.118f});
        // The radio group goes on first because `FaceUiBlendShapeSlider` looks it up on its own
        // node in `OnCreate`.
        brows.Add<FaceUiRadioGroup>();
        brows.Add<FaceUiBlendShapeSlider>().togglePrefab = BuildEyebrowToggle;
    }
    const std::string_view name = row.name;
    // Matches the row name to a manager slot. The body slot is the fallback, so a new group under
    // another name would overwrite it unless it gets its own case here.
    Ref<Node>* slot = name == "mod_Eyes"    ? &manager.modEyesSection
                      : name == "mod_Head"  ? &manager.modHeadSection
                      : name == "mod_Nose"  ? &manager.modNoseSection
                      : name == "mod_Hair"  ? &manager.modHairSection
                      : name == "mod_Mouth" ? &manager.modMouthSection
                                            : &manager.modBodySection;
    *slot = node;
}

// One slider: its node name, the caption shown above it, its make-up region, the kind of tool it
// answers to, and its place.
struct ElementRow {
    const char* name;
    const char* caption;
    MakeUpPickerModeEnum mode;
    PaintModeEnum paint;
    Vec3 at;
};

// Adds a tween on the node itself. Scaling is always on, while moving is switched on just for a
// non-zero offset: of the three actions below, show and hide only scale, and hover also moves
// 0.004 along z.
Ref<interaction::TransformAction> AddAction(Node& node, Vec3 move, Vec3 scale, float seconds) {
    auto& action = node.Add<interaction::TransformAction>();
    action.target = node;
    action.duration = seconds;
    action.doMove = move != Vec3(0);
    action.destinationPosition = move;
    action.doScale = true;
    action.destinationScale = scale;
    return action;
}

// Builds one slider with its track, dot, colliders, labels and tweens. The callback fills the
// element's references while it is being added, so they aren't left for the caller to set.
FaceUiMakeupElement& AddElement(Node& parent, const ElementRow& row, Color dotColor) {
    Node& node = parent.AddChild(row.name, row.at);
    // The element's own body carries both colliders, so that it hears the tools that touch either.
    node.Add<physics::Body>().SetKinematic(true);
    auto& element = node.Add<FaceUiMakeupElement>([&](FaceUiMakeupElement& made) {
        made.makeupMode = row.mode;
        made.paintMode = row.paint;
        Node& track = made.GetNode().AddChild("Track");
        // Slightly longer than the dot's travel: 0.0222 against 2 × 0.01 = 0.02, so the bar
        // reaches a little past the dot's centre at both ends.
        AddShape(track, "Bar", graphics::shapes::Box({0.0222f, 0.0022f, 0.0016f}), Matte(kPaper));
        made.slider = track;
        // The dot starts at the negative end of the track, the same distance from the middle that
        // its component uses for its range.
        Node& dot = made.GetNode().AddChild("Dot", {-FaceUiSliderDot::kHalfTrack, 0, 0});
        AddShape(dot, "Disc", graphics::shapes::Sphere(0.0042f), Glossy(dotColor));
        // The touch sphere of 0.007 is wider than the visible ball of 0.0042, so a tool needn't
        // hit the ball exactly. Both colliders are triggers: they report tools without pushing
        // them.
        auto& sphere = physics::AddSphereCollider(dot, 0.007f);
        sphere.SetTrigger();
        made.dotCollider = sphere;
        dot.Add<FaceUiSliderDot>();
        made.dot = dot;
        auto& box = physics::AddBoxCollider(made.GetNode(), {0.028f, 0.012f, 0.014f});
        box.SetTrigger();
        made.sliderCollider = box;
        made.label = AddLabel(made.GetNode(), "Label", row.caption, {0, 0.011f, 0}, {.size = 0.0055f, .color = kInk});
        // The end labels start with alpha 0 and stay invisible until their alpha is raised.
        made.minText = AddLabel(made.GetNode(), "Min", "0", {-0.016f, 0, 0},
                                {.size = 0.005f, .color = Color(0.1f, 0.1f, 0.1f, 0)});
        made.maxText =
            AddLabel(made.GetNode(), "Max", "1", {0.016f, 0, 0}, {.size = 0.005f, .color = Color(0.1f, 0.1f, 0.1f, 0)});
        made.showAction = AddAction(made.GetNode(), Vec3(0), Vec3(0), 0.25f);
        made.hideAction = AddAction(made.GetNode(), Vec3(0), Vec3(-1), 0.2f);
        made.hoverAction = AddAction(made.GetNode(), {0, 0, 0.004f}, Vec3(0.15f), 0.2f);
    });
    return element;
}

}  // namespace

void BuildEyebrowToggle(Node& node) {
    // Must stay the first renderer: `FaceUiRadioGroup` colours the one at index 1, so a shape
    // added before "Brow" would take the colour in its place.
    AddShape(node, "Base", graphics::shapes::Box({0.009f, 0.004f, 0.002f}), Matte(kPaper));
    // The second renderer takes the group's colour.
    AddShape(node, "Brow", graphics::shapes::Box({0.007f, 0.0018f, 0.002f}), Glossy(kCharcoal), {0, 0, 0.0015f});
    Node& mark = node.AddChild("Mark", {0, -0.004f, 0.001f});
    AddShape(mark, "Bar", graphics::shapes::Box({0.006f, 0.001f, 0.001f}), Flat(kAmber));
    // The mark starts hidden and follows the toggle's on and off events below.
    mark.SetActive(false);
    // `FaceUiToggle` looks for the node's button when it is enabled and subscribes to nothing if
    // there is none, so the node is made pressable first.
    interaction::MakePressable(node, {0.01f, 0.008f, 0.01f});
    auto& toggle = node.Add<FaceUiToggle>();
    // The handlers outlive this function, so they capture a `Ref` by value and check it before
    // use.
    const Ref<Node> shown = mark;
    toggle.onToggleOn.Add(Ref<FaceUiToggle>(&toggle), [shown] {
        if (shown) shown->SetActive(true);
    });
    toggle.onToggleOff.Add(Ref<FaceUiToggle>(&toggle), [shown] {
        if (shown) shown->SetActive(false);
    });
}

void BuildShapeCube(Node& node) {
    auto& handler = node.Add<ThreeAxisSliderMoveTowardsHandler>();
    Node& geo = node.AddChild("CubeGeo");
    // The glass is a unit box, so its faces lie at 0.5 and the sizes below are fractions of the
    // cube. They scale with "CubeGeo".
    AddShape(geo, "Glass", graphics::shapes::Box(Vec3(1)), Translucent(Color::Rgb(0x45CFC4, 0.18f)));
    Node& selector = geo.AddChild("Selector");
    AddShape(selector, "Ball", graphics::shapes::Sphere(0.08f), Glossy(kAmber));
    Node& handle = geo.AddChild("Handle");
    AddShape(handle, "Ball", graphics::shapes::Sphere(0.12f), Glossy(Color::Rgb(0x14A085)));
    // The hand takes a grip of its own, which the handle follows: the grab moves the grip into the hand.
    Node& grip = geo.AddChild("Grip");
    // Wider than the handle's ball of 0.12, so a hand can take hold from just outside it.
    physics::AddSphereCollider(grip, 0.16f).SetTrigger();
    grip.Add<physics::Body>().SetKinematic(true);
    // Has to come before `ShapeCubeGrip`, which subscribes to it on creation.
    grip.Add<toolkit::Interactable>();
    auto& follow = grip.Add<ShapeCubeGrip>();
    follow.handle = handle;
    follow.cube = handler;
    handler.selectorObj = selector;
    handler.selectorHandler = handle;
    handler.cubeGeo = geo;
    // The set's name over the cube and a label at each end of its axes, for whoever tunes the layout.
    const auto label = [&](const char* name, Vec3 at) {
        return Ref<graphics::TextRenderer>(&AddLabel(geo, name, "", at, {.size = 0.09f, .color = kInk}));
    };
    // Stands above the label of the upper y end, 0.7 against 0.58. The axis labels lie a little
    // outside the faces at 0.5. The texts start empty.
    handler.cubeTextLabel = label("CubeText", {0, 0.7f, 0});
    handler.xAxisPosText = label("XPos", {0.62f, 0, 0});
    handler.xAxisNegText = label("XNeg", {-0.62f, 0, 0});
    handler.yAxisPosText = label("YPos", {0, 0.58f, 0});
    handler.yAxisNegText = label("YNeg", {0, -0.62f, 0});
    handler.zAxisPosText = label("ZPos", {0, 0, 0.62f});
    handler.zAxisNegText = label("ZNeg", {0, 0, -0.62f});
    // Comes last so that it reaches the nodes added above.
    node.SetLayerOfTree(scene::layer::kDefault);
}

Node& AddFaceInterface(Node& head) {
    Node& ui = head.AddChild("FaceUi", kSkullCentre);
    auto& manager = ui.Add<FaceUiManager>();
    ui.Add<FaceUiMouseRaycast>();
    // Must be the first child of `ui`: `FlipFaceUi` mirrors the interface by scaling the first
    // child.
    Node& root = ui.AddChild("Root");

    Node& identity = root.AddChild("IdentityGrp");
    identity.Add<FaceUiGrp>().cubePosition = identity.AddChild("Cubes");
    // The set numbers run from 1 to 9 and each belongs to one dot.
    const GroupRow groups[] = {
        {"mod_Head", "Head", {0, 0.165f, 0.09f}, {{1, {-0.055f, 0.06f, 0.11f}}, {2, {0.055f, -0.075f, 0.1f}}}},
        {"mod_Eyes",
         "Eyes",
         {-0.15f, 0.055f, 0.075f},
         {{3, {-0.036f, -0.004f, 0.128f}}, {4, {0.036f, 0.022f, 0.126f}}}},
        {"mod_Nose", "Nose", {0.155f, -0.005f, 0.07f}, {{5, {0, 0.0f, 0.142f}}, {6, {0, -0.03f, 0.147f}}}},
        {"mod_Hair", "Hair", {0.14f, 0.11f, 0.06f}, {{8, {0, 0.095f, 0.118f}}}},
        {"mod_Mouth", "Mouth", {-0.13f, -0.095f, 0.075f}, {{7, {0, -0.072f, 0.128f}}}},
        {"mod_Body", "Body", {0.12f, -0.14f, 0.06f}, {{9, {0, -0.2f, 0.09f}}}},
    };
    for (const GroupRow& row : groups) AddGroup(identity, row, manager);
    manager.identityGrp = identity;

    Node& makeup = root.AddChild("Makeup");
    using Mode = MakeUpPickerModeEnum;
    const ElementRow elements[] = {
        {"CheekLower", "Cheek", Mode::Cheek, PaintModeEnum::MakeUp, {-0.052f, -0.05f, 0.118f}},
        {"CheekUpper", "Cheekbone", Mode::CheekBone, PaintModeEnum::MakeUp, {-0.068f, -0.022f, 0.108f}},
        {"Eyeliner", "Eyeliner", Mode::LowerLid, PaintModeEnum::MakeUp, {-0.036f, -0.016f, 0.132f}},
        {"EyeInside", "Inner crease", Mode::InnerCrease, PaintModeEnum::MakeUp, {-0.012f, 0.012f, 0.14f}},
        {"Eyelid", "Eyelid", Mode::EyeLid, PaintModeEnum::MakeUp, {-0.036f, 0.018f, 0.134f}},
        {"EyeOutside", "Outer crease", Mode::OuterCrease, PaintModeEnum::MakeUp, {-0.064f, 0.01f, 0.118f}},
        {"EyePouch", "Under the eye", Mode::Conjuctiva, PaintModeEnum::MakeUp, {-0.04f, -0.032f, 0.128f}},
        {"Lipstick", "Lips", Mode::Lipstick, PaintModeEnum::LipStick, {0, -0.085f, 0.132f}},
    };
    // Runs parallel to `elements`: row 2, "Eyeliner", goes to `makeupEyelinerSection`. A row added
    // or moved above needs the same change here, as the loop takes its length from `elements`
    // alone.
    Ref<FaceUiMakeupElement>* slots[] = {&manager.makeupCheekLowerSection, &manager.makeupCheekUpperSection,
                                         &manager.makeupEyelinerSection,   &manager.makeupEyeinsideSection,
                                         &manager.makeupEyelidSection,     &manager.makeupEyeoutsideSection,
                                         &manager.makeupEyepouchSection,   &manager.makeupLipstickSection};
    for (size_t i = 0; i < std::size(elements); ++i) *slots[i] = AddElement(makeup, elements[i], kClay);

    Node& beard = root.AddChild("BeardGrp");
    const std::vector<std::string>& regions = StyleObjectHandler::BeardElements();
    // The spread divides by the count less one, so it relies on two or more regions. The first
    // lies at -150°, the last at 150°; the middle angle of 0° gives x 0, y -0.09 and z 0.13, the
    // point furthest forward.
    for (size_t i = 0; i < regions.size(); ++i) {
        // Around the jaw from one ear to the other, the moustache's parts above the mouth.
        const float angle = (-150.f + 300.f * float(i) / float(regions.size() - 1)) * kDegToRad;
        const Vec3 at{0.105f * std::sin(angle) * 0.9f, -0.06f - 0.05f * std::cos(angle) * 0.6f,
                      0.085f + 0.045f * std::cos(angle)};
        // Drops the first character for the node name and the first six for the caption, so a
        // region name needs at least six characters; `substr` throws on a shorter one.
        const std::string name = "beard_" + regions[i].substr(1), caption = regions[i].substr(6);
        // The row holds bare pointers into the two local strings, which live just until the end of
        // this pass. `PaintModeEnum::Beard` keeps these sliders apart from the make-up ones in
        // `ShowOnlyOne`.
        AddElement(beard, {name.c_str(), caption.c_str(), Mode::Cheek, PaintModeEnum::Beard, at}, kCharcoal);
    }
    manager.beardGrp = beard;
    return ui;
}

}  // namespace atrium::editor

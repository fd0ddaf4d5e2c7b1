/*
 * Builds panels and controls out of nodes, rectangles, images and texts. Each builder adds a named
 * child, places it, adds its component and returns a reference to that component; the larger
 * builders are put together from the smaller ones. A control's builder makes the parts first or
 * right after the control, then stores links to them in its fields, through which the control
 * finds them. Calls that depend on those links or on a range, such as `SetValue`, `SetGroup` and
 * `SetOptions`, therefore come after them. Nothing is kept here between calls.
 */
#include "platform/canvas/Build.h"

namespace atrium::canvas {
namespace {

namespace theme = graphics::theme;
using graphics::Align;
using scene::Node;

constexpr float kCardRadius = 16, kControlRadius = 8;
/// Makes a disc or a pill of any image.
constexpr float kRound = 1e6f;
/// Between a control's edge and its text.
constexpr float kInset = 12;
// `kMarkSize` is shared by the toggle's box, the slider's handle and the dropdown's arrow. The
// toggle's label, the slider's track and the dropdown's caption are inset by it, so they move
// along when it changes.
constexpr float kMarkSize = 20, kThumbWidth = 4;

/// Takes the pointer for the whole of a control that has no surface of its own.
Node& AddHitArea(Node& parent, std::string name, const Place& place) {
    // A ray finds images and texts, not bare rectangles, so a clear image is laid under the
    // control's parts.
    return AddImage(parent, std::move(name), place, kClear).GetNode();
}

Text& AddLine(Node& parent, std::string name, std::string text, const Place& place, TextLook look = {}) {
    // Replaces whatever overflow the caller's look asks for. `look` is a copy, so shared ones such
    // as `kCaption` stay as they are.
    look.overflow = graphics::Overflow::Ellipsis;
    Text& line = AddText(parent, std::move(name), std::move(text), place, look);
    line.style.wrap = false;
    return line;
}

// For controls whose own surface is the image that takes the pointer: button, text input and
// dropdown. The control sits on the same node as that image, and parts are added below it.
template <class T>
T& AddControl(Node& parent, std::string name, const Place& place, Color color) {
    Image& surface = AddImage(parent, std::move(name), place, color, kControlRadius);
    return surface.GetNode().Add<T>([&](T& control) { control.background = surface; });
}

StackLayout& AddStack(Node& parent, std::string name, const Place& place, float spacing, Direction direction) {
    auto& stack = AddRect(parent, std::move(name), place).GetNode().Add<StackLayout>();
    stack.direction = direction;
    stack.spacing = spacing;
    return stack;
}

}  // namespace

Canvas& AddCanvas(Node& parent, std::string name, Vec2 size, Vec3 position, float metresPerUnit) {
    Node& node = parent.AddChild(std::move(name), position);
    // With the default of 0.001 a canvas 320 units wide is 0.32 metres wide in the world.
    node.SetLocalScale(Vec3(metresPerUnit));
    // Added before the canvas, so that the rectangle already has its size when `Canvas::OnCreate`
    // asks for a layout.
    node.Add<RectTransform>().SetSizeDelta(size);
    return node.Add<Canvas>();
}

Canvas& AddScreenCanvas(Node& parent, std::string name, int sortingOrder) {
    // No offset and a scale of 1, because on a screen canvas the node's world x and y are pixels.
    // 720 is also the default `referenceHeight`: in a window 1080 pixels high, a unit is then 1.5
    // pixels.
    Canvas& canvas = AddCanvas(parent, std::move(name), {1280, 720}, {}, 1);
    canvas.mode = CanvasMode::Screen;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// Every builder except the two for canvases comes down to this one, so a change here reaches all
// images, texts, layouts and controls.
RectTransform& AddRect(Node& parent, std::string name, const Place& place) {
    auto& rect = parent.AddChild(std::move(name)).Add<RectTransform>();
    rect.SetPlace(place);
    return rect;
}

Image& AddImage(Node& parent, std::string name, const Place& place, Color color, float cornerRadius) {
    auto& image = AddRect(parent, std::move(name), place).GetNode().Add<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

Image& AddPicture(Node& parent, std::string name, const Place& place, std::shared_ptr<graphics::Texture> texture,
                  float cornerRadius) {
    Image& image = AddImage(parent, std::move(name), place, kWhite, cornerRadius);
    image.texture = std::move(texture);
    return image;
}

Image& AddCard(Node& parent, std::string name, const Place& place, Color color) {
    return AddImage(parent, std::move(name), place, color, kCardRadius);
}

Text& AddText(Node& parent, std::string name, std::string text, const Place& place, const TextLook& look) {
    auto& label = AddRect(parent, std::move(name), place).GetNode().Add<Text>();
    label.text = std::move(text);
    label.color = look.color;
    label.style.size = label.style.nominalSize = look.size;
    label.style.weight = look.weight;
    label.style.align = look.align;
    label.style.verticalAlign = look.verticalAlign;
    label.style.overflow = look.overflow;
    // Comes after the text, style and place have been set. Callers that change the style
    // afterwards, as `AddLine` and `AddIcon` do, do so after this fit.
    label.FitBox();
    return label;
}

Text& AddIcon(Node& parent, std::string name, std::string_view icon, const Place& place, Color color) {
    Text& glyph =
        AddText(parent, std::move(name), graphics::Icon(icon), place, {.color = color, .align = Align::Center});
    // Takes the place of the size in the look, which is 15 by default. The height is read once,
    // here: a check mark inset by 2 in a toggle's box of 20 gets a size of 16.
    glyph.style.size = glyph.GetRect().Size().y;
    glyph.style.wrap = false;
    // Gives a layout above the icon the size of its place to go by.
    glyph.GetNode().Add<LayoutElement>().preferredSize = glyph.GetRect().Size();
    return glyph;
}

Image& AddProgressBar(Node& parent, std::string name, const Place& place, Color color) {
    Node& track = AddImage(parent, std::move(name), place, theme::kWell, kRound).GetNode();
    Image& fill = AddImage(track, "Fill", Place::Fill(), color, kRound);
    // The fill covers the whole track at any progress, and `fillAmount` decides how much of it
    // shows. At 0 the bar starts out empty.
    fill.fillAmount = 0;
    return fill;
}

StackLayout& AddRow(Node& parent, std::string name, const Place& place, float spacing) {
    return AddStack(parent, std::move(name), place, spacing, Direction::Row);
}

StackLayout& AddColumn(Node& parent, std::string name, const Place& place, float spacing) {
    return AddStack(parent, std::move(name), place, spacing, Direction::Column);
}

GridLayout& AddGrid(Node& parent, std::string name, Vec2 cellSize, const Place& place, float spacing) {
    auto& grid = AddRect(parent, std::move(name), place).GetNode().Add<GridLayout>();
    grid.cellSize = cellSize;
    grid.spacing = Vec2(spacing);
    return grid;
}

ScrollView& AddScrollView(Node& parent, std::string name, const Place& place, float spacing) {
    Node& node = AddHitArea(parent, std::move(name), place);
    // Leaves 8 units free on the right: 4 for the thumb and 4 between it and the content.
    Node& viewport = AddRect(node, "Viewport", Place::Fill(0, 0, 2 * kThumbWidth, 0)).GetNode();
    viewport.Add<Mask>();
    Node& content = AddColumn(viewport, "Content", Place::Top(0, 0), spacing).GetNode();
    // Lets the column's height follow its rows; the mask on the viewport cuts what reaches beyond
    // it.
    content.Add<SizeFitter>();

    auto& view = node.Add<ScrollView>();
    view.content = content.Get<RectTransform>();
    // A strip 4 wide along the full right edge, with its pivot on that edge so that it lies
    // inside. It is a child of the outer node and not of the viewport, whose mask would cut it
    // off.
    Place edge{{1, 0}, {1, 1}, {1, 0.5f}, {}, {kThumbWidth, 0}};
    view.thumb = AddImage(node, "Thumb", edge, theme::kMutedText.WithAlpha(0.4f), kRound).GetRect();
    return view;
}

Button& AddButton(Node& parent, std::string name, std::string label, const Place& place, Color color) {
    auto& button = AddControl<Button>(parent, std::move(name), place, color);
    // The text's colour is worked out from the surface's, so a caller who passes another `color`
    // need not choose one. Changing the surface later does not change the label.
    button.label =
        AddLine(button.GetNode(), "Label", std::move(label), Place::Fill(8, 0, 8, 0),
                {.color = theme::TextOn(color), .align = Align::Center, .weight = graphics::FontWeight::Medium});
    return button;
}

Toggle& AddToggle(Node& parent, std::string name, std::string label, const Place& place, Ref<ToggleGroup> group) {
    Node& node = AddHitArea(parent, std::move(name), place);
    // A group makes a radio button, with a round box and a dot 20 - 2 * 6 = 8 across; without one
    // it is a check box with slightly rounded corners and a check mark.
    float radius = group ? kRound : 5;
    Image& box = AddImage(node, "Box", Place::Pinned({0, 0.5f}, {}, Vec2(kMarkSize)), theme::kControl, radius);
    Node& mark = AddImage(box.GetNode(), "Mark", Place::Fill(), theme::kBrightTeal, radius).GetNode();
    if (group) {
        AddImage(mark, "Dot", Place::Fill(6), theme::kCard, kRound);
    } else {
        AddIcon(mark, "Check", "check", Place::Fill(2), theme::kCard);
    }
    // Hides the mark together with the dot or check below it, so that a new toggle looks switched
    // off.
    mark.SetActive(false);

    auto& toggle = node.Add<Toggle>();
    toggle.background = box;
    toggle.mark = mark;
    toggle.label = AddLine(node, "Label", std::move(label), Place::Fill(kMarkSize + 10, 0, 0, 0));
    // `group` is moved from here, so its tests above must stay ahead of this line. By now the box,
    // mark and label are linked as well.
    toggle.SetGroup(std::move(group));
    return toggle;
}

Slider& AddSlider(Node& parent, std::string name, const Place& place, float minValue, float maxValue) {
    Node& node = AddHitArea(parent, std::move(name), place);
    // The track is shorter than the control by the size of the handle, 10 at each end. In a
    // control 160 wide it runs from 10 to 150, so a handle centred on either end still lies within
    // the control.
    Place line{{0, 0.5f}, {1, 0.5f}, Vec2(0.5f), {}, {-kMarkSize, 6}};
    Node& track = AddImage(node, "Track", line, theme::kControl, kRound).GetNode();

    auto& slider = node.Add<Slider>();
    slider.fill = AddImage(track, "Fill", Place::Fill(), theme::kBrightTeal, kRound).GetRect();
    // The handle doubles as the slider's background, the image that stands for its surface, as the
    // slider has no other of its own.
    slider.background = AddImage(track, "Handle", Place::Sized(Vec2(kMarkSize)), theme::kText, kRound);
    slider.handle = slider.background->GetRect();
    slider.minValue = minValue;
    slider.maxValue = maxValue;
    // Comes last, when the range is set and the fill and handle are linked. The slider starts at
    // its lower end.
    slider.SetValue(minValue);
    return slider;
}

TextInput& AddTextInput(Node& parent, std::string name, std::string placeholder, const Place& place, InputKind kind) {
    auto& input = AddControl<TextInput>(parent, std::move(name), place, theme::kWell);
    // A separate image over the surface, drawn as an outline 1 unit wide.
    AddImage(input.GetNode(), "Border", Place::Fill(), theme::kControl, kControlRadius).borderWidth = 1;
    Node& viewport = AddRect(input.GetNode(), "Viewport", Place::Fill(kInset, 0, kInset, 0)).GetNode();
    viewport.Add<Mask>();
    input.kind = kind;
    input.placeholder =
        AddLine(viewport, "Placeholder", std::move(placeholder), Place::Fill(), {.color = theme::kMutedText});
    // Made with `AddText` and not `AddLine`, so a long entry keeps its full length and is cut by
    // the viewport's mask instead of ending in an ellipsis.
    input.display = AddText(viewport, "Text", "");
    // Rich text is off so that markup someone types appears as typed.
    input.display->style.wrap = input.display->style.richText = false;
    // A child of the text's node, so it moves along when the text is shifted. It starts without a
    // size.
    input.caret = AddImage(input.display->GetNode(), "Caret", Place::Sized({}), theme::kBrightTeal);
    return input;
}

Dropdown& AddDropdown(Node& parent, std::string name, std::vector<std::string> options, const Place& place) {
    auto& dropdown = AddControl<Dropdown>(parent, std::move(name), place, theme::kControl);
    // The caption stops 32 units short of the right edge: the arrow takes 20 and stands 8 from the
    // edge, which leaves 4 between them.
    dropdown.caption = AddLine(dropdown.GetNode(), "Caption", "", Place::Fill(kInset, 0, kInset + kMarkSize, 0));
    AddIcon(dropdown.GetNode(), "Arrow", "chevron-down", Place::Pinned({1, 0.5f}, {-8, 0}, Vec2(kMarkSize)));
    // Called once the caption is linked, since that is where the chosen option is shown; until
    // then it is empty.
    dropdown.SetOptions(std::move(options));
    return dropdown;
}

}  // namespace atrium::canvas

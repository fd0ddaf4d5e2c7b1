/*
 * Builds the node trees behind the editor panel's widgets in code and hands back the component
 * that runs each one. Nearly every builder works alike: it adds a sized root node under the
 * parent, adds the widget component to that root, and fills the component's references with the
 * child controls inside the setup callback. Positions are fixed numbers that must add up to the
 * root's size, so a change to one width usually means moving its neighbours. The grid tiles share
 * AddTile and the two sliding switches share AddPill, so an edit to either helper reaches all of
 * their users.
 */
#include "people/editor/widgets/WidgetTemplates.h"

#include "people/editor/presets/CustomColorPicker.h"
#include "platform/canvas/Build.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/Text.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

using canvas::Place;
using scene::Node;
using namespace graphics::theme;

// The lower row splits the 300 width into a slider from 0 to 210, a gap of 10, and an input field
// from 220 to 300. The value text sits above the input field and starts at 210.
SliderElement& AddSliderElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({300, 56})).GetNode();
    return node.Add<SliderElement>([&](SliderElement& slider) {
        slider.nameText = canvas::AddText(node, "Name", "", Place::TopLeft(0, 0, {200, 22}));
        slider.slider = canvas::AddSlider(node, "Slider", Place::TopLeft(0, 26, {210, 26}));
        slider.textSliderValue = canvas::AddText(node, "Value", ".00", Place::TopLeft(210, 0, {90, 22}));
        slider.inputField = canvas::AddTextInput(node, "Input", "", Place::TopLeft(220, 26, {80, 26}));
    });
}

// The buttons follow the 170 wide title: Random spans 172 to 254 and Reset 258 to 330, which is
// exactly the root's width.
TitleElement& AddTitleElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({330, 30})).GetNode();
    return node.Add<TitleElement>([&](TitleElement& title) {
        title.titleText = canvas::AddText(node, "Title", "", Place::TopLeft(0, 0, {170, 30}));
        title.randomButton = canvas::AddButton(node, "Random", "Random", Place::TopLeft(172, 0, {82, 28}));
        title.resetButton = canvas::AddButton(node, "Reset", "Reset", Place::TopLeft(258, 0, {72, 28}));
    });
}

SwatchArrayUiElement& AddSwatchArray(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({300, 150})).GetNode();
    return node.Add<SwatchArrayUiElement>([&](SwatchArrayUiElement& array) {
        array.nameText = canvas::AddText(node, "Name", "", Place::TopLeft(0, 0, {220, 22}));
        array.resetButton = canvas::AddButton(node, "Reset", "Reset", Place::TopLeft(240, 0, {60, 26}));
        // Builds one row of swatch buttons and stores its node in slot. Each Swatch entry carries
        // a property name and pointers to the element's own button and image references, so
        // writing through them fills the element itself.
        const auto group = [&](const char* title, Ref<Node>& slot,
                               const std::vector<SwatchArrayUiElement::Swatch>& swatches) {
            // All three groups get this same rectangle, so they lie over one another. Keeping each
            // row's node in its slot lets a group be shown or hidden as a whole.
            Node& row = canvas::AddRect(node, title, Place::TopLeft(0, 30, {300, 110})).GetNode();
            slot = row;
            // A step of 58 leaves a gap of 6 between buttons 52 wide. Five swatches end at 4 * 58
            // + 52 = 284, inside the row's 300; a sixth would end at 342.
            for (size_t i = 0; i < swatches.size(); ++i) {
                canvas::Button& button =
                    canvas::AddButton(row, swatches[i].property, "", Place::TopLeft(float(i) * 58, 0, {52, 52}));
                *swatches[i].button = button;
                *swatches[i].image = canvas::AddImage(button.GetNode(), "Swatch", Place::Fill(6), kWhite, 6);
            }
        };
        // The group titles become node names, and each property name becomes the name of its
        // button's node.
        group("CheekSwatch", array.cheekSwatch, array.Cheeks());
        group("EyeSwatch", array.eyeSwatch, array.Eyes());
        group("HairSwatch", array.hairSwatch, array.Hair());
    });
}

ColorPickerUiElement& AddColorPicker(Node& parent, std::string name) {
    // The card is both the root of the pop-up and the image that the element keeps as
    // colorPickerImg.
    canvas::Image& background = canvas::AddCard(parent, std::move(name), Place::Sized({240, 260}));
    Node& node = background.GetNode();
    // Hue across, brightness down: the picker samples what is under the pointer.
    graphics::Image colours = graphics::Image::Filled(64, 64, kWhite);
    // Hue runs from 0 to 63/64, so the last column stops just short of repeating the first.
    // Brightness falls from 1 in row 0 to 1 - 63/80, about 0.21, in row 63, so the darkest row
    // still shows its hue.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) colours.Set(x, y, Color::FromHsv(float(x) / 64, 0.85f, 1 - float(y) / 80));
    canvas::Image& field =
        canvas::AddPicture(node, "Field", Place::Fill(12), std::make_shared<graphics::Texture>(colours, false));
    // The picker reads from the very texture that the field shows, so the colour picked matches
    // the one seen. Replacing the field's texture later would need the same change here.
    field.GetNode().Add<CustomColorPicker>().TextureSource = field.texture;
    auto& picker =
        node.Add<ColorPickerUiElement>([&](ColorPickerUiElement& made) { made.colorPickerImg = background; });
    // The pop-up is switched off last, when its field and both picker components are in place.
    node.SetActive(false);
    return picker;
}

std::vector<Ref<ColorPickerUiElement>> AddColorPickers(Node& parent) {
    std::vector<Ref<ColorPickerUiElement>> pickers;
    // The family is appended to a fixed prefix, so "Skin" gives a node named ColorPickerSkin. The
    // returned list keeps this order, which matters to a caller that goes by index.
    for (const char* family :
         {"Skin", "Eyes", "Lips", "Lipstick", "Makeup", "Hair", "KeyColor", "Cloth", "Nails", "Subsurface"})
        pickers.push_back(AddColorPicker(parent, std::string("ColorPicker") + family));
    return pickers;
}

VariantSelectionContainer& AddVariantGrid(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({340, 40})).GetNode();
    auto& column = node.Add<canvas::StackLayout>();
    // With tiles 52 high, a gap of 3 makes each row take up 55.
    column.spacing = 3;
    return node.Add<VariantSelectionContainer>();
}

namespace {

/// A row of a grid: its frame while chosen, a picture, a name, and a button over them.
struct Tile {
    // These refer to objects owned by the scene tree, so a Tile serves while the element is being
    // set up and is not meant to be stored.
    Node& node;
    canvas::Image& picture;
    canvas::Text& name;
};

// Fills the two members that the tile classes have in common, selectionBorderImg and itemButton,
// and returns the remaining parts, because each class keeps its picture and name under different
// members or not at all. T can be any type with those two members.
template <typename T>
Tile AddTile(Node& grid, std::string name, T& tile) {
    Node& node = canvas::AddCard(grid, std::move(name), Place::Sized({340, 52}), kControl).GetNode();
    canvas::Image& frame = canvas::AddImage(node, "Selection", Place::Fill(), kAmber, 8);
    frame.borderWidth = 3;
    // A new tile starts unchosen, so its frame is hidden until something activates
    // selectionBorderImg.
    frame.GetNode().SetActive(false);
    tile.selectionBorderImg = frame.GetNode();
    canvas::Image& picture = canvas::AddPicture(node, "Picture", Place::TopLeft(4, 4, {44, 44}), {}, 6);
    // The left inset of 58 clears the picture, which ends at 4 + 44 = 48, and adds a gap of 10.
    // The right inset of 48 keeps the name away from that edge.
    canvas::Text& label = canvas::AddText(node, "Name", "", Place::Fill(58, 0, 48, 0));
    // Fully transparent and as large as the tile, so a press anywhere on the row chooses it while
    // the picture and name stay visible. It is added after them so that it lies on top.
    tile.itemButton = canvas::AddButton(node, "Choose", "", Place::Fill(), Color(0, 0, 0, 0));
    return {node, picture, label};
}

}  // namespace

VariantSelectionUiElement& AddVariantElement(Node& grid, std::string name) {
    VariantSelectionUiElement* made = nullptr;
    Node& node = canvas::AddRect(grid, std::move(name), Place::Sized({340, 52})).GetNode();
    // The component sits on the outer node, which bears the caller's name; the visible card is a
    // child called "Tile".
    made = &node.Add<VariantSelectionUiElement>([&](VariantSelectionUiElement& tile) {
        const Tile parts = AddTile(node, "Tile", tile);
        tile.styleImg = parts.picture;
        tile.nameText = parts.name;
        tile.styleNameText = canvas::AddText(parts.node, "Uid", "", Place::TopLeft(58, 52, {200, 0}));
        // Reset and Colour are added after AddTile, so they come later among the siblings than the
        // full-size Choose button. Added earlier, they would lie beneath it.
        tile.resetButton = canvas::AddButton(parts.node, "Reset", "x", Place::Pinned({1, 0.5f}, {-8, 0}, {28, 28}));
        tile.colorButton = canvas::AddButton(parts.node, "Colour", "", Place::Pinned({1, 0.5f}, {-42, 0}, {28, 28}));
        // The button's own background doubles as the colour sample, so tinting colorButtonImg
        // recolours the whole button.
        tile.colorButtonImg = tile.colorButton->background;
    });
    return *made;
}

VariantSelectionClothUiElement& AddClothElement(Node& grid, std::string name) {
    Node& node = canvas::AddRect(grid, std::move(name), Place::Sized({340, 52})).GetNode();
    return node.Add<VariantSelectionClothUiElement>([&](VariantSelectionClothUiElement& tile) {
        const Tile parts = AddTile(node, "Tile", tile);
        tile.itemImage = parts.picture;
        tile.nameText = parts.name;
    });
}

VariantSelectionMotiveUiElement& AddMotiveElement(Node& grid, std::string name) {
    Node& node = canvas::AddRect(grid, std::move(name), Place::Sized({340, 52})).GetNode();
    return node.Add<VariantSelectionMotiveUiElement>([&](VariantSelectionMotiveUiElement& tile) {
        const Tile parts = AddTile(node, "Tile", tile);
        tile.itemImage = parts.picture;
        // This element is given no name reference, so its label is a fixed word written once here.
        parts.name.text = "Motive";
    });
}

ShopVariantSelectionUiElement& AddShopElement(Node& grid, std::string name) {
    Node& node = canvas::AddRect(grid, std::move(name), Place::Sized({340, 52})).GetNode();
    return node.Add<ShopVariantSelectionUiElement>([&](ShopVariantSelectionUiElement& tile) {
        const Tile parts = AddTile(node, "Tile", tile);
        tile.itemImage = parts.picture;
        tile.nameText = parts.name;
    });
}

// Value rows.

ContainerUiElement& AddContainerElement(Node& parent, std::string name) {
    // The mask cuts off children that reach beyond the card, so the card's height decides how much
    // of the group can be seen.
    Node& node = canvas::AddCard(parent, std::move(name), Place::Sized({360, 40}), kWell).GetNode();
    node.Add<canvas::Mask>();
    // The closed size. A title 30 high plus padding of 5 above and below gives 40, and rows 340
    // wide plus 10 on either side give 360.
    node.Add<canvas::LayoutElement>().preferredSize = {360, 40};
    auto& column = node.Add<canvas::StackLayout>();
    column.spacing = 0;
    column.stretch = false;
    column.padding = {10, 5, 10, 5};
    return node.Add<ContainerUiElement>();
}

ColorUiElement& AddColorElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({340, 56})).GetNode();
    return node.Add<ColorUiElement>([&](ColorUiElement& colour) {
        colour.nameText = canvas::AddText(node, "Name", "", Place::TopLeft(0, 0, {220, 52}));
        colour.colorButton = canvas::AddButton(node, "Colour", "", Place::TopLeft(224, 8, {56, 36}));
        colour.colorButtonImg = canvas::AddImage(colour.colorButton->GetNode(), "Swatch", Place::Fill(4), kWhite, 6);
        colour.resetButton = canvas::AddButton(node, "Reset", "Reset", Place::TopLeft(284, 8, {56, 36}));
        // The click handler outlives this callback, so it captures a Ref by value rather than the
        // callback's reference parameter. The same Ref is passed to Add as the listener.
        const Ref<ColorUiElement> target = colour;
        colour.resetButton->OnClick.Add(target, [target] { target->Reset(); });
    });
}

namespace {

/// A pill with a knob that slides along it, on the right of a labelled toggle.
canvas::Toggle& AddPill(Node& parent, std::string name, const Place& place, Ref<canvas::RectTransform>& knob,
                        Ref<canvas::Image>& knobImage, float knobX) {
    // Starts from an ordinary toggle and reshapes it: the box becomes the pill, the check sign
    // goes, and the label takes the space to the left.
    canvas::Toggle& toggle = canvas::AddToggle(parent, std::move(name), "", place);
    const Ref<canvas::Image> box = toggle.background;
    box->GetRect().SetPlace(Place::Pinned({1, 0.5f}, {-4, 0}, {46, 26}));
    // Half of the height of 26, which rounds the ends fully.
    box->cornerRadius = 13;
    // The knob's position shows the state instead, so the check sign is removed while the mark
    // itself stays and gets the pill's rounding.
    toggle.mark->Find("Check")->Destroy();
    toggle.mark->Get<canvas::Image>()->cornerRadius = 13;
    // The pill takes 46 plus an offset of 4 at the right, 50 in all, so an inset of 60 leaves 10
    // between it and the label.
    toggle.label->GetRect().SetPlace(Place::Fill(0, 0, 60, 0));
    // A 22 square with a radius of 11 is a circle, and it leaves 2 above and below in the pill.
    // The knob is a child of the box, so knobX counts from the pill's left edge.
    canvas::Image& dot =
        canvas::AddImage(box->GetNode(), "Knob", Place::Pinned({0, 0.5f}, {knobX, 0}, {22, 22}), kWhite, 11);
    knob = dot.GetRect();
    knobImage = dot;
    return toggle;
}

}  // namespace

SwitchElement& AddSwitchElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({340, 56})).GetNode();
    return node.Add<SwitchElement>([&](SwitchElement& element) {
        element.activeColor = kWhite;
        canvas::Toggle& toggle =
            AddPill(node, "Switch", Place::Fill(), element.checkmark, element.checkmarkImg, element.endValue);
        // Set without notifying, since the element's toggle and titleTextMesh are not assigned
        // until below. The knob was created at endValue and is then moved by hand to startValue to
        // go with the on state.
        toggle.SetOn(true, canvas::Notify::No);
        element.checkmark->SetAnchoredPosition({element.startValue, 0});
        element.toggle = toggle;
        element.titleTextMesh = toggle.label;
    });
}

SwitchBeardElement& AddSwitchBeardElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({340, 56})).GetNode();
    return node.Add<SwitchBeardElement>([&](SwitchBeardElement& element) {
        element.activeColor = kWhite;
        // Switch and radio each get a node of their own, so either can be hidden without the
        // other. The switch stops 70 short of the right edge and the radio is 64 wide, which
        // leaves 6 between them.
        element.switchObj = canvas::AddRect(node, "Switch", Place::Fill(0, 0, 70, 0)).GetNode();
        canvas::Toggle& toggle = AddPill(*element.switchObj, "Toggle", Place::Fill(), element.switchCheckmark,
                                         element.switchCheckmarkImg, element.switchStartValue);
        element.switchToggle = toggle;
        element.switchTitleTextMesh = toggle.label;
        element.radioObj = canvas::AddRect(node, "Radio", Place::Pinned({1, 0.5f}, {0, 0}, {64, 36})).GetNode();
        canvas::Toggle& radio = canvas::AddToggle(*element.radioObj, "Toggle", "3D", Place::Fill());
        element.radioToggle = radio;
        element.radioTitleTextMesh = radio.label;
        // Here the image kept as the checkmark is the toggle's background, not its mark.
        element.radioCheckmarkImg = radio.background;
    });
}

RadioButtonElement& AddRadioButtonElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({340, 26})).GetNode();
    return node.Add<RadioButtonElement>([&](RadioButtonElement& element) {
        canvas::Toggle& toggle = canvas::AddToggle(node, "Toggle", "", Place::Fill());
        element.toggle = toggle;
        element.titleTextMesh = toggle.label;
    });
}

DropdownElement& AddDropdownElement(Node& parent, std::string name) {
    Node& node = canvas::AddRect(parent, std::move(name), Place::Sized({340, 56})).GetNode();
    return node.Add<DropdownElement>([&](DropdownElement& element) {
        element.nameText = canvas::AddText(node, "Name", "", Place::TopLeft(0, 0, {140, 52}));
        // The dropdown starts with no options, so they have to be supplied before there is
        // anything to choose. It spans 144 to 340, the full remaining width.
        element.dropdown = canvas::AddDropdown(node, "Dropdown", {}, Place::TopLeft(144, 8, {196, 36}));
    });
}

}  // namespace atrium::editor

#pragma once

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Controls.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/TextInput.h"
#include "platform/graphics/theme/Theme.h"

// Panels in the theme's look. Each `Add` makes a named child of `parent`. A unit is a millimetre at arm's length, or
// about a pixel.
//
//     Node& card = AddCard(AddCanvas(root, "Panel", {320, 200}).GetNode()).GetNode();
//     Node& column = AddColumn(card, "Rows", Place::Fill(20)).GetNode();
//     AddText(column, "Title", "Welcome", {}, kHeading);
//     auto& join = AddButton(column, "Join", "Join", kRowPlace, graphics::theme::kTeal);
namespace atrium::canvas {

struct TextLook {
    float size = 15;
    Color color = graphics::theme::kText;
    graphics::Align align = graphics::Align::Left;
    graphics::FontWeight weight = graphics::FontWeight::Regular;
    graphics::VerticalAlign verticalAlign = graphics::VerticalAlign::Middle;
    graphics::Overflow overflow = graphics::Overflow::Spill;
};
inline constexpr TextLook kCaption{.size = 12, .color = graphics::theme::kMutedText};
inline constexpr TextLook kHeading{.size = 21, .weight = graphics::FontWeight::Medium};
inline constexpr TextLook kTitle{.size = 32, .weight = graphics::FontWeight::Bold};

/// The usual size of a control.
inline const Place kRowPlace = Place::Sized({160, 36});

Canvas& AddCanvas(scene::Node& parent, std::string name, Vec2 size, Vec3 position = {}, float metresPerUnit = 0.001f);
/// The parent must be neither moved nor scaled.
Canvas& AddScreenCanvas(scene::Node& parent, std::string name, int sortingOrder = 0);

RectTransform& AddRect(scene::Node& parent, std::string name, const Place& place = Place::Fill());
Image& AddImage(scene::Node& parent, std::string name, const Place& place, Color color = kWhite,
                float cornerRadius = 0);
Image& AddPicture(scene::Node& parent, std::string name, const Place& place,
                  std::shared_ptr<graphics::Texture> texture = {}, float cornerRadius = 0);
Image& AddCard(scene::Node& parent, std::string name = "Card", const Place& place = Place::Fill(),
               Color color = graphics::theme::kCard);
Text& AddText(scene::Node& parent, std::string name, std::string text, const Place& place = Place::Fill(),
              const TextLook& look = {});
/// As high as its place. Change it later with `text = graphics::Icon("name")`.
Text& AddIcon(scene::Node& parent, std::string name, std::string_view icon, const Place& place,
              Color color = graphics::theme::kText);
/// A track; set the `fillAmount` of the image that is returned, its child "Fill".
Image& AddProgressBar(scene::Node& parent, std::string name, const Place& place,
                      Color color = graphics::theme::kBrightTeal);

StackLayout& AddRow(scene::Node& parent, std::string name, const Place& place = Place::Fill(), float spacing = 8);
StackLayout& AddColumn(scene::Node& parent, std::string name, const Place& place = Place::Fill(), float spacing = 8);
GridLayout& AddGrid(scene::Node& parent, std::string name, Vec2 cellSize, const Place& place = Place::Fill(),
                    float spacing = 8);
/// Its content, "Viewport/Content", is a column that grows with what is added to `content->GetNode()`.
ScrollView& AddScrollView(scene::Node& parent, std::string name, const Place& place = Place::Fill(), float spacing = 8);

Button& AddButton(scene::Node& parent, std::string name, std::string label, const Place& place = kRowPlace,
                  Color color = graphics::theme::kControl);
/// A check box; in a group, a radio button.
Toggle& AddToggle(scene::Node& parent, std::string name, std::string label, const Place& place = kRowPlace,
                  Ref<ToggleGroup> group = {});
Slider& AddSlider(scene::Node& parent, std::string name, const Place& place = kRowPlace, float minValue = 0,
                  float maxValue = 1);
TextInput& AddTextInput(scene::Node& parent, std::string name, std::string placeholder, const Place& place = kRowPlace,
                        InputKind kind = InputKind::Any);
Dropdown& AddDropdown(scene::Node& parent, std::string name, std::vector<std::string> options,
                      const Place& place = kRowPlace);

}  // namespace atrium::canvas

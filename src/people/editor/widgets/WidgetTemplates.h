#pragma once

#include "people/editor/widgets/ColorWidgets.h"
#include "people/editor/widgets/PanelWidgets.h"
#include "people/editor/widgets/SwitchWidgets.h"
#include "people/editor/widgets/VariantWidgets.h"

// The desktop panel's widget templates. Their object names carry "Element" or "Array", which the containers' height
// rule counts on.
namespace atrium::editor {

SliderElement& AddSliderElement(scene::Node& parent, std::string name = "SliderElement");
TitleElement& AddTitleElement(scene::Node& parent, std::string name = "TitleElement");
SwatchArrayUiElement& AddSwatchArray(scene::Node& parent, std::string name = "SwatchArray");
/// A picker pop-up of one colour family, hidden until a widget opens it.
ColorPickerUiElement& AddColorPicker(scene::Node& parent, std::string name);
/// The ten families' pickers: skin, eyes, lips, lipstick, make-up, hair, key colour, cloth, nails, subsurface.
std::vector<Ref<ColorPickerUiElement>> AddColorPickers(scene::Node& parent);
/// A grid whose tiles are package tiles.
/// A grid whose tiles are rows of a picture and a name, 55 high each.
VariantSelectionContainer& AddVariantGrid(scene::Node& parent, std::string name);
VariantSelectionUiElement& AddVariantElement(scene::Node& grid, std::string name);
VariantSelectionClothUiElement& AddClothElement(scene::Node& grid, std::string name);
VariantSelectionMotiveUiElement& AddMotiveElement(scene::Node& grid, std::string name);
ShopVariantSelectionUiElement& AddShopElement(scene::Node& grid, std::string name);

/// A collapsible group: its children stack below its title and are cut off while it is closed.
ContainerUiElement& AddContainerElement(scene::Node& parent, std::string name);
ColorUiElement& AddColorElement(scene::Node& parent, std::string name = "ColorElement");
SwitchElement& AddSwitchElement(scene::Node& parent, std::string name = "SwitchElement");
SwitchBeardElement& AddSwitchBeardElement(scene::Node& parent, std::string name = "SwitchBeardElement");
RadioButtonElement& AddRadioButtonElement(scene::Node& parent, std::string name = "RadioButtonElement");
DropdownElement& AddDropdownElement(scene::Node& parent, std::string name = "DropdownElement");

}  // namespace atrium::editor
